// The scroll: the player's whole progress as one flat record, its text forms and the rule that reads any text.
import { canonicalSlug, realmSlugs } from '../content/realms';
import { isFinding } from '../content/findings';
import { completedArtifacts, isPiece } from '../content/artifacts';
import { isCharacter } from '../content/characters';
import { isPortal } from '../content/portals';
import { isInhabitant, isInnerRealm } from '../content/inner';
import { isCelestial } from '../content/sky';
import { isCollectible } from '../content/collectibles';
import { isSeaSighting, seaSightingId } from '../content/sea';

export { seaSightingId };

export const scrollVersion = 6;

export interface Scroll {
  readonly version: number;
  readonly discoveredRealms: readonly string[];
  readonly metArtists: readonly string[];
  readonly heldPieceIds: readonly string[];
  readonly completedArtifactIds: readonly string[];
  readonly innerVisited: readonly string[];
  readonly heardFrom: readonly string[];
  readonly openedPortalIds: readonly string[];
  readonly discoveryIds: readonly string[];
  readonly celestialSeen: readonly string[];
  readonly seaSighted: readonly string[];
  readonly wormholeStep: number;
  readonly lastRealmSlug: string | null;
  readonly updatedAt: number;
}

/** The list fields, in record order; the same order the text form uses. */
export const scrollListFields = [
  'discoveredRealms', 'metArtists', 'heldPieceIds', 'completedArtifactIds', 'innerVisited', 'heardFrom',
  'openedPortalIds', 'discoveryIds', 'celestialSeen', 'seaSighted',
] as const;
export type ScrollListField = (typeof scrollListFields)[number];

/**
 * Builds a record with its fields in the fixed order. Every record in the system goes through here, so
 * `JSON.stringify` always writes the keys in that order whatever order the caller spread them in.
 */
export function makeScroll(fields: Scroll): Scroll {
  return {
    version: fields.version,
    discoveredRealms: fields.discoveredRealms,
    metArtists: fields.metArtists,
    heldPieceIds: fields.heldPieceIds,
    completedArtifactIds: fields.completedArtifactIds,
    innerVisited: fields.innerVisited,
    heardFrom: fields.heardFrom,
    openedPortalIds: fields.openedPortalIds,
    discoveryIds: fields.discoveryIds,
    celestialSeen: fields.celestialSeen,
    seaSighted: fields.seaSighted,
    wormholeStep: fields.wormholeStep,
    lastRealmSlug: fields.lastRealmSlug,
    updatedAt: fields.updatedAt,
  };
}

export function emptyScroll(): Scroll {
  return makeScroll({
    version: scrollVersion,
    discoveredRealms: [],
    metArtists: [],
    heldPieceIds: [],
    completedArtifactIds: [],
    innerVisited: [],
    heardFrom: [],
    openedPortalIds: [],
    discoveryIds: [],
    celestialSeen: [],
    seaSighted: [],
    wormholeStep: 0,
    lastRealmSlug: null,
    updatedAt: 0,
  });
}

/** Keeps the non-empty strings of an array, each once, in order of first appearance; anything else is empty. */
export function cleanIdList(value: unknown): string[] {
  if (!Array.isArray(value)) return [];
  const seen = new Set<string>();
  const out: string[] = [];
  for (const v of value) {
    if (typeof v !== 'string' || v === '' || seen.has(v)) continue;
    seen.add(v);
    out.push(v);
  }
  return out;
}

function isRecordObject(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function canonicalRealms(value: unknown): string[] {
  const known = new Set(realmSlugs());
  const seen = new Set<string>();
  const out: string[] = [];
  for (const slug of cleanIdList(value)) {
    const canon = canonicalSlug(slug);
    if (seen.has(canon)) continue;
    seen.add(canon);
    if (known.has(canon)) out.push(canon);
  }
  return out;
}

function finiteOr(value: unknown, fallback: number): number {
  return typeof value === 'number' && Number.isFinite(value) ? value : fallback;
}

const isCharacterId = (id: string) => isCharacter(id) || isInhabitant(id);
const isHoldable = (id: string) => isPiece(id) || isCollectible(id);

/** Reads an already-parsed value into a valid record (the part of `parseScroll` after the JSON step). */
export function scrollFromValue(value: unknown): Scroll {
  if (!isRecordObject(value) || value.version !== scrollVersion) return emptyScroll();
  const heldPieceIds = cleanIdList(value.heldPieceIds).filter(isHoldable);
  const step = finiteOr(value.wormholeStep, 0);
  // -0 written as JSON reads back as 0; normalising here keeps parse(serialise(r)) equal to r.
  const updatedAt = finiteOr(value.updatedAt, 0) || 0;
  return makeScroll({
    version: scrollVersion,
    discoveredRealms: canonicalRealms(value.discoveredRealms),
    metArtists: cleanIdList(value.metArtists),
    heldPieceIds,
    completedArtifactIds: completedArtifacts(heldPieceIds),
    innerVisited: cleanIdList(value.innerVisited).filter(isInnerRealm),
    heardFrom: cleanIdList(value.heardFrom).filter(isCharacterId),
    openedPortalIds: cleanIdList(value.openedPortalIds).filter(isPortal),
    discoveryIds: cleanIdList(value.discoveryIds).filter(isFinding),
    celestialSeen: cleanIdList(value.celestialSeen).filter(isCelestial),
    seaSighted: cleanIdList(value.seaSighted).filter(isSeaSighting),
    wormholeStep: Math.max(0, Math.floor(step)),
    lastRealmSlug: typeof value.lastRealmSlug === 'string' ? canonicalSlug(value.lastRealmSlug) : null,
    updatedAt,
  });
}

/** Any text, or nothing, to a valid record. Never throws: what cannot be read is the empty record. */
export function parseScroll(text?: string | null): Scroll {
  if (typeof text !== 'string' || text === '') return emptyScroll();
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return emptyScroll();
  }
  return scrollFromValue(value);
}

/** The stored and transmitted form: compact JSON, keys in record order, shortest numbers. */
export function serializeScroll(scroll: Scroll): string {
  return JSON.stringify(makeScroll(scroll));
}

/** The form offered to a person: the same JSON indented by two spaces. */
export function exportScrollText(scroll: Scroll): string {
  return JSON.stringify(makeScroll(scroll), null, 2);
}
