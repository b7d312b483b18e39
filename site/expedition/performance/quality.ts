// The quality tier: chosen once per page from a pinned choice, a first guess and a short frame-rate count.
import { readStored, removeStored, writeStored, type AdapterWindow } from '../adapters';
import { useExternalValue, valueStore } from '../../lib/value';

export type Tier = 'high' | 'medium' | 'low';

export interface QualityTier {
  readonly tier: Tier;
  readonly pinned: boolean;
}

export const qualityKey = 'ostmere.quality';
export const tiers: readonly Tier[] = ['high', 'medium', 'low'];

export const tierSettings: Readonly<Record<Tier, { readonly density: number; readonly motes: boolean }>> = {
  high: { density: 1.05, motes: true },
  medium: { density: 0.8, motes: true },
  low: { density: 0.6, motes: false },
};

/** The value before any choice, and the one served where the page is rendered ahead of time. */
export const prerenderQuality: QualityTier = Object.freeze({ tier: 'high', pinned: false });

/** How long frames are counted, and the point at which a page that delivers too few frames is given up on. */
export const sampleMs = 900;
export const sampleLimitMs = 2500;

export function isTier(value: unknown): value is Tier {
  return value === 'high' || value === 'medium' || value === 'low';
}

export function tierForFps(fps: number): Tier {
  return fps >= 50 ? 'high' : fps >= 32 ? 'medium' : 'low';
}

export interface QualityEnv {
  window: AdapterWindow | undefined;
  navigator: { hardwareConcurrency?: number } | undefined;
  matchMedia: ((query: string) => { matches: boolean }) | undefined;
  requestFrame: (callback: (time: number) => void) => unknown;
  now: () => number;
  setTimer: (callback: () => void, ms: number) => unknown;
  clearTimer: (handle: unknown) => void;
}

/** The first guess, before any frame is counted. */
export function estimateTier(navigator: QualityEnv['navigator'], matchMedia: QualityEnv['matchMedia']): Tier {
  if (!navigator) return 'high';
  const reported = navigator.hardwareConcurrency;
  const cores = typeof reported === 'number' && reported > 0 ? reported : 4;
  let coarse: boolean;
  try {
    coarse = !!matchMedia?.('(pointer: coarse)').matches;
  } catch {
    coarse = false;
  }
  if (coarse && cores <= 4) return 'low';
  if (coarse || cores <= 4) return 'medium';
  return 'high';
}

export interface Quality {
  /** Starts the choice on first use and returns the current record. */
  read(): QualityTier;
  current(): QualityTier;
  subscribe(listener: () => void): () => void;
  setQualityPin(tier: Tier | null | undefined): void;
}

export function createQuality(env: QualityEnv | null): Quality {
  const records = valueStore<QualityTier>(prerenderQuality);
  const record = records.get;
  let started = false;

  function set(tier: Tier, pinned: boolean): void {
    const now = record();
    if (now.tier === tier && now.pinned === pinned) return;
    records.set(Object.freeze({ tier, pinned }));
  }

  function measure(e: QualityEnv): void {
    let start: number | undefined;
    let frames = 0;
    let ended = false;
    const finish = () => {
      if (ended) return;
      ended = true;
      e.clearTimer(timer);
      if (start === undefined) return;
      const elapsed = e.now() - start;
      if (elapsed <= 0 || frames < 8) return;
      // The measured tier wins over the guess even when it is higher, and leaves a pin as it is.
      set(tierForFps((1000 * frames) / elapsed), record().pinned);
    };
    const onFrame = (time: number) => {
      if (ended) return;
      if (start === undefined) start = time;
      frames++;
      if (time - start < sampleMs) e.requestFrame(onFrame);
      else finish();
    };
    // A hidden page may deliver no frames at all; the limit keeps the count from waiting for ever.
    const timer = e.setTimer(finish, sampleLimitMs);
    e.requestFrame(onFrame);
  }

  function start(): void {
    if (started || !env) return;
    started = true;
    const stored = readStored(env.window, qualityKey);
    if (isTier(stored)) {
      set(stored, true);
      return;
    }
    set(estimateTier(env.navigator, env.matchMedia), false);
    measure(env);
  }

  return {
    read() {
      start();
      return record();
    },
    current: record,
    subscribe: records.subscribe,
    setQualityPin(tier) {
      if (isTier(tier)) {
        writeStored(env?.window, qualityKey, tier);
        set(tier, true);
      } else {
        removeStored(env?.window, qualityKey);
        set(record().tier, false);
      }
    },
  };
}

function browserEnv(): QualityEnv | null {
  if (typeof window === 'undefined') return null;
  const w = window;
  return {
    window: w as unknown as AdapterWindow,
    navigator: typeof navigator === 'undefined' ? undefined : navigator,
    matchMedia: typeof w.matchMedia === 'function' ? (q) => w.matchMedia(q) : undefined,
    requestFrame: (cb) => w.requestAnimationFrame(cb),
    now: () => performance.now(),
    setTimer: (cb, ms) => w.setTimeout(cb, ms),
    clearTimer: (handle) => w.clearTimeout(handle as number),
  };
}

/** The one tier of this page. */
export const quality: Quality = createQuality(browserEnv());

/** For views: the tier record, drawing the view again when the tier or the pin changes. */
export function readQualityTier(): QualityTier {
  return useExternalValue(quality.subscribe, quality.read);
}

export function setQualityPin(tier: Tier | null | undefined): void {
  quality.setQualityPin(tier);
}

