// The page's side of the sky worker: the quick sheet is started ahead of need (when the climb begins) and
// kept, the detailed one asked for once the page is idle; both live for the life of the page.
import { workerChannel } from '../../engine';
import { memoOnce } from '../../lib/memo';
import type { SkyScene } from '../../engine';

/** What the sky worker answers: the sheet, with its detail pass or without. */
export type SkyProtocol = { sky: { body: { detailPass: boolean }; reply: { scene: SkyScene } } };

/** Timings of the passes, for the benchmark: generation in the worker and the hop back. */
export interface SkyPassTiming {
  pass: 'quick' | 'detail';
  generateMs: number;
  transferMs: number;
}
export const skyPassTimings: SkyPassTiming[] = [];

const channel = workerChannel<SkyProtocol>('sky', () => new Worker(new URL('./sky-worker.ts', import.meta.url), { type: 'module' }));

async function build(detailPass: boolean): Promise<SkyScene> {
  const reply = await channel.ask('sky', { detailPass });
  const timing: SkyPassTiming = {
    pass: detailPass ? 'detail' : 'quick',
    generateMs: reply.ms,
    transferMs: performance.timeOrigin + performance.now() - reply.sentAt,
  };
  skyPassTimings.push(timing);
  try {
    performance.measure(`sv-sky-${timing.pass}`, {
      start: performance.now() - timing.transferMs - timing.generateMs,
      duration: timing.generateMs + timing.transferMs,
      detail: { ...timing, cost: reply.scene.cost, engineMs: reply.scene.ms },
    });
  } catch {
    // The figures are only a measure.
  }
  return reply.scene;
}

// Each sheet is built once for the life of the page; a failed build is asked again.
const quickSky = memoOnce(() => build(false));
const detailedSky = memoOnce(() => build(true));

/** Starts the quick sheet now (a failure is only a missed head start: the view asks again). */
export function prepareSky(): void {
  quickSky().catch(() => {});
}

type Idle = { cancel(): void };
function whenIdle(run: () => void): Idle {
  const w = globalThis as typeof globalThis & {
    requestIdleCallback?: (cb: () => void) => number;
    cancelIdleCallback?: (h: number) => void;
  };
  if (typeof w.requestIdleCallback === 'function' && typeof w.cancelIdleCallback === 'function') {
    const h = w.requestIdleCallback(run);
    return { cancel: () => w.cancelIdleCallback!(h) };
  }
  const t = setTimeout(run, 220);
  return { cancel: () => clearTimeout(t) };
}

/**
 * Hands the view the quick sheet (at once when it is ready), then the detailed one once, asked for when
 * the page is idle. Returns the cancel of everything still pending for this view.
 */
export function watchSky(onScene: (scene: SkyScene) => void, onError: (error: Error) => void = () => {}): () => void {
  let live = true;
  let idle: Idle | null = null;
  let gotDetail = false;
  // A quick sheet that arrives after the detailed one never replaces it.
  const deliver = (s: SkyScene) => {
    if (!live || (gotDetail && !s.detail)) return;
    if (s.detail) gotDetail = true;
    onScene(s);
  };
  const fail = (e: unknown) => live && onError(e instanceof Error ? e : new Error(String(e)));
  const startDetail = () => {
    idle = whenIdle(() => {
      idle = null;
      detailedSky().then(deliver, fail);
    });
  };
  if (detailedSky.peek()) {
    // Already asked for once on this page: take whichever arrives, the detailed one last.
    quickSky().then(deliver, () => {});
    detailedSky().then(deliver, fail);
  } else {
    quickSky().then((s) => {
      if (!live) return;
      deliver(s);
      startDetail();
    }, fail);
  }
  return () => {
    live = false;
    idle?.cancel();
  };
}
