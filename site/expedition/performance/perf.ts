// Cheap self-measurement of the world page: render counts, loops, counters, frame times and transition marks.

export type Activity = 'idle' | 'walking' | 'zooming' | 'pointer';
export const activities: readonly Activity[] = ['idle', 'walking', 'zooming', 'pointer'];

export type CounterName = 'cameraWrites' | 'scaleChanges' | 'zooms' | 'pointerMoves';

export type RenderLabel = 'Expedition' | 'AtlasMap' | 'InnerMap' | 'EyeCursor' | 'QuillCursor' | 'GhostCursor';

export interface SceneStats {
  readonly mapNodes: number;
  readonly visibleNodes: number;
  readonly tilesOn: number;
  readonly tilesTotal: number;
  readonly scale: number;
  readonly fit: number;
}

export interface FrameStat {
  readonly activity: Activity;
  readonly frames: number;
  readonly fps: number;
  readonly avgMs: number;
  readonly p50Ms: number;
  readonly p95Ms: number;
  readonly worstMs: number;
}

export interface Mark {
  readonly name: string;
  readonly ms: number;
  readonly at: number;
}

export interface Counters {
  readonly renders: Readonly<Record<string, number>>;
  readonly loops: number;
  readonly cameraWrites: number;
  readonly scaleChanges: number;
  readonly zooms: number;
  readonly pointerMoves: number;
}

/** Frames longer than this come from a paused or background page and would only distort the figures. */
export const longestFrameMs = 340;
export const ringSize = 512;
export const markLimit = 40;
export const defaultHoldMs = 240;

export const initialSceneStats: SceneStats = Object.freeze({
  mapNodes: 0, visibleNodes: 0, tilesOn: 0, tilesTotal: 0, scale: 1, fit: 1,
});

interface Ring {
  readonly times: Float32Array;
  head: number;
  fill: number;
  listed: boolean;
}

export interface PerfClock {
  /** Monotonic milliseconds (the performance clock). */
  now: () => number;
  /** Wall-clock milliseconds, for the `at` of a mark. */
  wallNow: () => number;
  requestFrame: (callback: () => void) => unknown;
}

const round1 = (x: number) => Math.round(x * 10) / 10;
const round2 = (x: number) => Math.round(x * 100) / 100;

export function createInstrumentation(clock: PerfClock) {
  let renders = new Map<string, number>();
  let loops = 0;
  let cameraWrites = 0;
  let scaleChanges = 0;
  let zooms = 0;
  let pointerMoves = 0;
  let activity: Activity = 'idle';
  let holdUntil = 0;
  const rings: Partial<Record<Activity, Ring>> = {};
  // Order of first recording, which is the order `frameStats` reports in.
  let order: Activity[] = [];
  let marks: Mark[] = [];
  let scene: SceneStats = initialSceneStats;

  function countRender(label: RenderLabel | string): void {
    renders.set(label, (renders.get(label) ?? 0) + 1);
  }

  function loopStarted(): void {
    loops++;
  }

  function loopStopped(): void {
    if (loops > 0) loops--;
  }

  function bumpCounter(name: CounterName): void {
    switch (name) {
      case 'cameraWrites': cameraWrites++; break;
      case 'scaleChanges': scaleChanges++; break;
      case 'zooms': zooms++; break;
      case 'pointerMoves': pointerMoves++; break;
    }
  }

  function setActivity(name: Activity, holdMs: number = defaultHoldMs): void {
    const now = clock.now();
    if (name === 'idle') {
      if (now < holdUntil) return;
      activity = 'idle';
      return;
    }
    activity = name;
    holdUntil = now + holdMs;
  }

  function recordFrame(ms: number): void {
    if (!(ms > 0 && ms <= longestFrameMs)) return;
    if (activity !== 'idle' && clock.now() >= holdUntil) activity = 'idle';
    let ring = rings[activity];
    if (!ring) {
      ring = { times: new Float32Array(ringSize), head: 0, fill: 0, listed: false };
      rings[activity] = ring;
    }
    if (!ring.listed) {
      ring.listed = true;
      order.push(activity);
    }
    ring.times[ring.head] = ms;
    ring.head = (ring.head + 1) % ringSize;
    if (ring.fill < ringSize) ring.fill++;
  }

  function markTransition(name: string): void {
    const began = clock.now();
    // Two frames later the change has been laid out and painted at least once.
    clock.requestFrame(() => {
      clock.requestFrame(() => {
        marks.push({ name, ms: round1(clock.now() - began), at: clock.wallNow() });
        if (marks.length > markLimit) marks.splice(0, marks.length - markLimit);
      });
    });
  }

  function frameStats(): FrameStat[] {
    const out: FrameStat[] = [];
    for (const name of order) {
      const ring = rings[name];
      if (!ring || ring.fill === 0) continue;
      const n = ring.fill;
      const sorted = Array.from(ring.times.subarray(0, n)).sort((a, b) => a - b);
      let sum = 0;
      for (const v of sorted) sum += v;
      const avg = sum / n;
      const q = (p: number) => sorted[Math.min(n - 1, Math.floor(n * p))];
      out.push({
        activity: name,
        frames: n,
        fps: avg === 0 ? 0 : Math.round(1000 / avg),
        avgMs: round2(avg),
        p50Ms: round2(q(0.5)),
        p95Ms: round2(q(0.95)),
        worstMs: round2(q(1)),
      });
    }
    return out;
  }

  function resetPerf(): void {
    // The rings stay allocated, so a reset costs the frame loop nothing afterwards.
    for (const name of activities) {
      const ring = rings[name];
      if (ring) { ring.head = 0; ring.fill = 0; ring.listed = false; }
    }
    order = [];
    marks = [];
    renders = new Map();
    cameraWrites = 0;
    scaleChanges = 0;
    zooms = 0;
    pointerMoves = 0;
  }

  function counters(): Counters {
    return {
      renders: Object.fromEntries(renders),
      loops, cameraWrites, scaleChanges, zooms, pointerMoves,
    };
  }

  return {
    countRender,
    loopStarted,
    loopStopped,
    bumpCounter,
    setActivity,
    recordFrame,
    markTransition,
    frameStats,
    resetPerf,
    counters,
    marks: (): readonly Mark[] => marks.slice(),
    currentActivity: (): Activity => activity,
    sceneStats: (): SceneStats => scene,
    setSceneStats: (stats: SceneStats): void => { scene = stats; },
  };
}

