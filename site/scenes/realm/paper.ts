// The paper under a realm interior: the flat paper, its light from the top and shade at the foot, and the
// vignette, painted once into one opaque bitmap the size of the view. As CSS gradients on the view's root,
// WebKitGTK (compositing in software) painted the two glows again under every parallax frame: ≈8 ms of a
// frame's processor time at 1440 × 900; a finished bitmap is only copied.
import { fadingGlow, paintGlows, type Glow } from '../../lib/glows';
import { paintInsetShadows, VIGNETTE } from '../vignette';
import { PAPER } from './model';

// The CSS glows they replace were `radial-gradient(ellipse at 50% 0%, …)`, sized to the farthest corner:
// from a centre on an edge's midpoint that ellipse has radii √2 times half the width and the height.
const FARTHEST = Math.SQRT2;

/** Bottom first: the 10 % shade at the foot, under the light from the top. */
export const REALM_GLOWS: readonly Glow[] = Object.freeze([
  fadingGlow({ cx: 0.5, cy: 1, rx: FARTHEST * 0.5, ry: FARTHEST }, '20, 18, 16', 0.1, 0.65),
  fadingGlow({ cx: 0.5, cy: 0, rx: FARTHEST * 0.5, ry: FARTHEST }, '255, 255, 255', 0.55, 0.6),
]);

/** Paints the paper, the glows and the vignette over a `width` × `height` view at `density` pixels a CSS pixel. */
export function paintRealmPaper(ctx: CanvasRenderingContext2D, width: number, height: number, density: number): void {
  paintGlows(ctx, width, height, density, density, PAPER, REALM_GLOWS);
  ctx.setTransform(density, 0, 0, density, 0, 0);
  paintInsetShadows(ctx, width, height, VIGNETTE, density);
  ctx.setTransform(1, 0, 0, 1, 0, 0);
}

/**
 * A ref for the canvas that carries the paper at its own size, painted again when that size changes. One
 * function for every interior, so that a render that changes nothing paints nothing.
 */
export function realmPaperCanvas(canvas: HTMLCanvasElement | null): void {
  watching?.disconnect();
  watching = null;
  if (!canvas) return;
  let size = '';
  const paint = () => {
    const w = canvas.clientWidth;
    const h = canvas.clientHeight;
    const density = Math.min(2, globalThis.devicePixelRatio || 1);
    const now = `${w}x${h}@${density}`;
    if (w === 0 || h === 0 || now === size) return;
    const ctx = canvas.getContext('2d', { alpha: false });
    if (!ctx) return;
    size = now;
    canvas.width = Math.round(w * density);
    canvas.height = Math.round(h * density);
    paintRealmPaper(ctx, w, h, density);
  };
  paint();
  if (typeof ResizeObserver === 'function') {
    watching = new ResizeObserver(paint);
    watching.observe(canvas);
  }
}

/** The one interior on screen at a time is watched for its size. */
let watching: ResizeObserver | null = null;
