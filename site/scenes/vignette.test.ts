import { describe, expect, it } from 'vitest';
import { paintInsetShadows, VIGNETTE, type ShadowContext } from './vignette';

describe('paintInsetShadows', () => {
  it('casts each shadow from a frame whose hole is the box, moved off the canvas by the shadow offset', () => {
    const fills: { blur: number; colour: string; dx: number; rects: number[][] }[] = [];
    let rects: number[][] = [];
    const ctx: ShadowContext = {
      fillStyle: '', shadowBlur: 0, shadowColor: '', shadowOffsetX: 0, shadowOffsetY: 0,
      beginPath: () => { rects = []; },
      rect: (x, y, w, h) => rects.push([x, y, w, h]),
      fill: (rule) => {
        expect(rule).toBe('evenodd');
        fills.push({ blur: ctx.shadowBlur, colour: ctx.shadowColor, dx: ctx.shadowOffsetX, rects });
      },
    };
    paintInsetShadows(ctx, 1440, 900, VIGNETTE, 2);
    // A box shadow paints its first shadow on top: the canvas paints the list backwards.
    expect(fills.map((f) => [f.blur, f.colour])).toEqual([[80, 'rgba(20, 18, 16, 0.08)'], [320, 'rgba(20, 18, 16, 0.12)']]);
    for (const f of fills) {
      const [outer, hole] = f.rects;
      // Offsets are in device pixels, the shapes in CSS pixels: the hole lands exactly on the box.
      expect(hole[0] + f.dx / 2).toBe(0);
      expect(hole.slice(1)).toEqual([0, 1440, 900]);
      // The band reaches past the blur on every side, so no edge of it shows inside the box.
      const blur = f.blur / 2;
      expect(outer[0] + f.dx / 2).toBeLessThan(-2 * blur);
      expect(outer[1]).toBeLessThan(-2 * blur);
      expect(outer[0] + outer[2] + f.dx / 2).toBeGreaterThan(1440 + 2 * blur);
      expect(outer[1] + outer[3]).toBeGreaterThan(900 + 2 * blur);
    }
  });
});
