// The plate view's per-frame decisions, kept pure: where the walker heads, where the camera looks, what
// the walker is near and which action a key, a double tap or the touch button performs.
import type { Point } from '../content/content';
import { canTakePiece, worldPieces, type IdCollection, type Piece, contains } from '../content/artifacts';
import { findings, nearestWithin, type Finding } from '../content/findings';
import { nearestPortal, type Portal } from '../content/portals';
import { ladderFoot } from '../content/sky';
import { PLATE_HEIGHT, PLATE_WIDTH } from './tiles';
import { insidePolygon } from './overlays';
import type { EyeRegion } from '../scenes/eye-region';

export const WALK_SPEED = 380;
export const EDGE = 80;
export const START: Readonly<Point> = Object.freeze({ x: 1434, y: 1549 });
export const PLATE_CENTRE: Readonly<Point> = Object.freeze({ x: PLATE_WIDTH / 2, y: PLATE_HEIGHT / 2 });
export const ARRIVED = 5;
export const EASE = 0.055;
export const SCALE_SNAP = 0.0008;
export const LOW_ZOOM = 0.95;
export const HIGH_ZOOM = 26;
export const RECENTRE_BELOW = 1.02;
export const REALM_REACH = 152;
export const REALM_ACCENT_REACH = 192;
export const PIECE_REACH = 70;
export const WORMHOLE_REACH = 96;

const movementKeys: Readonly<Record<string, readonly [number, number]>> = {
  a: [-1, 0], arrowleft: [-1, 0],
  d: [1, 0], arrowright: [1, 0],
  w: [0, -1], arrowup: [0, -1],
  s: [0, 1], arrowdown: [0, 1],
};

export function isMovementKey(key: string): boolean {
  return key in movementKeys;
}

/** The held keys as a direction; opposite keys cancel (each axis counts a side once). */
export function keyDirection(keys: ReadonlySet<string>): Point {
  let left = false, right = false, up = false, down = false;
  for (const k of keys) {
    const m = movementKeys[k];
    if (!m) continue;
    if (m[0] < 0) left = true;
    if (m[0] > 0) right = true;
    if (m[1] < 0) up = true;
    if (m[1] > 0) down = true;
  }
  return { x: (right ? 1 : 0) - (left ? 1 : 0), y: (down ? 1 : 0) - (up ? 1 : 0) };
}

export interface Heading {
  direction: Point;
  /** The travel target after this frame: dropped on arrival. */
  target: Point | null;
}

/** Keys win over a travel target; a target nearer than 5 units counts as reached. */
export function heading(keys: ReadonlySet<string>, walker: Point, target: Point | null): Heading {
  const direction = keyDirection(keys);
  if (direction.x !== 0 || direction.y !== 0 || target === null) return { direction, target };
  const dx = target.x - walker.x;
  const dy = target.y - walker.y;
  if (Math.hypot(dx, dy) < ARRIVED) return { direction: { x: 0, y: 0 }, target: null };
  return { direction: { x: dx, y: dy }, target };
}

/** One frame of walking, or null when the direction is too short to move. Edges are the only limit. */
export function walkStep(walker: Point, direction: Point, dt: number): Point | null {
  const len = Math.hypot(direction.x, direction.y);
  if (len <= 0.001) return null;
  const step = WALK_SPEED * dt;
  return {
    x: Math.min(PLATE_WIDTH - EDGE, Math.max(EDGE, walker.x + (direction.x / len) * step)),
    y: Math.min(PLATE_HEIGHT - EDGE, Math.max(EDGE, walker.y + (direction.y / len) * step)),
  };
}

export interface CameraAim {
  whole: boolean;
  zoomTarget: number | null;
  fit: number;
  held: boolean;
  camera: Point;
  walker: Point;
}

/** The scale and centre the camera eases toward; a view at (nearly) the whole plate looks at its middle. */
export function cameraTarget(a: CameraAim): { scale: number; x: number; y: number } {
  const scale = a.whole
    ? a.fit
    : Math.min(HIGH_ZOOM * a.fit, Math.max(LOW_ZOOM * a.fit, a.zoomTarget ?? a.fit));
  if (a.whole || scale <= RECENTRE_BELOW * a.fit) return { scale, ...PLATE_CENTRE };
  const c = a.held ? a.camera : a.walker;
  return { scale, x: c.x, y: c.y };
}

