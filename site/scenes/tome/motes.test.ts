import { describe, expect, test } from 'vitest';
import { backingSize, driftMote, makeMotes, moteCount, moteFill, stepMotes, type Mote } from './motes';

test.each([
  { w: 1440, h: 900, n: 180 },
  { w: 2560, h: 1440, n: 260 },
  { w: 320, h: 200, n: 9 },
  { w: 0, h: 900, n: 0 },
])('$w × $h holds $n motes', ({ w, h, n }) => {
  expect(moteCount(w, h)).toBe(n);
  expect(makeMotes(w, h)).toHaveLength(n);
});

test.each([
  { dpr: 1, w: 1440, h: 900, out: { ratio: 1, width: 1440, height: 900 } },
  { dpr: 3, w: 1440.5, h: 900, out: { ratio: 2, width: 2881, height: 1800 } },
  { dpr: 1.5, w: 101, h: 33, out: { ratio: 1.5, width: 151, height: 49 } },
])('backing store at ratio $dpr', ({ dpr, w, h, out }) => {
  expect(backingSize(w, h, dpr)).toEqual(out);
});

describe('a mote', () => {
  test('draws z, x, y, sign and phase in that order', () => {
    const draws = [0.5, 0.25, 0.75, 0.2, 0.5];
    const [m] = makeMotes(100, 72, () => draws.shift()!);
    expect(m).toEqual({ z: 0.5, x: 25, y: 54, r: 0.3 + 1.15 * 0.5, drift: -(0.09 + 0.1), phase: Math.PI });
  });

  test.each([
    { x: -3.99, drift: -0.2, after: 100 + 4 },
    { x: 104, drift: 0.2, after: -4 },
    { x: 50, drift: 0.2, after: 50.032 },
  ])('from $x with drift $drift wraps to $after', ({ x, drift, after }) => {
    const m: Mote = { x, y: 0, z: 0, r: 0.3, drift, phase: 0 };
    driftMote(m, 100);
    expect(m.x).toBeCloseTo(after, 9);
  });

  test('brightness follows depth and phase, written with three decimals', () => {
    expect(moteFill({ x: 0, y: 0, z: 1, r: 1.45, drift: 0, phase: Math.PI / 2 }, 0)).toBe('rgba(241,235,221,0.580)');
    expect(moteFill({ x: 0, y: 0, z: 0, r: 0.3, drift: 0, phase: 0 }, 0)).toBe('rgba(241,235,221,0.099)');
  });
});

test.each([
  { still: false, stride: 2, painted: [0, 2, 4], x: 50 + 6 * 0.032, clock: 6 * 0.006 },
  { still: false, stride: 3, painted: [0, 3], x: 50 + 6 * 0.032, clock: 6 * 0.006 },
  { still: true, stride: 2, painted: [0], x: 50, clock: 0 },
])('every frame steps the motes, every $stride-th is painted (standing still: $still)', ({ still, stride, painted, x, clock }) => {
  const motes: Mote[] = [{ x: 50, y: 0, z: 0, r: 0.3, drift: 0.2, phase: 0 }];
  const time = { clock: 0, frame: 0 };
  const shown = [0, 1, 2, 3, 4, 5].filter(() => stepMotes(motes, 100, time, stride, still));
  expect(shown).toEqual(painted);
  expect(motes[0].x).toBeCloseTo(x, 9);
  expect(time.clock).toBeCloseTo(clock, 9);
});
