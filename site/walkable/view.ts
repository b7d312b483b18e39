// One walkable view's shell: the walker and camera state every view shares, and the input that moves them
// (keys, wheel, one-finger taps and drags, two-finger pinches), focus, the frame loop that rests when
// nothing moves, and the follow camera most views use. A view gives its numbers and rules (`WalkableRules`,
// `FollowRules`) and its drawing; what a press, a key or a pinch does is the same in every view.
import { useLayoutEffect, useRef } from 'preact/hooks';
import type { Point } from '../content/content';
import {
  clampCentreInto, easeCameraInto, toMap, zoomAbout, type CameraState, type ViewSize,
} from './camera';
import { useFrameLoop, type FrameClock } from './frame-loop';
import { useSceneFocus } from './focus';
import { usePointerGestures, type GestureHandlers, type PointerGestures } from './gestures';
import { noteIdle, noteWalking, noteZoom } from './instruments';
import { useWalkerKeys } from './keys';
import { useViewSize, type ViewMeasure } from './view-size';
import { headingInto, walkStepInto, type Heading, type WalkBounds } from './walker';
import { useWheelZoom } from './wheel';

/** What the shell and a view's rules share: moved in place, never rendered. */
export interface WalkState {
  walker: Point;
  target: Point | null;
  keys: Set<string>;
  cam: CameraState;
  /** The screen offset of the drawn camera, for turning taps into map points. */
  tx: number;
  ty: number;
  /** Until when the camera stays where the user put it (a wheel step, a pinch, a drag). */
  holdUntil: number;
  panFrom: Point;
  pinchScale: number;
  /** A one-finger drag is under way. */
  panning: boolean;
}

/** A fresh state for a walker standing at `start`, the camera over it. */
export function walkState(start: Point): WalkState {
  return {
    walker: { x: start.x, y: start.y }, target: null, keys: new Set(), cam: { scale: 1, x: start.x, y: start.y },
    tx: 0, ty: 0, holdUntil: 0, panFrom: { x: 0, y: 0 }, pinchScale: 1, panning: false,
  };
}

/** How a drag holds the camera: until the walker next moves, or only while the pointer is down. */
export type PanHold = 'until-walk' | 'while-pressed';

export interface WalkableRules {
  state: WalkState;
  /** The scale at which the whole world fits the view (1 for a view without edges). */
  fit(view: ViewSize): number;
  /** A scale the wheel or a pinch asks for, kept within the view's limits. */
  clampScale(scale: number, fit: number): number;
  /** How long a wheel step or pinch holds the camera's centre where it put it (ms). */
  zoomHoldMs: number;
  panHold: PanHold;
  /** The zoom the wheel or a pinch chose, for the view's camera rule. */
  zoomTo(next: number): void;
  /** E, Enter (off a control) and, unless `actKeys` says otherwise, Space; and a double tap. */
  act(): void;
  actKeys?: readonly string[];
  /** Other keys of the view, by lower-cased name. */
  keys?: Readonly<Record<string, () => void>>;
  /**
   * One frame of the view's rules and drawing. Returns true while the walker or the camera moves, and
   * 'animating' while they stand but something of the view's own moves; when it returns false twice and no
   * input is held, frames rest.
   */
  frame(clock: FrameClock, measure: ViewMeasure): boolean | 'animating';
  /** False while the view is drawn beneath another (the plate under a realm): it takes no focus. */
  active?: boolean;
  /** Counts pointer moves among the instrumentation's figures (the plate does). */
  instrumentPointer?: boolean;
  hover?(at: Point | null): void;
  /** A change (a drawing arriving) starts the loop afresh. */
  deps?: readonly unknown[];
  onResize?(measure: ViewMeasure): void;
}

export interface WalkableView {
  root: { current: HTMLDivElement | null };
  measure: ViewMeasure;
  /** To spread on the root: the gestures, the focus stop and the mark the shell's checks look for. */
  rootProps: GestureHandlers & { tabIndex: number; 'data-sv-scene': string };
  /** Brings a resting loop back (a timer of the view, a drawing that arrived without a new dependency). */
  wake(): void;
  fit(): number;
}

/**
 * Frames that report nothing moving before the loop rests (one more to draw the settled state). A resting
 * view carries `data-sv-at-rest` on its root until its next frame: where the walker stands and the scale.
 */
export const REST_AFTER_FRAMES = 2;

