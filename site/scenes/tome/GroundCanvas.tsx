// The tome's dark ground as one bitmap the screen's size, drawn again only when the window is resized. A
// web view drawing without a graphics device paints whatever lies under the flying book again in every
// frame; a bitmap at the screen's own pixels is copied there, where the stylesheet's radial gradient was
// worked out pixel by pixel each time.
import { useEffect, useRef } from 'preact/hooks';
import { palette } from '../../content/palette';

/** The ground's glow, as the stylesheet has it: ellipse 70 % × 60 % at 50 % 45 %, lighter at its centre. */
export const GROUND_GLOW = '#191613';

/**
 * Paints `radial-gradient(ellipse 70% 60% at 50% 45%, glow 0%, ground 70%)` over a w × h box: the gradient
 * ray runs from the centre to the ellipse of radii 0.7 w and 0.6 h, so a unit circle scaled to them.
 */
export function paintGround(ctx: CanvasRenderingContext2D, w: number, h: number, ratio: number): void {
  ctx.setTransform(ratio * 0.7 * w, 0, 0, ratio * 0.6 * h, ratio * 0.5 * w, ratio * 0.45 * h);
  const g = ctx.createRadialGradient(0, 0, 0, 0, 0, 1);
  g.addColorStop(0, GROUND_GLOW);
  g.addColorStop(0.7, palette.tomeGround);
  ctx.fillStyle = g;
  // The whole box in the scaled space: from the corner at (0, 0) to (w, h).
  ctx.fillRect(-0.5 / 0.7, -0.45 / 0.6, 1 / 0.7, 1 / 0.6);
}

export function GroundCanvas() {
  const canvas = useRef<HTMLCanvasElement>(null);
  // After the first paint (the stylesheet's gradient stands until then).
  useEffect(() => {
    const el = canvas.current;
    const ctx = el?.getContext('2d');
    if (!el || !ctx) return;
    const draw = () => {
      const box = el.getBoundingClientRect();
      // The screen's own pixels, so that the bitmap is copied one to one.
      const ratio = window.devicePixelRatio > 0 ? window.devicePixelRatio : 1;
      el.width = Math.round(box.width * ratio);
      el.height = Math.round(box.height * ratio);
      paintGround(ctx, box.width, box.height, ratio);
      el.classList.add('sv-tome-ground-drawn');
    };
    draw();
    window.addEventListener('resize', draw, { passive: true });
    return () => window.removeEventListener('resize', draw);
  }, []);
  return <canvas ref={canvas} class="sv-tome-ground" aria-hidden="true" />;
}
