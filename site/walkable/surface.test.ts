import { describe, expect, it } from 'vitest';
import { INITIAL_SURFACE, placeSurface, surfaceBox, zoomQuantum } from './surface';

const view = { width: 1440, height: 900 };

describe('surface placement', () => {
  it('rewrites the view box on a new quantum and only transforms within one', () => {
    const s = 1;
    const a = placeSurface(INITIAL_SURFACE, view, 2000, 1500, s);
    expect(a.viewBox).not.toBeNull();
    expect(a.quantumChanged).toBe(true);
    const b = placeSurface(a.state, view, 2010, 1500, s * 1.02);
    expect(zoomQuantum(s * 1.02)).toBe(zoomQuantum(s));
    expect(b.viewBox).toBeNull();
    expect(b.transform).toMatch(/^translate3d\(-?\d+\.\dpx, -?\d+\.\dpx, 0\) scale\(1\.02000\)$/);
    const c = placeSurface(b.state, view, 2010, 1500, s * 1.02);
    expect(c.transform).toBeNull();
    const d = placeSurface(c.state, view, 2010, 1500, s * 1.2);
    expect(d.viewBox).not.toBeNull();
    expect(d.quantumChanged).toBe(true);
  });

  it('rewrites when the view nears the buffer edge, pushed ahead of the motion', () => {
    let f = placeSurface(INITIAL_SURFACE, view, 2000, 1500, 1);
    const startX = f.state.box!.x;
    let x = 2000;
    let rewrites = 0;
    while (rewrites === 0 && x < 3000) {
      x += 5;
      f = placeSurface(f.state, view, x, 1500, 1);
      if (f.viewBox) rewrites++;
    }
    expect(rewrites).toBe(1);
    expect(f.quantumChanged).toBe(false);
    // Pushed ahead: the box starts right of a box merely centred on the camera.
    expect(f.state.box!.x).toBeGreaterThan(x - f.state.box!.w / 2);
    expect(f.state.box!.x).toBeGreaterThan(startX);
  });

  // Views whose buffer offset (12 % of a side) falls between pixels: the surface still stands on whole pixels.
  it.each([
    [{ width: 1440, height: 900 }, 0.9],
    [{ width: 1440, height: 862 }, 1.7958],
    [{ width: 1023, height: 611 }, 0.31],
  ])('keeps plate points where the camera puts them in a %o view at scale %d', (v, s) => {
    const f = placeSurface(INITIAL_SURFACE, v, 2000, 1500, s);
    const box = surfaceBox(v);
    // A box laid out between pixels has its drawing snapped to the pixels, away from the camera.
    expect(Number.isInteger(box.left) && Number.isInteger(box.top)).toBe(true);
    const m = /translate3d\((-?[\d.]+)px, (-?[\d.]+)px, 0\) scale\(([\d.]+)\)/.exec(f.state.transform)!;
    const [x, y, k] = [Number(m[1]), Number(m[2]), Number(m[3])];
    const q = f.state.quantum;
    // Plate (2100, 1400) on screen: surface corner + translate + (point - box corner) q k, to the 0.1 px
    // the transform is written in and the five decimals of its scale.
    const sx = box.left + x + (2100 - f.state.box!.x) * q * k;
    const sy = box.top + y + (1400 - f.state.box!.y) * q * k;
    expect(Math.abs(sx - (v.width / 2 + 100 * s))).toBeLessThan(0.08);
    expect(Math.abs(sy - (v.height / 2 - 100 * s))).toBeLessThan(0.08);
  });
});