export function useWalkableView(rules: WalkableRules): WalkableView {
  const latest = useRef(rules);
  latest.current = rules;
  const v = rules.state;
  const root = useRef<HTMLDivElement>(null);
  const wakeRef = useRef<() => void>(() => {});
  const wake = useRef(() => wakeRef.current()).current;
  const measure = useViewSize(root, (m) => {
    latest.current.onResize?.(m);
    wake();
  });
  const fit = () => latest.current.fit(measure.view);
  const zoomAt = (next: number, px: number, py: number) => {
    const c = zoomAbout({ tx: v.tx, ty: v.ty, scale: v.cam.scale }, measure.view, px, py, next);
    v.cam.scale = next;
    v.cam.x = c.x;
    v.cam.y = c.y;
    latest.current.zoomTo(next);
    v.holdUntil = performance.now() + latest.current.zoomHoldMs;
    wake();
  };
  const viewKeys = useRef<Record<string, () => void>>({}).current;
  for (const k of Object.keys(viewKeys)) if (!rules.keys?.[k]) delete viewKeys[k];
  for (const k of Object.keys(rules.keys ?? {})) viewKeys[k] ??= () => { wake(); latest.current.keys?.[k]?.(); };

  useWalkerKeys({
    held: v.keys,
    onMovementKey: () => {
      v.target = null;
      v.holdUntil = 0;
      wake();
    },
    onAct: () => {
      wake();
      latest.current.act();
    },
    actKeys: rules.actKeys,
    keys: viewKeys,
  });
  useWheelZoom(root, measure, {
    scale: () => v.cam.scale,
    clamp: (s) => latest.current.clampScale(s, fit()),
    onZoom: zoomAt,
  });
  const gestures = usePointerGestures(measure, walkableGestures(v, latest, fit, zoomAt, wake), {
    pinch: true, instrument: rules.instrumentPointer,
  });

  const still = useRef(0);
  wakeRef.current = useFrameLoop((clock) => {
    const el = root.current;
    const busy = latest.current.frame(clock, measure);
    noteIdle();
    const walking = busy === true || v.keys.size > 0 || v.target !== null || v.panning;
    if (walking) {
      if (still.current < 0) el?.removeAttribute('data-sv-at-rest');
      still.current = 0;
      return;
    }
    if (still.current >= 0 && ++still.current >= REST_AFTER_FRAMES) {
      // Marked on the root, so that a check can wait for the view to stand still instead of for a time.
      still.current = -1;
      el?.setAttribute('data-sv-at-rest', `${Math.round(v.walker.x)} ${Math.round(v.walker.y)} ${v.cam.scale.toFixed(4)}`);
    }
    // Something of the view's own still moves (the plate's ship): frames go on, the walker stands.
    if (still.current < 0 && busy !== 'animating') clock.rest();
  }, rules.deps ?? [], { record: true });

  useSceneFocus(root, rules.active ?? true);
  // Whatever drew the view again (a drawing that arrived, new holdings) may have changed what a frame shows.
  useLayoutEffect(() => wake());

  return {
    root,
    measure,
    rootProps: { ...gestures, tabIndex: rules.active === false ? -1 : 0, 'data-sv-scene': '' },
    wake,
    fit,
  };
}

/**
 * What each gesture does in every walkable view: a press remembers the camera, a drag drops the walk target
 * and moves the camera (held as the view says), a tap sets the walk target and lets the camera go (a double
 * tap acts where the walker stands and drops the target), a pinch drops the walk target and zooms about its middle within the view's limits.
 */
export function walkableGestures(
  v: WalkState,
  latest: { readonly current: Pick<WalkableRules, 'panHold' | 'clampScale' | 'act' | 'hover'> },
  fit: () => number,
  zoomAt: (next: number, px: number, py: number) => void,
  wake: () => void,
): PointerGestures {
  return {
    press: () => {
      v.panFrom.x = v.cam.x;
      v.panFrom.y = v.cam.y;
      wake();
    },
    panStart: () => {
      v.target = null;
      v.panning = true;
    },
    pan: (dx, dy) => {
      v.cam.x = v.panFrom.x - dx / v.cam.scale;
      v.cam.y = v.panFrom.y - dy / v.cam.scale;
      // Held until the walker next moves, or a key or a tap lets go.
      if (latest.current.panHold === 'until-walk') v.holdUntil = Infinity;
      wake();
    },
    tap: (at, double) => {
      // A double tap acts where the walker stands: the walk its first tap began stops there, or the
      // walker walked on under the act (into a finding whose card then opened over the realm entered).
      v.target = double ? null : toMap({ tx: v.tx, ty: v.ty, scale: v.cam.scale }, at.x, at.y);
      v.holdUntil = 0;
      wake();
      if (double) latest.current.act();
    },
    pinchStart: () => {
      v.target = null;
      v.panning = false;
      v.pinchScale = v.cam.scale;
    },
    pinch: (ratio, mid) => {
      zoomAt(latest.current.clampScale(v.pinchScale * ratio, fit()), mid.x, mid.y);
      noteZoom(false);
    },
    hover: (at) => {
      latest.current.hover?.(at);
      wake();
    },
    release: () => {
      v.panning = false;
      wake();
    },
  };
}

