// The raster worker: draws tiles of path buckets into bitmaps off the page thread, most urgent first,
// dropping what the page no longer wants before it is drawn.
/// <reference lib="webworker" />
import { drawTile, prepareBucket, type Extent, type PreparedBucket } from './draw';
import type { RasterReply, RasterRequest } from './protocol';

const scope = self as unknown as DedicatedWorkerGlobalScope;

// Each list with the box of all its buckets: a tile passes by the lists that do not reach it (a layer's
// lists are its tiles, most of them far from any one bitmap).
const sources = new Map<number, { list: PreparedBucket[]; extent: Extent }>();

function listOf(buckets: PreparedBucket[]) {
  const extent = { x0: Infinity, y0: Infinity, x1: -Infinity, y1: -Infinity };
  for (const p of buckets) {
    extent.x0 = Math.min(extent.x0, p.extent.x0);
    extent.y0 = Math.min(extent.y0, p.extent.y0);
    extent.x1 = Math.max(extent.x1, p.extent.x1);
    extent.y1 = Math.max(extent.y1, p.extent.y1);
  }
  return { list: buckets, extent };
}
type TileJob = Extract<RasterRequest, { kind: 'tile' }>;
const queue: TileJob[] = [];
let pumping = false;
// One canvas reused per bitmap size: a tile's canvas is handed over as its bitmap and made again.
let canvas: OffscreenCanvas | null = null;

function canRaster(): boolean {
  try {
    if (typeof OffscreenCanvas === 'undefined' || typeof Path2D === 'undefined') return false;
    const c = new OffscreenCanvas(2, 2);
    const ctx = c.getContext('2d');
    if (!ctx) return false;
    ctx.stroke(new Path2D('M 0 0 L 2 2'));
    return typeof c.transferToImageBitmap === 'function';
  } catch {
    return false;
  }
}

function post(reply: RasterReply, transfer: Transferable[] = []) {
  scope.postMessage(reply, transfer);
}

// One tile per task, so that cancels and newer, more urgent tiles sent meanwhile are read before the next.
function pump() {
  pumping = false;
  if (queue.length === 0) return;
  let best = 0;
  for (let i = 1; i < queue.length; i++) if (queue[i].priority < queue[best].priority) best = i;
  const job = queue.splice(best, 1)[0];
  const started = performance.now();
  try {
    const { width, height } = job.tile;
    if (!canvas || canvas.width !== width || canvas.height !== height) canvas = new OffscreenCanvas(width, height);
    const ctx = canvas.getContext('2d')!;
    const t = job.tile;
    const x1 = t.x + t.width / t.scale, y1 = t.y + t.height / t.scale;
    const lists: PreparedBucket[][] = [];
    for (const id of job.sources) {
      const got = sources.get(id);
      if (!got) continue;
      const e = got.extent;
      if (e.x1 < t.x || e.x0 > x1 || e.y1 < t.y || e.y0 > y1) continue;
      lists.push(got.list);
    }
    const drawn = drawTile(ctx, lists, job.tile, job.colours);
    if (drawn === 0) {
      post({ kind: 'tile', req: job.req, bitmap: null, drawn, ms: performance.now() - started });
    } else {
      const bitmap = canvas.transferToImageBitmap();
      post({ kind: 'tile', req: job.req, bitmap, drawn, ms: performance.now() - started }, [bitmap]);
    }
  } catch (error) {
    post({ kind: 'failed', req: job.req, error: String(error) });
  }
  schedule();
}

function schedule() {
  if (pumping || queue.length === 0) return;
  pumping = true;
  setTimeout(pump, 0);
}

scope.onmessage = (event: MessageEvent<RasterRequest>) => {
  const m = event.data;
  if (m.kind === 'probe') post({ kind: 'probe', offscreen: canRaster() });
  else if (m.kind === 'source') sources.set(m.id, listOf(m.buckets.map(prepareBucket)));
  else if (m.kind === 'drop') sources.delete(m.id);
  else if (m.kind === 'cancel') {
    const gone = new Set(m.reqs);
    for (let i = queue.length - 1; i >= 0; i--) if (gone.has(queue[i].req)) queue.splice(i, 1);
  } else {
    queue.push(m);
    schedule();
  }
};
