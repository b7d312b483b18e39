// The one animation-frame loop every moving view runs: walkable maps, cursors and the tome's motes. It
// counts itself among the running loops while it runs, caps the time step, and can record frame times.
import { useEffect, useRef } from 'preact/hooks';
import { loopStarted, loopStopped, recordFrame } from '../expedition/performance/perf';

/** The longest step a frame may take: a stalled page resumes without the walker leaping across the map. */
export const MAX_STEP_S = 0.05;

/** A frame's clock; valid during that frame only (the loop rewrites it for the next). */
export interface FrameClock {
  /** The frame's time stamp (ms). */
  now: number;
  /** Milliseconds since the previous frame; 0 on the first. */
  elapsed: number;
  /** Seconds to advance by: the elapsed time, capped at 0.05 s. */
  dt: number;
  /** Milliseconds since the loop's first frame. */
  since: number;
  /** Ends the loop after this frame (a view handing over to another scene). */
  stop(): void;
  /**
   * Asks for no further frames once this one is done, until `wake` is called: a view at rest costs nothing.
   * Its frame times simply pause; the first frame after waking has no time of its own.
   */
  rest(): void;
}

/** What a started loop hands back: its end, and the call that brings a resting loop back. */
export interface FrameLoopHandle {
  (): void;
  wake(): void;
}

export interface FrameLoopOptions {
  /** Feeds each frame's time to the instrumentation (walkable views do; cursors and motes do not). */
  record?: boolean;
}

export interface FrameScheduler {
  request(callback: (now: number) => void): number;
  cancel(handle: number): void;
}

const browserFrames: FrameScheduler = {
  request: (cb) => requestAnimationFrame(cb),
  cancel: (h) => cancelAnimationFrame(h),
};

/**
 * Starts a loop that calls `frame` once per animation frame until the returned function (or the clock's
 * `stop`) ends it. The next frame is asked for before this one runs, so a frame that throws does not end
 * the loop.
 */
export function startFrameLoop(
  frame: (clock: FrameClock) => void,
  options: FrameLoopOptions = {},
  frames: FrameScheduler = browserFrames,
): FrameLoopHandle {
  let running = true;
  // Resting: no frame is asked for, and the loop is not counted among the running ones.
  let resting = false;
  let restAsked = false;
  let handle = 0;
  let last = -1;
  let first = -1;
  const stop = () => {
    if (!running) return;
    running = false;
    frames.cancel(handle);
    if (!resting) loopStopped();
  };
  const rest = () => {
    restAsked = true;
  };
  // One clock for the loop's life, rewritten each frame: a frame reads it then and there, and a clock made
  // afresh every frame would be garbage by the next.
  const clock: FrameClock = { now: 0, elapsed: 0, dt: 0, since: 0, stop, rest };
  const tick = (now: number) => {
    if (!running) return;
    handle = frames.request(tick);
    if (first < 0) first = now;
    const elapsed = last < 0 ? 0 : now - last;
    last = now;
    if (options.record) recordFrame(elapsed);
    clock.now = now;
    clock.elapsed = elapsed;
    clock.dt = Math.min(MAX_STEP_S, elapsed / 1000);
    clock.since = now - first;
    restAsked = false;
    frame(clock);
    if (restAsked && running) {
      frames.cancel(handle);
      resting = true;
      last = -1;
      loopStopped();
    }
  };
  loopStarted();
  handle = frames.request(tick);
  const handleOf = stop as FrameLoopHandle;
  handleOf.wake = () => {
    if (!running || !resting) return;
    resting = false;
    loopStarted();
    handle = frames.request(tick);
  };
  return handleOf;
}

/**
 * Runs `frame` every animation frame while the component is shown and `enabled` holds; the latest `frame`
 * is always the one called, so it may read the component's current props without restarting the loop.
 * A change of `deps` (or of `enabled`) starts a fresh loop. Returns `wake`, for a loop whose frames rest.
 */
export function useFrameLoop(
  frame: (clock: FrameClock) => void,
  deps: readonly unknown[] = [],
  options: FrameLoopOptions & { enabled?: boolean } = {},
): () => void {
  const latest = useRef(frame);
  latest.current = frame;
  const loop = useRef<FrameLoopHandle | null>(null);
  const wake = useRef(() => loop.current?.wake()).current;
  const enabled = options.enabled ?? true;
  const record = options.record ?? false;
  useEffect(() => {
    if (!enabled) return undefined;
    const handle = startFrameLoop((clock) => latest.current(clock), { record });
    loop.current = handle;
    return () => {
      handle();
      if (loop.current === handle) loop.current = null;
    };
  }, [enabled, record, ...deps]);
  return wake;
}
