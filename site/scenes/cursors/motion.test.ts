import { expect, test } from 'vitest';
import { gaze, gazeTransform, lidOffset, placeCentred, pointTo, startFollow, stepEye, stepGhost } from './motion';

test('the first move puts the eye under the pointer; later moves are followed at 22 % a frame', () => {
  const f = startFollow();
  pointTo(f, 100, 50);
  expect([f.x, f.y]).toEqual([100, 50]);
  pointTo(f, 200, 50);
  expect(stepEye(f)).toBe(true);
  expect(f.x).toBeCloseTo(122, 9);
  expect(f.settled).toBe(false);
});

test('a settled eye does no work until the target moves', () => {
  const f = startFollow();
  pointTo(f, 10, 10);
  expect(stepEye(f)).toBe(true); // snaps and settles
  expect(f.settled).toBe(true);
  expect(stepEye(f)).toBe(false);
  // A move of under a tenth of a pixel is not worth a frame's work while settled.
  pointTo(f, 10.05, 10);
  expect(stepEye(f)).toBe(false);
  expect(f.x).toBe(10);
  pointTo(f, 15, 10);
  expect(stepEye(f)).toBe(true);
  expect(f.settled).toBe(false);
});

test.each([
  { dx: 0, dy: 0, out: '' },
  { dx: 1000, dy: 0, out: 'translate(3.60 0.00)' },
  { dx: 0, dy: -26, out: `translate(0.00 ${(-3.6 * (1 - Math.exp(-1))).toFixed(2)})` },
])('gaze toward a target $dx, $dy away', ({ dx, dy, out }) => {
  const f = startFollow();
  pointTo(f, 0, 0);
  pointTo(f, dx, dy);
  expect(gazeTransform(gaze(f))).toBe(out);
});

test.each([
  { lid: 0, out: '-9.40' },
  { lid: 0.3, out: '-6.58' },
  { lid: 1, out: '0.00' },
])('lid $lid', ({ lid, out }) => expect(lidOffset(lid)).toBe(out));

test('the layer is placed with one decimal and centred on the point', () => {
  expect(placeCentred(12.345, -0.04)).toBe('translate3d(12.3px, -0.0px, 0) translate(-50%, -50%)');
});

test('the ghost closes 16 % of the distance and bobs with time', () => {
  const f = startFollow();
  pointTo(f, 0, 0);
  pointTo(f, 100, 0);
  const at = stepGhost(f, 620 * (Math.PI / 2));
  expect(at.x).toBeCloseTo(16, 9);
  expect(at.y).toBeCloseTo(2.1, 9);
});
