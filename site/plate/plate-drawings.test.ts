import { expect, test } from 'vitest';
import { nextPiece } from './plate-drawings';

const list = (...sizes: number[]) => sizes.map((n) => ({ d: 'M'.repeat(n) }));

test.each([
  { sizes: [10, 10, 10], from: 0, budget: 25, end: 2 },
  { sizes: [10, 10, 10], from: 2, budget: 25, end: 3 },
  { sizes: [10, 10, 10], from: 0, budget: 30, end: 3 },
  // A bucket larger than the budget still gets a frame of its own.
  { sizes: [40, 10], from: 0, budget: 25, end: 1 },
  { sizes: [10, 40], from: 0, budget: 25, end: 1 },
  { sizes: [10], from: 1, budget: 25, end: 1 },
])('pieces of $sizes from $from within $budget end at $end', ({ sizes, from, budget, end }) => {
  expect(nextPiece(list(...sizes), from, budget)).toBe(end);
});

test('the pieces cover the list in order, each within the budget unless a single bucket', () => {
  const buckets = list(5, 30, 12, 12, 1, 60, 3);
  const ends: number[] = [];
  for (let at = 0; at < buckets.length;) ends.push((at = nextPiece(buckets, at, 25)));
  expect(ends).toEqual([1, 2, 5, 6, 7]);
});
