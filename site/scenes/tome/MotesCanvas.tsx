// The motes over the tome's dark ground: one canvas the size of the screen, rebuilt on every resize, drawn
// every frame until it goes away.
import { useEffect, useRef, useState } from 'preact/hooks';
import { useFrameLoop } from '../../walkable/frame-loop';
import { backingSize, makeMotes, moteFill, stepMotes, type Mote, type MotesTime } from './motes';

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
  // Fading out with the opening (under a second), the motes are held where they are: each painting of the
  // canvas had the web view paint the whole window again beneath the flying book.
  const held = useRef(false);
  held.current = opacity === 0;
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
    const time: MotesTime = { clock: 0, frame: 0 };
    const rebuild = () => {
      const box = el.getBoundingClientRect();
      width = box.width;
      height = box.height;
      const size = backingSize(width, height, window.devicePixelRatio);
      ratio = size.ratio;
      el.width = size.width;
      el.height = size.height;
      motes = makeMotes(width, height);
      time.frame = 0;
    };
    // Every frame takes its step; only every other is painted. A mote moves at most a twentieth of a
    // pixel a frame, and painting the screen-sized canvas, which the web view then composes again over the
    // whole window, is what the motes cost: painted at half the frame rate they look the same for half of
    // it. Standing still (reduced motion), they are painted once.
    draw.current = () => {
      if (held.current || !stepMotes(motes, width, time, 2, still)) return;
      ctx.setTransform(ratio, 0, 0, ratio, 0, 0);
      ctx.clearRect(0, 0, width, height);
      for (const mote of motes) {
        ctx.fillStyle = moteFill(mote, time.clock);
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
