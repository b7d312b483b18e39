import { expect, test } from 'vitest';
import { cssLinearGradient } from './boards';

// The gradient line as CSS defines it for a w × h box: through the centre at the angle (0° up, clockwise),
// half-length (|w sin a| + |h cos a|) / 2, so that the corners take the first and last colours.
test.each([
  { deg: 90, w: 16, h: 420, line: [0, 210, 16, 210] },
  { deg: 180, w: 300, h: 420, line: [150, 0, 150, 420] },
  { deg: 0, w: 300, h: 420, line: [150, 420, 150, 0] },
  // 94°: rightward, a hair downward; half-length (300 sin 94° + 420 |cos 94°|) / 2 = 164.28.
  { deg: 94, w: 300, h: 420, line: [150 - 164.2838 * 0.997564, 210 - 164.2838 * 0.069756, 150 + 164.2838 * 0.997564, 210 + 164.2838 * 0.069756] },
])('a $deg° gradient over $w × $h runs from corner to corner', ({ deg, w, h, line }) => {
  const made: number[][] = [];
  const stops: [number, string][] = [];
  const ctx = {
    createLinearGradient: (...at: number[]) => {
      made.push(at);
      return { addColorStop: (o: number, c: string) => stops.push([o, c]) };
    },
  } as unknown as CanvasRenderingContext2D;
  cssLinearGradient(ctx, deg, w, h, [[0, '#000'], [0.55, '#111'], [1, '#222']]);
  made[0].forEach((v, i) => expect(v).toBeCloseTo(line[i], 3));
  expect(stops).toEqual([[0, '#000'], [0.55, '#111'], [1, '#222']]);
});
