// Pointer and touch input of a walkable view: one pointer taps (a walk target; two taps close together
// act) or, once it has moved more than 6 pixels, drags; two pointers pinch. The view decides what each
// gesture does to its walker and camera.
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
}

export interface GestureOptions {
  /** Two-pointer pinches; off, a second pointer is ignored. */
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
  onPointerLeave(): void;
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
  const at = (event: PointerEvent): Point => inView(measure, event.clientX, event.clientY);

  const up = (event: PointerEvent) => {
    const d = drag;
    if (d && event.pointerId === active && !d.panning) {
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
  };

  return {
    onPointerDown(event) {
      const p = at(event);
      pointers.set(event.pointerId, p);
      if (pointers.size >= 2 && options.current.pinch) {
        const [a, b] = [...pointers.values()];
        drag = null;
        pinchFrom = Math.hypot(a.x - b.x, a.y - b.y);
        latest.current.pinchStart?.();
      } else if (pointers.size < 2) {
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
    // A cancelled press ends like a release: a pointer that never moved still sets its walk target.
    onPointerUp: up,
    onPointerCancel: up,
    onPointerLeave() {
      latest.current.hover?.(null);
    },
  };
}
