// How one bitmap is drawn from path buckets: the same look as the SVG path elements (paper occluders, ink
// fills and strokes at their opacities, round caps and joins), with each bucket's extent kept so a tile
// draws only the buckets that reach it.
import { drawText, textExtent, type RasterText } from './text';

/** What crosses to the raster worker of one merged path. */
export interface RasterBucket {
  d: string;
  /** Stroke width; 0 for fills (and for a stroke, SVG's default width of 1). */
  w: number;
  o: number;
  fill: boolean;
  occlude: boolean;
  /** Another colour than the ink (for fills and strokes) or the paper (for occluders). */
  colour?: string;
  /** A text drawn in place of a path (`d` is then empty), in its own ink over its paper halo. */
  text?: RasterText;
}

/**
 * A list drawn by SVG in its own order (an occluder covering only what came before it) as the lists the
 * raster path draws: runs of occluders then ink, each run drawn after the one before, so that occluders go
 * first within each run and the picture is the same. Occluders take the paper, as the SVG elements do,
 * and other colours are kept only when asked (`colours: false` draws everything in the ink). The answer is
 * kept per list, so the runs keep their identity while the list does.
 */
export function svgOrderRuns(list: readonly RasterBucket[], colours = true): readonly (readonly RasterBucket[])[] {
  const memo = colours ? runsKept : runsInk;
  let got = memo.get(list);
  if (got) return got;
  const runs: RasterBucket[][] = [];
  let run: RasterBucket[] | null = null;
  let inked = false;
  for (const b of list) {
    if (!run || (b.occlude && inked)) {
      run = [];
      runs.push(run);
      inked = false;
    }
    if (!b.occlude) inked = true;
    const plain: RasterBucket = { d: b.d, w: b.w, o: b.o, fill: b.fill, occlude: b.occlude };
    if (colours && !b.occlude && b.colour) plain.colour = b.colour;
    if (b.text) plain.text = b.text;
    run.push(plain);
  }
  got = runs;
  memo.set(list, got);
  return got;
}
const runsKept = new WeakMap<readonly RasterBucket[], readonly (readonly RasterBucket[])[]>();
const runsInk = new WeakMap<readonly RasterBucket[], readonly (readonly RasterBucket[])[]>();

export interface Extent {
  x0: number;
  y0: number;
  x1: number;
  y1: number;
}

export const EVERYWHERE: Extent = Object.freeze({ x0: -Infinity, y0: -Infinity, x1: Infinity, y1: Infinity });

// Our path writer uses absolute M, L, C, Q and Z only, so its numbers come in x, y pairs; any other
// command makes the extent unknown and the bucket is drawn in every tile.
const OTHER_COMMANDS = /[AaHhVvSsTtmlcqz]/;
const NUMBER = /-?\d*\.?\d+(?:e[-+]?\d+)?/g;

/** The box of a path's points (control points included, so never smaller than the drawn curve). */
export function pathExtent(d: string): Extent {
  if (OTHER_COMMANDS.test(d)) return EVERYWHERE;
  let x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity;
  let i = 0;
  NUMBER.lastIndex = 0;
  for (let m = NUMBER.exec(d); m; m = NUMBER.exec(d), i++) {
    const v = +m[0];
    if (i % 2 === 0) {
      if (v < x0) x0 = v;
      if (v > x1) x1 = v;
    } else {
      if (v < y0) y0 = v;
      if (v > y1) y1 = v;
    }
  }
  return x0 <= x1 && y0 <= y1 ? { x0, y0, x1, y1 } : EVERYWHERE;
}

export interface Colours {
  ink: string;
  paper: string;
}

/** The tile of plate space one bitmap shows: its corner, its size in pixels and pixels per plate unit. */
export interface TileBox {
  x: number;
  y: number;
  width: number;
  height: number;
  scale: number;
}

/** A bucket ready to draw: its path made once, its extent grown by half its stroke. */
export interface PreparedBucket {
  bucket: RasterBucket;
  path: Path2D | null;
  extent: Extent;
}

export function prepareBucket(bucket: RasterBucket): PreparedBucket {
  if (bucket.text) return { bucket, path: null, extent: textExtent(bucket.text) };
  const e = pathExtent(bucket.d);
  const pad = bucket.fill || bucket.occlude ? 1 : Math.max(1, bucket.w);
  return { bucket, path: null, extent: e === EVERYWHERE ? e : { x0: e.x0 - pad, y0: e.y0 - pad, x1: e.x1 + pad, y1: e.y1 + pad } };
}

type Context2D = OffscreenCanvasRenderingContext2D | CanvasRenderingContext2D;

/**
 * Draws the lists in order into `ctx` for the tile (cleared first); occluders go ahead of the rest within
 * each list, as the SVG path does. Returns how many buckets reached the tile.
 */
export function drawTile(ctx: Context2D, lists: readonly (readonly PreparedBucket[])[], tile: TileBox, colours: Colours): number {
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.globalAlpha = 1;
  ctx.clearRect(0, 0, tile.width, tile.height);
  const k = tile.scale;
  ctx.setTransform(k, 0, 0, k, -tile.x * k, -tile.y * k);
  ctx.lineCap = 'round';
  ctx.lineJoin = 'round';
  const x1 = tile.x + tile.width / k;
  const y1 = tile.y + tile.height / k;
  let drawn = 0;
  for (const list of lists) {
    for (let pass = 0; pass < 2; pass++) {
      for (const p of list) {
        const b = p.bucket;
        if ((pass === 0) !== b.occlude) continue;
        const e = p.extent;
        if (e.x1 < tile.x || e.x0 > x1 || e.y1 < tile.y || e.y0 > y1) continue;
        drawn++;
        if (b.text) {
          drawText(ctx, b.text, tile, colours.paper);
          ctx.setTransform(k, 0, 0, k, -tile.x * k, -tile.y * k);
          continue;
        }
        const path = (p.path ??= new Path2D(b.d));
        if (b.occlude) {
          ctx.globalAlpha = 1;
          ctx.fillStyle = b.colour ?? colours.paper;
          ctx.fill(path);
        } else if (b.fill) {
          ctx.globalAlpha = b.o;
          ctx.fillStyle = b.colour ?? colours.ink;
          ctx.fill(path);
        } else {
          ctx.globalAlpha = b.o;
          ctx.strokeStyle = b.colour ?? colours.ink;
          ctx.lineWidth = b.w === 0 ? 1 : b.w;
          ctx.stroke(path);
        }
      }
    }
  }
  ctx.globalAlpha = 1;
  return drawn;
}
