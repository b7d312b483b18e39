// Pointer and touch input of a walkable view: one pointer taps (a walk target; two taps close together
// act) or, once it has moved more than 6 pixels, drags; two pointers pinch. A press that became a pinch,
// or a pointer the browser cancelled, is never a tap. A press on a panel, button or link is theirs and
// never reaches the view. The view decides what each gesture does to its walker and camera.
import { useRef } from 'preact/hooks';
import type { Point } from '../content/content';
import { doubleTap, type TapState } from './camera';
import { notePointer } from './instruments';
import { inView, type ViewMeasure } from './view-size';

/** A press that moves further than this is a drag, not a tap. */
export const DRAG_PX = 6;
/** Two pointers closer than this are too close to measure a pinch by. */
export const PINCH_PX = 12;

export interface PointerGestures {
  /** One pointer went down (a drag may follow): the view remembers where its camera was. */
  press?(at: Point): void;
  /** The pressed pointer moved past 6 pixels: from now on it pans. */
  panStart?(): void;
  /** While panning: the pointer's movement since the press, in pixels. */
  pan?(dx: number, dy: number): void;
  /** A press released without panning; `double` when it completes a double tap (320 ms, 34 px). */
  tap?(at: Point, double: boolean): void;
  /** A second pointer went down: the tap and the drag are off, a pinch starts. */
  pinchStart?(): void;
  /** Two pointers apart: their distance over the distance when the pinch started, and their midpoint. */
  pinch?(ratio: number, mid: Point): void;
  /** Where the pointer is over the view, or null once it has left. */
  hover?(at: Point | null): void;
  /** The last pointer of a press is up or gone (a drag or pinch is over). */
  release?(): void;
}

export interface GestureOptions {
  /** Two-pointer pinches (on unless turned off); off, a second pointer is ignored. */
  pinch?: boolean;
  /** Count pointer moves and the "pointer" activity (the plate does). */
  instrument?: boolean;
}

/** The handlers to spread on the view's root element, which should disable the page's touch gestures. */
export interface GestureHandlers {
  onPointerDown(event: PointerEvent): void;
  onPointerMove(event: PointerEvent): void;
  onPointerUp(event: PointerEvent): void;
  onPointerCancel(event: PointerEvent): void;
  /** A captured pointer taken away (it left the window mid-pinch, say): forgotten like a cancel. */
  onLostPointerCapture(event: PointerEvent): void;
  onPointerLeave(): void;
}

/** What inside a view keeps its own presses: controls, links, fields and anything marked as a panel. */
export const OWN_PRESSES = 'button, a[href], input, textarea, select, label, summary, [role="button"], [role="dialog"], [data-sv-panel]';

/** Whether a press on `target` belongs to a control or panel inside the view rather than to the view. */
export function pressIsControls(target: EventTarget | null, root: EventTarget | null): boolean {
  const el = target as Element | null;
  const hit = el && typeof el.closest === 'function' ? el.closest(OWN_PRESSES) : null;
  return !!hit && hit !== root;
}

interface Drag {
  x: number;
  y: number;
  panning: boolean;
}

export function usePointerGestures(
  measure: ViewMeasure,
  gestures: PointerGestures,
  options: GestureOptions = {},
): GestureHandlers {
  const latest = useRef(gestures);
  latest.current = gestures;
  const opts = useRef(options);
  opts.current = options;
  return useRef(makeGestures(measure, latest, opts)).current;
}

/** The gesture machine itself, apart from the hook so that it can be driven by plain events. */
export function makeGestures(
  measure: ViewMeasure,
  latest: { current: PointerGestures },
  options: { current: GestureOptions },
): GestureHandlers {
  const pointers = new Map<number, Point>();
  const tapState: TapState = { time: -Infinity, x: 0, y: 0 };
  let active: number | null = null;
  let drag: Drag | null = null;
  let pinchFrom: number | null = null;
  // Set when a second pointer joined the press: nothing until every pointer is up may become a tap.
  let pinched = false;
  const at = (event: PointerEvent): Point => inView(measure, event.clientX, event.clientY);

  const end = (event: PointerEvent, released: boolean) => {
    if (!pointers.has(event.pointerId)) return;
    const d = drag;
    if (released && d && event.pointerId === active && !d.panning && !pinched) {
      const p = at(event);
      const double = doubleTap(tapState, p.x, p.y, event.timeStamp || performance.now());
      latest.current.tap?.(p, double);
    }
    pointers.delete(event.pointerId);
    if (pointers.size < 2) pinchFrom = null;
    if (event.pointerId === active) {
      active = null;
      drag = null;
    }
    if (pointers.size === 0) {
      pinched = false;
      latest.current.release?.();
    }
  };
  const pinchOn = () => options.current.pinch !== false;

  return {
    onPointerDown(event) {
      if (pressIsControls(event.target, event.currentTarget)) return;
      // A primary pointer starts a fresh press: pointers whose release never came (lifted outside the
      // window) are forgotten rather than taken for a second finger.
      if (event.isPrimary && pointers.size > 0) {
        pointers.clear();
        pinchFrom = null;
        pinched = false;
        active = null;
        drag = null;
      }
      const p = at(event);
      if (pointers.size >= 1 && !pinchOn()) return;
      pointers.set(event.pointerId, p);
      if (pointers.size >= 2) {
        const [a, b] = [...pointers.values()];
        drag = null;
        pinched = true;
        pinchFrom = Math.hypot(a.x - b.x, a.y - b.y);
        latest.current.pinchStart?.();
        try {
          (event.currentTarget as Element | null)?.setPointerCapture?.(event.pointerId);
        } catch {
          // As below.
        }
      } else {
        active = event.pointerId;
        drag = { x: p.x, y: p.y, panning: false };
        latest.current.press?.(p);
        try {
          (event.currentTarget as Element | null)?.setPointerCapture?.(event.pointerId);
        } catch {
          // A pointer that is already gone cannot be captured; the drag still works while it stays over the view.
        }
      }
    },
    onPointerMove(event) {
      if (options.current.instrument) notePointer();
      const g = latest.current;
      const p = at(event);
      g.hover?.(p);
      if (pointers.has(event.pointerId)) pointers.set(event.pointerId, p);
      const d = drag;
      if (d && event.pointerId === active && pointers.size === 1) {
        const dx = p.x - d.x;
        const dy = p.y - d.y;
        if (!d.panning && Math.hypot(dx, dy) > DRAG_PX) {
          d.panning = true;
          g.panStart?.();
        }
        if (d.panning) g.pan?.(dx, dy);
      } else if (pinchFrom !== null && pointers.size >= 2) {
        const [a, b] = [...pointers.values()];
        const dist = Math.hypot(a.x - b.x, a.y - b.y);
        if (dist > PINCH_PX && pinchFrom > 0) g.pinch?.(dist / pinchFrom, { x: (a.x + b.x) / 2, y: (a.y + b.y) / 2 });
      }
    },
    onPointerUp: (event) => end(event, true),
    // The browser took the pointer (a scroll, a system gesture, the window lost): forgotten, never a tap.
    onPointerCancel: (event) => end(event, false),
    onLostPointerCapture: (event) => end(event, false),
    onPointerLeave() {
      latest.current.hover?.(null);
    },
  };
}
