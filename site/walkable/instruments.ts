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
