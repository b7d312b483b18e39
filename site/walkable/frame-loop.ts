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
): () => void {
  let running = true;
  let handle = 0;
  let last = -1;
  let first = -1;
  const stop = () => {
    if (!running) return;
    running = false;
    frames.cancel(handle);
    loopStopped();
  };
  // One clock for the loop's life, rewritten each frame: a frame reads it then and there, and a clock made
  // afresh every frame would be garbage by the next.
  const clock: FrameClock = { now: 0, elapsed: 0, dt: 0, since: 0, stop };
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
    frame(clock);
  };
  loopStarted();
  handle = frames.request(tick);
  return stop;
}

/**
 * Runs `frame` every animation frame while the component is shown and `enabled` holds; the latest `frame`
 * is always the one called, so it may read the component's current props without restarting the loop.
 * A change of `deps` (or of `enabled`) starts a fresh loop.
 */
export function useFrameLoop(
  frame: (clock: FrameClock) => void,
  deps: readonly unknown[] = [],
  options: FrameLoopOptions & { enabled?: boolean } = {},
): void {
  const latest = useRef(frame);
  latest.current = frame;
  const enabled = options.enabled ?? true;
  const record = options.record ?? false;
  useEffect(() => {
    if (!enabled) return undefined;
    return startFrameLoop((clock) => latest.current(clock), { record });
  }, [enabled, record, ...deps]);
}
