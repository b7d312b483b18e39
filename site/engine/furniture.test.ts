// The furniture entry decoded through the WebAssembly module, in Node.
import { beforeAll, describe, expect, it } from 'vitest';
import type { Engine } from './engine';
import { furnitureDrawings } from './drawings';
import { builtEngine } from '../tests/support/engine';

describe('plate furniture (WebAssembly)', () => {
  let engine: Engine;

  beforeAll(async () => {
    engine = await builtEngine();
  });

  it('gives the same drawing for the same anchors, in the plate style', () => {
    const anchors = [{ x: 1200, y: 900 }, { x: 3100, y: 1500 }, { x: 4700, y: 2600 }];
    const a = furnitureDrawings(engine, { anchors, weight: 1, tone: 0.96 });
    expect(furnitureDrawings(engine, { anchors, weight: 1, tone: 0.96 })).toEqual(a);
    // Three frame looks: widths 2.4, 0.7, 0.5 at opacities 0.6, 0.32, 0.16 toned by 0.96.
    expect(a.frame.map((p) => [p.w, p.o])).toEqual([[2.4, 0.56], [0.7, 0.32], [0.5, 0.16]]);
    expect(a.frame.every((p) => p.d.startsWith('M ') && p.d.endsWith(' Z'))).toBe(true);
    expect(a.titleRules.map((p) => p.w)).toEqual([2.2, 0.8, 1.2]);
    expect(a.titleOrnament.length).toBeGreaterThan(0);
    // The cartouche: its paper ahead of its two inked rules, the edge at 1.6 and the inner rule at 0.6.
    expect(a.titleCartouche.map((p) => [p.occlude, p.w])).toEqual([[true, 0], [false, 1.6], [false, 0.6]]);
    expect(a.titleCartouche[1].d).toBe(a.titleCartouche[0].d);
    // The guide lines are always there; circles only where the draw allows.
    expect(a.workings.some((p) => p.w === 0.4)).toBe(true);
    const none = furnitureDrawings(engine, { anchors: [], weight: 1, tone: 0.96 });
    expect(none.frame).toEqual(a.frame);
    expect(none.workings.some((p) => p.w === 0.5)).toBe(false);
  });
});
