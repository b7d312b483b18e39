import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { describe, expect, it } from 'vitest';
import { hashString, seededRandom } from './seeded';

const fixturePath = resolve(import.meta.dirname, '../../world/fixtures/random.json');

function draws(seed: number, n: number): number[] {
  const g = seededRandom(seed);
  return Array.from({ length: n }, () => g());
}

describe('seeded twins', () => {
  it.each([
    [0, [0.26642920868471265, 0.0003297457005828619]],
    [20260912, [0.2859411621466279, 0.5796769957523793, 0.1911674167495221]],
  ])('Mulberry32 seed %d gives the reference sequence', (seed, values) => {
    expect(draws(seed, values.length)).toEqual(values);
  });

  it.each([
    ['', 2166136261],
    ['abc', 440920331],
  ])('FNV-1a of %j is %d', (text, hash) => {
    expect(hashString(text)).toBe(hash);
  });

  it('takes seeds as unsigned 32-bit words and hashes UTF-16 code units', () => {
    expect(draws(-1, 3)).toEqual(draws(4294967295, 3));
    expect(draws(2 ** 32, 2)).toEqual(draws(0, 2));
    // A character outside the basic plane is two code units, hashed one at a time.
    let h = 2166136261;
    for (const unit of [0xd83d, 0xde00]) h = Math.imul(h ^ unit, 16777619);
    expect(hashString('\u{1F600}')).toBe(h >>> 0);
  });

  it('matches the golden fixture shared with the engine', () => {
    const fixture = JSON.parse(readFileSync(fixturePath, 'utf8')) as {
      sequences: { seed: number; values: number[] }[];
      hashes: { text: string; hash: number }[];
    };
    expect(fixture.sequences.length + fixture.hashes.length).toBeGreaterThan(0);
    for (const { seed, values } of fixture.sequences) expect(draws(seed, values.length)).toEqual(values);
    for (const { text, hash } of fixture.hashes) expect(hashString(text)).toBe(hash);
  });
});
