// One rastered layer on the page: which bitmap tiles the camera wants (per zoom quantum, on a fixed grid of
// plate space), what is shown meanwhile (the nearest tiles already drawn, then a whole-drawing overview, so
// no frame waits for the worker and none is blank), the bitmap budget, and the page elements that show
// finished bitmaps moved by transforms only.
import type { Transform, ViewSize } from '../walkable/camera';
import { zoomQuantum } from '../walkable/surface';
import type { Colours, RasterBucket, TileBox } from './draw';
import type { RasterChannel, TileAnswer } from './raster-client';

/** A tile's side in device pixels. */
export const TILE = 256;
/** Settled tiles kept, in view-sized buffers (the view's device pixels at four bytes each). */
export const BUDGET_VIEWS = 3;
/** Tiles drawn at once: more would only queue in the worker and go stale while the camera moves. */
const IN_FLIGHT = 6;

export interface Bounds {
  x: number;
  y: number;
  w: number;
  h: number;
}

export interface RasterEntry {
  key: string;
  gen: number;
  /** Device pixels per plate unit. */
  k: number;
  col: number;
  row: number;
  x0: number;
  y0: number;
  x1: number;
  y1: number;
  pixels: number;
  req: number | null;
  bitmap: ImageBitmap | null;
  ready: boolean;
  /** Drawn, and nothing of the drawing reached it: it shows nothing and holds no bitmap. */
  empty: boolean;
  used: number;
  el: HTMLCanvasElement | null;
  shown: boolean;
}

export interface RasterStats {
  /** Tiles with a bitmap, and their bytes. */
  tiles: number;
  bytes: number;
  /** The most the settled tiles may hold, and the overview's bytes beside it. */
  budgetBytes: number;
  overviewBytes: number;
  inFlight: number;
  /** Tiles answered and the worker's drawing time over them. */
  answered: number;
  rasterMs: number;
  /** Frames that showed a stand-in (another quantum or the overview) for a tile not yet drawn. */
  standInFrames: number;
  /** Frames where part of the view had nothing drawn at all. */
  blankFrames: number;
}

export interface RasterViewOptions {
  /** The drawing's extent in plate units; nothing is asked for outside it. */
  bounds: Bounds;
  colours: Colours;
  /** Device pixels per CSS pixel. */
  dpr?: number;
  /** Where the layer's elements go (null for a layer that only plans, as in tests). */
  host?: HTMLElement | null;
  /**
   * How the bitmaps reach the screen: each quantum's tiles as elements in a group moved by a transform
   * ("layers", the default: nothing drawn on the page while the camera moves, a layer per quantum shown),
   * or drawn each moving frame into one canvas the view's size ("canvas": one layer whatever is shown, but
   * every tile drawn again on the page thread each frame; it measured slower walking in both web views).
   */
  compose?: 'canvas' | 'layers';
  /**
   * How long a new zoom quantum must last before its tiles are asked for, while stand-ins cover the view
   * (default 120 ms): a wheel zoom passes a quantum every frame or two, and tiles drawn for each would only
   * go stale in the worker and take its time from the quantum the zoom stops at.
   */
  settleMs?: number;
  /**
   * The scale tiles are drawn at for a camera scale (the zoom quantum by default, so that a zoom reuses its
   * tiles). A view whose scale changes only with the window's size gives the scale itself, and its tiles
   * are drawn for it exactly, never scaled on screen once they have come.
   */
  quantum?: (scale: number) => number;
  /**
   * Whether a bitmap of the whole drawing is kept beneath the tiles (default true), so that a camera far
   * from every drawn tile is never blank. A view that shows its whole drawing at one scale has no use for it.
   */
  overview?: boolean;
  /** Called once, at the first frame wholly covered by drawn tiles (a view may hide its SVG stand-in then). */
  onCovered?: () => void;
  /**
   * A camera that does not move (the element holding the layer is what moves): the groups of tiles are
   * painted into that element's own layer rather than each made a compositor layer of its own.
   */
  still?: boolean;
  /**
   * How far past the view tiles are asked for, in plate units (at least half a tile): a layer swayed by
   * its element's transform brings in that much of what lies past its box.
   */
  margin?: number;
}

