// What the walker is near, as a function of catalogues: each catalogue says where its things stand and how
// far each reaches; the view asks every frame and reports only changes.
import type { Point } from '../content/content';

export interface Catalogue<T> {
  readonly items: readonly T[];
  at(item: T): Point;
  reach(item: T): number;
  /**
   * "nearest": the nearest thing in reach, the earlier on equal distance (the shared nearness rule).
   * "first": the first thing in catalogue order that is in reach.
   */
  readonly pick: 'nearest' | 'first';
  /** Only things strictly inside their reach count (some scenes say "less than"); a point on the circle counts otherwise. */
  readonly strict?: boolean;
  /** Things the view passes over (a piece already held). */
  accepts?(item: T): boolean;
}

/** The thing of `catalogue` the point is near, or null. */
export function nearIn<T>(catalogue: Catalogue<T>, p: Point): T | null {
  let best: T | null = null;
  let bestDistance = Infinity;
  const items = catalogue.items;
  // Indexed rather than iterated: asked several times a frame, and an iterator is one more thing to collect.
  for (let i = 0; i < items.length; i++) {
    const item = items[i];
    const a = catalogue.at(item);
    const d = Math.hypot(p.x - a.x, p.y - a.y);
    const r = catalogue.reach(item);
    if (catalogue.strict ? !(d < r) : !(d <= r)) continue;
    if (catalogue.accepts && !catalogue.accepts(item)) continue;
    if (catalogue.pick === 'first') return item;
    if (d < bestDistance) {
      best = item;
      bestDistance = d;
    }
  }
  return best;
}

/** Whether the point is within `reach` of `at` (on the circle counts); false when there is no `at`. */
export function within(p: Point, at: Point | null | undefined, reach: number): boolean {
  return !!at && Math.hypot(p.x - at.x, p.y - at.y) <= reach;
}
