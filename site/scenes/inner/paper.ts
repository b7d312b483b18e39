// The Inner Lands' lit paper: the warm glow from the top and the shade at the foot, drawn once into a
// bitmap the size of the window. As CSS gradients on the scene's root the web view that composites in
// software painted both again under every frame of a walk; a finished bitmap costs it a copy at most.
import { fadingGlow, paintGlows, type Glow } from '../../lib/glows';

/** Bottom first: the shade at the foot under the warm light at the top. */
export const INNER_GLOWS: readonly Glow[] = Object.freeze([
  fadingGlow({ rx: 0.9, ry: 0.6, cx: 0.5, cy: 1 }, '0, 0, 0', 0.55, 0.7),
  fadingGlow({ rx: 0.8, ry: 0.55, cx: 0.5, cy: 0 }, '232, 200, 150', 0.07, 0.7),
]);

/** The bitmap's size in device pixels for a view of `width` × `height` CSS pixels. */
export function paperSize(width: number, height: number, dpr: number): { w: number; h: number } {
  const r = dpr > 0 && Number.isFinite(dpr) ? dpr : 1;
  return { w: Math.max(1, Math.round(width * r)), h: Math.max(1, Math.round(height * r)) };
}

/**
 * Draws the paper and its glows into `canvas` for a view of `width` × `height` CSS pixels. Returns false,
 * leaving the canvas as it was, when there is nothing to draw into (no size, no 2D context).
 */
export function drawInnerPaper(canvas: HTMLCanvasElement, width: number, height: number, dpr: number, paper: string): boolean {
  if (!(width > 0 && height > 0)) return false;
  const ctx = canvas.getContext('2d', { alpha: false });
  if (!ctx) return false;
  const { w, h } = paperSize(width, height, dpr);
  if (canvas.width !== w) canvas.width = w;
  if (canvas.height !== h) canvas.height = h;
  paintGlows(ctx, width, height, w / width, h / height, paper, INNER_GLOWS);
  return true;
}
