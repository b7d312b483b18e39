// The light across the plate's paper (brighter at the head, shaded at the foot) as a bitmap drawn once per
// window size. As the paper's CSS gradients it was painted again at every frame of a walk where the web
// view repaints everything under a moving drawing (WebKitGTK without a graphics device), a few ms a frame;
// a bitmap there is a copy.
import { useLayoutEffect, useRef } from 'preact/hooks';
import { fadingGlow, paintGlows, type Glow } from '../lib/glows';

// The same lights, bottom first, as the plate's stylesheet gave the paper (its top layer last here).
export const PAPER_LIGHTS: readonly Glow[] = [
  fadingGlow({ cx: 0.5, cy: 1, rx: 0.9, ry: 0.6 }, '120, 100, 70', 0.16, 0.7),
  fadingGlow({ cx: 0.5, cy: 0, rx: 0.9, ry: 0.6 }, '255, 252, 243', 0.55, 0.7),
];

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
      paintGlows(ctx, width, height, 1, 1, paper, PAPER_LIGHTS);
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
