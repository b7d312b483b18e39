// The ghost ship: its closed route round the coast, its seeded voyage of sailing, fog, vanishing,
// absence and return, its state at any moment, and the sighting and boarding tests.
import shipData from '../../world/data/ghost-ship.json';
import type { Point } from './content';
import { hashString, seededRandom } from './seeded';

/** The ship's place id. */
export const ghostShipPlaceId: string = shipData.placeId;
/** The one valid entry of the scroll's sea sightings. */
export const seaSightingId: string = shipData.sightingId;
/** The vessel id that names the ship in the performer register. */
export const ghostShipVesselId: string = shipData.vesselId;
/** The one line the journal gives the ship once it has been sighted. */
export const ghostShipDescription: string = shipData.description;

export function isSeaSighting(id: unknown): id is string {
  return id === seaSightingId;
}

export type ShipStateName = 'sailing' | 'fog' | 'vanished' | 'absent' | 'reappearing';

export interface ShipState {
  state: ShipStateName;
  at: Point;
  /** Radians, the direction of travel along the route. */
  heading: number;
  opacity: number;
  visible: boolean;
  /** Whether the plate shows where it went. */
  trace: boolean;
}

export interface VoyageSegment {
  state: ShipStateName;
  start: number;
  end: number;
  /** Route distance at the segment's start (not wrapped). */
  from: number;
  travel: number;
}

/** The 63 points of the route as laid down, before smoothing. */
export const shipRouteControl: readonly Point[] = Object.freeze(
  shipData.route.map((p) => Object.freeze({ x: p.x, y: p.y })),
);

const SAMPLES_PER_SPAN = 14;

function buildRoute(control: readonly Point[]): Point[] {
  const n = control.length;
  const out: Point[] = [];
  const at = (i: number) => control[((i % n) + n) % n];
  for (let i = 0; i < n; i++) {
    const p0 = at(i - 1);
    const p1 = at(i);
    const p2 = at(i + 1);
    const p3 = at(i + 2);
    for (let k = 0; k < SAMPLES_PER_SPAN; k++) {
      const t = k / SAMPLES_PER_SPAN;
      const c = (a: number, b: number, c2: number, d: number) =>
        0.5 * (2 * b + (c2 - a) * t + (2 * a - 5 * b + 4 * c2 - d) * t * t + (3 * b - a - 3 * c2 + d) * t * t * t);
      out.push({ x: c(p0.x, p1.x, p2.x, p3.x), y: c(p0.y, p1.y, p2.y, p3.y) });
    }
  }
  out.push({ ...control[0] });
  return out;
}

/** The smoothed closed route, its first point repeated at the end. */
export const shipRoute: readonly Point[] = Object.freeze(buildRoute(shipRouteControl).map((p) => Object.freeze(p)));

const cumulative: number[] = [0];
for (let i = 1; i < shipRoute.length; i++) {
  const a = shipRoute[i - 1];
  const b = shipRoute[i];
  cumulative.push(cumulative[i - 1] + Math.hypot(b.x - a.x, b.y - a.y));
}

/** Length of the closed route in plate units. */
export const routeLength: number = cumulative[cumulative.length - 1];

const SPEED = 46; // plate units a second, in every state
const CYCLES = 40;

function buildVoyage(): VoyageSegment[] {
  const draw = seededRandom(hashString('ghost-ship-voyage'));
  const segments: VoyageSegment[] = [];
  let time = 0;
  let distance = 0;
  const lay = (state: ShipStateName, duration: number) => {
    const travel = (duration / 1000) * SPEED;
    segments.push({ state, start: time, end: time + duration, from: distance, travel });
    time += duration;
    distance += travel;
  };
  for (let c = 0; c < CYCLES; c++) {
    // The five durations are drawn first, then the jump, so each cycle takes six draws in all.
    const sailing = 95000 + 230000 * draw();
    const fog = 9000 + 11000 * draw();
    const vanished = 5000 + 9000 * draw();
    const absent = 40000 + 150000 * draw();
    const reappearing = 7000 + 9000 * draw();
    const jump = routeLength * (0.16 + 0.5 * draw());
    lay('sailing', sailing);
    lay('fog', fog);
    lay('vanished', vanished);
    lay('absent', absent);
    // The ship comes back somewhere else along the coast.
    distance += jump;
    lay('reappearing', reappearing);
  }
  return segments;
}

/** The voyage's segments from time 0, forty cycles end to end; it then repeats. */
export const voyage: readonly VoyageSegment[] = Object.freeze(buildVoyage().map((s) => Object.freeze(s)));

/** The length of one whole voyage in milliseconds. */
export const voyagePeriod: number = voyage[voyage.length - 1].end;

function segmentAt(n: number): VoyageSegment {
  let lo = 0;
  let hi = voyage.length - 1;
  while (lo < hi) {
    const mid = (lo + hi + 1) >> 1;
    if (voyage[mid].start <= n) lo = mid;
    else hi = mid - 1;
  }
  return voyage[lo];
}

function pointAtDistance(d: number): { at: Point; heading: number } {
  let lo = 0;
  let hi = cumulative.length - 2;
  while (lo < hi) {
    const mid = (lo + hi + 1) >> 1;
    if (cumulative[mid] <= d) lo = mid;
    else hi = mid - 1;
  }
  const a = shipRoute[lo];
  const b = shipRoute[lo + 1];
  const span = cumulative[lo + 1] - cumulative[lo];
  const f = span > 0 ? (d - cumulative[lo]) / span : 0;
  return {
    at: { x: a.x + (b.x - a.x) * f, y: a.y + (b.y - a.y) * f },
    heading: Math.atan2(b.y - a.y, b.x - a.x),
  };
}

/** The ship at `elapsedMs` after the plate view started; any time is wrapped into the voyage. */
export function shipAt(elapsedMs: number): ShipState {
  const e = Number.isFinite(elapsedMs) ? elapsedMs : 0;
  const n = ((e % voyagePeriod) + voyagePeriod) % voyagePeriod;
  const seg = segmentAt(n);
  const length = seg.end - seg.start;
  const h = length > 0 ? (n - seg.start) / length : 0;
  const d = (((seg.from + seg.travel * h) % routeLength) + routeLength) % routeLength;
  const { at, heading } = pointAtDistance(d);
  let opacity: number;
  switch (seg.state) {
    case 'sailing':
      opacity = 1;
      break;
    case 'fog':
      opacity = 1 - h;
      break;
    case 'reappearing':
      opacity = h;
      break;
    default:
      opacity = 0;
  }
  const trace = seg.state === 'vanished' || (seg.state === 'absent' && h < 0.25);
  return { state: seg.state, at, heading, opacity, visible: opacity > 0.02, trace };
}

const BOARD_REACH = 210;
const SIGHT_REACH = 900;

function shipNear(point: Point, ship: ShipState | undefined, reach: number): boolean {
  if (!ship || !ship.visible) return false;
  return Math.hypot(point.x - ship.at.x, point.y - ship.at.y) < reach;
}

/** The ship can be boarded while it is visible and strictly nearer than 210 units. */
export function canBoard(point: Point, ship: ShipState | undefined): boolean {
  return shipNear(point, ship, BOARD_REACH);
}

/** The ship is in sight while it is visible and strictly nearer than 900 units. */
export function inSightOfShip(point: Point, ship: ShipState | undefined): boolean {
  return shipNear(point, ship, SIGHT_REACH);
}
