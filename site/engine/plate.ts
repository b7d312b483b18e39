// The plate generator and the walker's figure through the engine: realms and options in, a scene of
// bucketed, tiled paths out. Works wherever the engine loads (page, worker, Node).
import environmentTable from '../../world/data/realm-environments.json';
import { WORLD_SEED } from '../content/seeded';
import { engine as sharedEngine, type Engine } from './engine';
import type { ResultReader } from './result';
import type { Point } from './types';
import { PLATE_HEIGHT, PLATE_WIDTH } from '../content/sheets';

/** One merged path as the engine hands it over: strokes of one look in one 1472-unit cell. */
export interface PathBucket {
  key: string;
  d: string;
  /** Stroke width after weighting; 0 for fills. */
  w: number;
  /** Opacity after toning. */
  o: number;
  fill: boolean;
  occlude: boolean;
}

/** A realm as the plate needs it; only the slug is drawn, the order decides precedence. */
export interface PlateRealm {
  slug: string;
  name: string;
  artist: string;
}

export interface PlateOptions {
  /** The plate seed (the world's unless given). */
  seed?: number;
  /** Mark density; the quality tier's density (1 unless given). */
  density?: number;
  borders?: boolean;
  /** The detail pass runs unless this is exactly false. */
  detailPass?: boolean;
  /** Bucketing weight and tone: the plate style's 1 and 0.96 unless given. */
  weight?: number;
  tone?: number;
  /**
   * The portals' plate points, in catalogue order: the detail pass draws a sigil at each among the micro
   * marks. None unless given, so a plate without portals (the Inner Lands) asks for none.
   */
  portals?: readonly Point[];
}

/** Bucketing of the separately drawn plate strokes; the plate style's weight 1 and tone 0.96 unless given. */
export interface PlateInk {
  weight?: number;
  tone?: number;
}

export interface PlateTile {
  /** column + "-" + row */
  key: string;
  x: number;
  y: number;
  w: number;
  h: number;
  buckets: PathBucket[];
}

export interface PlateTerritory {
  slug: string;
  /** A ring of points round the seat. */
  hit: Point[];
  /** Where the realm's name is written. */
  label: Point;
  /** The seat. */
  anchor: Point;
}

export interface PlateDetail {
  mid: PathBucket[];
  midTiles: PlateTile[];
  nearTiles: PlateTile[];
  microTiles: PlateTile[];
}

export interface PlateStageTime {
  stage: string;
  ms: number;
}

export interface PlateScene {
  land: {
    /** The coast ring. */
    outline: Point[];
    /** The coast as one closed smooth path. */
    path: string;
    shore: PathBucket[];
    sea: PathBucket[];
  };
  /** Visible at every zoom; occluders first. */
  far: PathBucket[];
  /** Middle distance (quick and detail pass together); occluders first. */
  mid: PathBucket[];
  midTiles: PlateTile[];
  /** Empty after the quick pass. */
  nearTiles: PlateTile[];
  /** Empty after the quick pass. */
  microTiles: PlateTile[];
  territories: PlateTerritory[];
  /** Strokes drawn: shore + sea + far + mid, plus near after the detail pass. */
  cost: number;
  /** Null after the quick pass; after the detail pass the same lists as above. */
  detail: PlateDetail | null;
  /** Generation time per stage, in milliseconds (a measure, not part of the drawing). */
  stages: PlateStageTime[];
  /** Digest of every generated stroke when asked for with `digest`, else the empty text. */
  digest: string;
}

/** The walker figure's shapes for one height, each a smooth path text with the feet at (0, 0). */
export interface WandererShapes {
  cloak: string;
  hood: string;
  folds: [string, string];
  hem: string;
  staff: string;
  arms: [string, string];
}

export { PLATE_HEIGHT, PLATE_WIDTH };

// The fields of the environment table the generator draws from; sent with every request because
// the engine reads no site file.
const environments = environmentTable.map((e) => ({
  slug: e.slug,
  map: e.map,
  biome: e.biome,
  influence: e.influence,
  ceremonialApproach: e.ceremonialApproach,
  unreachableByRoad: e.unreachableByRoad,
  approachLayout: e.approachLayout,
  approachGlyphs: e.approachGlyphs,
}));

function buckets(r: ResultReader): PathBucket[] {
  const n = r.number();
  const out = new Array<PathBucket>(n);
  for (let i = 0; i < n; i++) {
    const key = r.string();
    const d = r.string();
    const w = r.number();
    const o = r.number();
    const flags = r.number();
    out[i] = { key, d, w, o, fill: (flags & 1) !== 0, occlude: (flags & 2) !== 0 };
  }
  return out;
}