const overlap = (e: { x0: number; y0: number; x1: number; y1: number }, x0: number, y0: number, x1: number, y1: number) =>
  e.x0 < x1 && e.x1 > x0 && e.y0 < y1 && e.y1 > y0;

export class RasterView {
  private entries = new Map<string, RasterEntry>();
  private sources: number[] = [];
  private lists: readonly (readonly RasterBucket[])[] = [];
  private gen = 0;
  private frameNo = 0;
  private overview: RasterEntry | null = null;
  private overviewNext: RasterEntry | null = null;
  private groups = new Map<string, HTMLDivElement>();
  private groupText = new Map<string, string>();
  private order: string[] = [];
  private orderScratch: string[] = [];
  /** Device pixels per CSS pixel, as the bitmaps are drawn. */
  readonly dpr: number;
  private readonly host: HTMLElement | null;
  private readonly compose: 'canvas' | 'layers';
  private screen: HTMLCanvasElement | null = null;
  private screenCtx: CanvasRenderingContext2D | null = null;
  /** What the screen canvas was last drawn for: the camera, the view and the entries, bottom first. */
  private drawnKey = '';
  private drawnShown: RasterEntry[] = [];
  readonly stats: RasterStats = {
    tiles: 0, bytes: 0, budgetBytes: 0, overviewBytes: 0, inFlight: 0, answered: 0, rasterMs: 0, standInFrames: 0, blankFrames: 0,
  };
  /** The entries shown by the last frame, bottom first. */
  shown: RasterEntry[] = [];
  /** Whether the last frame's view was wholly covered by drawn bitmaps. */
  covered = false;
  private last: { t: Transform; view: ViewSize } | null = null;
  private quantumK = 0;
  private toldCovered = false;
  private quantumSince = 0;

  constructor(private channel: RasterChannel, private options: RasterViewOptions) {
    this.dpr = options.dpr ?? 1;
    this.host = options.host ?? null;
    this.compose = options.compose ?? 'layers';
  }

  /** The lists drawn, bottom first; a new list (by identity) or another order draws every tile again. */
  setLists(lists: readonly (readonly RasterBucket[])[]): void {
    if (lists.length === this.lists.length && lists.every((l, i) => l === this.lists[i])) return;
    const before = this.sources;
    this.lists = lists;
    this.sources = lists.map((l) => this.channel.source(l));
    for (const id of before) this.channel.release(id);
    this.gen++;
    // Tiles of older lists stay as stand-ins until their places are drawn again; none is asked for now.
    const stale: number[] = [];
    for (const e of this.entries.values()) {
      if (!e.ready) {
        if (e.req !== null) stale.push(e.req);
        this.forget(e);
      }
    }
    if (this.overviewNext && !this.overviewNext.ready) {
      if (this.overviewNext.req !== null) stale.push(this.overviewNext.req);
      this.overviewNext = null;
    }
    this.channel.cancel(stale);
    if (this.last) this.place(this.last.t, this.last.view);
  }

