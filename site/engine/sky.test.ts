// The sky sheet through the WebAssembly module in Node: the same strokes as the native build (the shared
// digest fixture), the detail layers only after the detail pass, and the marks.
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { beforeAll, describe, expect, it } from 'vitest';
import { builtEngine } from '../tests/support/engine';
import type { Engine } from './engine';
import type { SkyScene } from './sky';

const here = import.meta.dirname;

interface SkyFixture {
  density: number;
  quickDigest: string;
  detailDigest: string;
  quickCost: number;
  detailCost: number;
}
const fixture = JSON.parse(readFileSync(resolve(here, '../../world/fixtures/sky.json'), 'utf8')) as SkyFixture;

describe('sky (WebAssembly)', () => {
  let quick: SkyScene;
  let detailed: SkyScene;

  beforeAll(async () => {
    const { skySceneWith } = await import('./sky');
    const engine: Engine = await builtEngine();
    quick = skySceneWith(engine, { density: fixture.density, detailPass: false }, { digest: true });
    detailed = skySceneWith(engine, { density: fixture.density }, { digest: true });
  });

  it('draws stroke for stroke what the native build draws, in both passes', () => {
    expect(quick.digest).toBe(fixture.quickDigest);
    expect(detailed.digest).toBe(fixture.detailDigest);
    expect(quick.cost).toBe(fixture.quickCost);
    expect(detailed.cost).toBe(fixture.detailCost);
  });

  it('has the detail layers only after the detail pass, and the same far layer in both', () => {
    expect(quick.detail).toBeNull();
    expect(quick.mid).toEqual([]);
    expect(quick.nearTiles).toEqual([]);
    expect(quick.microTiles).toEqual([]);
    expect(detailed.detail?.mid).toBe(detailed.mid);
    expect(detailed.mid.length).toBeGreaterThan(0);
    expect(detailed.nearTiles.length).toBeGreaterThan(0);
    expect(detailed.microTiles.length).toBeGreaterThan(0);
    expect(detailed.far).toEqual(quick.far);
    for (const t of detailed.nearTiles) {
      expect(t.key).toMatch(/^[0-5]-[0-3]$/);
      expect(t.w).toBeCloseTo(8192 / 6, 9);
      expect(t.h).toBe(1280);
    }
  });

  it('names the mooring, the band and every body, the unnamed with none', () => {
    expect(quick.marks.slice(0, 3)).toEqual([
      { id: 'the-brush', name: 'The Mooring', at: { x: 3900, y: 2400 } },
      { id: 'silky-way', name: 'The Silky Way', at: { x: 4180, y: 2080 } },
      { id: 'lunar-lands', name: 'The Lunar Lands', at: { x: 2180, y: 1380 } },
    ]);
    expect(quick.marks).toHaveLength(14);
    expect(quick.marks.find((m) => m.id === 'planet-trembling')?.name).toBeNull();
  });
});
