// The tome's dark ground as one bitmap the screen's size, drawn again only when the window is resized. A
// web view drawing without a graphics device paints whatever lies under the flying book again in every
// frame; a bitmap at the screen's own pixels is copied there, where the stylesheet's radial gradient was
// worked out pixel by pixel each time.
import { useEffect, useRef } from 'preact/hooks';
import { palette } from '../../content/palette';
import { paintGlows, type Glow } from '../../lib/glows';

/** The ground's glow, as the stylesheet has it: ellipse 70 % × 60 % at 50 % 45 %, lighter at its centre. */
export const GROUND_GLOW = '#191613';

/** `radial-gradient(ellipse 70% 60% at 50% 45%, glow 0%, ground 70%)`, the ground beyond it its last colour. */
const GROUND: readonly Glow[] = [{ cx: 0.5, cy: 0.45, rx: 0.7, ry: 0.6, from: GROUND_GLOW, to: palette.tomeGround, end: 0.7 }];

/** Paints the ground over a w × h box at `ratio` device pixels to a pixel. */
export function paintGround(ctx: CanvasRenderingContext2D, w: number, h: number, ratio: number): void {
  paintGlows(ctx, w, h, ratio, ratio, null, GROUND);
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