  /** One frame: asks for the tiles this camera wants, shows what there is, keeps within the budget. */
  place(t: Transform, view: ViewSize): void {
    this.last = { t: { ...t }, view: { ...view } };
    const frame = ++this.frameNo;
    const s = t.scale;
    if (this.sources.length === 0 || view.width <= 0 || view.height <= 0 || !(s > 0)) {
      this.show([], t, view);
      return;
    }
    const b = this.options.bounds;
    const q = (this.options.quantum ?? zoomQuantum)(s);
    const k = q * this.dpr;
    const side = TILE / k;
    const vx0 = Math.max(b.x, -t.tx / s);
    const vy0 = Math.max(b.y, -t.ty / s);
    const vx1 = Math.min(b.x + b.w, (view.width - t.tx) / s);
    const vy1 = Math.min(b.y + b.h, (view.height - t.ty) / s);
    const m = Math.max(side / 2, this.options.margin ?? 0);
    const c0 = Math.floor(Math.max(b.x, vx0 - m) / side);
    const c1 = Math.floor((Math.min(b.x + b.w, vx1 + m) - 1e-9) / side);
    const r0 = Math.floor(Math.max(b.y, vy0 - m) / side);
    const r1 = Math.floor((Math.min(b.y + b.h, vy1 + m) - 1e-9) / side);
    const cx = (vx0 + vx1) / 2;
    const cy = (vy0 + vy1) / 2;

    this.stats.budgetBytes = BUDGET_VIEWS * view.width * view.height * this.dpr * this.dpr * 4;
    const wanted = new Set<RasterEntry>();
    const missing: RasterEntry[] = [];
    const current: RasterEntry[] = [];
    const fresh: { e: RasterEntry; visible: boolean; d: number }[] = [];
    for (let r = r0; r <= r1; r++) {
      for (let c = c0; c <= c1; c++) {
        const key = `${this.gen}:${k}:${c}:${r}`;
        let e = this.entries.get(key);
        const x0 = c * side, y0 = r * side;
        const visible = x0 < vx1 && x0 + side > vx0 && y0 < vy1 && y0 + side > vy0;
        if (!e) {
          e = {
            key, gen: this.gen, k, col: c, row: r, x0, y0, x1: x0 + side, y1: y0 + side, pixels: TILE * TILE,
            req: null, bitmap: null, ready: false, empty: false, used: frame, el: null, shown: false,
          };
          this.entries.set(key, e);
        }
        e.used = frame;
        wanted.add(e);
        if (e.ready) current.push(e);
        else {
          if (visible) missing.push(e);
          if (e.req === null) fresh.push({ e, visible, d: Math.hypot(x0 + side / 2 - cx, y0 + side / 2 - cy) });
        }
      }
    }
    // What was asked for and is no longer wanted is not drawn.
    const stale: number[] = [];
    for (const e of this.entries.values()) {
      if (!e.ready && !wanted.has(e)) {
        if (e.req !== null) stale.push(e.req);
        this.forget(e);
      }
    }
    this.channel.cancel(stale);
    let inFlight = 0;
    for (const e of this.entries.values()) if (e.req !== null) inFlight++;
    const now = performance.now();
    if (k !== this.quantumK) {
      this.quantumK = k;
      this.quantumSince = now;
    }
    const settling = now - this.quantumSince < (this.options.settleMs ?? 120) && (this.overview !== null || this.stats.tiles > 0);
    if (settling) this.again();
    // The most urgent first: seen before margin, then nearest the middle of the view.
    fresh.sort((a, b2) => (a.visible === b2.visible ? a.d - b2.d : a.visible ? -1 : 1));
    for (const f of settling ? [] : fresh) {
      if (inFlight >= IN_FLIGHT) break;
      this.request(f.e, (f.visible ? 0 : 1e6) + f.d);
      inFlight++;
    }

    this.stats.inFlight = inFlight;
    if (this.options.overview !== false) this.askOverview(view, missing.length === 0 && inFlight === 0);

    // Stand-ins for the tiles not drawn yet: drawn tiles of another quantum or older lists over the same
    // places, the nearest quantum on top, and the overview beneath them all.
    let shown: RasterEntry[] = current;
    let covered = missing.length === 0;
    if (missing.length > 0) {
      const stand: RasterEntry[] = [];
      for (const e of this.entries.values()) {
        if (!e.ready || wanted.has(e)) continue;
        if (missing.some((mm) => overlap(e, mm.x0, mm.y0, mm.x1, mm.y1))) stand.push(e);
      }
      const far = (e: RasterEntry) => Math.abs(Math.log(e.k / k)) + (e.gen === this.gen ? 0 : 100);
      stand.sort((a, b2) => far(b2) - far(a));
      for (const e of stand) e.used = frame;
      const ov = this.overview;
      const under = ov ? [ov] : [];
      shown = [...under, ...stand, ...current];
      covered = ov !== null || missing.every((mm) => coveredBy(mm, stand, b));
      this.stats.standInFrames++;
    }
    if (!covered && this.stats.answered > 0) this.stats.blankFrames++;
    this.covered = covered;
    if (covered && missing.length === 0 && this.options.onCovered && !this.toldCovered) {
      this.toldCovered = true;
      this.options.onCovered();
    }
    this.evict(wanted, new Set(shown));
    this.show(shown, t, view);
  }

