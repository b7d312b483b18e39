// What the archive lists from a scroll, and how each finding card lies on the paper.
import { findingById, isFinding, type Finding } from '../../content/findings';
import type { Artist, PageRealm } from '../../content/realms';
import { hashString } from '../../content/seeded';

/** A performer met, with the realm under which the catalogue lists them. */
export interface MetPerformer {
  readonly artist: Artist;
  readonly realm: PageRealm;
}

/** An artifact as the page data lists it; the trays need only these fields. */
export interface TrayArtifact {
  readonly artifactId: string;
  readonly name: string;
  readonly pieceIds: readonly string[];
  readonly piecesRequired: number;
}

/** The recorded findings in recording order; an id the catalogue no longer knows is neither shown nor counted. */
export function recordedFindings(discoveryIds: readonly string[]): Finding[] {
  return discoveryIds.filter(isFinding).map((id) => findingById.get(id)!);
}

/** Every performer whose slug was met, in realm order and then in each realm's performer order. */
export function performersMet(realms: readonly PageRealm[], metArtists: readonly string[]): MetPerformer[] {
  const met = new Set(metArtists);
  return realms.flatMap((realm) => realm.artists.filter((a) => met.has(a.slug)).map((artist) => ({ artist, realm })));
}

export function enteredRealms(discoveredRealms: readonly string[]): ReadonlySet<string> {
  return new Set(discoveredRealms);
}

/** How one finding card lies: everything here follows from the finding's id and the card's place. */
export interface CardLie {
  /** The stitching's seed, and the root of the rest. */
  readonly seed: number;
  readonly rotation: number;
  readonly shadowOffset: number;
  readonly shadowBlur: number;
  readonly stacking: number;
  readonly extraTop: number;
}

export function cardLie(id: string, index: number): CardLie {
  const h = hashString(id);
  const shade = h % 5;
  // Rounded so that the style text carries no binary tails (0.8 steps are not exact in a double).
  const rotation = Math.round(((h % 9) - 4) * 0.8 * 10) / 10;
  return {
    seed: h,
    rotation,
    shadowOffset: 6 + 3 * shade,
    shadowBlur: 16 + 5 * shade,
    stacking: 10 - (index % 4),
    extraTop: index % 3 === 1 ? 32 : index % 3 === 2 ? 12 : 0,
  };
}

/** The stitching's line down the card's left edge, in its 12 × 200 box, before the hand's wobble. */
export const stitchPoints: readonly (readonly [number, number])[] = Object.freeze(
  Array.from({ length: 13 }, (_, k) => {
    const y = k * 16;
    return Object.freeze([5 + 2.6 * Math.sin(y / 27), y] as const);
  }),
);

/** The hand's wobble on the stitching; the amount `jitterPoints` is given. */
export const stitchJitter = 1.9;
