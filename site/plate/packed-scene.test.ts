import { beforeAll, describe, expect, it } from 'vitest';
import type { PathBucket, PlateScene } from '../engine/plate';
import { builtEngine } from '../tests/support/engine';
import { packScene, unpackScene } from './packed-scene';

const bucket = (key: string, d: string): PathBucket => ({ key, d, w: 1, o: 1, fill: false, occlude: false });

/** What the page receives: the packed scene through a structured clone, its buffers moved, not copied. */
function handOver(scene: PlateScene): PlateScene {
  const { packed, transfer } = packScene(scene);
  const received = structuredClone(packed, { transfer });
  expect(transfer.every((b) => b.byteLength === 0)).toBe(true);
  return unpackScene(received);
}

describe('the packed plate', () => {
  let quick: PlateScene;
  let detailed: PlateScene;
  beforeAll(async () => {
    const engine = await builtEngine();
    const { generatePlateWith } = await import('../engine/plate');
    const realms = [{ slug: 'glass-veil', name: 'Glass Veil', artist: '' }, { slug: 'hollow-choir', name: 'Hollow Choir', artist: '' }];
    quick = generatePlateWith(engine, realms, { density: 0.4, detailPass: false });
    detailed = generatePlateWith(engine, realms, { density: 0.4, detailPass: true });
  }, 120_000);

  it('arrives equal to the scene the worker built, quick and detailed', () => {
    for (const scene of [quick, detailed]) {
      const copy = structuredClone(scene);
      expect(handOver(scene)).toEqual(copy);
    }
    // The detail pass has path text of its own to carry, beyond the quick pass's.
    const text = (scene: PlateScene) => JSON.stringify(scene).length;
    expect(text(detailed)).toBeGreaterThan(text(quick));
  });

  it('keeps a bucket shared by two lists one bucket, and empty and non-ASCII texts whole', () => {
    const shared = bucket('s', 'M1 2L3 4');
    const scene: PlateScene = {
      land: { outline: [], path: 'M0 0', shore: [bucket('a', '')], sea: [shared] },
      far: [shared, bucket('b', 'M5 6 — é')], mid: [], midTiles: [{ key: '0-0', x: 0, y: 0, w: 1, h: 1, buckets: [bucket('c', 'M7 8')] }],
      nearTiles: [], microTiles: [], territories: [], cost: 0, detail: null, stages: [], digest: '',
    };
    const back = handOver(scene);
    expect(back.land.sea[0]).toBe(back.far[0]);
    expect([back.land.shore[0].d, back.far[0].d, back.far[1].d, back.midTiles[0].buckets[0].d]).toEqual(['', 'M1 2L3 4', 'M5 6 — é', 'M7 8']);
  });

  it('refuses path text that does not fit the scene', () => {
    const { packed } = packScene({ ...quick, far: [...quick.far] });
    const short = { ...packed, ends: packed.ends.slice(0, -1) };
    expect(() => unpackScene(structuredClone(short))).toThrow(/does not match|less path text/);
  });
});