  private request(e: RasterEntry, priority: number) {
    const box: TileBox = { x: e.x0, y: e.y0, width: TILE, height: TILE, scale: e.k };
    e.req = this.channel.tile(this.sources, box, this.options.colours, priority, (a) => this.arrive(e, a));
  }

  private askOverview(view: ViewSize, idle: boolean) {
    if (this.overviewNext || (this.overview && (this.overview.gen === this.gen || !idle))) return;
    // The first is asked for at once and drawn ahead of the view's own tiles: the view is then never part
    // drawn, part blank while they come. Later ones (for new lists) go behind the tiles of the view.
    const b = this.options.bounds;
    const k = Math.min(view.width / b.w, view.height / b.h) * this.dpr;
    const width = Math.max(1, Math.ceil(b.w * k));
    const height = Math.max(1, Math.ceil(b.h * k));
    const e: RasterEntry = {
      key: `overview:${this.gen}`, gen: this.gen, k, col: 0, row: 0, x0: b.x, y0: b.y, x1: b.x + b.w, y1: b.y + b.h,
      pixels: width * height, req: null, bitmap: null, ready: false, empty: false, used: this.frameNo, el: null, shown: false,
    };
    this.overviewNext = e;
    // Shown behind every tile: it stands in only where nothing nearer is drawn.
    e.req = this.channel.tile(this.sources, { x: b.x, y: b.y, width, height, scale: k }, this.options.colours, this.overview ? 2e6 : -1, (a) => {
      if (this.overviewNext !== e || !a) {
        a?.bitmap?.close();
        if (this.overviewNext === e) this.overviewNext = null;
        return;
      }
      this.overviewNext = null;
      const old = this.overview;
      this.adopt(e, a);
      this.overview = e;
      this.stats.overviewBytes = e.empty ? 0 : e.pixels * 4;
      if (old) this.drop(old);
      this.again();
    });
  }

  private arrive(e: RasterEntry, a: TileAnswer | null) {
    if (this.entries.get(e.key) !== e) {
      a?.bitmap?.close();
      return;
    }
    if (!a) {
      // Asked again on a later frame.
      e.req = null;
      return;
    }
    this.adopt(e, a);
    if (!e.empty) {
      this.stats.tiles++;
      this.stats.bytes += e.pixels * 4;
    }
    this.again();
  }

  // Arrivals between frames are shown together by one placing at the next frame (at once where there are
  // no frames, as in tests): a view whose camera rests calls no `place` of its own.
  private pending = false;
  private again() {
    if (!this.last) return;
    if (typeof requestAnimationFrame !== 'function') {
      this.place(this.last.t, this.last.view);
      return;
    }
    if (this.pending) return;
    this.pending = true;
    requestAnimationFrame(() => {
      this.pending = false;
      if (this.last && this.sources.length) this.place(this.last.t, this.last.view);
    });
  }

  private adopt(e: RasterEntry, a: TileAnswer) {
    e.req = null;
    e.ready = true;
    e.bitmap = a.bitmap;
    e.empty = a.bitmap === null;
    this.stats.answered++;
    this.stats.rasterMs += a.ms;
  }

  /** Oldest unused tiles go first; what this frame wants or shows is never dropped. */
  private evict(wanted: Set<RasterEntry>, shown: Set<RasterEntry>) {
    if (this.stats.bytes <= this.stats.budgetBytes) return;
    const spare = [...this.entries.values()].filter((e) => e.ready && !wanted.has(e) && !shown.has(e)).sort((a, b) => a.used - b.used);
    for (const e of spare) {
      if (this.stats.bytes <= this.stats.budgetBytes) break;
      this.forget(e);
    }
  }

