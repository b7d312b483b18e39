// Moves the plate's drawing surface with the camera. The SVG view box is rewritten only on a new zoom
// quantum or near the buffer's edge; every other camera motion is a transform of its container, which
// the compositor handles without re-rasterising the paths.
import type { ViewSize } from './camera';
import { noteCameraWrite } from './instruments';

const BUFFER = 1.24;
const OFFSET = 0.12;
const QUANTUM = 1.12;

export interface ViewBox {
  x: number;
  y: number;
  w: number;
  h: number;
}

export interface SurfaceState {
  box: ViewBox | null;
  quantum: number;
  bufferWidth: number;
  bufferHeight: number;
  /** Camera centre at the previous frame, for pushing a rewritten box ahead of the motion. */
  lastX: number;
  lastY: number;
  transform: string;
  /** What the transform text was last built from (translation and scale over the quantum). */
  placedX?: number;
  placedY?: number;
  placedRatio?: number;
  /** The scale the quantum was last worked out for. */
  lastScale?: number;
}

export interface SurfaceFrame {
  state: SurfaceState;
  /** The view box text when it was rewritten this frame. */
  viewBox: string | null;
  quantumChanged: boolean;
  /** The transform text when it changed this frame. */
  transform: string | null;
}

export const INITIAL_SURFACE: SurfaceState = {
  box: null, quantum: 0, bufferWidth: 0, bufferHeight: 0, lastX: NaN, lastY: NaN, transform: '',
};

export function zoomQuantum(scale: number): number {
  return QUANTUM ** Math.round(Math.log(scale) / Math.log(QUANTUM));
}

const tenth = (v: number) => Math.round(v * 10) / 10;

// The buffer's offset from the view, in whole pixels: an element laid out at a fraction of a pixel has its
// drawing snapped to the pixels of its layer, which put every line of the SVG up to half a pixel from where
// the camera (and the raster path's bitmaps) have it.
const offsetX = (view: ViewSize) => Math.round(OFFSET * view.width);
const offsetY = (view: ViewSize) => Math.round(OFFSET * view.height);

/** The 124 % buffer's box, its offset and size in pixels, for the surface element's style. */
export function surfaceBox(view: ViewSize) {
  return { left: -offsetX(view), top: -offsetY(view), width: BUFFER * view.width, height: BUFFER * view.height };
}

/** The same box as style values, for the surface element. */
export function surfaceStyle(view: ViewSize): { left: string; top: string; width: string; height: string } {
  const b = surfaceBox(view);
  return { left: `${b.left}px`, top: `${b.top}px`, width: `${b.width}px`, height: `${b.height}px` };
}

export function placeSurface(prev: SurfaceState, view: ViewSize, cx: number, cy: number, s: number): SurfaceFrame {
  const frame: SurfaceFrame = { state: { ...prev }, viewBox: null, quantumChanged: false, transform: null };
  return moveSurface(frame, view, cx, cy, s);
}

/** A frame's answer that a frame loop keeps and hands back each frame, with the state it carries. */
export function newSurfaceFrame(): SurfaceFrame {
  return { state: { ...INITIAL_SURFACE }, viewBox: null, quantumChanged: false, transform: null };
}

/**
 * `placeSurface` in place: the frame's state moves on and its answers are rewritten, so a view that keeps
 * one frame allocates nothing while the camera stays within its box (the box is new only when rewritten),
 * and builds the transform text only when its numbers changed.
 */
export function moveSurface(frame: SurfaceFrame, view: ViewSize, cx: number, cy: number, s: number): SurfaceFrame {
  const prev = frame.state;
  const W = view.width;
  const H = view.height;
  const bufferWidth = BUFFER * W;
  const bufferHeight = BUFFER * H;
  const q = s === prev.lastScale ? prev.quantum : zoomQuantum(s);
  const boxW = bufferWidth / q;
  const boxH = bufferHeight / q;
  const mx = (boxW - W / s) / 2;
  const my = (boxH - H / s) / 2;

  let box = prev.box;
  const quantumChanged = q !== prev.quantum;
  let rewrite = quantumChanged || bufferWidth !== prev.bufferWidth || bufferHeight !== prev.bufferHeight || box === null;
  if (!rewrite && box) {
    const vx0 = cx - W / (2 * s);
    const vy0 = cy - H / (2 * s);
    const vx1 = cx + W / (2 * s);
    const vy1 = cy + H / (2 * s);
    rewrite = vx0 - box.x < mx / 4 || vy0 - box.y < my / 4
      || box.x + box.w - vx1 < mx / 4 || box.y + box.h - vy1 < my / 4;
  }

  let viewBox: string | null = null;
  if (rewrite) {
    let px = 0;
    let py = 0;
    const dx = cx - prev.lastX;
    const dy = cy - prev.lastY;
    const moved = Math.hypot(dx, dy);
    if (Number.isFinite(moved) && moved >= 0.01) {
      px = (dx / moved) * 0.6 * mx;
      py = (dy / moved) * 0.6 * my;
    }
    box = { x: tenth(cx - boxW / 2 + px), y: tenth(cy - boxH / 2 + py), w: tenth(boxW), h: tenth(boxH) };
    viewBox = `${box.x} ${box.y} ${box.w} ${box.h}`;
  }

  const b = box!;
  const tx = W / 2 - cx * s;
  const ty = H / 2 - cy * s;
  const x = tx + b.x * s + offsetX(view);
  const y = ty + b.y * s + offsetY(view);
  const ratio = s / q;
  let transform: string | null = null;
  if (x !== prev.placedX || y !== prev.placedY || ratio !== prev.placedRatio) {
    const text = `translate3d(${x.toFixed(1)}px, ${y.toFixed(1)}px, 0) scale(${ratio.toFixed(5)})`;
    if (text !== prev.transform) transform = text;
    prev.transform = text;
    prev.placedX = x;
    prev.placedY = y;
    prev.placedRatio = ratio;
  }

  prev.box = b;
  prev.quantum = q;
  prev.bufferWidth = bufferWidth;
  prev.bufferHeight = bufferHeight;
  prev.lastX = cx;
  prev.lastY = cy;
  prev.lastScale = s;
  frame.viewBox = viewBox;
  frame.quantumChanged = rewrite && quantumChanged;
  frame.transform = transform;
  return frame;
}

/** The elements a buffer surface moves: its container and the SVG whose view box it rewrites. */
export interface SurfaceElements {
  surface: HTMLElement | null;
  svg: SVGSVGElement | null;
}

/**
 * One frame of a surface: moves it for the camera centre (cx, cy) at scale s and writes to the page only
 * what changed (the view box, counted as a camera write, and the container's transform). Returns the frame.
 *
 * A raster layer drawn in the same buffer takes the frame's `state.box` (the map rectangle the buffer
 * covers) and redraws when `viewBox` is not null; between rewrites it moves with the container's transform.
 */
export function drawSurface(frame: SurfaceFrame, els: SurfaceElements, view: ViewSize, cx: number, cy: number, s: number): SurfaceFrame {
  moveSurface(frame, view, cx, cy, s);
  if (frame.viewBox !== null && els.svg) {
    els.svg.setAttribute('viewBox', frame.viewBox);
    noteCameraWrite(frame.quantumChanged);
  }
  if (frame.transform !== null && els.surface) els.surface.style.transform = frame.transform;
  return frame;
}
