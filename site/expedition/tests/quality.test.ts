// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createQuality, estimateTier, qualityKey, sampleLimitMs, sampleMs, type QualityEnv } from '../performance/quality';
import { tierClick } from '../performance/perf-panel';
import { failStorage, testWindow } from '../../tests/support/page';

// The count runs on the page's frames and timers, which move only as far as the test moves the clock.
beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

interface Page {
  cores?: number;
  coarse?: boolean;
  stored?: string;
  noNavigator?: boolean;
  /** A page that shows `hz` frames a second instead of every animation frame (one each 16 ms). */
  hz?: number;
  /** Hidden from the start, or after showing this many frames. */
  hidden?: true | number;
}

function setup(options: Page = {}) {
  const win = testWindow();
  if (options.stored !== undefined) win.localStorage.setItem(qualityKey, options.stored);
  // A hidden page holds the frames asked of it until it is shown again.
  let hiddenAfter = options.hidden === true ? 0 : options.hidden;
  let shown = 0;
  const held: ((time: number) => void)[] = [];
  const show = (cb: (time: number) => void) => (options.hz === undefined
    ? requestAnimationFrame(cb)
    : setTimeout(() => cb(performance.now()), 1000 / options.hz));
  const env: QualityEnv = {
    window: win,
    navigator: options.noNavigator ? undefined : { hardwareConcurrency: options.cores ?? 8 },
    matchMedia: (q) => ({ matches: q === '(pointer: coarse)' && !!options.coarse }),
    requestFrame: (cb) => {
      if (hiddenAfter !== undefined && shown >= hiddenAfter) return held.push(cb);
      shown++;
      return show(cb);
    },
    now: () => performance.now(),
    setTimer: (cb, ms) => setTimeout(cb, ms),
    clearTimer: (handle) => clearTimeout(handle as ReturnType<typeof setTimeout>),
  };
  const quality = createQuality(env);
  let notified = 0;
  quality.subscribe(() => notified++);
  return {
    win, quality,
    notified: () => notified,
    /** Frames asked for while hidden, not yet shown. */
    held: () => held.length,
    show() {
      hiddenAfter = undefined;
      for (const cb of held.splice(0)) show(cb);
    },
  };
}

describe('first estimate', () => {
  it.each([
    { nav: undefined, coarse: false, tier: 'high' },
    { nav: { hardwareConcurrency: 8 }, coarse: false, tier: 'high' },
    { nav: { hardwareConcurrency: 4 }, coarse: false, tier: 'medium' },
    { nav: {}, coarse: false, tier: 'medium' },
    { nav: { hardwareConcurrency: 8 }, coarse: true, tier: 'medium' },
    { nav: { hardwareConcurrency: 4 }, coarse: true, tier: 'low' },
    { nav: { hardwareConcurrency: 2 }, coarse: true, tier: 'low' },
  ])('$nav, coarse $coarse: $tier', ({ nav, coarse, tier }) => {
    expect(estimateTier(nav, () => ({ matches: coarse }))).toBe(tier);
  });
});

describe('choosing the tier', () => {
  it('takes a stored tier, pinned, without measuring', () => {
    const s = setup({ stored: 'medium' });
    expect(s.quality.read()).toEqual({ tier: 'medium', pinned: true });
    expect(vi.getTimerCount()).toBe(0);
  });

  it('ignores a stored value that is not a tier, and unreadable storage', () => {
    const s = setup({ stored: 'ultra', cores: 4 });
    expect(s.quality.read()).toEqual({ tier: 'medium', pinned: false });
    const t = setup({ stored: 'low' });
    failStorage(t.win, 'access');
    expect(t.quality.read()).toEqual({ tier: 'high', pinned: false });
  });

  it.each([
    { hz: 60, cores: 8, coarse: false, tier: 'high' },
    { hz: 60, cores: 2, coarse: true, tier: 'high' },
    { hz: 40, cores: 8, coarse: false, tier: 'medium' },
    { hz: 24, cores: 8, coarse: false, tier: 'low' },
  ])('measures $hz frames a second into $tier', ({ hz, cores, coarse, tier }) => {
    const s = setup({ cores, coarse, hz });
    s.quality.read();
    expect(vi.getTimerCount()).toBe(2);
    vi.advanceTimersByTime(sampleMs + 100);
    expect(s.quality.current()).toEqual({ tier, pinned: false });
    // The count ended on its frames, well before its limit: neither the limit nor a frame is left asked for.
    expect(vi.getTimerCount()).toBe(0);
  });

  it('counts the animation frames themselves as a full rate', () => {
    const s = setup({ cores: 2, coarse: true });
    expect(s.quality.read().tier).toBe('low');
    vi.advanceTimersByTime(sampleMs + 100);
    expect(s.quality.current()).toEqual({ tier: 'high', pinned: false });
    expect(vi.getTimerCount()).toBe(0);
  });

  it('keeps the estimate when a hidden page delivers fewer than 8 frames before the limit', () => {
    const s = setup({ cores: 4, hidden: 5 });
    s.quality.read();
    vi.advanceTimersByTime(sampleLimitMs);
    expect(s.quality.current()).toEqual({ tier: 'medium', pinned: false });
    expect(s.held()).toBe(1);
    // Sampling has ended: a late frame changes nothing and asks for no other.
    s.show();
    vi.advanceTimersToNextFrame();
    expect(s.quality.current().tier).toBe('medium');
    expect(vi.getTimerCount()).toBe(0);
  });

  it('evaluates the count so far, once, when the limit stops a measurement whose first frame came late', () => {
    const s = setup({ cores: 4, hidden: true });
    s.quality.read();
    // The page shows its first frame 2000 ms in, then every frame until the limit.
    vi.advanceTimersByTime(2000);
    s.show();
    vi.advanceTimersByTime(sampleLimitMs - 2000);
    expect(s.quality.current().tier).toBe('high');
    expect(vi.getTimerCount()).toBe(1);
    vi.advanceTimersToNextFrame();
    expect(vi.getTimerCount()).toBe(0);
    expect(s.quality.current().tier).toBe('high');
  });
});

describe('pinning', () => {
  it('stores a clicked tier, and a second click unpins it leaving the tier', () => {
    const s = setup({ stored: 'high' });
    s.quality.read();
    const before = s.notified();
    s.quality.setQualityPin(tierClick(s.quality.current(), 'low'));
    expect(s.win.localStorage.getItem(qualityKey)).toBe('low');
    expect(s.quality.current()).toEqual({ tier: 'low', pinned: true });
    s.quality.setQualityPin(tierClick(s.quality.current(), 'low'));
    expect(s.win.localStorage.getItem(qualityKey)).toBeNull();
    expect(s.quality.current()).toEqual({ tier: 'low', pinned: false });
    // Unpinning again changes nothing and tells nobody.
    s.quality.setQualityPin(null);
    expect(s.notified() - before).toBe(2);
  });

  it('pins in memory when storage fails, and a running measurement may still change the pinned tier', () => {
    const s = setup({ cores: 8 });
    s.quality.read();
    failStorage(s.win, 'writes');
    s.quality.setQualityPin('medium');
    expect(s.quality.current()).toEqual({ tier: 'medium', pinned: true });
    vi.advanceTimersByTime(sampleLimitMs);
    expect(s.quality.current()).toEqual({ tier: 'high', pinned: true });
  });
});
