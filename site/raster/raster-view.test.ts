import { describe, expect, it } from 'vitest';
import type { Colours, RasterBucket, TileBox } from './draw';
import { pathExtent, svgOrderRuns } from './draw';
import type { RasterChannel, TileAnswer } from './raster-client';
import { zoomQuantum } from '../walkable/surface';
import { BUDGET_VIEWS, RasterView, TILE, type RasterEntry } from './raster-view';

// A worker that answers only when told, so a test decides which frames see which tiles.
class HeldChannel implements RasterChannel {
  pending = new Map<number, { tile: TileBox; priority: number; done: (a: TileAnswer | null) => void }>();
  sources = new Set<number>();
  private next = 1;
  source(): number {
    const id = this.next++;
    this.sources.add(id);
    return id;
  }
  release(id: number): void {
    this.sources.delete(id);
  }
  tile(_s: readonly number[], tile: TileBox, _c: Colours, priority: number, done: (a: TileAnswer | null) => void): number {
    const req = this.next++;
    this.pending.set(req, { tile, priority, done });
    return req;
  }
  cancel(reqs: readonly number[]): void {
    for (const r of reqs) this.pending.delete(r);
  }
  /** Answers every request asked so far (a finished drawing stands for the worker's bitmap). */
  answerAll(): void {
    const all = [...this.pending.values()];
    this.pending.clear();
    for (const p of all) p.done({ bitmap: { width: p.tile.width, height: p.tile.height, close() {} } as ImageBitmap, drawn: 1, ms: 1 });
  }
  /** Answers the most urgent request, as the worker picks its next job. */
  answerUrgent(): boolean {
    let best: [number, { tile: TileBox; priority: number; done: (a: TileAnswer | null) => void }] | null = null;
    for (const entry of this.pending) if (!best || entry[1].priority < best[1].priority) best = entry;
    if (!best) return false;
    this.pending.delete(best[0]);
    best[1].done({ bitmap: { width: best[1].tile.width, height: best[1].tile.height, close() {} } as ImageBitmap, drawn: 1, ms: 1 });
    return true;
  }
  answerOne(): boolean {
    const first = this.pending.entries().next();
    if (first.done) return false;
    const [req, p] = first.value;
    this.pending.delete(req);
    p.done({ bitmap: { width: p.tile.width, height: p.tile.height, close() {} } as ImageBitmap, drawn: 1, ms: 1 });
    return true;
  }
}

const bounds = { x: 0, y: 0, w: 5888, h: 3840 };
const colours = { ink: '#141210', paper: '#F1EBDD' };
const view = { width: 1440, height: 900 };
const LIST: readonly RasterBucket[] = [{ d: 'M 10 10 L 5000 3000', w: 1, o: 1, fill: false, occlude: false }];

const cam = (scale: number, cx = 2944, cy = 1920) => ({ tx: view.width / 2 - cx * scale, ty: view.height / 2 - cy * scale, scale });

/** Whether the drawn entries hold every point of the view (sampled on a grid of view pixels). */
function viewCovered(shown: readonly RasterEntry[], t: { tx: number; ty: number; scale: number }): boolean {
  for (let px = 1; px < view.width; px += 37) {
    for (let py = 1; py < view.height; py += 37) {
      const x = (px - t.tx) / t.scale, y = (py - t.ty) / t.scale;
      if (x < 0 || y < 0 || x >= bounds.w || y >= bounds.h) continue;
      if (!shown.some((e) => e.ready && e.x0 <= x && e.x1 > x && e.y0 <= y && e.y1 > y)) return false;
    }
  }
  return true;
}

