// What every drawn cursor shares: the fine-pointer test, the engine's shapes, and the document's pointer
// events (all passive: a cursor never delays scrolling or a gesture).
import { useEffect, useState } from 'preact/hooks';
import { lastPointer } from '../../lib/pointer-seen';
import type { CursorDrawings } from '../../engine';
import { provided } from '../tome/provided';

export const finePointerQuery = '(pointer: fine)';

const shapes = provided<CursorDrawings>();
export const provideCursorDrawings = shapes.provide;
export const useCursorDrawings = shapes.use;

function fineNow(): boolean {
  try {
    return typeof matchMedia === 'function' && matchMedia(finePointerQuery).matches;
  } catch {
    return false;
  }
}

/** Whether a fine pointer is present, asked again on every change of the query. */
export function useFinePointer(): boolean {
  const [fine, setFine] = useState(fineNow);
  useEffect(() => {
    if (typeof matchMedia !== 'function') return;
    const query = matchMedia(finePointerQuery);
    const update = () => setFine(query.matches);
    query.addEventListener('change', update);
    update();
    return () => query.removeEventListener('change', update);
  }, []);
  return fine;
}

export interface PointerHandlers {
  move(x: number, y: number): void;
  press?(x: number, y: number): void;
  leave(): void;
  enter?(): void;
}

/** Listens while the cursor is shown, starting where the pointer was last seen; returns the function that stops. */
export function listenPointer(h: PointerHandlers): () => void {
  const root = document.documentElement;
  const opts = { passive: true } as const;
  const move = (e: PointerEvent) => h.move(e.clientX, e.clientY);
  const press = (e: PointerEvent) => (h.press ?? h.move)(e.clientX, e.clientY);
  const leave = () => h.leave();
  const enter = () => h.enter?.();
  window.addEventListener('pointermove', move, opts);
  window.addEventListener('pointerdown', press, opts);
  root.addEventListener('pointerleave', leave, opts);
  root.addEventListener('pointerenter', enter, opts);
  const at = lastPointer();
  if (at) h.move(at.x, at.y);
  return () => {
    window.removeEventListener('pointermove', move);
    window.removeEventListener('pointerdown', press);
    root.removeEventListener('pointerleave', leave);
    root.removeEventListener('pointerenter', enter);
  };
}