function tiles(r: ResultReader): PlateTile[] {
  const n = r.number();
  const out = new Array<PlateTile>(n);
  for (let i = 0; i < n; i++) {
    const key = r.string();
    const x = r.number();
    const y = r.number();
    const w = r.number();
    const h = r.number();
    out[i] = { key, x, y, w, h, buckets: buckets(r) };
  }
  return out;
}

/** Decodes one plate result; exported for the tests that read the same buffer natively. */
export function readPlate(r: ResultReader): PlateScene {
  const outline = r.points();
  const path = r.string();
  const shore = buckets(r);
  const sea = buckets(r);
  const far = buckets(r);
  const mid = buckets(r);
  const midTiles = tiles(r);
  const nearTiles = tiles(r);
  const microTiles = tiles(r);
  const territories: PlateTerritory[] = [];
  for (let n = r.number(), i = 0; i < n; i++) {
    const slug = r.string();
    const hit = r.points();
    const label = { x: r.number(), y: r.number() };
    const anchor = { x: r.number(), y: r.number() };
    territories.push({ slug, hit, label, anchor });
  }
  const cost = r.number();
  const detailed = r.flag();
  const digest = r.string();
  const stages: PlateStageTime[] = [];
  for (let n = r.number(), i = 0; i < n; i++) stages.push({ stage: r.string(), ms: r.number() });
  return {
    land: { outline, path, shore, sea },
    far,
    mid,
    midTiles,
    nearTiles,
    microTiles,
    territories,
    cost,
    detail: detailed ? { mid, midTiles, nearTiles, microTiles } : null,
    stages,
    digest,
  };
}

const call = (engine: Engine, entry: 'plate' | 'plate_hatch' | 'plate_marks' | 'wanderer', body: object): ResultReader => engine.call(entry, body);

function request(realms: readonly PlateRealm[], options: PlateOptions, digest: boolean): object {
  return {
    realms: realms.map((r) => ({ slug: r.slug, name: r.name, artist: r.artist })),
    environments,
    seed: options.seed ?? WORLD_SEED,
    density: options.density ?? 1,
    borders: options.borders ?? true,
    detailPass: options.detailPass !== false,
    weight: options.weight ?? 1,
    tone: options.tone ?? 0.96,
    portals: (options.portals ?? []).map((p) => ({ x: p.x, y: p.y })),
    digest,
  };
}

/** The plate with a loaded engine, synchronously (workers and tests hold their engine). */
export function generatePlateWith(
  engine: Engine,
  realms: readonly PlateRealm[],
  options: PlateOptions = {},
  extra: { digest?: boolean } = {},
): PlateScene {
  return readPlate(call(engine, 'plate', request(realms, options, extra.digest === true)));
}

/** The plate: the quick pass, and the detail pass unless `detailPass` is exactly false. */
export async function generatePlate(
  realms: readonly PlateRealm[],
  options: PlateOptions = {},
  using?: Engine,
): Promise<PlateScene> {
  return generatePlateWith(using ?? (await sharedEngine()), realms, options);
}


export function wandererShapesWith(engine: Engine, height: number): WandererShapes {
  const s = call(engine, 'wanderer', { height }).strings();
  return { cloak: s[0], hood: s[1], folds: [s[2], s[3]], hem: s[4], staff: s[5], arms: [s[6], s[7]] };
}

/** The walker's shapes for one height (generator "wanderer"); the same height gives the same shapes. */
export async function wandererShapes(height: number, using?: Engine): Promise<WandererShapes> {
  return wandererShapesWith(using ?? (await sharedEngine()), height);
}

/**
 * The land hatch over the seed's coast at this spacing (the plate style's `landHatch`), bucketed; none when
 * the spacing is absent or not positive, without asking the engine.
 */
export function plateHatchWith(
  engine: Engine,
  spacing: number | undefined,
  options: PlateInk & { seed?: number } = {},
): PathBucket[] {
  if (spacing === undefined || !(spacing > 0)) return [];
  return buckets(call(engine, 'plate_hatch', {
    seed: options.seed ?? WORLD_SEED,
    spacing,
    weight: options.weight ?? 1,
    tone: options.tone ?? 0.96,
  }));
}

/** The authored marks drawn with the mid layer, bucketed; the same whatever the density. */
export function authoredMarksWith(engine: Engine, options: PlateInk = {}): PathBucket[] {
  return buckets(call(engine, 'plate_marks', { weight: options.weight ?? 1, tone: options.tone ?? 0.96 }));
}

// The bucket and tile readers, shared with the other tiled sheets (the sky).
export { buckets as readBuckets, tiles as readTiles };
