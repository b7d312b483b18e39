import { describe, expect, it } from 'vitest';
import {
  clampCentre, clampScale, doubleTap, fitScale, layerTransform, newPlacedLayer, placeLayer, snapCamera, wheelFactor, zoomAbout,
  WHEEL_LINE, WHEEL_PAGE, WHEEL_PIXEL,
} from './camera';

describe('camera arithmetic', () => {
  it('keeps the plate point under the pointer fixed when zooming', () => {
    const view = { width: 1440, height: 900 };
    const t = { tx: -300, ty: -120, scale: 0.5 };
    const [px, py, next] = [400, 250, 1.5];
    const c = zoomAbout(t, view, px, py, next);
    // Re-derive the translation at the new scale and check the point under the pointer did not move.
    const tx = view.width / 2 - c.x * next;
    const ty = view.height / 2 - c.y * next;
    expect((px - tx) / next).toBeCloseTo((px - t.tx) / t.scale, 9);
    expect((py - ty) / next).toBeCloseTo((py - t.ty) / t.scale, 9);
  });

  it.each([
    [100, WHEEL_PIXEL, Math.exp(-0.16)],
    [3, WHEEL_LINE, Math.exp(-0.0016 * 48)],
    [1, WHEEL_PAGE, Math.exp(-0.64)],
    [-100, WHEEL_PIXEL, Math.exp(0.16)],
  ])('wheel delta %d in mode %d', (delta, mode, factor) => {
    expect(wheelFactor(delta, mode)).toBeCloseTo(factor, 12);
  });

  it.each([
    [0.1, 0.2, 0.19],
    [10, 0.2, 5.2],
    [1, 0.2, 1],
  ])('clamps scale %d at fit %d', (s, fit, expected) => {
    expect(clampScale(s, fit, 0.95, 26)).toBeCloseTo(expected, 12);
  });

  it('centres an axis the view overhangs and clamps one it does not', () => {
    const view = { width: 1440, height: 900 };
    // At scale 0.2 the view spans 7200 × 4500 plate units: wider and taller than the plate.
    expect(clampCentre(10, 10, 0.2, view, 5888, 3840)).toEqual({ x: 2944, y: 1920 });
    // At scale 1 the half extents are 720 × 450.
    expect(clampCentre(10, 5000, 1, view, 5888, 3840)).toEqual({ x: 720, y: 3390 });
    expect(clampCentre(3000, 2000, 1, view, 5888, 3840)).toEqual({ x: 3000, y: 2000 });
  });

  // [centre x, centre y, scale, device pixels per CSS pixel, the translation it lands on]
  it.each([
    [3000.123, 1900.987, 0.7031, 1, [-1389, -887]],
    [3000.123, 1900.987, 0.7031, 2, [-1389.5, -886.5]],
    [2944.1, 1920, 2, 1.5, [-5168, -3390]],
    [100.2, 50.2, 1, 1, [620, 400]],
    [720.500001, 449.6, 1, 1, [-1, 0]],
  ] as const)('puts the camera centred on (%d, %d) at scale %d on whole pixels of density %d', (x, y, s, dpr, [tx, ty]) => {
    const view = { width: 1440, height: 900 };
    const c = { x, y };
    const t = snapCamera(c, s, view, dpr, { tx: 0, ty: 0, scale: 0 });
    expect([t.tx, t.ty, t.scale]).toEqual([tx, ty, s]);
    // Moved by at most half a device pixel, and the centre moved with it: the map point in the view's
    // middle is the one the translation puts there.
    expect(Math.abs(t.tx - (view.width / 2 - x * s)) * dpr).toBeLessThanOrEqual(0.5 + 1e-9);
    expect(Math.abs(t.ty - (view.height / 2 - y * s)) * dpr).toBeLessThanOrEqual(0.5 + 1e-9);
    expect(view.width / 2 - c.x * s).toBeCloseTo(t.tx, 9);
    expect(view.height / 2 - c.y * s).toBeCloseTo(t.ty, 9);
  });

  it('counts a second tap within 320 ms and 34 px, once', () => {
    const state = { time: -Infinity, x: 0, y: 0 };
    expect(doubleTap(state, 100, 100, 1000)).toBe(false);
    expect(doubleTap(state, 120, 110, 1320)).toBe(true);
    expect(doubleTap(state, 120, 110, 1400)).toBe(false); // a third tap does not pair with the second
    expect(doubleTap(state, 150, 110, 1500)).toBe(true);
    expect(doubleTap(state, 150, 110, 1600)).toBe(false);
    expect(doubleTap(state, 185, 110, 1700)).toBe(false); // 35 px away
    expect(doubleTap(state, 185, 110, 2021)).toBe(false); // 321 ms later
  });

  it('fits the plate, and falls back to 1 for an empty view', () => {
    expect(fitScale({ width: 1440, height: 900 }, 5888, 3840)).toBeCloseTo(900 / 3840, 12);
    expect(fitScale({ width: 0, height: 0 }, 5888, 3840)).toBe(1);
  });

  it('places a layer with the text of layerTransform, and only when that text changes', () => {
    const layer = newPlacedLayer();
    const moves: [number, number, number, number, boolean][] = [
      // tx, x, scale, digits: a change, the same numbers, a change below the shown digits, a new scale.
      [10, 100, 0.5, 4, true],
      [10, 100, 0.5, 4, false],
      [10.00001, 100, 0.5, 4, false],
      [10.00001, 100, 0.75, 4, true],
      [10.00001, 101, 0.75, 2, true],
    ];
    for (const [tx, x, scale, digits, changed] of moves) {
      const t = { tx, ty: -20, scale };
      expect(placeLayer(layer, t, x, 40, digits)).toBe(changed);
      expect(layer.text).toBe(layerTransform(t, x, 40, digits));
    }
  });
});
