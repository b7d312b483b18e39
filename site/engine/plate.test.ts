// The plate through the WebAssembly module in Node: the same strokes as the native build (the
// shared digest fixture) and a scene whose buckets and tiles keep the drawing rules.
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { beforeAll, describe, expect, it } from 'vitest';
import type { Engine } from './engine';
import type { PlateScene, PlateRealm } from './plate';
import { builtEngine } from '../tests/support/engine';

const here = import.meta.dirname;

interface PlateFixture {
  realms: string[];
  density: number;
  seed: number;
  quickDigest: string;
  detailDigest: string;
  quickCost: number;
}
const fixture = JSON.parse(
  readFileSync(resolve(here, '../../world/fixtures/plate.json'), 'utf8'),
) as PlateFixture;
const realms: PlateRealm[] = fixture.realms.map((slug) => ({ slug, name: '', artist: '' }));

describe('plate (WebAssembly)', () => {
  let engine: Engine;
  let plate: typeof import('./plate');
  let quick: PlateScene;
  let detailed: PlateScene;

  beforeAll(async () => {
    plate = await import('./plate');
    engine = await builtEngine();
    const options = { seed: fixture.seed, density: fixture.density };
    quick = plate.generatePlateWith(engine, realms, { ...options, detailPass: false }, { digest: true });
    detailed = plate.generatePlateWith(engine, realms, options, { digest: true });
    // Two whole plates: seconds on a machine shared with other builds.
  }, 120_000);

  it('draws stroke for stroke what the native build draws', () => {
    expect(quick.digest).toBe(fixture.quickDigest);
    expect(detailed.digest).toBe(fixture.detailDigest);
    expect(quick.cost).toBe(fixture.quickCost);
  });

  it('returns the quick pass without detail and the detail pass with its lists', () => {
    expect(quick.detail).toBeNull();
    expect(quick.nearTiles).toEqual([]);
    expect(quick.microTiles).toEqual([]);
    expect(detailed.detail).not.toBeNull();
    expect(detailed.detail?.mid).toBe(detailed.mid);
    expect(detailed.cost).toBeGreaterThan(quick.cost);
    expect(quick.land.outline).toEqual(detailed.land.outline);
    expect(quick.land.path.startsWith('M ')).toBe(true);
    expect(quick.stages.map((s) => s.stage)).toContain('forests');
  });

  it('crosses already bucketed: occluders first, no path over the limit, tiles inside the plate', () => {
    const lists = [quick.land.shore, quick.land.sea, quick.far, quick.mid, ...quick.midTiles.map((t) => t.buckets)];
    let buckets = 0;
    for (const list of lists) {
      const firstStroke = list.findIndex((b) => !b.occlude);
      if (firstStroke >= 0) expect(list.slice(firstStroke).some((b) => b.occlude)).toBe(false);
      for (const b of list) {
        // Only a single path that cannot be cut (no " M" in it) may stay longer than the limit.
        if (b.d.length > 16384) expect(b.d.includes(' M')).toBe(false);
        expect(b.key).toMatch(/^[osf]-\d+(\.\d)?-(0\.\d+|1)-\d+\.\d+(~\d+)?$/);
        if (b.fill) expect(b.w).toBe(0);
        expect(b.o).toBeGreaterThanOrEqual(0.02);
      }
      buckets += list.length;
    }
    // A whole plate crosses as a few hundred to a thousand strings, not tens of thousands of strokes.
    expect(buckets).toBeLessThan(quick.cost / 10);
    const keys = quick.midTiles.map((t) => t.key);
    expect(keys.length).toBeGreaterThan(0);
    for (const t of quick.midTiles) {
      const [col, row] = t.key.split('-').map(Number);
      expect(t.x).toBeCloseTo((col * 5888) / 6);
      expect(t.y).toBe(row * 960);
      expect(t.w * 6).toBeCloseTo(plate.PLATE_WIDTH);
      expect(t.h * 4).toBe(plate.PLATE_HEIGHT);
    }
    const order = quick.midTiles.map((t) => t.y * 10 + t.x / 1000);
    expect([...order].sort((a, b) => a - b)).toEqual(order);
  });

  it('places one territory per realm in input order, a seatless realm at the default seat', () => {
    expect(quick.territories.map((t) => t.slug)).toEqual(fixture.realms);
    const lone = plate.generatePlateWith(engine, [{ slug: 'nowhere', name: 'Nowhere', artist: '' }], {
      density: 0.3,
      detailPass: false,
    });
    expect(lone.territories).toHaveLength(1);
    expect(lone.territories[0].anchor).toEqual({ x: 1536, y: 1152 });
    expect(lone.territories[0].label).toEqual({ x: 1536, y: 1012 });
    expect(lone.territories[0].hit).toHaveLength(22);
    const none = plate.generatePlateWith(engine, [], { density: 0.3, detailPass: false });
    expect(none.territories).toEqual([]);
    expect(none.land.outline).toEqual(quick.land.outline);
  });

  it('draws the portal sigils among the micro marks only when portals are given', () => {
    const withPortals = plate.generatePlateWith(engine, realms, {
      seed: fixture.seed,
      density: fixture.density,
      portals: [{ x: 2600, y: 1500 }, { x: 3900, y: 2200 }],
    }, { digest: true });
    const micro = (s: PlateScene) => JSON.stringify(s.microTiles);
    expect(micro(withPortals)).not.toBe(micro(detailed));
    // The fixture's plate is the plate without portals: an empty list asks for none.
    expect(plate.generatePlateWith(engine, realms, { seed: fixture.seed, density: fixture.density, portals: [] }, { digest: true }).digest)
      .toBe(fixture.detailDigest);
  });

  it('draws the land hatch and the authored marks as buckets, the same on every call', () => {
    const hatch = plate.plateHatchWith(engine, 14);
    const marks = plate.authoredMarksWith(engine);
    for (const list of [hatch, marks]) {
      expect(list.length).toBeGreaterThan(0);
      for (const b of list) {
        expect(b.d.startsWith('M')).toBe(true);
        expect(b.o).toBeGreaterThan(0);
      }
    }
    expect(plate.plateHatchWith(engine, 14)).toEqual(hatch);
    expect(plate.authoredMarksWith(engine)).toEqual(marks);
    // A wider spacing draws fewer lines; no spacing draws none.
    const wide = plate.plateHatchWith(engine, 40);
    expect(wide.reduce((n, b) => n + b.d.length, 0)).toBeLessThan(hatch.reduce((n, b) => n + b.d.length, 0));
    expect(plate.plateHatchWith(engine, undefined)).toEqual([]);
    expect(plate.plateHatchWith(engine, 0)).toEqual([]);
  });

  it('gives the walker the same shapes for the same height, through the async entry as well', async () => {
    const a = plate.wandererShapesWith(engine, 30);
    const b = await plate.wandererShapes(30, engine);
    expect(b).toEqual(a);
    for (const d of [a.cloak, a.hood, ...a.folds, a.hem, a.staff, ...a.arms]) expect(d.startsWith('M ')).toBe(true);
    expect(plate.wandererShapesWith(engine, 60).cloak).not.toBe(a.cloak);
    const viaAsync = await plate.generatePlate([], { density: 0.2, detailPass: false }, engine);
    expect(viaAsync.detail).toBeNull();
  });
});