  private forget(e: RasterEntry) {
    this.entries.delete(e.key);
    if (e.ready && !e.empty) {
      this.stats.tiles--;
      this.stats.bytes -= e.pixels * 4;
    }
    this.drop(e);
  }

  private drop(e: RasterEntry) {
    e.bitmap?.close();
    e.bitmap = null;
    if (e.el) {
      e.el.remove();
      e.el.width = 0;
      e.el.height = 0;
      e.el = null;
    }
  }

  // The page's part: one group per quantum (and list generation) moved by one transform, its tiles at
  // fixed places inside; the overview alone in its own group.
  private show(shown: RasterEntry[], t: Transform, view: ViewSize) {
    for (const e of this.shown) e.shown = false;
    for (const e of shown) e.shown = true;
    for (const e of this.shown) if (!e.shown && e.el) e.el.style.display = 'none';
    this.shown = shown;
    const host = this.host;
    if (!host) return;
    if (this.compose === 'canvas') {
      this.paint(host, shown, t, view);
      return;
    }
    const order = this.orderScratch;
    order.length = 0;
    for (const e of shown) {
      if (e.empty) continue;
      const g = e === this.overview ? `o${e.gen}` : groupName(e);
      const fresh = order[order.length - 1] !== g;
      if (fresh) order.push(g);
      let group = this.groups.get(g);
      if (!group) {
        group = host.ownerDocument.createElement('div');
        group.className = 'sv-raster-group';
        group.style.cssText = `position:absolute;left:0;top:0;transform-origin:0 0${this.options.still ? '' : ';will-change:transform'}`;
        this.groups.set(g, group);
      }
      if (!e.el) {
        e.el = tileElement(host.ownerDocument, e, this.dpr, e === this.overview);
        group.append(e.el);
      }
      if (e.el.style.display === 'none') e.el.style.display = '';
      // A group's transform is worked out once per frame (the tiles of a group are listed together), and
      // written only when its text changed.
      if (!fresh) continue;
      const ox = e === this.overview ? e.x0 : 0;
      const oy = e === this.overview ? e.y0 : 0;
      const text = `translate3d(${(t.tx + ox * t.scale).toFixed(1)}px, ${(t.ty + oy * t.scale).toFixed(1)}px, 0) scale(${(t.scale * this.dpr / e.k).toFixed(5)})`;
      if (this.groupText.get(g) !== text) {
        group.style.transform = text;
        this.groupText.set(g, text);
      }
    }
    if (!sameNames(order, this.order)) {
      this.order = order.slice();
      const on = new Set(order);
      for (const [g, el] of this.groups) {
        if (!on.has(g)) {
          el.remove();
          // A group with no tiles left is gone for good.
          if (!el.firstChild) {
            this.groups.delete(g);
            this.groupText.delete(g);
          }
        }
      }
      for (const g of order) host.append(this.groups.get(g)!);
    }
  }

  // The canvas compositor: the shown bitmaps drawn bottom first at the camera, each tile's edges on whole
  // device pixels so that neighbours meet without a seam; drawn again only when the camera, the view or
  // what is shown changed.
  private paint(host: HTMLElement, shown: RasterEntry[], t: Transform, view: ViewSize) {
    const dpr = this.dpr;
    const key = `${t.tx} ${t.ty} ${t.scale} ${view.width} ${view.height}`;
    if (key === this.drawnKey && sameEntries(shown, this.drawnShown)) return;
    this.drawnKey = key;
    this.drawnShown = shown.slice();
    if (!this.screen) {
      const c = host.ownerDocument.createElement('canvas');
      c.className = 'sv-raster-screen';
      c.style.cssText = 'position:absolute;left:0;top:0;width:100%;height:100%';
      host.append(c);
      this.screen = c;
      this.screenCtx = c.getContext('2d');
    }
    const c = this.screen;
    const width = Math.round(view.width * dpr), height = Math.round(view.height * dpr);
    if (c.width !== width || c.height !== height) {
      c.width = width;
      c.height = height;
    }
    const ctx = this.screenCtx;
    if (!ctx) return;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.clearRect(0, 0, width, height);
    ctx.imageSmoothingEnabled = true;
    const s = t.scale * dpr;
    const ox = t.tx * dpr, oy = t.ty * dpr;
    for (const e of shown) {
      const b = e.bitmap;
      if (!b) continue;
      const x0 = Math.round(ox + e.x0 * s), y0 = Math.round(oy + e.y0 * s);
      const x1 = Math.round(ox + (e.x0 + b.width / e.k) * s), y1 = Math.round(oy + (e.y0 + b.height / e.k) * s);
      if (x1 <= 0 || y1 <= 0 || x0 >= width || y0 >= height) continue;
      ctx.drawImage(b, x0, y0, x1 - x0, y1 - y0);
    }
  }

