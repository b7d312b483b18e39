// The pointer's latest place in the window, watched from the page's first script: what starts listening
// later (a drawn cursor whose module loads after the first paint, or the next phase's cursor) begins where
// the pointer already is, instead of staying hidden until it moves again while the system cursor is off.
export interface PointerPlace {
  x: number;
  y: number;
}

let last: PointerPlace | null = null;
const watched = new WeakSet<Window>();

/** Starts watching a window's pointer (once per window); passive, so it never delays a gesture. */
export function watchPointer(win: Window = window): void {
  if (watched.has(win)) return;
  watched.add(win);
  const opts = { passive: true, capture: true } as const;
  const seen = (e: PointerEvent) => {
    last = { x: e.clientX, y: e.clientY };
  };
  win.addEventListener('pointermove', seen, opts);
  win.addEventListener('pointerdown', seen, opts);
  win.document.documentElement.addEventListener('pointerleave', () => (last = null), { passive: true });
}

/** Where the pointer was last seen in the window, or null when it has not been or has left. */
export function lastPointer(): PointerPlace | null {
  return last;
}
