// The walker of a walkable view: where the held keys or a walk target send it, and one frame's step at the
// view's own speed, clamped to the view's own bounds.
import type { Point } from '../content/content';
import { keyDirectionInto } from './keys';

export interface Heading {
  direction: Point;
  /** The walk target after this frame: dropped on arrival. */
  target: Point | null;
}

/** Keys win over a walk target; a target nearer than `arrived` counts as reached and is dropped. */
export function heading(keys: ReadonlySet<string>, walker: Point, target: Point | null, arrived: number): Heading {
  return headingInto(keys, walker, target, arrived, { direction: { x: 0, y: 0 }, target: null });
}

/** The same heading written into `out` (its direction included), so a frame loop allocates nothing. */
export function headingInto(keys: ReadonlySet<string>, walker: Point, target: Point | null, arrived: number, out: Heading): Heading {
  const direction = keyDirectionInto(keys, out.direction);
  out.target = target;
  if (direction.x !== 0 || direction.y !== 0 || target === null) return out;
  const dx = target.x - walker.x;
  const dy = target.y - walker.y;
  if (Math.hypot(dx, dy) < arrived) {
    out.target = null;
    return out;
  }
  direction.x = dx;
  direction.y = dy;
  return out;
}

/** The rectangle a walker may stand in. */
export interface WalkBounds {
  x0: number;
  y0: number;
  x1: number;
  y1: number;
}

/** One frame of walking, or null when the direction is too short to move. */
export function walkStep(walker: Point, direction: Point, dt: number, speed: number, bounds: WalkBounds): Point | null {
  const next = { x: 0, y: 0 };
  return walkStepInto(next, walker, direction, dt, speed, bounds) ? next : null;
}

/**
 * One frame of walking written into `out` (which may be `walker` itself); false, leaving `out` as it was,
 * when the direction is too short to move.
 */
export function walkStepInto(out: Point, walker: Point, direction: Point, dt: number, speed: number, bounds: WalkBounds): boolean {
  const len = Math.hypot(direction.x, direction.y);
  if (len <= 0.001) return false;
  const step = speed * dt;
  const x = Math.min(bounds.x1, Math.max(bounds.x0, walker.x + (direction.x / len) * step));
  const y = Math.min(bounds.y1, Math.max(bounds.y0, walker.y + (direction.y / len) * step));
  out.x = x;
  out.y = y;
  return true;
}

/** While moving with a horizontal component the walker faces that way; otherwise it keeps its facing. */
export function facingOf(direction: Point, moving: boolean, facing: number): number {
  return moving && direction.x !== 0 ? Math.sign(direction.x) : facing;
}
