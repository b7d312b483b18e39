// Elliptical glows over a flat ground, painted into a 2D context as CSS draws
// `radial-gradient(ellipse RX RY at CX CY, FROM 0%, TO END)`: a web view that composites in software paints
// such gradients again under every frame of a moving drawing, where a bitmap painted once is only copied.
// The plate's lit paper, the Inner Lands' paper and the tome's dark ground are all drawn by it.

/** One glow: centre and radii as shares of the box, the colour at the centre and the one it reaches at `end`. */
export interface Glow {
  cx: number;
  cy: number;
  rx: number;
  ry: number;
  from: string;
  to: string;
  end: number;
}

/** A glow of `rgb` ("r, g, b") at `alpha` in its centre, faded to nothing by `end` of its radii. */
export function fadingGlow(at: Pick<Glow, 'cx' | 'cy' | 'rx' | 'ry'>, rgb: string, alpha: number, end: number): Glow {
  return { ...at, from: `rgba(${rgb}, ${alpha})`, to: `rgba(${rgb}, 0)`, end };
}

export type GlowContext = Pick<CanvasRenderingContext2D, 'setTransform' | 'fillRect' | 'createRadialGradient' | 'fillStyle'>;

/**
 * Paints `ground` (when given) and then the glows, bottom first, over a `width` × `height` box drawn at
 * `sx` × `sy` device pixels to a unit of the box.
 */
export function paintGlows(ctx: GlowContext, width: number, height: number, sx: number, sy: number, ground: string | null, glows: readonly Glow[]): void {
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  if (ground) {
    ctx.fillStyle = ground;
    ctx.fillRect(0, 0, width * sx, height * sy);
  }
  for (const g of glows) {
    const rx = g.rx * width, ry = g.ry * height, cx = g.cx * width, cy = g.cy * height;
    // A unit circle stretched to the ellipse, so the gradient's rings are the CSS ellipse's.
    ctx.setTransform(sx * rx, 0, 0, sy * ry, sx * cx, sy * cy);
    const grad = ctx.createRadialGradient(0, 0, 0, 0, 0, 1);
    grad.addColorStop(0, g.from);
    grad.addColorStop(g.end, g.to);
    ctx.fillStyle = grad;
    // The whole box in the ellipse's space: from its corner at (0, 0) to (width, height).
    ctx.fillRect(-cx / rx, -cy / ry, width / rx, height / ry);
  }
  ctx.setTransform(1, 0, 0, 1, 0, 0);
}
