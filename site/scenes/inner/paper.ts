// The Inner Lands' lit paper: the warm glow from the top and the shade at the foot, drawn once into a
// bitmap the size of the window. As CSS gradients on the scene's root the web view that composites in
// software painted both again under every frame of a walk; a finished bitmap costs it a copy at most.

/** One elliptical glow as the scene's CSS once wrote it: radii and centre as fractions of the window. */
export interface Glow {
  rx: number;
  ry: number;
  cx: number;
  cy: number;
  /** The colour at the centre, as `r, g, b`; it fades to nothing at `end` of the radius. */
  rgb: string;
  alpha: number;
  end: number;
}

/** Bottom first: the shade at the foot under the warm light at the top. */
export const INNER_GLOWS: readonly Glow[] = Object.freeze([
  { rx: 0.9, ry: 0.6, cx: 0.5, cy: 1, rgb: '0, 0, 0', alpha: 0.55, end: 0.7 },
  { rx: 0.8, ry: 0.55, cx: 0.5, cy: 0, rgb: '232, 200, 150', alpha: 0.07, end: 0.7 },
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
  const sx = w / width;
  const sy = h / height;
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.globalCompositeOperation = 'source-over';
  ctx.fillStyle = paper;
  ctx.fillRect(0, 0, w, h);
  for (const g of INNER_GLOWS) {
    const rx = g.rx * width;
    const ry = g.ry * height;
    const cx = g.cx * width;
    const cy = g.cy * height;
    // A unit circle stretched to the ellipse, so the gradient's rings are the CSS ellipse's.
    ctx.setTransform(sx * rx, 0, 0, sy * ry, sx * cx, sy * cy);
    const grad = ctx.createRadialGradient(0, 0, 0, 0, 0, 1);
    grad.addColorStop(0, `rgba(${g.rgb}, ${g.alpha})`);
    grad.addColorStop(g.end, `rgba(${g.rgb}, 0)`);
    ctx.fillStyle = grad;
    ctx.fillRect(-cx / rx, -cy / ry, width / rx, height / ry);
  }
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  return true;
}
