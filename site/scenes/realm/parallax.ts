// The interior's parallax loop: the pointer sets a target, every frame the layers ease toward it and are
// written only while they still move. Under reduced motion nothing of it starts.
import { amplitudes, layerNames, layerTransform, parallaxStep, sceneScale, type Parallax } from './model';

export interface ParallaxHost {
  readonly innerWidth: number;
  readonly innerHeight: number;
  matchMedia?(query: string): { matches: boolean };
  addEventListener(type: 'pointermove', listener: (e: { clientX: number; clientY: number }) => void, options?: AddEventListenerOptions): void;
  removeEventListener(type: 'pointermove', listener: (e: { clientX: number; clientY: number }) => void, options?: EventListenerOptions): void;
  requestAnimationFrame(callback: (time: number) => void): number;
  cancelAnimationFrame(handle: number): void;
}

export interface ParallaxMeter {
  recordFrame(ms: number): void;
  setActivity(name: 'idle' | 'pointer'): void;
  loopStarted(): void;
  loopStopped(): void;
}

export const reducedMotionQuery = '(prefers-reduced-motion: reduce)';

export function prefersReducedMotion(host: Pick<ParallaxHost, 'matchMedia'> | undefined): boolean {
  try {
    return host?.matchMedia?.(reducedMotionQuery).matches === true;
  } catch {
    return false;
  }
}

/** Anything a style transform can be written to: the five layers, bottom to top. */
export interface LayerTarget {
  readonly style: { transform: string };
}

const layerAmplitudes: readonly number[] = layerNames.map((name) => amplitudes[name]);

/**
 * Starts the loop over the pictures the getter returns (read each frame, so pictures mounted later are
 * written too), each moved by its amplitude: the five layers' by default. Returns the stop, which cancels
 * the pending frame and removes the listener.
 */
export function startParallax(
  host: ParallaxHost,
  layers: () => readonly (LayerTarget | null | undefined)[],
  meter: ParallaxMeter,
  amplitudesOf: () => readonly number[] = () => layerAmplitudes,
): () => void {
  if (prefersReducedMotion(host)) return () => {};
  const target: Parallax = { x: 0, y: 0 };
  let current: Parallax = { x: 0, y: 0 };
  let last = -1;
  let handle = 0;
  let live = true;
  const onMove = (e: { clientX: number; clientY: number }) => {
    const w = host.innerWidth || 1;
    const h = host.innerHeight || 1;
    target.x = e.clientX / w - 0.5;
    target.y = e.clientY / h - 0.5;
  };
  const frame = (time: number) => {
    if (!live) return;
    if (last >= 0) meter.recordFrame(time - last);
    last = time;
    const { next, moved } = parallaxStep(current, target);
    current = next;
    if (moved) {
      const groups = layers();
      const amps = amplitudesOf();
      // The scene fills the window, letterboxed; the window's size is read without forcing a layout.
      const scale = sceneScale(host.innerWidth, host.innerHeight);
      groups.forEach((el, i) => {
        if (el && amps[i] !== undefined) el.style.transform = layerTransform(current, amps[i], scale);
      });
      meter.setActivity('pointer');
    } else {
      meter.setActivity('idle');
    }
    handle = host.requestAnimationFrame(frame);
  };
  host.addEventListener('pointermove', onMove, { passive: true });
  meter.loopStarted();
  handle = host.requestAnimationFrame(frame);
  return () => {
    if (!live) return;
    live = false;
    host.cancelAnimationFrame(handle);
    host.removeEventListener('pointermove', onMove);
    meter.loopStopped();
  };
}
