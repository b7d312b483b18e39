// The findings catalogue: the fixed things on the plate that can be examined and recorded, with
// the nearness rule the plate asks every frame and the record number shown on cards.
import table from '../../world/data/findings.json';
import { freezeDeep, type Point } from './content';
import { hashString } from './seeded';

export type FindingKind =
  | 'tower'
  | 'stone'
  | 'symbol'
  | 'plant'
  | 'note'
  | 'cassette'
  | 'ruin'
  | 'creature'
  | 'fragment';

export interface Finding {
  id: string;
  kind: FindingKind;
  name: string;
  note: string;
  at: Point;
  radius: number;
  realmSlug?: string;
  unexplained?: boolean;
}

export interface NearFinding {
  discovery: Finding;
  distance: number;
}

/** Every finding in catalogue order (ties in the nearness search go to the earlier one). */
export const findings: readonly Finding[] = freezeDeep(table as Finding[]);

export const findingById: ReadonlyMap<string, Finding> = new Map(findings.map((f) => [f.id, f]));

export function isFinding(id: unknown): boolean {
  return typeof id === 'string' && findingById.has(id);
}

/**
 * The nearest of the given things whose circle holds the point. A point on the circle counts and
 * only a strictly nearer one replaces the best, so ties go to the earlier entry.
 */
export function nearestWithin<T extends { at: Point; radius: number }>(
  items: readonly T[],
  point: Point,
): { item: T; distance: number } | undefined {
  let best: { item: T; distance: number } | undefined;
  for (const item of items) {
    const distance = Math.hypot(point.x - item.at.x, point.y - item.at.y);
    if (distance <= item.radius && (best === undefined || distance < best.distance)) best = { item, distance };
  }
  return best;
}

export function nearestFinding(point: Point): NearFinding | undefined {
  const near = nearestWithin(findings, point);
  return near && { discovery: near.item, distance: near.distance };
}

/** "SV-" and a four-digit number derived from the id; computed on demand, never stored. */
export function recordNumber(id: string): string {
  return `SV-${(hashString(id) % 8999) + 1000}`;
}
