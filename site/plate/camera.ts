// Camera arithmetic shared by the walkable maps: zooming about a point, wheel steps, and the clamps that
// keep the view on the plate.

export interface Transform {
  /** Screen translation in pixels. */
  tx: number;
  ty: number;
  /** Pixels per plate unit. */
  scale: number;
}

export interface ViewSize {
  width: number;
  height: number;
}

export interface TapState {
  time: number;
  x: number;
  y: number;
}

/** DOM wheel delta modes: pixels, lines, pages. */
export const WHEEL_PIXEL = 0;
export const WHEEL_LINE = 1;
export const WHEEL_PAGE = 2;

const DOUBLE_TAP_MS = 320;
const DOUBLE_TAP_PX = 34;

/** The camera centre that keeps the plate point under (px, py) fixed when the scale becomes `next`. */
export function zoomAbout(t: Transform, view: ViewSize, px: number, py: number, next: number): { x: number; y: number } {
  const ux = (px - t.tx) / t.scale;
  const uy = (py - t.ty) / t.scale;
  return { x: ux + (view.width / 2 - px) / next, y: uy + (view.height / 2 - py) / next };
}

export function wheelFactor(delta: number, mode: number): number {
  const d = mode === WHEEL_LINE ? 16 * delta : mode === WHEEL_PAGE ? 400 * delta : delta;
  return Math.exp(-0.0016 * d);
}

export function clampScale(s: number, fit: number, low: number, high: number): number {
  return Math.min(high * fit, Math.max(low * fit, s));
}

function clampAxis(c: number, half: number, extent: number): number {
  if (2 * half >= extent) return extent / 2;
  return Math.min(extent - half, Math.max(half, c));
}

/** Keeps the view inside the plate; a plate narrower than the view is centred instead. */
export function clampCentre(x: number, y: number, s: number, view: ViewSize, width: number, height: number): { x: number; y: number } {
  const hx = view.width / (2 * s);
  const hy = view.height / (2 * s);
  return { x: clampAxis(x, hx, width), y: clampAxis(y, hy, height) };
}

/**
 * True for the second tap of a pair; the pair is then consumed so that a third tap starts afresh.
 * The state is updated in place because it lives across pointer events of one view.
 */
export function doubleTap(state: TapState, x: number, y: number, time: number): boolean {
  if (time - state.time <= DOUBLE_TAP_MS && Math.hypot(x - state.x, y - state.y) <= DOUBLE_TAP_PX) {
    state.time = -Infinity;
    return true;
  }
  state.time = time;
  state.x = x;
  state.y = y;
  return false;
}

/** Scale at which the whole plate fits the view; 1 for a view with no size yet. */
export function fitScale(view: ViewSize, plateWidth: number, plateHeight: number): number {
  const fit = Math.min(view.width / plateWidth, view.height / plateHeight);
  return fit > 0 ? fit : 1;
}
