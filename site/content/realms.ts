// The realm catalogue: the thirteen realms and their performers, the realm slug and its canonical
// form, link ordering, the environment table and the realm accents.
import rawContent from '../../world/data/content.json';
import environmentTable from '../../world/data/realm-environments.json';
import slugAliases from '../../world/data/realm-slugs.json';
import { ContentError, freezeDeep, loadContent, type Artist, type ArtistLink, type ContentArtifact, type Realm } from './content';
import { palette } from './palette';

export { ContentError, PLATFORMS, type Artist, type ArtistLink, type Realm } from './content';

// Checked once at import, so a defective file stops the page script before any view exists.
const content = loadContent(rawContent);

/** Platforms in the order a performer's links are listed; anything else ranks 99. */
export const LINK_ORDER = [
  'spotify',
  'appleMusic',
  'soundcloud',
  'bandcamp',
  'traktrain',
  'youtube',
  'instagram',
  'tiktok',
  'website',
] as const;

/** The accent used wherever no realm is current. */
export const DEFAULT_ACCENT = palette.accent;

export interface RealmEnvironment {
  slug: string;
  biome: string;
  influence: number;
  map: string;
  ceremonialApproach: boolean;
  unreachableByRoad: boolean;
  /** How the approach's small glyphs gather round the seat: "scatter", "rings" or "thicket". */
  approachLayout: string;
  /** The approach's glyphs in order, each by name at a multiple of the item's size (1 when not given). */
  approachGlyphs: readonly { glyph: string; scale?: number }[];
  stage: string;
  sky: string;
  interiorWeight: number;
  air: number;
  accent: string;
}

/** A realm as the pages receive it: with the performer records its `artistSlugs` name. */
export interface PageRealm extends Realm {
  artists: Artist[];
}

export const realms: readonly Realm[] = content.realms;
const slugs = content.realms.map((r) => r.slug);

/** Checks the table of older slugs: each names a current realm and is not one itself. */
export function loadSlugAliases(raw: unknown, current: readonly string[]): Readonly<Record<string, string>> {
  const isObject = (v: unknown): v is Record<string, unknown> => typeof v === 'object' && v !== null && !Array.isArray(v);
  if (!isObject(raw) || !isObject(raw.aliases)) throw new ContentError('data/realm-slugs.json', 'expected an object of aliases');
  const out: Record<string, string> = {};
  for (const [older, now] of Object.entries(raw.aliases)) {
    if (typeof now !== 'string' || !current.includes(now)) {
      throw new ContentError(`realm slug alias "${older}"`, `${JSON.stringify(now)} is no realm's slug`);
    }
    if (current.includes(older)) throw new ContentError(`realm slug alias "${older}"`, "is a current realm's slug");
    out[older] = now;
  }
  return Object.freeze(out);
}

const LEGACY_SLUGS = loadSlugAliases(slugAliases, slugs);

/** The current form of a realm slug; any other string, known or not, comes back unchanged. */
export function canonicalSlug(slug: string): string {
  return Object.hasOwn(LEGACY_SLUGS, slug) ? LEGACY_SLUGS[slug] : slug;
}

/** The thirteen realm slugs in catalogue order. */
export function realmSlugs(): string[] {
  return [...slugs];
}

/** Every performer in content-file order. */
export function listArtists(): Artist[] {
  return [...content.artists];
}

function linkRank(platform: string): number {
  const rank = (LINK_ORDER as readonly string[]).indexOf(platform);
  return rank < 0 ? 99 : rank;
}

/** A new list of the performer's links in display order; equal ranks keep their stored order. */
export function sortLinks(artist: Pick<Artist, 'links'>): ArtistLink[] {
  // Array.prototype.sort is stable, which keeps two links of one platform in stored order.
  return [...artist.links].sort((a, b) => linkRank(a.platform) - linkRank(b.platform));
}

const environments: readonly RealmEnvironment[] = freezeDeep(environmentTable);
const environmentBySlug = new Map(environments.map((e) => [e.slug, e]));
const FALLBACK_ENVIRONMENT = environmentBySlug.get('warped-woods')!;

/** The realm environment table, in catalogue order. */
export const realmEnvironments: readonly RealmEnvironment[] = environments;

/** The environment record of a slug; an unknown slug reads the warped woods. */
export function environmentFor(slug: string): RealmEnvironment {
  return environmentBySlug.get(slug) ?? FALLBACK_ENVIRONMENT;
}

/** Each realm's accent while it is current (the environment accent, not the theme accent). */
export const realmAccents: Readonly<Record<string, string>> = Object.freeze(
  Object.fromEntries(environments.map((e) => [e.slug, e.accent])),
);

const artistBySlug = new Map(content.artists.map((a) => [a.slug, a]));

/** The realm list handed to the pages, in catalogue order, each realm with its performers. */
export const pageRealms: readonly PageRealm[] = freezeDeep(
  content.realms.map((realm) => ({
    ...realm,
    artists: realm.artistSlugs.map((slug) => artistBySlug.get(slug)!),
  })),
);

/** The content file's own artifact list (empty in this world; the game's artifacts are separate). */
export const contentArtifacts: readonly ContentArtifact[] = content.artifacts;