describe('RasterView', () => {
  it('covers the view in every frame of a zoom once the first drawing has arrived, the worker a frame or more behind', () => {
    const ch = new HeldChannel();
    const v = new RasterView(ch, { bounds, colours, settleMs: 0 });
    v.setLists([LIST]);
    const fit = Math.min(view.width / bounds.w, view.height / bounds.h);
    v.place(cam(fit), view);
    ch.answerAll();
    v.place(cam(fit), view);
    expect(viewCovered(v.shown, cam(fit))).toBe(true);
    const blankBefore = v.stats.blankFrames;
    // In, then out past the start, with at most one tile drawn per frame.
    const scales: number[] = [];
    for (let i = 0; i <= 60; i++) scales.push(fit * 1.06 ** i);
    for (let i = 60; i >= -2; i--) scales.push(fit * 1.06 ** i);
    let standIns = 0;
    for (const s of scales) {
      const t = cam(s, 2944 + (s - fit) * 40, 1920);
      v.place(t, view);
      expect(viewCovered(v.shown, t)).toBe(true);
      if (v.shown.some((e) => Math.abs(e.k - v.shown[v.shown.length - 1].k) > 1e-9)) standIns++;
      ch.answerOne();
    }
    expect(standIns).toBeGreaterThan(0);
    expect(v.stats.blankFrames).toBe(blankBefore);
  });

  it('has the first overview drawn ahead of the view\'s tiles, so that no frame of the first view is part blank', () => {
    const ch = new HeldChannel();
    const v = new RasterView(ch, { bounds, colours, settleMs: 0 });
    v.setLists([LIST]);
    const t = cam(0.7);
    v.place(t, view);
    let frames = 0;
    while (ch.answerUrgent()) {
      v.place(t, view);
      expect(viewCovered(v.shown, t)).toBe(true);
      frames++;
    }
    expect(frames).toBeGreaterThan(1);
    expect(v.stats.blankFrames).toBe(0);
  });

  it('swaps the sharp tiles in once they arrive and shows no stand-in after', () => {
    const ch = new HeldChannel();
    const v = new RasterView(ch, { bounds, colours, settleMs: 0 });
    v.setLists([LIST]);
    const t1 = cam(0.5);
    v.place(t1, view);
    ch.answerAll();
    v.place(t1, view);
    const t2 = cam(0.5 * 1.12 * 1.12);
    v.place(t2, view);
    // The tiles of the quantum before stand in, scaled, for the frames until the sharp ones come.
    expect(v.shown.some((e) => Math.abs(e.k - zoomQuantum(0.5)) < 1e-9)).toBe(true);
    expect(v.covered).toBe(true);
    for (let i = 0; i < 20 && ch.pending.size; i++) {
      ch.answerAll();
      v.place(t2, view);
    }
    const ks = new Set(v.shown.map((e) => e.k));
    expect(ks.size).toBe(1);
    expect(v.covered).toBe(true);
  });

  it('keeps its bitmaps within the budget of view-sized buffers while the camera wanders', () => {
    const ch = new HeldChannel();
    const v = new RasterView(ch, { bounds, colours, settleMs: 0 });
    v.setLists([LIST]);
    let most = 0;
    for (let i = 0; i < 300; i++) {
      const s = 0.4 * 1.12 ** (i % 17);
      v.place(cam(s, 800 + (i * 53) % 4200, 600 + (i * 31) % 2600), view);
      ch.answerAll();
      most = Math.max(most, v.stats.bytes);
    }
    const budget = BUDGET_VIEWS * view.width * view.height * 4;
    expect(v.stats.budgetBytes).toBe(budget);
    // Only the tiles one frame wants may go beyond it, never by more than one frame's worth.
    const oneFrame = (Math.ceil(view.width / TILE) + 2) * (Math.ceil(view.height / TILE) + 2) * TILE * TILE * 4;
    expect(most).toBeLessThanOrEqual(budget + oneFrame);
    // Settled, the stand-ins are let go and the rest is within the budget.
    const last = cam(2, 3000, 2000);
    for (let i = 0; i < 30; i++) {
      v.place(last, view);
      ch.answerAll();
    }
    v.place(last, view);
    expect(v.covered).toBe(true);
    expect(v.stats.bytes).toBeLessThanOrEqual(budget);
  });

  it('draws again for new lists, keeping the old tiles as stand-ins meanwhile, and lets the old lists go', () => {
    const ch = new HeldChannel();
    const v = new RasterView(ch, { bounds, colours, settleMs: 0 });
    v.setLists([LIST]);
    const t = cam(1);
    v.place(t, view);
    ch.answerAll();
    v.place(t, view);
    const before = [...ch.sources];
    const other: RasterBucket[] = [{ d: 'M 0 0 L 10 10', w: 2, o: 0.5, fill: false, occlude: false }];
    v.setLists([LIST, other]);
    expect(ch.sources.size).toBe(2);
    expect(before.some((id) => ch.sources.has(id))).toBe(false);
    expect(viewCovered(v.shown, t)).toBe(true);
    expect(ch.pending.size).toBeGreaterThan(0);
    v.setLists([LIST, other]);
    v.destroy();
    expect(ch.sources.size).toBe(0);
  });
});