export type Instrumentation = ReturnType<typeof createInstrumentation>;

function browserClock(): PerfClock {
  const hasWindow = typeof window !== 'undefined';
  return {
    now: () => (typeof performance !== 'undefined' ? performance.now() : Date.now()),
    wallNow: () => Date.now(),
    requestFrame: (cb) => (hasWindow && typeof window.requestAnimationFrame === 'function'
      ? window.requestAnimationFrame(cb)
      : setTimeout(cb, 16)),
  };
}

/** The one set of instruments of this page. */
export const perf: Instrumentation = createInstrumentation(browserClock());

export const {
  countRender, loopStarted, loopStopped, bumpCounter, setActivity, recordFrame, markTransition, frameStats,
  resetPerf, setSceneStats,
} = perf;

export const sceneStats = perf.sceneStats;
export const perfCounters = perf.counters;
export const perfMarks = perf.marks;

/** Running style animations in a document, or -1 when the document cannot tell. */
export function runningAnimations(doc: { getAnimations?: () => { playState: string }[] } | undefined): number {
  if (!doc || typeof doc.getAnimations !== 'function') return -1;
  try {
    let n = 0;
    for (const a of doc.getAnimations()) if (a.playState === 'running') n++;
    return n;
  } catch {
    return -1;
  }
}

export interface PerfSnapshot {
  frames: FrameStat[];
  events: readonly Mark[];
  scene: SceneStats;
  counters: Counters;
  animations: number;
}

export function perfSnapshot(inst: Instrumentation, doc: Parameters<typeof runningAnimations>[0]): PerfSnapshot {
  return {
    frames: inst.frameStats(),
    events: inst.marks(),
    scene: inst.sceneStats(),
    counters: inst.counters(),
    animations: runningAnimations(doc),
  };
}

interface PerfGlobals {
  __svPerf?: () => PerfSnapshot;
  __svPerfReset?: () => void;
  document?: Parameters<typeof runningAnimations>[0];
}

/** Offers the console functions while the world page is shown; the returned function takes them away. */
export function installPerfGlobals(
  win: PerfGlobals | undefined = typeof window === 'undefined' ? undefined : (window as unknown as PerfGlobals),
  inst: Instrumentation = perf,
): () => void {
  if (!win) return () => {};
  const read = () => perfSnapshot(inst, win.document);
  const reset = () => inst.resetPerf();
  win.__svPerf = read;
  win.__svPerfReset = reset;
  return () => {
    // Only take away our own: a later page may have installed its pair in the meantime.
    if (win.__svPerf === read) delete win.__svPerf;
    if (win.__svPerfReset === reset) delete win.__svPerfReset;
  };
}
