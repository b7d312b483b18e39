// The motes over the tome's dark ground: one canvas the size of the screen, rebuilt on every resize, drawn
// every frame until it goes away.
import { useEffect, useRef, useState } from 'preact/hooks';
import { useFrameLoop } from '../../walkable/frame-loop';
import { backingSize, driftMote, makeMotes, moteFill, type Mote } from './motes';

export const reducedMotionQuery = '(prefers-reduced-motion: reduce)';

export function prefersReducedMotion(): boolean {
  try {
    return typeof matchMedia === 'function' && matchMedia(reducedMotionQuery).matches;
  } catch {
    return false;
  }
}

export function MotesCanvas({ opacity = 1 }: { opacity?: number }) {
  const canvas = useRef<HTMLCanvasElement>(null);
  const draw = useRef<(() => void) | null>(null);
  useEffect(() => {
    const el = canvas.current;
    const ctx = el?.getContext('2d');
    if (!el || !ctx) return;
    // Read once: a change of the setting takes effect the next time the tome is shown.
    const still = prefersReducedMotion();
    let motes: Mote[] = [];
    let width = 0;
    let height = 0;
    let ratio = 1;
    let clock = 0;
    const rebuild = () => {
      const box = el.getBoundingClientRect();
      width = box.width;
      height = box.height;
      const size = backingSize(width, height, window.devicePixelRatio);
      ratio = size.ratio;
      el.width = size.width;
      el.height = size.height;
      motes = makeMotes(width, height);
    };
    draw.current = () => {
      if (!still) clock += 0.006;
      ctx.setTransform(ratio, 0, 0, ratio, 0, 0);
      ctx.clearRect(0, 0, width, height);
      for (const mote of motes) {
        if (!still) driftMote(mote, width);
        ctx.fillStyle = moteFill(mote, clock);
        ctx.beginPath();
        ctx.arc(mote.x, mote.y, mote.r, 0, Math.PI * 2);
        ctx.fill();
      }
    };
    rebuild();
    window.addEventListener('resize', rebuild, { passive: true });
    return () => {
      draw.current = null;
      window.removeEventListener('resize', rebuild);
    };
  }, []);
  // Once faded out (the tome opening), nothing is drawn: the page thread and the compositor are left to the
  // opening and the plate composed beneath it.
  const [faded, setFaded] = useState(false);
  useEffect(() => { if (opacity > 0) setFaded(false); }, [opacity]);
  useFrameLoop(() => draw.current?.(), [], { enabled: !faded });
  return (
    <canvas
      ref={canvas}
      class="sv-motes"
      style={{ opacity }}
      aria-hidden="true"
      onTransitionEnd={(event) => { if (event.propertyName === 'opacity' && opacity === 0) setFaded(true); }}
    />
  );
}
