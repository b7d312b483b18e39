// The plate view's per-frame decisions, kept pure: where the walker heads, where the camera looks, what
// the walker is near and which action a key, a double tap or the touch button performs.
import type { Point } from '../content/content';
import { canTakePiece, worldPieces, type IdCollection, type Piece, contains } from '../content/artifacts';
import { findings, type Finding } from '../content/findings';
import { portals, type Portal } from '../content/portals';
import { ladderFoot } from '../content/sky';
import { easeCamera as easeToward, easeCameraInto as easeTowardInto, type CameraState } from '../walkable/camera';
import { nearIn, within, type Catalogue } from '../walkable/proximity';
import {
  heading as walkerHeading, headingInto as walkerHeadingInto, walkStep as kitWalkStep, walkStepInto as kitWalkStepInto,
  type Heading, type WalkBounds,
} from '../walkable/walker';
import { PLATE_HEIGHT, PLATE_WIDTH } from './tiles';
import { insidePolygon } from './overlays';
import type { EyeRegion } from '../walkable/eye-region';

export type { Heading } from '../walkable/walker';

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

const PLATE_BOUNDS: WalkBounds = { x0: EDGE, y0: EDGE, x1: PLATE_WIDTH - EDGE, y1: PLATE_HEIGHT - EDGE };

export { isMovementKey, keyDirection } from '../walkable/keys';

/** Keys win over a travel target; a target nearer than 5 units counts as reached. */
export function heading(keys: ReadonlySet<string>, walker: Point, target: Point | null): Heading {
  return walkerHeading(keys, walker, target, ARRIVED);
}

/** One frame of walking, or null when the direction is too short to move. Edges are the only limit. */
export function walkStep(walker: Point, direction: Point, dt: number): Point | null {
  return kitWalkStep(walker, direction, dt, WALK_SPEED, PLATE_BOUNDS);
}

/** The heading written into `out`, for the frame loop. */
export function headingInto(keys: ReadonlySet<string>, walker: Point, target: Point | null, out: Heading): Heading {
  return walkerHeadingInto(keys, walker, target, ARRIVED, out);
}

/** One frame of walking moving `walker` itself; false, leaving it where it was, when it does not move. */
export function stepWalker(walker: Point, direction: Point, dt: number): boolean {
  return kitWalkStepInto(walker, walker, direction, dt, WALK_SPEED, PLATE_BOUNDS);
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
  return cameraTargetInto(a, { scale: 0, x: 0, y: 0 });
}

/** The same target written into `out`, for the frame loop. */
export function cameraTargetInto(a: CameraAim, out: CameraState): CameraState {
  const scale = a.whole
    ? a.fit
    : Math.min(HIGH_ZOOM * a.fit, Math.max(LOW_ZOOM * a.fit, a.zoomTarget ?? a.fit));
  const c = a.whole || scale <= RECENTRE_BELOW * a.fit ? PLATE_CENTRE : a.held ? a.camera : a.walker;
  out.scale = scale;
  out.x = c.x;
  out.y = c.y;
  return out;
}

/** One easing step; the scale snaps when it is within a hair of its target. */
export function easeCamera(cur: CameraState, to: CameraState): CameraState {
  return easeToward(cur, to, EASE, SCALE_SNAP);
}

