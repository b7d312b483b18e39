// The page's side of the raster worker: whether this web view can raster in a worker at all, the bucket
// lists sent to it (each once, by identity), and tile requests answered with bitmaps.
import type { Colours, RasterBucket, TileBox } from './draw';
import type { RasterReply, RasterRequest } from './protocol';

export interface TileAnswer {
  /** Null for a tile nothing of the drawing reached. */
  bitmap: ImageBitmap | null;
  drawn: number;
  ms: number;
}

/** What a raster view asks of its worker; a test gives its own. */
export interface RasterChannel {
  source(buckets: readonly RasterBucket[]): number;
  release(id: number): void;
  tile(sources: readonly number[], tile: TileBox, colours: Colours, priority: number, done: (answer: TileAnswer | null) => void): number;
  cancel(reqs: readonly number[]): void;
}

interface Port {
  postMessage(message: RasterRequest, transfer?: Transferable[]): void;
  onmessage: ((event: MessageEvent<RasterReply>) => void) | null;
  /** A worker that cannot load answers no probe: it counts as one that cannot raster. */
  onerror?: ((event: unknown) => void) | null;
}

export class RasterClient implements RasterChannel {
  private ids = new WeakMap<readonly RasterBucket[], number>();
  private uses = new Map<number, number>();
  private nextSource = 1;
  private nextReq = 1;
  private waiting = new Map<number, (answer: TileAnswer | null) => void>();
  private probe: ((ok: boolean) => void) | null = null;
  readonly supported: Promise<boolean>;

  constructor(private port: Port) {
    port.onmessage = (event) => this.receive(event.data);
    port.onerror = () => {
      this.probe?.(false);
      this.probe = null;
    };
    this.supported = new Promise<boolean>((resolve) => {
      this.probe = resolve;
      port.postMessage({ kind: 'probe' });
    });
  }

  private receive(m: RasterReply) {
    if (m.kind === 'probe') {
      this.probe?.(m.offscreen);
      this.probe = null;
      return;
    }
    const done = this.waiting.get(m.req);
    if (!done) {
      if (m.kind === 'tile') m.bitmap?.close();
      return;
    }
    this.waiting.delete(m.req);
    done(m.kind === 'tile' ? { bitmap: m.bitmap, drawn: m.drawn, ms: m.ms } : null);
  }

  source(buckets: readonly RasterBucket[]): number {
    let id = this.ids.get(buckets);
    if (id === undefined || !this.uses.has(id)) {
      id = this.nextSource++;
      this.ids.set(buckets, id);
      this.port.postMessage({ kind: 'source', id, buckets: buckets.map(plainBucket) });
    }
    this.uses.set(id, (this.uses.get(id) ?? 0) + 1);
    return id;
  }

  release(id: number): void {
    const n = (this.uses.get(id) ?? 0) - 1;
    if (n > 0) {
      this.uses.set(id, n);
      return;
    }
    this.uses.delete(id);
    this.port.postMessage({ kind: 'drop', id });
  }

  tile(sources: readonly number[], tile: TileBox, colours: Colours, priority: number, done: (answer: TileAnswer | null) => void): number {
    const req = this.nextReq++;
    this.waiting.set(req, done);
    this.port.postMessage({ kind: 'tile', req, sources, tile, colours, priority });
    return req;
  }

  cancel(reqs: readonly number[]): void {
    if (reqs.length === 0) return;
    for (const r of reqs) this.waiting.delete(r);
    this.port.postMessage({ kind: 'cancel', reqs });
  }
}

// Only the fields the worker draws from cross, not the keys and whatever else a list's records carry.
function plainBucket(b: RasterBucket): RasterBucket {
  const out: RasterBucket = { d: b.d, w: b.w, o: b.o, fill: b.fill, occlude: b.occlude };
  if (b.colour) out.colour = b.colour;
  if (b.text) out.text = b.text;
  return out;
}

let shared: RasterClient | null = null;
let unsupported: Promise<boolean> | null = null;

/**
 * The page's raster worker, made on first use; null where this page has no workers. Whether it can raster
 * (OffscreenCanvas with a 2D context and Path2D inside a worker) is `supported`.
 */
export function rasterClient(): RasterClient | null {
  if (shared) return shared;
  if (typeof Worker === 'undefined') return null;
  try {
    shared = new RasterClient(new Worker(new URL('./raster-worker.ts', import.meta.url), { type: 'module' }) as unknown as Port);
  } catch {
    return null;
  }
  return shared;
}

let answer: boolean | null = null;

/** Whether this web view rasters in a worker; false without workers or when the worker cannot. */
export function rasterSupported(): Promise<boolean> {
  const client = rasterClient();
  const asked = client ? client.supported : (unsupported ??= Promise.resolve(false));
  asked.then((ok) => { answer = ok; });
  return asked;
}

/** The answer, once it has come (null before): a view drawn after it starts on the right path at once. */
export function rasterKnown(): boolean | null {
  return answer;
}
