import { describe, expect, it } from 'vitest';
import type { Colours, RasterBucket, TileSpec } from './draw';
import { pathExtent } from './draw';
import type { RasterChannel, TileAnswer } from './raster-client';
import { zoomQuantum } from '../walkable/surface';
import { BUDGET_VIEWS, RasterView, TILE, type RasterEntry } from './raster-view';

// A worker that answers only when told, so a test decides which frames see which tiles.
class HeldChannel implements RasterChannel {
  pending = new Map<number, { tile: TileSpec; done: (a: TileAnswer | null) => void }>();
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
  tile(_s: readonly number[], tile: TileSpec, _c: Colours, _p: number, done: (a: TileAnswer | null) => void): number {
    const req = this.next++;
    this.pending.set(req, { tile, done });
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

describe('pathExtent', () => {
  it.each([
    ['M 1 2 L 3 -4', { x0: 1, y0: -4, x1: 3, y1: 2 }],
    ['M 10.5 20 C 11 21, 30 40, 12 19 Z', { x0: 10.5, y0: 19, x1: 30, y1: 40 }],
    ['M 0 0 a 5 5 0 0 1 10 0', { x0: -Infinity, y0: -Infinity, x1: Infinity, y1: Infinity }],
    ['', { x0: -Infinity, y0: -Infinity, x1: Infinity, y1: Infinity }],
  ])('%s', (d, e) => expect(pathExtent(d)).toEqual(e));
});