/** One easing step; the scale snaps when it is within a hair of its target. */
export function easeCamera(cur: { scale: number; x: number; y: number }, to: { scale: number; x: number; y: number }) {
  const ds = to.scale - cur.scale;
  return {
    scale: Math.abs(ds) < SCALE_SNAP ? to.scale : cur.scale + ds * EASE,
    x: cur.x + (to.x - cur.x) * EASE,
    y: cur.y + (to.y - cur.y) * EASE,
  };
}

/** The ladder zone: 170 either side of the foot, from 240 above it to 200 below. */
export function inLadderZone(p: Point, foot: Point = ladderFoot): boolean {
  const dx = p.x - foot.x;
  const dy = p.y - foot.y;
  return Math.abs(dx) <= 170 && dy >= -240 && dy <= 200;
}

export interface Seat {
  slug: string;
  anchor: Point;
}

/** The first realm (in realm order) whose seat is within reach. */
export function nearRealm(p: Point, seats: readonly Seat[], reach = REALM_REACH): string | null {
  for (const s of seats) if (Math.hypot(p.x - s.anchor.x, p.y - s.anchor.y) <= reach) return s.slug;
  return null;
}

/** The first piece of the catalogue lying on the plate within reach, not held and available. */
export function nearPiece(
  p: Point, held: IdCollection, found: IdCollection, visited: IdCollection, list: readonly Piece[] = worldPieces,
): Piece | null {
  for (const piece of list) {
    if (!piece.at || contains(held, piece.id)) continue;
    if (Math.hypot(p.x - piece.at.x, p.y - piece.at.y) > PIECE_REACH) continue;
    if (canTakePiece(piece, held, found, visited)) return piece;
  }
  return null;
}

export function nearWormhole(p: Point, at: Point | null): boolean {
  return at !== null && Math.hypot(p.x - at.x, p.y - at.y) <= WORMHOLE_REACH;
}

export type ActionKind = 'climb' | 'board' | 'take' | 'open' | 'record' | 'enter';

export const actionLabels: Readonly<Record<ActionKind, string>> = {
  climb: 'Climb the ladder',
  board: 'Board her',
  take: 'Pick it up',
  open: 'Go through',
  record: 'Look closer',
  enter: 'Go in',
};

export interface Nearness {
  inLadder: boolean;
  ladderFired: boolean;
  canBoard: boolean;
  piece: Piece | null;
  portal: Portal | null;
  finding: Finding | null;
  realm: string | null;
  granted: IdCollection;
  found: IdCollection;
}

/** The one order that the keys, a double tap and the touch button all act in. */
export function actionFor(n: Nearness): ActionKind | null {
  if (!n.ladderFired && n.inLadder) return 'climb';
  if (n.canBoard) return 'board';
  if (n.piece) return 'take';
  if (n.portal && contains(n.granted, n.portal.id)) return 'open';
  if (n.finding && !contains(n.found, n.finding.id)) return 'record';
  if (n.realm !== null) return 'enter';
  return null;
}

export const LADDER_PROMPT = 'The ladder goes up past the end of the survey. Press E to climb it.';

/** Shown to a walker standing in the zone who has not yet left it since the view was shown. */
export function ladderPrompt(inLadder: boolean, fired: boolean, armed: boolean): string | null {
  return inLadder && !fired && !armed ? LADDER_PROMPT : null;
}

export function nearFinding(p: Point): Finding | null {
  return nearestWithin(findings, p)?.item ?? null;
}

export function nearPortalAt(p: Point): Portal | null {
  return nearestPortal(p)?.portal ?? null;
}

/** What lies under the pointer, for the eye's iris. */
export function regionAt(
  p: Point, outline: readonly Point[], seats: readonly Seat[], accents: Readonly<Record<string, string>>,
): { region: EyeRegion; accent?: string } {
  if (outline.length >= 3 && !insidePolygon(p, outline)) return { region: 'sea' };
  const realm = nearRealm(p, seats, REALM_ACCENT_REACH);
  if (realm !== null) return { region: 'realm', accent: accents[realm] };
  if (nearestWithin(findings, p)) return { region: 'finding' };
  return { region: 'land' };
}

export const HELP_TOUCH = 'tap the plate to travel · pinch to zoom · walk to a thing, then tap what the margin offers';
export const HELP_KEYS = 'W A S D / arrows to walk · click to travel · scroll to zoom · E to examine · M for the whole plate';
export const VIEW_LABEL = 'The Ostmere. Move with the arrow keys or W A S D. Press E to examine. Scroll to zoom.';
