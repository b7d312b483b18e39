// The messages between the page and the raster worker.
import type { Colours, RasterBucket, TileBox } from './draw';

export type RasterRequest =
  | { kind: 'probe' }
  /** A list of buckets, sent once and drawn by id from then on. */
  | { kind: 'source'; id: number; buckets: readonly RasterBucket[] }
  | { kind: 'drop'; id: number }
  | { kind: 'tile'; req: number; sources: readonly number[]; tile: TileBox; colours: Colours; priority: number }
  | { kind: 'cancel'; reqs: readonly number[] };

export type RasterReply =
  | { kind: 'probe'; offscreen: boolean }
  /** No bitmap when nothing of the drawing reached the tile: the page shows nothing there. */
  | { kind: 'tile'; req: number; bitmap: ImageBitmap | null; drawn: number; ms: number }
  | { kind: 'failed'; req: number; error: string };