/** The numbers of a follow camera: the walker's speed and bounds, and the camera's easing and clamp. */
export interface FollowRules {
  speed: number;
  /** A walk target nearer than this is reached. */
  arrived: number;
  /** Where the walker may stand; null while they are not known (it then stands where it is). */
  bounds: WalkBounds | null;
  ease: number;
  snap: number;
  /** The scale the camera eases toward (the view's zoom within its limits). */
  scale: number;
  /** The world the view is kept inside; null for a view without edges. */
  world: ViewSize | null;
  panHold: PanHold;
}

/** What one follow step did; one object per view, rewritten each frame. */
export interface FollowFrame {
  moved: boolean;
  heading: Heading;
  /** The drawn centre (the camera's, clamped to the world). */
  centre: Point;
  /** Nothing moved and the camera stands at its target. */
  settled: boolean;
  /** The camera has had a view size and opened on the walker. */
  placed: boolean;
  to: CameraState;
}

export function newFollowFrame(): FollowFrame {
  return {
    moved: false, heading: { direction: { x: 0, y: 0 }, target: null }, centre: { x: 0, y: 0 }, settled: false,
    placed: false, to: { scale: 1, x: 0, y: 0 },
  };
}

/** Under this many pixels from its target the camera counts as arrived and is put there. */
export const SETTLE_PX = 0.05;

/**
 * One frame of walking and of the camera that follows: keys win over a walk target; the walker steps at the
 * view's speed within its bounds; the camera opens on the walker at the first frame with a size, then eases
 * toward it (or stays where a hold keeps it) and is drawn clamped to the world.
 */
export function stepFollow(v: WalkState, r: FollowRules, view: ViewSize, now: number, dt: number, out: FollowFrame): FollowFrame {
  const h = headingInto(v.keys, v.walker, v.target, r.arrived, out.heading);
  v.target = h.target;
  const moved = r.bounds !== null && walkStepInto(v.walker, v.walker, h.direction, dt, r.speed, r.bounds);
  if (moved) {
    v.holdUntil = 0;
    noteWalking();
  }
  const measured = view.width > 0 && view.height > 0;
  const held = now < v.holdUntil || (r.panHold === 'while-pressed' && v.panning);
  const to = out.to;
  to.scale = r.scale;
  to.x = held ? v.cam.x : v.walker.x;
  to.y = held ? v.cam.y : v.walker.y;
  if (!out.placed) {
    if (measured) {
      v.cam.scale = to.scale;
      v.cam.x = to.x;
      v.cam.y = to.y;
      out.placed = true;
    }
  } else {
    easeCameraInto(v.cam, to, r.ease, r.snap, v.cam);
  }
  const s = v.cam.scale;
  const c = out.centre;
  if (r.world) {
    clampCentreInto(v.cam.x, v.cam.y, s, view, r.world.width, r.world.height, c);
    if (held) {
      v.cam.x = c.x;
      v.cam.y = c.y;
    }
  } else {
    c.x = v.cam.x;
    c.y = v.cam.y;
  }
  v.tx = view.width / 2 - c.x * s;
  v.ty = view.height / 2 - c.y * s;
  const arrived = Math.abs(to.x - v.cam.x) * s < SETTLE_PX && Math.abs(to.y - v.cam.y) * s < SETTLE_PX && s === to.scale;
  if (arrived && !held) {
    v.cam.x = to.x;
    v.cam.y = to.y;
  }
  // A hold that will end is a camera still to move: the frames run on until it lets go.
  const pendingHold = now < v.holdUntil && Number.isFinite(v.holdUntil);
  out.moved = moved;
  out.settled = out.placed && !moved && arrived && !pendingHold;
  return out;
}
