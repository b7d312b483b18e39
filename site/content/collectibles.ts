// The collectibles of the Inner Lands, the sky and the sea, the artifacts they make whole, the keys
// made of those artifacts, and the rules that decide what may be taken and what is granted.
import collectibleData from '../../world/data/collectibles.json';
import type { IdCollection } from './artifacts';
import type { Point } from './content';

export type CollectibleWorld = 'inner' | 'space' | 'sea';

export type CollectibleMethod =
  | 'visible'
  | 'inspect'
  | 'environmental'
  | 'hidden-path'
  | 'proximity'
  | 'clue'
  | 'npc'
  | 'prerequisite';

export interface Collectible {
  id: string;
  world: CollectibleWorld;
  kind: 'piece' | 'key';
  /** An inner realm id, a sky body or field id, "silky-way" or the ship's place. */
  placeId: string;
  /** Offset from the place's origin (in an open field, from the field's point in the sky). */
  at: Point;
  difficulty: 1 | 2 | 3 | 4;
  method: CollectibleMethod;
  hint?: string;
  requires?: readonly string[];
}

export interface InnerArtifact {
  id: string;
  world: CollectibleWorld;
  name: string;
  pieces: readonly string[];
  note: string;
  /** Door ids added to the granted set while the artifact is whole. */
  grants: readonly string[];
}

export interface InnerKey {
  id: string;
  world: CollectibleWorld;
  name: string;
  requires: readonly string[];
  grants: readonly string[];
  clue: string;
}

const asSet = (ids: IdCollection): ReadonlySet<string> => (ids instanceof Set ? ids : new Set(ids));

export const collectibles: readonly Collectible[] = Object.freeze(
  (collectibleData.collectibles as Collectible[]).map((c) => {
    const row: Collectible = { ...c, at: Object.freeze({ ...c.at }) };
    if (c.requires) row.requires = Object.freeze([...c.requires]);
    return Object.freeze(row);
  }),
);

const collectibleIndex = new Map(collectibles.map((c) => [c.id, c]));

export function collectibleById(id: string): Collectible | undefined {
  return collectibleIndex.get(id);
}

export function isCollectible(id: unknown): id is string {
  return typeof id === 'string' && collectibleIndex.has(id);
}

/** The collectibles lying in a place, in catalogue order. */
export function collectiblesAt(placeId: string): Collectible[] {
  return collectibles.filter((c) => c.placeId === placeId);
}

export function collectiblesOfWorld(world: string): Collectible[] {
  return collectibles.filter((c) => c.world === world);
}

/** The open fields of the sky: not places to enter, their collectibles lie in the sky itself. */
export const OPEN_FIELDS: readonly string[] = Object.freeze(['silky-way', 'field-inner-scatter', 'field-outer-drift']);

/** The collectibles lying in the sky's open fields. */
export function fieldCollectibles(): Collectible[] {
  return collectibles.filter((c) => OPEN_FIELDS.includes(c.placeId));
}

/** Whether a collectible may be offered and taken: each of its requirements granted or whole. */
export function canTakeCollectible(
  collectible: Collectible | undefined,
  granted: IdCollection,
  completedArtifactIds: IdCollection,
): boolean {
  if (!collectible) return false;
  const g = asSet(granted);
  const done = asSet(completedArtifactIds);
  return (collectible.requires ?? []).every((id) => g.has(id) || done.has(id));
}

export const innerArtifacts: readonly InnerArtifact[] = Object.freeze(
  (collectibleData.innerArtifacts as InnerArtifact[]).map((a) =>
    Object.freeze({ ...a, pieces: Object.freeze([...a.pieces]), grants: Object.freeze([...a.grants]) }),
  ),
);

export const innerKeys: readonly InnerKey[] = Object.freeze(
  (collectibleData.innerKeys as InnerKey[]).map((k) =>
    Object.freeze({ ...k, requires: Object.freeze([...k.requires]), grants: Object.freeze([...k.grants]) }),
  ),
);

export function innerArtifactById(id: string): InnerArtifact | undefined {
  return innerArtifacts.find((a) => a.id === id);
}

/** The inner, sky and sea artifacts, in order, all of whose pieces are held. */
export function completedInnerArtifacts(heldIds: IdCollection): string[] {
  const held = asSet(heldIds);
  return innerArtifacts.filter((a) => a.pieces.every((p) => held.has(p))).map((a) => a.id);
}

/** The inner keys, in order, all of whose artifacts are whole. */
export function madeInnerKeys(heldIds: IdCollection): InnerKey[] {
  const whole = new Set(completedInnerArtifacts(heldIds));
  return innerKeys.filter((k) => k.requires.every((id) => whole.has(id)));
}

/** What the held collectibles grant: whole artifacts' doors first, then made keys' doors. */
export function innerGrants(heldIds: IdCollection): Set<string> {
  const granted = new Set<string>();
  const whole = completedInnerArtifacts(heldIds);
  for (const id of whole) for (const g of innerArtifactById(id)!.grants) granted.add(g);
  for (const key of madeInnerKeys(heldIds)) for (const g of key.grants) granted.add(g);
  return granted;
}
