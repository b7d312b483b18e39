import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { describe, expect, it } from 'vitest';
import { insidePolygon } from './overlays';

const fixture = JSON.parse(readFileSync(resolve(import.meta.dirname, '../../world/fixtures/land.json'), 'utf8')) as {
  ring: { x: number; y: number }[];
  points: { x: number; y: number; inside: boolean }[];
};

describe('land test twin', () => {
  it('answers as the engine does for every point of the shared fixture', () => {
    expect(fixture.points.length).toBeGreaterThan(8);
    for (const p of fixture.points) expect([p.x, p.y, insidePolygon(p, fixture.ring)]).toEqual([p.x, p.y, p.inside]);
  });
});
