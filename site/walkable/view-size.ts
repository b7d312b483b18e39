// The size and page position of a walkable view's root element, kept current through a resize observer
// (and window resizes, for engines without one) and read by the frame loop and the input hooks.
import { useLayoutEffect, useRef } from 'preact/hooks';
import type { ViewSize } from './camera';

export interface ViewMeasure {
  view: ViewSize;
  /** The root's top-left corner in client pixels, to turn pointer positions into view positions. */
  rect: { left: number; top: number };
}

/** Measures `root` before the first paint and on every resize; `onResize` sees each new measure. */
export function useViewSize(
  root: { readonly current: HTMLElement | null },
  onResize?: (measure: ViewMeasure) => void,
): ViewMeasure {
  const m = useRef<ViewMeasure>({ view: { width: 0, height: 0 }, rect: { left: 0, top: 0 } }).current;
  const latest = useRef(onResize);
  latest.current = onResize;
  useLayoutEffect(() => {
    const el = root.current!;
    const measure = () => {
      const r = el.getBoundingClientRect();
      m.view = { width: r.width, height: r.height };
      m.rect = { left: r.left, top: r.top };
      latest.current?.(m);
    };
    measure();
    const ro = typeof ResizeObserver === 'function' ? new ResizeObserver(measure) : null;
    ro?.observe(el);
    window.addEventListener('resize', measure);
    return () => {
      ro?.disconnect();
      window.removeEventListener('resize', measure);
    };
  }, []);
  return m;
}

/** A client position as a position in the view. */
export function inView(m: ViewMeasure, clientX: number, clientY: number): { x: number; y: number } {
  return { x: clientX - m.rect.left, y: clientY - m.rect.top };
}
