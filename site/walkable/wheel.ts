// The wheel zooms a walkable view about the pointer. The listener is attached by hand because it must be
// able to cancel the page's own scrolling, which a passive listener cannot.
import { useEffect, useRef } from 'preact/hooks';
import { wheelFactor } from './camera';
import { inView, type ViewMeasure } from './view-size';
import { noteZoom } from './instruments';

/** Changes of scale smaller than this are not zooms. */
export const MIN_ZOOM_CHANGE = 0.000001;

export interface WheelZoom {
  /** The camera's scale now. */
  scale(): number;
  /** The scale a wheel step would give, clamped to the view's own limits. */
  clamp(scale: number): number;
  /** Zooms to `next` about the view point (px, py); called once per wheel step that changes the scale. */
  onZoom(next: number, px: number, py: number): void;
}

export function useWheelZoom(root: { readonly current: HTMLElement | null }, measure: ViewMeasure, zoom: WheelZoom): void {
  const latest = useRef(zoom);
  latest.current = zoom;
  useEffect(() => {
    const el = root.current!;
    const wheel = (event: WheelEvent) => {
      event.preventDefault();
      const z = latest.current;
      const s = z.scale();
      const next = z.clamp(s * wheelFactor(event.deltaY, event.deltaMode));
      if (Math.abs(next - s) < MIN_ZOOM_CHANGE) return;
      const p = inView(measure, event.clientX, event.clientY);
      z.onZoom(next, p.x, p.y);
      noteZoom();
    };
    el.addEventListener('wheel', wheel, { passive: false });
    return () => el.removeEventListener('wheel', wheel);
  }, []);
}