describe('RasterView for a drawing shown whole at one scale', () => {
  // A realm layer: the scene box and its sway margin, drawn at the window's own scale, no overview.
  const box = { x: -40, y: -40, w: 1680, h: 980 };
  const at = (scale: number) => ({ t: { tx: 40 * scale, ty: 40 * scale, scale }, view: { width: 1680 * scale, height: 980 * scale } });
  const whole = (ch: RasterChannel) => new RasterView(ch, { bounds: box, colours, settleMs: 0, quantum: (s) => s, overview: false });

  it('draws its tiles at the exact scale, shows nothing where nothing reached, and is covered once they come', () => {
    const ch = new HeldChannel();
    let told = 0;
    const v = new RasterView(ch, { bounds: box, colours, settleMs: 0, quantum: (s) => s, overview: false, onCovered: () => told++ });
    v.setLists([LIST]);
    const { t, view: size } = at(0.9);
    v.place(t, size);
    expect(ch.pending.size).toBeGreaterThan(0);
    expect([...ch.pending.values()].every((p) => p.tile.scale === 0.9)).toBe(true);
    expect(v.covered).toBe(false);
    // Half the tiles come back empty: held as drawn, with no bitmap and no bytes.
    let n = 0;
    while (ch.pending.size) {
      const [req, p] = ch.pending.entries().next().value!;
      ch.pending.delete(req);
      p.done(n++ % 2 ? { bitmap: null, drawn: 0, ms: 0 } : { bitmap: { width: p.tile.width, height: p.tile.height, close() {} } as ImageBitmap, drawn: 1, ms: 1 });
      v.place(t, size);
    }
    expect(v.covered).toBe(true);
    expect(told).toBe(1);
    const drawn = v.shown.filter((e) => !e.empty).length;
    expect(v.stats.tiles).toBe(drawn);
    expect(v.stats.bytes).toBe(drawn * TILE * TILE * 4);
    expect(v.stats.overviewBytes).toBe(0);
  });

  it('on a new window size keeps the old scale on screen, scaled, until the new tiles have come: never blank', () => {
    const ch = new HeldChannel();
    const v = whole(ch);
    v.setLists([LIST]);
    const a = at(0.9);
    v.place(a.t, a.view);
    for (let i = 0; i < 50 && ch.pending.size; i++) {
      ch.answerAll();
      v.place(a.t, a.view);
    }
    expect(v.covered).toBe(true);
    const blank = v.stats.blankFrames;
    const b = at(1.15);
    for (let i = 0; i < 150; i++) {
      v.place(b.t, b.view);
      expect(v.covered).toBe(true);
      ch.answerOne();
    }
    expect(new Set(v.shown.map((e) => e.k))).toEqual(new Set([1.15]));
    expect(v.stats.blankFrames).toBe(blank);
    // Within three layer-sized buffers whatever the sizes it has been.
    expect(v.stats.bytes).toBeLessThanOrEqual(v.stats.budgetBytes);
  });
});

describe('svgOrderRuns', () => {
  const ink = (d: string, colour?: string): RasterBucket => ({ d, w: 1, o: 1, fill: false, occlude: false, ...(colour ? { colour } : {}) });
  const paper = (d: string, colour?: string): RasterBucket => ({ d, w: 0, o: 1, fill: true, occlude: true, ...(colour ? { colour } : {}) });
  it.each([
    ['occluders first already: one run', [paper('a'), ink('b'), ink('c')], [['a', 'b', 'c']]],
    ['an occluder over ink drawn before it starts a run', [ink('a'), paper('b'), ink('c')], [['a'], ['b', 'c']]],
    ['occluders in a row stay together', [ink('a'), paper('b'), paper('c'), ink('d'), paper('e')], [['a'], ['b', 'c', 'd'], ['e']]],
    ['nothing', [], []],
  ])('%s', (_what, list, runs) => {
    expect(svgOrderRuns(list).map((r) => r.map((b) => b.d))).toEqual(runs);
  });
  it('gives occluders the paper always, and other colours only when asked; the same runs for the same list', () => {
    const list = [ink('a', '#a00'), paper('b', '#0a0')];
    const kept = svgOrderRuns(list);
    expect(kept.flat().map((b) => b.colour)).toEqual(['#a00', undefined]);
    expect(svgOrderRuns(list, false).flat().map((b) => b.colour)).toEqual([undefined, undefined]);
    expect(svgOrderRuns(list)).toBe(kept);
  });
});

describe('pathExtent', () => {
  it.each([
    ['M 1 2 L 3 -4', { x0: 1, y0: -4, x1: 3, y1: 2 }],
    ['M 10.5 20 C 11 21, 30 40, 12 19 Z', { x0: 10.5, y0: 19, x1: 30, y1: 40 }],
    ['M 0 0 a 5 5 0 0 1 10 0', { x0: -Infinity, y0: -Infinity, x1: Infinity, y1: Infinity }],
    ['', { x0: -Infinity, y0: -Infinity, x1: Infinity, y1: Infinity }],
  ])('%s', (d, e) => expect(pathExtent(d)).toEqual(e));
});
