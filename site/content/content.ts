// Reads and checks the world content file (realms, performers, content artifacts and collections).
// Every record is checked field by field and the first failed check stops loading, so a defective
// file stops the page before anything is drawn instead of serving a partial world.

export class ContentError extends Error {
  constructor(label: string, reason: string) {
    super(`[content] ${label}: ${reason}`);
    this.name = 'ContentError';
  }
}

/** Accepted link platforms, in this order. */
export const PLATFORMS = [
  'spotify',
  'appleMusic',
  'soundcloud',
  'youtube',
  'traktrain',
  'bandcamp',
  'tiktok',
  'instagram',
  'website',
] as const;
export type Platform = (typeof PLATFORMS)[number];

export const REALM_STATES = ['open', 'locked', 'secret'] as const;
export type RealmState = (typeof REALM_STATES)[number];

export const RARITIES = ['common', 'uncommon', 'rare', 'singular', 'mythic'] as const;
export type Rarity = (typeof RARITIES)[number];

export interface Point {
  x: number;
  y: number;
}

export interface ArtistLink {
  platform: Platform;
  url: string;
  label: string;
  primary?: boolean;
}

export interface Artist {
  id: string;
  slug: string;
  name: string;
  displayName: string;
  archetype: string | null;
  realmSlug: string;
  bio: string | null;
  links: ArtistLink[];
  images: never[];
  releases: never[];
  active: boolean;
}

export interface RealmGeometry {
  path: string;
  labelAnchor: Point;
  entryPoint: Point;
  focus: { x: number; y: number; width: number; height: number };
}

export interface RealmTheme {
  ink: string;
  wash: string;
  accent: string;
  paper: string;
}

export interface Realm {
  id: string;
  slug: string;
  name: string;
  summary: string;
  lore: string[];
  artistSlugs: string[];
  characterSlug: string | null;
  geometry: RealmGeometry;
  theme: RealmTheme;
  environment: { background: null; midground: null; foreground: null };
  state: RealmState;
  unlockedBy: string[];
}

export interface ContentPower {
  id: string;
  kind: string;
  name: string;
  description: string;
  grants: string[];
}

export interface ContentArtifact {
  artifactId: string;
  slug: string;
  name: string;
  description: string;
  collection: string;
  rarity: Rarity;
  piecesRequired: number;
  origin: string;
  creator: string;
  generation: number;
  discoveredAt: string | null;
  pieceIds: string[];
  powers: ContentPower[];
  unlock: { method: string; condition: string; requires: string[] };
  artistSlug: string | null;
}

export interface ContentCollection {
  id: string;
  slug: string;
  name: string;
  artistSlug: string | null;
  artifactIds: string[];
}

export interface Content {
  artists: Artist[];
  realms: Realm[];
  artifacts: ContentArtifact[];
  collections: ContentCollection[];
}

/** Freezes a catalogue value and everything reachable from it, so no view can change a shared table. */
export function freezeDeep<T>(value: T): T {
  if (typeof value === 'object' && value !== null && !Object.isFrozen(value)) {
    Object.freeze(value);
    for (const inner of Object.values(value)) freezeDeep(inner);
  }
  return value;
}

type Obj = Record<string, unknown>;

