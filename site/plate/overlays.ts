// Where the plate's moving overlays stand: the wormhole's position for each passage.
import type { Point } from '../content/content';
import { hashString, seededRandom } from '../content/seeded';
import { ladderFoot } from '../content/sky';

/**
 * Even-odd ray test: the twin of the engine's land test (`pointInPolygon`), checked against the same fixture
 * (land.json), so the wormhole and the eye's region agree with the plate the engine drew. A point exactly on
 * an edge may fall either way, which no rule here depends on.
 */
export function insidePolygon(p: Point, ring: readonly Point[]): boolean {
  let inside = false;
  for (let i = 0, j = ring.length - 1; i < ring.length; j = i++) {
    const a = ring[i];
    const b = ring[j];
    if ((a.y > p.y) !== (b.y > p.y) && p.x < ((b.x - a.x) * (p.y - a.y)) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

const CANDIDATES = 48;

/** The first of 48 seeded candidates that lies on land; each passage (step) moves it. The ladder otherwise. */
export function wormholeAt(outline: readonly Point[], step: number): Point {
  const next = seededRandom(hashString(`wormhole-${step}`));
  for (let i = 0; i < CANDIDATES; i++) {
    const x = 340 + next() * 5208;
    const y = 340 + next() * 3160;
    const p = { x, y };
    if (outline.length >= 3 && insidePolygon(p, outline)) return p;
  }
  return { x: ladderFoot.x, y: ladderFoot.y };
}
