// The light across the plate's paper (brighter at the head, shaded at the foot) as a bitmap drawn once per
// window size. As the paper's CSS gradients it was painted again at every frame of a walk where the web
// view repaints everything under a moving drawing (WebKitGTK without a graphics device), a few ms a frame;
// a bitmap there is a copy.
import { useLayoutEffect, useRef } from 'preact/hooks';

/** One of the paper's lights: an ellipse of `rx` × `ry` of the view about (`cx`, `cy`), `rgb` fading out by `to`. */
interface Light {
  cx: number;
  cy: number;
  rx: number;
  ry: number;
  rgb: string;
  alpha: number;
  to: number;
}

// The same lights, bottom first, as the plate's stylesheet gave the paper (its top layer last here).
export const PAPER_LIGHTS: readonly Light[] = [
  { cx: 0.5, cy: 1, rx: 0.9, ry: 0.6, rgb: '120, 100, 70', alpha: 0.16, to: 0.7 },
  { cx: 0.5, cy: 0, rx: 0.9, ry: 0.6, rgb: '255, 252, 243', alpha: 0.55, to: 0.7 },
];

type Context2D = Pick<CanvasRenderingContext2D, 'setTransform' | 'fillRect' | 'createRadialGradient' | 'fillStyle' | 'clearRect'>;

/** Paints the paper and its lights over a `width` × `height` bitmap. */
export function paintPaper(ctx: Context2D, width: number, height: number, paper: string): void {
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.fillStyle = paper;
  ctx.fillRect(0, 0, width, height);
  for (const l of PAPER_LIGHTS) {
    const rx = l.rx * width, ry = l.ry * height, cx = l.cx * width, cy = l.cy * height;
    // A unit circle stretched to the ellipse: the gradient's rings are the ellipse's, as CSS draws them.
    ctx.setTransform(rx, 0, 0, ry, cx, cy);
    const g = ctx.createRadialGradient(0, 0, 0, 0, 0, 1);
    g.addColorStop(0, `rgba(${l.rgb}, ${l.alpha})`);
    g.addColorStop(l.to, `rgba(${l.rgb}, 0)`);
    ctx.fillStyle = g;
    ctx.fillRect(-cx / rx, -cy / ry, width / rx, height / ry);
  }
  ctx.setTransform(1, 0, 0, 1, 0, 0);
}

const LIGHT_STYLE = 'position:absolute;left:0;top:0;width:100%;height:100%;display:block;pointer-events:none';
/** The paper alone under the canvas: the stylesheet's gradients would be painted beneath it all the same. */
export const PAPER_UNDER_LIGHT = 'background:var(--sv-paper)';

/** A canvas filling its parent (first in it, under the drawing) with the paper and its lights. */
export function PaperLight() {
  const ref = useRef<HTMLCanvasElement>(null);
  useLayoutEffect(() => {
    const c = ref.current;
    const parent = c?.parentElement;
    if (!c || !parent) return;
    const draw = () => {
      const dpr = Math.min(2, globalThis.devicePixelRatio || 1);
      const width = Math.max(1, Math.round(parent.clientWidth * dpr));
      const height = Math.max(1, Math.round(parent.clientHeight * dpr));
      if (c.width === width && c.height === height && c.dataset.drawn === '1') return;
      c.width = width;
      c.height = height;
      const ctx = c.getContext('2d');
      if (!ctx) return;
      const paper = getComputedStyle(parent).getPropertyValue('--sv-paper').trim() || getComputedStyle(parent).backgroundColor;
      paintPaper(ctx, width, height, paper);
      c.dataset.drawn = '1';
    };
    draw();
    if (typeof ResizeObserver === 'undefined') return;
    const watch = new ResizeObserver(draw);
    watch.observe(parent);
    return () => watch.disconnect();
  }, []);
  return <canvas ref={ref} class="sv-atlas-light" aria-hidden="true" style={LIGHT_STYLE} />;
}
