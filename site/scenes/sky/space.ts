// The sky's rules, apart from any drawing: what floats in the open fields and may be taken, which body the
// vessel is near, whether it is at the mooring, what E (or a tap, or the button) does, and which detailed
// layers the zoom and the view rectangle need.
import type { Point } from '../../content/content';
import { canTakeCollectible, fieldCollectibles, type Collectible } from '../../content/collectibles';
import { celestialBodies, mooring, mooringRadius, silkyWay, type CelestialBody } from '../../content/sky';
import { mayEnter, placeById } from '../../content/places';
import { SKY_HEIGHT, SKY_WIDTH } from '../../content/sheets';
import { palette } from '../../content/palette';

export const SKY_W = SKY_WIDTH;
export const SKY_H = SKY_HEIGHT;

/** The vessel's speed (units a second), its arrival distance and the margin it keeps from the sheet's edge. */
export const SPEED = 620;
export const ARRIVED = 8;
export const EDGE = 60;
/** The camera: as the Inner Lands', at the sky's own zoom limits (times the fit) and opening zoom. */
export const ZOOM_HOLD_MS = 2600;
export const EASE = 0.055;
export const SCALE_SNAP = 0.0008;
export const START_ZOOM = 1.6;
export const LOW_ZOOM = 0.92;
export const HIGH_ZOOM = 9;

/** Paper and ink of the light sky and of the inner sky. */
export const skyColours = Object.freeze({
  light: Object.freeze({ paper: palette.window, ink: palette.text }),
  inner: Object.freeze({ paper: palette.innerPaper, ink: palette.innerInk }),
});

export const TAKE_REACH = 150;
export const SIGHT_FACTOR = 1.5;

export const actionLabels = Object.freeze({ take: 'Pick it up', board: 'Go back down', land: 'Set down here' });
export type TouchAction = keyof typeof actionLabels;

export interface Offered {
  collectible: Collectible;
  at: Point;
}

const bodyIndex = new Map(celestialBodies.map((b) => [b.id, b]));

/** The field collectibles not held whose requirements are met, each at its field's point plus its offset. */
export function offeredCollectibles(
  held: readonly string[] | ReadonlySet<string>,
  granted: ReadonlySet<string> | readonly string[],
  completed: readonly string[] = [],
): Offered[] {
  const have = held instanceof Set ? held : new Set(held as readonly string[]);
  const out: Offered[] = [];
  for (const c of fieldCollectibles()) {
    if (have.has(c.id) || !canTakeCollectible(c, granted, completed)) continue;
    const base = bodyIndex.get(c.placeId)?.at ?? silkyWay.at;
    out.push({ collectible: c, at: { x: base.x + c.at.x, y: base.y + c.at.y } });
  }
  return out;
}

const dist = (a: Point, b: Point) => Math.hypot(a.x - b.x, a.y - b.y);

/** The nearest body whose distance is less than 1.5 times its radius, or null. */
export function nearBody(p: Point, bodies: readonly CelestialBody[] = celestialBodies): CelestialBody | null {
  let best: CelestialBody | null = null;
  let bestD = Infinity;
  for (const b of bodies) {
    const d = dist(p, b.at);
    if (d < SIGHT_FACTOR * b.r && d < bestD) {
      best = b;
      bestD = d;
    }
  }
  return best;
}

/** The nearest offered collectible strictly within 150 units, or null. */
export function nearCollectible(p: Point, offered: readonly Offered[]): Offered | null {
  let best: Offered | null = null;
  let bestD = Infinity;
  for (const o of offered) {
    const d = dist(p, o.at);
    if (d < TAKE_REACH && d < bestD) {
      best = o;
      bestD = d;
    }
  }
  return best;
}

export function atMooring(p: Point): boolean {
  return dist(p, mooring) < mooringRadius;
}

/** A body's place id: its own id, or in the inner sky "inner-" and its id. */
export function placeIdOf(body: CelestialBody, innerSky: boolean): string {
  return innerSky ? `inner-${body.id}` : body.id;
}

