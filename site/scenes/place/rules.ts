// The place view's decisions, kept pure: the walkable bounds of a drawing, what is offered and what is near,
// what a take does, where the camera writes, and the lines at the bottom.
import type { Point } from '../../content/content';
import { canTakeCollectible, type Collectible } from '../../content/collectibles';
import type { IdCollection } from '../../content/artifacts';
import type { Resident } from '../../content/residents';

/** A collectible is near strictly inside this many units of the reader. */
export const TAKE_REACH = 46;
/** A resident speaks strictly inside this many units of the reader. */
export const RESIDENT_REACH = 130;
/** Units a second. */
export const READER_SPEED = 220;
/** A walk target nearer than this is reached. */
export const ARRIVED = 6;
/** The share of the way the camera closes on its aim each frame. */
export const EASE = 0.08;
export const MIN_ZOOM = 0.6;
export const MAX_ZOOM = 4;
/** The bounds of a drawing with no coordinates. */
export const EMPTY_BOUNDS: Readonly<Bounds> = Object.freeze({ minX: -400, minY: -400, maxX: 400, maxY: 400 });
const MARGIN = 120;

export interface Bounds {
  minX: number;
  minY: number;
  maxX: number;
  maxY: number;
}

const NUMBER = /-?\d+(?:\.\d+)?(?:e[-+]?\d+)?/gi;

/** Every coordinate pair of the paths, widened by 120 on each side; the fixed box when there are none. */
export function drawingBounds(paths: readonly { d: string }[]): Bounds {
  let minX = Infinity, minY = Infinity, maxX = -Infinity, maxY = -Infinity;
  for (const { d } of paths) {
    const nums = d.match(NUMBER);
    if (!nums) continue;
    for (let i = 0; i + 1 < nums.length; i += 2) {
      const x = Number(nums[i]), y = Number(nums[i + 1]);
      if (x < minX) minX = x;
      if (x > maxX) maxX = x;
      if (y < minY) minY = y;
      if (y > maxY) maxY = y;
    }
  }
  if (!Number.isFinite(minX) || !Number.isFinite(minY)) return { ...EMPTY_BOUNDS };
  return { minX: minX - MARGIN, minY: minY - MARGIN, maxX: maxX + MARGIN, maxY: maxY + MARGIN };
}

export function clampToBounds(p: Point, b: Bounds): Point {
  return { x: Math.min(b.maxX, Math.max(b.minX, p.x)), y: Math.min(b.maxY, Math.max(b.minY, p.y)) };
}

/** The place's collectibles not yet held whose requirements are met. */
export function offeredCollectibles(
  list: readonly Collectible[],
  granted: IdCollection,
  completed: IdCollection,
  held: readonly string[],
): Collectible[] {
  return list.filter((c) => !held.includes(c.id) && canTakeCollectible(c, granted, completed));
}

const distance = (a: Point, b: Point) => Math.hypot(a.x - b.x, a.y - b.y);

// Strictly inside the reach; only a strictly nearer one replaces the best.
function nearestWithin<T>(items: readonly T[], at: (t: T) => Point, from: Point, reach: number): T | null {
  let best: T | null = null;
  let bestDistance = reach;
  for (const item of items) {
    const d = distance(at(item), from);
    if (d < bestDistance) {
      best = item;
      bestDistance = d;
    }
  }
  return best;
}

export function nearCollectible(offered: readonly Collectible[], reader: Point): Collectible | null {
  return nearestWithin(offered, (c) => c.at, reader, TAKE_REACH);
}

export function nearResident(residents: readonly Resident[], reader: Point): Resident | null {
  return nearestWithin(residents, (r) => r.at, reader, RESIDENT_REACH);
}

/** The reader frame's transform: its feet at the reader's point on screen, scaled with the camera. */
export function readerTransform(reader: Point, cx: number, cy: number, scale: number, w: number, h: number): string {
  const tx = w / 2 - cx * scale, ty = h / 2 - cy * scale;
  return `translate3d(${reader.x * scale + tx}px, ${reader.y * scale + ty}px, 0) scale(${scale.toFixed(3)})`;
}

/** The line while something is near, or the place's note. */
export function bottomNote(near: Collectible | null, note: string): string {
  if (!near) return note;
  if (near.hint) return near.hint;
  return near.kind === 'key' ? 'Something that opens something.' : 'Something has been left here.';
}

export function hintLine(touch: boolean, nearSomething: boolean): string {
  if (touch) return nearSomething ? 'tap to take it' : 'tap to walk · the way out is in the corner';
  return nearSomething ? 'E to take it' : 'W A S D to walk · E to take · Esc to leave';
}

export function accessibleLabel(name: string): string {
  return `${name}. Move with W A S D. Press E to take what is near you. Escape leaves.`;
}

/** The mark a collectible lies as: each path with its width and opacity, centred on its point. */
export function collectibleMark(c: Pick<Collectible, 'kind' | 'world'>): { d: string; w: number; o: number }[] {
  if (c.kind === 'key' && c.world === 'inner') {
    return [
      { d: 'M -11 -11 L 11 -11 L 11 2 L 5 2 L 5 11 L -11 11 Z', w: 1.6, o: 0.9 },
      { d: 'M -5 -4 L -5 5 M -5 0 L 1 0', w: 1.3, o: 0.85 },
    ];
  }
  if (c.kind === 'key') {
    return [
      { d: 'M -10 0 A 10 10 0 1 0 10 0 A 10 10 0 1 0 -10 0 Z', w: 1.6, o: 0.9 },
      { d: 'M -10 0 L 10 0', w: 1.3, o: 0.85 },
      { d: 'M 0 -10 L 0 -16', w: 1.8, o: 0.95 },
      { d: 'M -4 -14 L 4 -14', w: 1.2, o: 0.8 },
    ];
  }
  return [
    { d: 'M -9 0 A 9 9 0 1 0 9 0 A 9 9 0 1 0 -9 0 Z', w: 1.4, o: 0.75 },
    { d: 'M -4 0 L 4 0 M 0 -4 L 0 4', w: 1.2, o: 0.9 },
  ];
}
