// The sky sheet through the engine: the sky table and the pass in, the far and mid layers bucketed and
// the near and micro lists tiled out, with the named marks. Works wherever the engine loads.
import skyData from '../../world/data/sky.json';
import { memoOnce } from '../lib/memo';
import type { Engine } from './engine';
import { readBuckets, readTiles, type PathBucket, type PlateTile } from './plate';
import type { ResultReader } from './result';
import type { Point } from './types';
import { SKY_HEIGHT, SKY_WIDTH } from '../content/sheets';

export { SKY_HEIGHT, SKY_WIDTH };

export interface SkyOptions {
  /** Scales the population along the band (1 unless given). */
  density?: number;
  /** The detail pass runs unless this is exactly false. */
  detailPass?: boolean;
  /** Bucketing weight and tone, 1 and 1 unless given. */
  weight?: number;
  tone?: number;
}

export interface SkyMark {
  id: string;
  /** Null for the unnamed bodies. */
  name: string | null;
  at: Point;
}

export interface SkyDetail {
  mid: PathBucket[];
  nearTiles: PlateTile[];
  microTiles: PlateTile[];
}

export interface SkyScene {
  /** Shown at every zoom; occluders first. */
  far: PathBucket[];
  /** Empty after the quick pass. */
  mid: PathBucket[];
  nearTiles: PlateTile[];
  microTiles: PlateTile[];
  marks: SkyMark[];
  /** Strokes drawn over the four layers. */
  cost: number;
  /** Null after the quick pass. */
  detail: SkyDetail | null;
  /** Digest of every stroke when asked for, else the empty text. */
  digest: string;
  /** Generation time in the engine, in milliseconds (a measure only). */
  ms: number;
}

export function readSky(r: ResultReader): SkyScene {
  const far = readBuckets(r);
  const mid = readBuckets(r);
  const nearTiles = readTiles(r);
  const microTiles = readTiles(r);
  const marks: SkyMark[] = [];
  for (let n = r.number(), i = 0; i < n; i++) {
    const id = r.string();
    const name = r.string();
    marks.push({ id, name: name === '' ? null : name, at: { x: r.number(), y: r.number() } });
  }
  const cost = r.number();
  const detailed = r.flag();
  const digest = r.string();
  const ms = r.number();
  return { far, mid, nearTiles, microTiles, marks, cost, detail: detailed ? { mid, nearTiles, microTiles } : null, digest, ms };
}

// The fixed tables the drawing reads, sent with every request because the engine reads no site file; made
// on first use, so a bundle that only reads the sky's results leaves them out.
const table = /* @__PURE__ */ memoOnce(() => ({
  mooring: skyData.mooring,
  silkyWay: { spine: skyData.silkyWay.spine },
  bodies: skyData.bodies.map((b) => ({ id: b.id, kind: b.kind, name: b.name ?? '', at: b.at, r: b.r, character: b.character })),
  links: skyData.links,
  curiosities: skyData.curiosities.map((c) => ({ id: c.id, at: c.at, form: c.form, layer: c.layer })),
}));

/** The sky with a loaded engine, synchronously (workers and tests hold their engine). */
export function skySceneWith(engine: Engine, options: SkyOptions = {}, extra: { digest?: boolean } = {}): SkyScene {
  return readSky(engine.call('sky', {
    ...table(),
    density: options.density ?? 1,
    detailPass: options.detailPass !== false,
    weight: options.weight ?? 1,
    tone: options.tone ?? 1,
    digest: extra.digest === true,
  }));
}

