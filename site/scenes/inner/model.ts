// The Inner Lands map's rules, kept pure: where the walker starts, the ladder zone and its been-outside
// rule, what is near, what E does, where a label stands and what the location layer is drawn from.
import type { Point } from '../../content/content';
import { inhabitantsOf, innerRealmById, innerRealmOpen, innerRealms, nearestInhabitant, type Inhabitant, type InnerRealm } from '../../content/inner';
import type { IdCollection } from '../../content/artifacts';
import { PLATE_HEIGHT, PLATE_WIDTH } from '../../content/sheets';
import type { InnerLocationEntry } from '../../engine';
import { palette } from '../../content/palette';

export const MAP_W = PLATE_WIDTH;
export const MAP_H = PLATE_HEIGHT;
export const MAP_CENTRE: Readonly<Point> = Object.freeze({ x: MAP_W / 2, y: MAP_H / 2 });
export const INNER_PAPER = palette.innerPaper;
export const INNER_INK = palette.innerInk;
export const WALK_SPEED = 380;
export const EDGE = 120;
export const ARRIVED = 6;
export const EASE = 0.055;
export const SCALE_SNAP = 0.0008;
export const LOW_ZOOM = 0.95;
export const HIGH_ZOOM = 10;
export const START_ZOOM = 2.4;
export const WHEEL_HOLD_MS = 2600;
export const INHABITANT_REACH = 110;

/** The inner ladder's base: round(0.78 W), round(0.32 H). */
export const INNER_LADDER: Readonly<Point> = Object.freeze({ x: Math.round(0.78 * MAP_W), y: Math.round(0.32 * MAP_H) });

/** The walker's start: the arrival location's point, or the map's centre for an id that names none. */
export function arrivalPoint(arriveAt: string | null | undefined): Point {
  const at = innerRealmById(arriveAt ?? '')?.at;
  return at ? { x: at.x, y: at.y } : { ...MAP_CENTRE };
}

export interface Box {
  x0: number;
  y0: number;
  x1: number;
  y1: number;
}

/** The ladder zone: 200 either side of the base, from 280 above it to 240 below. */
export const LADDER_ZONE: Readonly<Box> = Object.freeze({
  x0: INNER_LADDER.x - 200, y0: INNER_LADDER.y - 280, x1: INNER_LADDER.x + 200, y1: INNER_LADDER.y + 240,
});

export function inLadderZone(p: Point): boolean {
  return p.x >= LADDER_ZONE.x0 && p.x <= LADDER_ZONE.x1 && p.y >= LADDER_ZONE.y0 && p.y <= LADDER_ZONE.y1;
}

/**
 * What the title covers over the map's top: from its upper rule (y 192) to the small ring under it
 * (496 + 11), as wide as "THE INNER LANDS" at 116 units with its 0.3 em spacing (1714 in Chromium's serif),
 * with a little room for a wider face. No location's drawing or label may reach into it.
 */
export const TITLE_BOX: Readonly<Box> = Object.freeze({ x0: MAP_W / 2 - 900, y0: 180, x1: MAP_W / 2 + 900, y1: 512 });

export interface LadderState {
  /** The walker has been outside the zone since arrival. */
  beenOutside: boolean;
  climbed: boolean;
}

/**
 * One frame of the ladder rule: walking into the zone climbs once the walker has been outside it, so an
 * arrival inside the zone does not climb until the walker has left and come back.
 */
export function ladderStep(state: LadderState, p: Point): { state: LadderState; climb: boolean } {
  if (inLadderZone(p)) {
    if (state.beenOutside && !state.climbed) return { state: { ...state, climbed: true }, climb: true };
    return { state, climb: false };
  }
  return { state: state.beenOutside ? state : { ...state, beenOutside: true }, climb: false };
}

/** The location (open or not) nearest to the walker among those it is strictly inside the radius of. */
export function nearLocation(p: Point, locations: readonly InnerRealm[] = innerRealms): InnerRealm | null {
  let best: InnerRealm | null = null;
  let bestDistance = Infinity;
  for (const l of locations) {
    const d = Math.hypot(p.x - l.at.x, p.y - l.at.y);
    if (d < l.radius && d < bestDistance) {
      best = l;
      bestDistance = d;
    }
  }
  return best;
}

/** The inhabitant of any location, open or not, within 110 units of the walker. */
export function nearInhabitant(p: Point): Inhabitant | null {
  return nearestInhabitant(p, innerRealms, INHABITANT_REACH)?.inhabitant ?? null;
}

export type Interaction =
  | { kind: 'climb' }
  | { kind: 'leave' }
  | { kind: 'arrive'; location: InnerRealm }
  | { kind: 'none' };

/** What E, Enter, Space or a double tap does where the walker stands. */
export function interaction(p: Point, near: InnerRealm | null, granted: IdCollection, visited: IdCollection): Interaction {
  if (inLadderZone(p)) return { kind: 'climb' };
  if (!near) return { kind: 'leave' };
  return innerRealmOpen(near, granted, visited) ? { kind: 'arrive', location: near } : { kind: 'none' };
}

/** A label's baseline offset from its location's point: above the vignette's top, never lower than 0.72 radius. */
export function labelOffset(radius: number, top: number): number {
  return Math.min(-0.72 * radius, top - 44);
}

function has(ids: IdCollection, id: string): boolean {
  return Array.isArray(ids) ? ids.includes(id) : (ids as ReadonlySet<string>).has(id);
}

/** What the location layer is drawn from, location by location, in catalogue order. */
export function locationEntries(granted: IdCollection, visited: IdCollection): InnerLocationEntry[] {
  return innerRealms.map((l) => ({
    id: l.id,
    at: l.at,
    radius: l.radius,
    open: innerRealmOpen(l, granted, visited),
    visited: has(visited, l.id),
    inhabitants: inhabitantsOf(l.id).map((i) => ({ id: i.id, form: i.form, at: i.at, height: i.height })),
  }));
}

/** One letter per location (closed or open): the scenery is rebuilt only when this changes. */
export function sceneryKey(entries: readonly InnerLocationEntry[]): string {
  return entries.map((e) => (e.open ? 'o' : 'c')).join('');
}

/** One letter per location (closed, open, visited): the rings are rebuilt only when this changes. */
export function layerKey(entries: readonly InnerLocationEntry[]): string {
  return entries.map((e) => (e.open ? (e.visited ? 'v' : 'o') : 'c')).join('');
}