/** The same step written into `out` (which may be `cur`). */
export function easeCameraInto(cur: CameraState, to: CameraState, out: CameraState): CameraState {
  return easeTowardInto(cur, to, EASE, SCALE_SNAP, out);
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

// The plate's catalogues as the walker meets them: findings and portals by the shared nearness rule, realms
// and pieces first in catalogue order.
const findingCatalogue: Catalogue<Finding> = { items: findings, at: (f) => f.at, reach: (f) => f.radius, pick: 'nearest' };
const portalCatalogue: Catalogue<Portal> = { items: portals, at: (p) => p.at, reach: (p) => p.radius, pick: 'nearest' };

function makeSeatCatalogue(seats: readonly Seat[], reach: number): Catalogue<Seat> {
  return { items: seats, at: (s) => s.anchor, reach: () => reach, pick: 'first' };
}

// Asked every frame for the same seats at one or two reaches: each catalogue is made once.
const seatCatalogues = new WeakMap<readonly Seat[], Map<number, Catalogue<Seat>>>();
function seatCatalogue(seats: readonly Seat[], reach: number): Catalogue<Seat> {
  let byReach = seatCatalogues.get(seats);
  if (!byReach) seatCatalogues.set(seats, (byReach = new Map()));
  let c = byReach.get(reach);
  if (!c) byReach.set(reach, (c = makeSeatCatalogue(seats, reach)));
  return c;
}

/** The first realm (in realm order) whose seat is within reach. */
export function nearRealm(p: Point, seats: readonly Seat[], reach = REALM_REACH): string | null {
  return nearIn(seatCatalogue(seats, reach), p)?.slug ?? null;
}

type PlacedPiece = Piece & { at: Point };
const placedPieces = (list: readonly Piece[]) => list.filter((piece): piece is PlacedPiece => !!piece.at);
const worldPlaced = placedPieces(worldPieces);

/** The first piece of the catalogue lying on the plate within reach, not held and available. */
export function nearPiece(
  p: Point, held: IdCollection, found: IdCollection, visited: IdCollection, list: readonly Piece[] = worldPieces,
): Piece | null {
  return nearIn<PlacedPiece>({
    items: list === worldPieces ? worldPlaced : placedPieces(list),
    at: (piece) => piece.at,
    reach: () => PIECE_REACH,
    pick: 'first',
    accepts: (piece) => !contains(held, piece.id) && canTakePiece(piece, held, found, visited),
  }, p);
}

export function nearWormhole(p: Point, at: Point | null): boolean {
  return within(p, at, WORMHOLE_REACH);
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

/** What the action order needs from the plate view's state and the player's holdings. */
export function nearness(
  v: { walker: Point; fired: boolean; boardable: boolean; nearPortal: Portal | null; nearFinding: Finding | null; nearRealm: string | null },
  p: { held: IdCollection; foundIds: IdCollection; innerVisited: IdCollection; granted: IdCollection },
): Nearness {
  return {
    inLadder: inLadderZone(v.walker),
    ladderFired: v.fired,
    canBoard: v.boardable,
    piece: nearPiece(v.walker, p.held, p.foundIds, p.innerVisited),
    portal: v.nearPortal,
    finding: v.nearFinding,
    realm: v.nearRealm,
    granted: p.granted,
    found: p.foundIds,
  };
}

export interface PlateActs {
  onClimbLadder(): void;
  onBoardShip(): void;
  onTakePiece(piece: Piece): void;
  onEnterPortal(portal: Portal): void;
  onFound(finding: Finding): void;
  onEnterRealm(slug: string): void;
}

/** Performs the action of `actionFor`; climbing fires the ladder so that it never climbs twice. */
export function performAction(
  kind: ActionKind | null,
  v: { walker: Point; fired: boolean; nearPortal: Portal | null; nearFinding: Finding | null; nearRealm: string | null },
  p: PlateActs & { held: IdCollection; foundIds: IdCollection; innerVisited: IdCollection },
): void {
  if (kind === 'climb') {
    v.fired = true;
    p.onClimbLadder();
  } else if (kind === 'board') p.onBoardShip();
  else if (kind === 'take') {
    const piece = nearPiece(v.walker, p.held, p.foundIds, p.innerVisited);
    if (piece) p.onTakePiece(piece);
  } else if (kind === 'open') p.onEnterPortal(v.nearPortal!);
  else if (kind === 'record') p.onFound(v.nearFinding!);
  else if (kind === 'enter') p.onEnterRealm(v.nearRealm!);
}

export const LADDER_PROMPT = 'The ladder goes up past the end of the survey. Press E to climb it.';
/** A touch screen has no E: its "Climb the ladder" button is the way up, as the margin's other prompts go bare. */
export const LADDER_PROMPT_TOUCH = 'The ladder goes up past the end of the survey.';

/** Shown to a walker standing in the zone who has not yet left it since the view was shown. */
export function ladderPrompt(inLadder: boolean, fired: boolean, armed: boolean, touch = false): string | null {
  if (!inLadder || fired || armed) return null;
  return touch ? LADDER_PROMPT_TOUCH : LADDER_PROMPT;
}

export function nearFinding(p: Point): Finding | null {
  return nearIn(findingCatalogue, p);
}

export function nearPortalAt(p: Point): Portal | null {
  return nearIn(portalCatalogue, p);
}

/** What lies under the pointer, for the eye's iris. */
export function regionAt(
  p: Point, outline: readonly Point[], seats: readonly Seat[], accents: Readonly<Record<string, string>>,
): { region: EyeRegion; accent?: string } {
  if (outline.length >= 3 && !insidePolygon(p, outline)) return { region: 'sea' };
  const realm = nearRealm(p, seats, REALM_ACCENT_REACH);
  if (realm !== null) return { region: 'realm', accent: accents[realm] };
  if (nearFinding(p)) return { region: 'finding' };
  return { region: 'land' };
}

export const HELP_TOUCH = 'tap the plate to travel · pinch to zoom · walk to a thing, then tap what the margin offers';
export const HELP_KEYS = 'W A S D / arrows to walk · click to travel · scroll to zoom · E to examine · M for the whole plate';
export const VIEW_LABEL = 'The Ostmere. Move with the arrow keys or W A S D. Press E to examine. Scroll to zoom.';