function isObject(value: unknown): value is Obj {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function object(value: unknown, label: string): Obj {
  if (!isObject(value)) throw new ContentError(label, 'expected an object');
  return value;
}

function array(value: unknown, label: string): unknown[] {
  if (!Array.isArray(value)) throw new ContentError(label, 'expected an array');
  return value;
}

// The value is kept as written; only the emptiness test trims.
function text(value: unknown, label: string): string {
  if (typeof value !== 'string' || value.trim() === '') {
    throw new ContentError(label, 'expected a non-empty string');
  }
  return value;
}

function nullableText(value: unknown, label: string): string | null {
  return value === null ? null : text(value, label);
}

function finite(value: unknown, label: string): number {
  if (typeof value !== 'number' || !Number.isFinite(value)) {
    throw new ContentError(label, 'expected a finite number');
  }
  return value;
}

function bool(value: unknown, label: string): boolean {
  if (typeof value !== 'boolean') throw new ContentError(label, 'expected a boolean');
  return value;
}

function textList(value: unknown, label: string): string[] {
  return array(value, label).map((entry, k) => text(entry, `${label}[${k}]`));
}

function optionalTextList(value: unknown, label: string): string[] {
  return value === undefined ? [] : textList(value, label);
}

function point(value: unknown, label: string): Point {
  const o = object(value, label);
  return { x: finite(o.x, `${label}.x`), y: finite(o.y, `${label}.y`) };
}

function readLink(value: unknown, label: string): ArtistLink {
  const o = object(value, label);
  const platform = text(o.platform, `${label}.platform`);
  if (!(PLATFORMS as readonly string[]).includes(platform)) {
    throw new ContentError(`${label}.platform`, `unknown platform "${platform}". Add it to PLATFORMS first.`);
  }
  const url = text(o.url, `${label}.url`).trim();
  let parsed: URL;
  try {
    parsed = new URL(url);
  } catch {
    throw new ContentError(`${label}.url`, `not a parseable URL: ${url}`);
  }
  if (parsed.protocol !== 'https:') {
    throw new ContentError(`${label}.url`, `must use https, got ${parsed.protocol}: ${url}`);
  }
  const link: ArtistLink = { platform: platform as Platform, url, label: text(o.label, `${label}.label`) };
  if (o.primary !== undefined) link.primary = bool(o.primary, `${label}.primary`);
  return link;
}

function readArtist(value: unknown, label: string): Artist {
  const o = object(value, label);
  const id = text(o.id, `${label}.id`);
  const slug = text(o.slug, `${label}.slug`);
  const name = text(o.name, `${label}.name`);
  const displayName = o.displayName === undefined ? name : text(o.displayName, `${label}.displayName`);
  const archetype = nullableText(o.archetype, `${label}.archetype`);
  const realmSlug = text(o.realmSlug, `${label}.realmSlug`);
  const bio = o.bio === undefined ? null : nullableText(o.bio, `${label}.bio`);
  const links = array(o.links, `${label}.links`).map((link, j) => readLink(link, `${label}.links[${j}]`));
  const active = o.active === undefined ? true : bool(o.active, `${label}.active`);
  return { id, slug, name, displayName, archetype, realmSlug, bio, links, images: [], releases: [], active };
}

function readRealm(value: unknown, label: string): Realm {
  const o = object(value, label);
  const id = text(o.id, `${label}.id`);
  const slug = text(o.slug, `${label}.slug`);
  const name = text(o.name, `${label}.name`);
  const summary = text(o.summary, `${label}.summary`);
  const lore = textList(o.lore, `${label}.lore`);
  const artistSlugs = textList(o.artistSlugs, `${label}.artistSlugs`);
  const characterSlug = o.characterSlug === undefined ? null : nullableText(o.characterSlug, `${label}.characterSlug`);

  const g = object(o.geometry, `${label}.geometry`);
  const focusLabel = `${label}.geometry.focus`;
  const f = object(g.focus, focusLabel);
  const geometry: RealmGeometry = {
    path: text(g.path, `${label}.geometry.path`),
    labelAnchor: point(g.labelAnchor, `${label}.geometry.labelAnchor`),
    entryPoint: point(g.entryPoint, `${label}.geometry.entryPoint`),
    focus: {
      x: finite(f.x, `${focusLabel}.x`),
      y: finite(f.y, `${focusLabel}.y`),
      width: finite(f.width, `${focusLabel}.width`),
      height: finite(f.height, `${focusLabel}.height`),
    },
  };
  if (!(geometry.focus.width > 0 && geometry.focus.height > 0)) {
    throw new ContentError(focusLabel, 'width and height must be positive');
  }

  const t = object(o.theme, `${label}.theme`);
  const theme: RealmTheme = {
    ink: text(t.ink, `${label}.theme.ink`),
    wash: text(t.wash, `${label}.theme.wash`),
    accent: text(t.accent, `${label}.theme.accent`),
    paper: text(t.paper, `${label}.theme.paper`),
  };

  const state = text(o.state, `${label}.state`);
  if (!(REALM_STATES as readonly string[]).includes(state)) {
    throw new ContentError(`${label}.state`, `unknown realm state "${state}"`);
  }
  const unlockedBy = optionalTextList(o.unlockedBy, `${label}.unlockedBy`);
  return {
    id,
    slug,
    name,
    summary,
    lore,
    artistSlugs,
    characterSlug,
    geometry,
    theme,
    // Scene layers are drawn by the interior itself; whatever the file holds here is not used.
    environment: { background: null, midground: null, foreground: null },
    state: state as RealmState,
    unlockedBy,
  };
}

function readPower(value: unknown, label: string): ContentPower {
  const o = object(value, label);
  return {
    id: text(o.id, `${label}.id`),
    kind: text(o.kind, `${label}.kind`),
    name: text(o.name, `${label}.name`),
    description: text(o.description, `${label}.description`),
    grants: optionalTextList(o.grants, `${label}.grants`),
  };
}

function readContentArtifact(value: unknown, label: string): ContentArtifact {
  const o = object(value, label);
  const artifactId = text(o.artifactId, `${label}.artifactId`);
  const slug = text(o.slug, `${label}.slug`);
  const name = text(o.name, `${label}.name`);
  const description = text(o.description, `${label}.description`);
  const collection = text(o.collection, `${label}.collection`);
  const rarity = text(o.rarity, `${label}.rarity`);
  if (!(RARITIES as readonly string[]).includes(rarity)) {
    throw new ContentError(`${label}.rarity`, `unknown rarity "${rarity}"`);
  }
  const piecesRequired = finite(o.piecesRequired, `${label}.piecesRequired`);
  const origin = text(o.origin, `${label}.origin`);
  const creator = text(o.creator, `${label}.creator`);
  const generation = finite(o.generation, `${label}.generation`);
  const discoveredAt = nullableText(o.discoveredAt, `${label}.discoveredAt`);
  const pieceIds = textList(o.pieceIds, `${label}.pieceIds`);
  const powers = array(o.powers, `${label}.powers`).map((p, k) => readPower(p, `${label}.powers[${k}]`));
  const u = object(o.unlock, `${label}.unlock`);
  const unlock = {
    method: text(u.method, `${label}.unlock.method`),
    condition: text(u.condition, `${label}.unlock.condition`),
    requires: optionalTextList(u.requires, `${label}.unlock.requires`),
  };
  const artistSlug = nullableText(o.artistSlug, `${label}.artistSlug`);
  if (piecesRequired !== pieceIds.length) {
    throw new ContentError(
      label,
      `piecesRequired (${piecesRequired}) does not match pieceIds.length (${pieceIds.length})`,
    );
  }
  return {
    artifactId,
    slug,
    name,
    description,
    collection,
    rarity: rarity as Rarity,
    piecesRequired,
    origin,
    creator,
    generation,
    discoveredAt,
    pieceIds,
    powers,
    unlock,
    artistSlug,
  };
}

function readCollection(value: unknown, label: string): ContentCollection {
  const o = object(value, label);
  return {
    id: text(o.id, `${label}.id`),
    slug: text(o.slug, `${label}.slug`),
    name: text(o.name, `${label}.name`),
    artistSlug: nullableText(o.artistSlug, `${label}.artistSlug`),
    artifactIds: optionalTextList(o.artifactIds, `${label}.artifactIds`),
  };
}

function requireUnique(values: readonly string[], label: string): void {
  const seen = new Set<string>();
  for (const value of values) {
    if (seen.has(value)) throw new ContentError(label, `duplicate value "${value}"`);
    seen.add(value);
  }
}

/**
 * Checks a parsed world content file and returns its catalogue, or throws the first `ContentError`.
 * Note keys (`$schema`, `_canonical`, `_palette`, `_mapSpace`, an artist's `_note`) are never read.
 */
export function loadContent(raw: unknown): Content {
  const file = object(raw, 'data/content.json');
  const rawArtists = array(file.artists, 'content#artists');
  const rawRealms = array(file.realms, 'content#realms');
  const rawArtifacts = file.artifacts === undefined ? [] : array(file.artifacts, 'content#artifacts');
  const rawCollections = file.collections === undefined ? [] : array(file.collections, 'content#collections');

  const artists = rawArtists.map((a, i) => readArtist(a, `artists[${i}]`));
  const realms = rawRealms.map((r, i) => readRealm(r, `realms[${i}]`));
  const artifacts = rawArtifacts.map((a, i) => readContentArtifact(a, `artifacts[${i}]`));
  const collections = rawCollections.map((c, i) => readCollection(c, `collections[${i}]`));

  requireUnique(
    artists.map((a) => a.id),
    'artist ids',
  );
  requireUnique(
    artists.map((a) => a.slug),
    'artist slugs',
  );
  requireUnique(
    realms.map((r) => r.id),
    'realm ids',
  );
  requireUnique(
    realms.map((r) => r.slug),
    'realm slugs',
  );
  requireUnique(
    artifacts.map((a) => a.artifactId),
    'artifact ids',
  );

  const realmSlugSet = new Set(realms.map((r) => r.slug));
  const artistSlugSet = new Set(artists.map((a) => a.slug));
  for (const artist of artists) {
    if (!realmSlugSet.has(artist.realmSlug)) {
      throw new ContentError(`artist "${artist.slug}"`, `realmSlug "${artist.realmSlug}" matches no realm`);
    }
  }
  for (const realm of realms) {
    for (const slug of realm.artistSlugs) {
      if (!artistSlugSet.has(slug)) {
        throw new ContentError(`realm "${realm.slug}"`, `artistSlug "${slug}" matches no artist`);
      }
    }
  }
  for (const artifact of artifacts) {
    if (artifact.artistSlug !== null && !artistSlugSet.has(artifact.artistSlug)) {
      throw new ContentError(`artifact "${artifact.slug}"`, `artistSlug "${artifact.artistSlug}" matches no artist`);
    }
  }

  return freezeDeep({ artists, realms, artifacts, collections });
}