export interface Nearness {
  collectible: Offered | null;
  mooring: boolean;
  body: CelestialBody | null;
}

export type Act =
  | { kind: 'take'; collectible: Collectible }
  | { kind: 'board' }
  | { kind: 'land'; placeId: string }
  | null;

/** What E does: take what is near, else go down at the mooring, else land on the near body. */
export function actOf(near: Nearness, innerSky: boolean): Act {
  if (near.collectible) return { kind: 'take', collectible: near.collectible.collectible };
  if (near.mooring) return { kind: 'board' };
  if (near.body) return { kind: 'land', placeId: placeIdOf(near.body, innerSky) };
  return null;
}

/** The touch button: as the act, but "land" only where there is a place the player may enter. */
export function touchActionOf(near: Nearness, innerSky: boolean, granted: ReadonlySet<string>): TouchAction | null {
  if (near.collectible) return 'take';
  if (near.mooring) return 'board';
  if (near.body) {
    const place = placeById(placeIdOf(near.body, innerSky));
    if (place && mayEnter(place, granted)) return 'land';
  }
  return null;
}

export interface Rect {
  x: number;
  y: number;
  w: number;
  h: number;
}

export const MID_FROM = 1.35;
export const NEAR_FROM = 2.6;
export const MICRO_FROM = 6.5;

const meets = (a: Rect, b: Rect) => a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;

/**
 * Which detailed layers show at the zoom ratio z (scale over fit) for the view rectangle in sky units: the
 * mid layer from 1.35, each near tile from 2.6 and each micro tile from 6.5 where it meets the view.
 */
export function shownLayers(
  z: number,
  view: Rect,
  nearTiles: readonly (Rect & { key: string })[],
  microTiles: readonly (Rect & { key: string })[],
): { mid: boolean; near: Set<string>; micro: Set<string> } {
  const near = new Set<string>();
  const micro = new Set<string>();
  if (z >= NEAR_FROM) for (const t of nearTiles) if (meets(t, view)) near.add(t.key);
  if (z >= MICRO_FROM) for (const t of microTiles) if (meets(t, view)) micro.add(t.key);
  return { mid: z >= MID_FROM, near, micro };
}

/** What a collectible is called in the prompt line. */
export function collectibleName(c: Pick<Collectible, 'kind'>): string {
  return c.kind === 'key' ? 'A key' : 'A piece';
}

/** A body's name in the prompt line; a body without one is "An unnamed body". */
export function bodyName(body: Pick<CelestialBody, 'name'>): string {
  return body.name ?? 'An unnamed body';
}

/**
 * The prompt line: what is near and, off a touch screen, the key that acts on it, in the order the act
 * takes them. A body without a place it may set down on is named alone.
 */
export function skyPrompt(near: Nearness, innerSky: boolean, granted: ReadonlySet<string>, touch: boolean): string | null {
  const line = (name: string, act: string) => (touch ? name : `${name}. Press E to ${act}`);
  if (near.collectible) return line(collectibleName(near.collectible.collectible), 'pick it up');
  if (near.mooring) return line('The mooring', 'go back down');
  if (near.body) {
    const place = placeById(placeIdOf(near.body, innerSky));
    return place && mayEnter(place, granted) ? line(bodyName(near.body), 'set down') : bodyName(near.body);
  }
  return null;
}

/** The brief line that confirms a sighting or a pick-up. */
export function confirmationOf(event: { sighted: CelestialBody } | { took: Collectible }): string {
  return 'sighted' in event ? `Sighted: ${bodyName(event.sighted)}` : `Picked up: ${collectibleName(event.took).toLowerCase()}`;
}

/** The sky's accessible name, with its controls. */
export function skyLabel(innerSky: boolean): string {
  return `${innerSky ? 'The inner sky' : 'The sky'}. Fly with the arrow keys or W A S D. Press E to land, pick up or go back down. Scroll to zoom. Escape returns.`;
}

/** How long a confirmation stays (ms). */
export const CONFIRM_MS = 2400;