  /** Removes every element and bitmap; the view draws nothing more. */
  destroy(): void {
    const reqs: number[] = [];
    for (const e of this.entries.values()) if (e.req !== null) reqs.push(e.req);
    this.channel.cancel(reqs);
    for (const e of [...this.entries.values()]) this.forget(e);
    if (this.overview) this.drop(this.overview);
    this.overview = null;
    this.overviewNext = null;
    for (const id of this.sources) this.channel.release(id);
    this.sources = [];
    for (const g of this.groups.values()) g.remove();
    this.groups.clear();
    if (this.screen) {
      this.screen.remove();
      this.screen.width = 0;
      this.screen.height = 0;
      this.screen = null;
      this.screenCtx = null;
    }
  }
}

// A group's name per entry, made once: the frame loop asks for it for every shown tile.
const groupNames = new WeakMap<RasterEntry, string>();
function groupName(e: RasterEntry): string {
  let name = groupNames.get(e);
  if (name === undefined) groupNames.set(e, (name = `${e.gen}:${e.k}`));
  return name;
}

function sameNames(a: readonly string[], b: readonly string[]): boolean {
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
  return true;
}

function sameEntries(a: readonly RasterEntry[], b: readonly RasterEntry[]): boolean {
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
  return true;
}

function coveredBy(m: RasterEntry, stand: readonly RasterEntry[], b: Bounds): boolean {
  // A stand-in covers a missing tile when one drawn tile holds it whole; tiles of one quantum meet at
  // their edges, so a run of them is checked corner by corner. Past the drawing's edge there is nothing
  // to cover: a tile of another quantum may end short of a new one there.
  const x0 = Math.max(m.x0, b.x), y0 = Math.max(m.y0, b.y), x1 = Math.min(m.x1, b.x + b.w), y1 = Math.min(m.y1, b.y + b.h);
  const corners = [[x0, y0], [x1 - 1e-6, y0], [x0, y1 - 1e-6], [x1 - 1e-6, y1 - 1e-6], [(x0 + x1) / 2, (y0 + y1) / 2]];
  return corners.every(([x, y]) => stand.some((e) => e.x0 <= x && e.x1 > x && e.y0 <= y && e.y1 > y));
}

function tileElement(doc: Document, e: RasterEntry, dpr: number, overview: boolean): HTMLCanvasElement {
  const bitmap = e.bitmap!;
  const c = doc.createElement('canvas');
  c.width = bitmap.width;
  c.height = bitmap.height;
  c.className = 'sv-raster-tile';
  const left = overview ? 0 : (e.col * TILE) / dpr;
  const top = overview ? 0 : (e.row * TILE) / dpr;
  c.style.cssText = `position:absolute;left:${left}px;top:${top}px;width:${bitmap.width / dpr}px;height:${bitmap.height / dpr}px`;
  const shown = c.getContext('bitmaprenderer');
  if (shown) shown.transferFromImageBitmap(bitmap);
  else {
    c.getContext('2d')?.drawImage(bitmap, 0, 0);
    bitmap.close();
  }
  e.bitmap = null;
  return c;
}
