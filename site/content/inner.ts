// The Inner Lands: the inner realms (the mirrors of the outer realms and eight further ones), the
// open test, the mirror mapping from the plate, the wormhole's destination, and the inhabitants.
import innerData from '../../world/data/inner-realms.json';
import inhabitantData from '../../world/data/inhabitants.json';
import { artifacts, keysCatalogue, type IdCollection } from './artifacts';
import type { Point } from './content';
import { PLATE_HEIGHT, PLATE_WIDTH } from './sheets';
import { nearestWithin } from './findings';
import { hashString, seededRandom } from './seeded';

export interface InnerRealm {
  id: string;
  /** The outer realm it mirrors; null for the eight that mirror none. */
  realmSlug: string | null;
  name: string;
  note: string;
  /** Its point on the Inner Lands map, in plate units. */
  at: Point;
  radius: number;
  /** The artifact or key whose grants include it, or "" (informational; no rule reads it). */
  requires: string;
  /** Inner realms that must have been visited before this one can be entered. */
  after?: readonly string[];
}

export type InhabitantForm = 'partial' | 'column' | 'silhouette' | 'faceless' | 'leaning' | 'many-limbed' | 'doubled';

export interface Inhabitant {
  id: string;
  locationId: string;
  form: InhabitantForm;
  /** Offset from its inner realm's point on the map. */
  at: Point;
  height: number;
  /** Its one line, or null for a silent figure. */
  says: string | null;
}

function contains(ids: IdCollection, id: string): boolean {
  return Array.isArray(ids) ? ids.includes(id) : (ids as ReadonlySet<string>).has(id);
}

// The artifacts are searched before the keys, so a realm granted by both names its artifact.
function grantorOf(id: string): string {
  const artifact = artifacts.find((a) => a.power.grants.includes(id));
  if (artifact) return artifact.id;
  return keysCatalogue.find((k) => k.grants.includes(id))?.id ?? '';
}

interface InnerRealmRow {
  id: string;
  realmSlug: string | null;
  name: string;
  note: string;
  at: Point;
  radius: number;
  after?: string[];
}

export const innerRealms: readonly InnerRealm[] = Object.freeze(
  (innerData.innerRealms as InnerRealmRow[]).map((row) => {
    const realm: InnerRealm = {
      id: row.id,
      realmSlug: row.realmSlug,
      name: row.name,
      note: row.note,
      at: Object.freeze({ ...row.at }),
      radius: row.radius,
      requires: grantorOf(row.id),
    };
    if (row.after) realm.after = Object.freeze([...row.after]);
    return Object.freeze(realm);
  }),
);

const innerById = new Map(innerRealms.map((r) => [r.id, r]));

export function innerRealmById(id: string): InnerRealm | undefined {
  return innerById.get(id);
}

export function isInnerRealm(id: unknown): id is string {
  return typeof id === 'string' && innerById.has(id);
}

/** The open test: granted, and every realm it comes after already visited. */
export function innerRealmOpen(realm: InnerRealm | undefined, granted: IdCollection, visited: IdCollection): boolean {
  if (!realm || !contains(granted, realm.id)) return false;
  return (realm.after ?? []).every((id) => contains(visited, id));
}

const CX = PLATE_WIDTH / 2;
const CY = PLATE_HEIGHT / 2;

/**
 * A plate point's place on the Inner Lands map: mirrored left to right, drawn in toward the
 * centre (by 0.94 near it, 0.72 at the rim) and slightly sheared.
 */
export function mirrorToInner(point: Point): Point {
  const dx = PLATE_WIDTH - point.x - CX;
  const dy = point.y - CY;
  // A zero length would make the rim factor meaningless; the tiny floor keeps the centre fixed.
  const e = Math.hypot(dx / CX, dy / CY) || 0.000001;
  const k = 0.72 + 0.22 * (1 - Math.min(1, e));
  return { x: CX + dx * k + 0.12 * dy, y: CY + dy * k - 0.08 * dx };
}

const FALLBACK_DESTINATION = 'inner-crystal-caves';

/**
 * Where the wormhole sends the player on the journey numbered `step`: a seeded pick among the
 * open inner realms, or among all of them when none is open. The same step and candidates always
 * give the same place.
 */
export function wormholeDestination(step: number, granted: IdCollection, visited: IdCollection): string {
  // The scroll only ever holds a whole, non-negative count; anything else is read the way it would.
  const s = Number.isFinite(step) ? Math.max(0, Math.floor(step)) : 0;
  const open = innerRealms.filter((r) => innerRealmOpen(r, granted, visited)).map((r) => r.id);
  const candidates = open.length > 0 ? open : innerRealms.map((r) => r.id);
  if (candidates.length === 0) return FALLBACK_DESTINATION;
  const draw = seededRandom(hashString(`wormhole-dest-${s}`))();
  return candidates[Math.floor(draw * candidates.length) % candidates.length];
}

export const inhabitants: readonly Inhabitant[] = Object.freeze(
  (inhabitantData.inhabitants as Inhabitant[]).map((row) =>
    Object.freeze({ ...row, at: Object.freeze({ ...row.at }) }),
  ),
);

const inhabitantIds = new Set(inhabitants.map((i) => i.id));

export function isInhabitant(id: unknown): id is string {
  return typeof id === 'string' && inhabitantIds.has(id);
}

export function inhabitantById(id: string): Inhabitant | undefined {
  return inhabitants.find((i) => i.id === id);
}

/** The inhabitants of an inner realm, in catalogue order; empty for an unknown id. */
export function inhabitantsOf(innerRealmId: string): Inhabitant[] {
  return inhabitants.filter((i) => i.locationId === innerRealmId);
}

export interface NearInhabitant {
  inhabitant: Inhabitant;
  /** Where it stands on the map: its realm's point plus its own offset. */
  at: Point;
  distance: number;
}

/** How far from an inhabitant its line is still heard, in map units. */
export const INHABITANT_REACH = 110;

/**
 * The inhabitant of the given realms nearest to a map point, within `limit`. A distance equal to
 * the limit counts; only a strictly nearer one replaces the best, so a tie goes to the earlier.
 * Silent inhabitants are found like the rest; the caller decides what a null line means.
 */
export function nearestInhabitant(
  point: Point,
  realms: readonly Pick<InnerRealm, 'id' | 'at'>[],
  limit: number = INHABITANT_REACH,
): NearInhabitant | undefined {
  // Every inhabitant is a circle of the limit's radius round where it stands on the map, so the
  // findings' rule applies unchanged.
  const standing = realms.flatMap((realm) =>
    inhabitantsOf(realm.id).map((inhabitant) => ({
      inhabitant,
      at: { x: realm.at.x + inhabitant.at.x, y: realm.at.y + inhabitant.at.y },
      radius: limit,
    })),
  );
  const near = nearestWithin(standing, point);
  return near && { inhabitant: near.item.inhabitant, at: near.item.at, distance: near.distance };
}
