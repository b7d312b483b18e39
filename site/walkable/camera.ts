// Camera arithmetic shared by the walkable maps: zooming about a point, wheel steps, the clamps that keep
// the view on its map, easing toward a target and the screen offsets that follow from a camera.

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

/** Keeps the view inside the map; a map narrower than the view is centred instead. */
export function clampCentre(x: number, y: number, s: number, view: ViewSize, width: number, height: number): { x: number; y: number } {
  return clampCentreInto(x, y, s, view, width, height, { x: 0, y: 0 });
}

/** The same clamp written into `out`, for a frame loop. */
export function clampCentreInto(
  x: number, y: number, s: number, view: ViewSize, width: number, height: number, out: { x: number; y: number },
): { x: number; y: number } {
  const hx = view.width / (2 * s);
  const hy = view.height / (2 * s);
  out.x = clampAxis(x, hx, width);
  out.y = clampAxis(y, hy, height);
  return out;
}

/**
 * The screen translation of the view centred on map point `c` at scale `s`, put on whole device pixels
 * (`dpr` per CSS pixel): `out.tx`, `out.ty` and `out.scale`; `c` is moved (by under half a device pixel) to
 * the centre that gives it. Every layer placed from one such camera then meets the screen's pixels alike:
 * a bitmap drawn at the camera's scale is shown one to one, never resampled, and where the SVG drawing
 * of the same map puts a line the bitmap has it too. The camera moves in whole device pixels, so coming
 * to rest never jumps.
 */
export function snapCamera(c: { x: number; y: number }, s: number, view: ViewSize, dpr: number, out: Transform): Transform {
  const d = dpr > 0 ? dpr : 1;
  const tx = Math.round((view.width / 2 - c.x * s) * d) / d;
  const ty = Math.round((view.height / 2 - c.y * s) * d) / d;
  c.x = (view.width / 2 - tx) / s;
  c.y = (view.height / 2 - ty) / s;
  out.tx = tx;
  out.ty = ty;
  out.scale = s;
  return out;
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

/** Scale at which the whole map fits the view; 1 for a view with no size yet. */
export function fitScale(view: ViewSize, mapWidth: number, mapHeight: number): number {
  const fit = Math.min(view.width / mapWidth, view.height / mapHeight);
  return fit > 0 ? fit : 1;
}

/** Where a camera looks and how close: its centre in map units and pixels per map unit. */
export interface CameraState {
  scale: number;
  x: number;
  y: number;
}

/**
 * One easing step toward a target: the scale and the centre each move `rate` of the way, and the scale
 * snaps once it is within `snap` (so the view comes to rest instead of creeping for ever).
 */
export function easeCamera(cur: CameraState, to: CameraState, rate: number, snap: number): CameraState {
  return easeCameraInto(cur, to, rate, snap, { scale: 0, x: 0, y: 0 });
}

/** The same step written into `out`, which may be `cur` itself (a frame loop easing its own camera). */
export function easeCameraInto(cur: CameraState, to: CameraState, rate: number, snap: number, out: CameraState): CameraState {
  const ds = to.scale - cur.scale;
  const scale = Math.abs(ds) < snap ? to.scale : cur.scale + ds * rate;
  const x = cur.x + (to.x - cur.x) * rate;
  const y = cur.y + (to.y - cur.y) * rate;
  out.scale = scale;
  out.x = x;
  out.y = y;
  return out;
}

/** The map point under a screen point. */
export function toMap(t: Transform, px: number, py: number): { x: number; y: number } {
  return { x: (px - t.tx) / t.scale, y: (py - t.ty) / t.scale };
}

/**
 * The transform of a layer drawn above the map at a map point (a figure, a pulse): its screen position and
 * the camera scale, to the given number of decimals. Views write it only when the text changes.
 */
export function layerTransform(t: Transform, x: number, y: number, digits: number): string {
  return placedText(x * t.scale + t.tx, y * t.scale + t.ty, t.scale, digits);
}

/**
 * The text of a layer placed at screen (sx, sy) and drawn at `scale`, to the given number of decimals: the
 * same text as `layerTransform` for the same screen point.
 */
export function placedText(sx: number, sy: number, scale: number, digits: number): string {
  return `translate3d(${sx.toFixed(digits)}px, ${sy.toFixed(digits)}px, 0) scale(${scale.toFixed(digits)})`;
}

/**
 * A layer's transform that is built only when what it is built from changed: a figure standing still under
 * a still camera costs a few comparisons a frame and no text.
 */
export interface PlacedLayer {
  sx: number;
  sy: number;
  scale: number;
  text: string;
}

export function newPlacedLayer(): PlacedLayer {
  return { sx: NaN, sy: NaN, scale: NaN, text: '' };
}

/**
 * Brings `layer` to the point (x, y) under `t`; returns true when its text changed (the caller then writes
 * `layer.text` to the page). The text is the one `layerTransform` gives.
 */
export function placeLayer(layer: PlacedLayer, t: Transform, x: number, y: number, digits: number): boolean {
  const sx = x * t.scale + t.tx;
  const sy = y * t.scale + t.ty;
  if (sx === layer.sx && sy === layer.sy && t.scale === layer.scale) return false;
  layer.sx = sx;
  layer.sy = sy;
  layer.scale = t.scale;
  const text = placedText(sx, sy, t.scale, digits);
  if (text === layer.text) return false;
  layer.text = text;
  return true;
}
