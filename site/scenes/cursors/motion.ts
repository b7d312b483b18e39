// The cursors' arithmetic: the eye's states, its lagging step and its gaze, the ghost's follow and bob, and
// the outlines drawn until the engine's shapes arrive.
import type { EyeState } from '../../expedition/controller';

export interface EyeLook {
  lid: number;
  pupil: number;
  iris: number;
  outline: number;
}

export const eyeLooks: Readonly<Record<EyeState, EyeLook>> = {
  tracking: { lid: 0.3, pupil: 3.1, iris: 5.6, outline: 1.5 },
  opening: { lid: 0, pupil: 4, iris: 7, outline: 1.8 },
  closing: { lid: 1, pupil: 2.4, iris: 4.8, outline: 1.5 },
};

export const offScreen = -9999;

export interface Follow {
  tx: number;
  ty: number;
  x: number;
  y: number;
  settled: boolean;
  /** No pointer move seen yet: the first one puts the cursor under the pointer at once. */
  fresh: boolean;
}

export function startFollow(): Follow {
  return { tx: offScreen, ty: offScreen, x: offScreen, y: offScreen, settled: false, fresh: true };
}

export function pointTo(f: Follow, x: number, y: number): void {
  f.tx = x;
  f.ty = y;
  if (f.fresh) {
    f.fresh = false;
    f.x = x;
    f.y = y;
  }
}

/**
 * One frame of the eye: false when it is settled on the target and nothing needs drawing. It closes 22 % of
 * the distance each frame and snaps once both components are under a tenth of a pixel.
 */
export function stepEye(f: Follow): boolean {
  const dx = f.tx - f.x;
  const dy = f.ty - f.y;
  const near = Math.abs(dx) < 0.1 && Math.abs(dy) < 0.1;
  if (near && f.settled) return false;
  if (near) {
    f.x = f.tx;
    f.y = f.ty;
    f.settled = true;
  } else {
    f.settled = false;
    f.x += 0.22 * dx;
    f.y += 0.22 * dy;
  }
  return true;
}

/** Where the iris looks: toward the target, further the further the eye lags; null when it has caught up. */
export function gaze(f: Follow): { x: number; y: number } | null {
  const ex = f.tx - f.x;
  const ey = f.ty - f.y;
  const m = Math.hypot(ex, ey);
  if (!(m > 0.01)) return null;
  const reach = 3.6 * (1 - Math.exp(-m / 26));
  const a = Math.atan2(ey, ex);
  return { x: reach * Math.cos(a), y: reach * Math.sin(a) };
}

export function gazeTransform(g: { x: number; y: number } | null): string {
  return g ? `translate(${g.x.toFixed(2)} ${g.y.toFixed(2)})` : '';
}

export function placeCentred(x: number, y: number): string {
  return `translate3d(${x.toFixed(1)}px, ${y.toFixed(1)}px, 0) translate(-50%, -50%)`;
}

export function placeAt(x: number, y: number): string {
  return `translate3d(${x.toFixed(1)}px, ${y.toFixed(1)}px, 0)`;
}

/** One frame of the ghost: 16 % of the way to the target, always moving, bobbing with time. */
export function stepGhost(f: Follow, ms: number): { x: number; y: number } {
  f.x += 0.16 * (f.tx - f.x);
  f.y += 0.16 * (f.ty - f.y);
  return { x: f.x, y: f.y + 2.1 * Math.sin(ms / 620) };
}

export function lidOffset(lid: number): string {
  return (-9.4 + 9.4 * lid).toFixed(2);
}

// Plain outlines through the shapes' own points, shown for the moment before the engine has drawn them.
const line = (pts: readonly (readonly [number, number])[], closed = false) =>
  pts.map(([x, y], i) => `${i ? 'L' : 'M'} ${x.toFixed(1)} ${y.toFixed(1)}`).join(' ') + (closed ? ' Z' : '');

export const plainEye = {
  almond: line(Array.from({ length: 26 }, (_, k) => {
    const a = (2 * Math.PI * k) / 26;
    return [15.5 * Math.cos(a), 9.4 * Math.sin(a) * (1 - 0.22 * Math.abs(Math.cos(a)))] as const;
  }), true),
  lid: line(Array.from({ length: 11 }, (_, k) => [-16 + 3.2 * k, -1.2 * Math.sin((Math.PI * k) / 10)] as const)),
};
export const eyeLashes = 'M -14 -2.2 L -10.4 1.4 M -12.6 -4 L -8.4 0.2 M 14 -2.2 L 10.4 1.4 M 12.6 -4 L 8.4 0.2';

export const plainQuill = {
  barbs: [] as string[],
  shaft: line([[0, 0], [4.2, -7.5], [8.4, -15.4], [12.2, -23.8], [15.1, -32.6]]),
  nib: line([[3.5, -6.2], [1.5, -2.6], [0, 0]]),
  nibBack: line([[1.2, -6.6], [0.5, -3], [0, 0]]),
};

export const plainGhost = {
  body: line([[-9, 6], [-9.6, -3], [-6.4, -10.4], [0, -12.6], [6.4, -10.4], [9.6, -3], [9, 6], [5.4, 2.4], [2.6, 6.6], [-0.4, 2.6], [-3.4, 6.8], [-6, 2.4]], true),
  upperLid: line([[-4.4, -6.2], [-1.2, -8], [2, -6.2]]),
  lowerLid: line([[-4.4, -6.2], [-1.2, -4.4], [2, -6.2]]),
  wisp: line([[7.6, 3.2], [12.4, 5.6], [15.6, 4.4]]),
};
