// What a walkable view reports to the instrumentation, under the shared names: activities while walking,
// zooming and pointing, and the camera's writes. The frame loop records the frame times itself.
import { bumpCounter, setActivity } from '../expedition/performance/perf';

/** How long a zoom counts as the current activity after the wheel or a pinch. */
export const ZOOMING_MS = 400;

let walkedAt = -Infinity;

/** The walker moved this frame. */
export function noteWalking(): void {
  walkedAt = performance.now();
  setActivity('walking');
}

/** How long after its last step a walker counts as still walking (a frame or two missed is no rest). */
export const STILL_AFTER_MS = 300;

/**
 * Whether a walker of any walkable view moved within the last moments: work the walk does not need can
 * wait until it stands still. A view that went away mid-stride counts as still once the moment has passed.
 */
export function walkingNow(now: number = performance.now()): boolean {
  return now - walkedAt < STILL_AFTER_MS;
}

/** How often a wait for the walker to stand still looks again. */
export const REST_CHECK_MS = 250;

/**
 * Runs `work` once no walker is walking: at once when none is, otherwise at the first look after the walk
 * stops. Returns the cancel, which is harmless after the work ran.
 */
export function whenStill(work: () => void, clock: { now(): number; setTimer(run: () => void, ms: number): unknown; clearTimer(handle: unknown): void } = pageClock): () => void {
  let handle: unknown;
  const look = () => {
    if (walkingNow(clock.now())) handle = clock.setTimer(look, REST_CHECK_MS);
    else work();
  };
  look();
  return () => clock.clearTimer(handle);
}

const pageClock = {
  now: () => performance.now(),
  setTimer: (run: () => void, ms: number) => setTimeout(run, ms),
  clearTimer: (handle: unknown) => clearTimeout(handle as ReturnType<typeof setTimeout>),
};

/** A wheel step or a pinch changed the scale; a pinch is not counted among the zooms. */
export function noteZoom(counted = true): void {
  if (counted) bumpCounter('zooms');
  setActivity('zooming', ZOOMING_MS);
}

/** The pointer moved over the view. */
export function notePointer(): void {
  bumpCounter('pointerMoves');
  setActivity('pointer');
}

/** The view box (or whatever the camera writes besides transforms) was rewritten. */
export function noteCameraWrite(rescaled: boolean): void {
  bumpCounter('cameraWrites');
  if (rescaled) bumpCounter('scaleChanges');
}

/** The end of a frame: the activity falls back to idle once its hold has passed. */
export function noteIdle(): void {
  setActivity('idle');
}
