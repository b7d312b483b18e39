import { describe, expect, it } from 'vitest';
import { createQuality, estimateTier, qualityKey, type QualityEnv } from '../performance/quality';
import { tierClick } from '../performance/perf-panel';
import { FakeWindow } from '../../tests/support/browser';
import { FakeTimers, FrameQueue } from '../../tests/support/timers';

function setup(options: { cores?: number; coarse?: boolean; stored?: string; noNavigator?: boolean } = {}) {
  const win = new FakeWindow();
  if (options.stored !== undefined) win.storage!.map.set(qualityKey, options.stored);
  const frames = new FrameQueue();
  const timers = new FakeTimers();
  let clock = 0;
  const env: QualityEnv = {
    window: win,
    navigator: options.noNavigator ? undefined : { hardwareConcurrency: options.cores ?? 8 },
    matchMedia: (q) => ({ matches: q === '(pointer: coarse)' && !!options.coarse }),
    requestFrame: frames.request,
    now: () => clock,
    setTimer: timers.set,
    clearTimer: timers.clear,
  };
  const quality = createQuality(env);
  let notified = 0;
  quality.subscribe(() => notified++);
  return {
    win, frames, timers, quality,
    notified: () => notified,
    /** Delivers frames every `interval` ms from `from` until no frame is requested any more. */
    runFrames(interval: number, from = 1000) {
      for (let t = from; frames.pending > 0; t += interval) {
        clock = t;
        frames.run(t);
      }
    },
    setClock(t: number) { clock = t; },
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
    expect(s.frames.pending).toBe(0);
    expect(s.timers.pending).toBe(0);
  });

  it('ignores a stored value that is not a tier, and unreadable storage', () => {
    const s = setup({ stored: 'ultra', cores: 4 });
    expect(s.quality.read()).toEqual({ tier: 'medium', pinned: false });
    const t = setup({ stored: 'low' });
    t.win.storageBlocked = true;
    expect(t.quality.read()).toEqual({ tier: 'high', pinned: false });
  });

  it.each([
    { hz: 60, cores: 8, coarse: false, tier: 'high' },
    { hz: 60, cores: 2, coarse: true, tier: 'high' },
    { hz: 40, cores: 8, coarse: false, tier: 'medium' },
    { hz: 24, cores: 8, coarse: false, tier: 'low' },
  ])('measures $hz frames a second into $tier', ({ hz, cores, coarse, tier }) => {
    const s = setup({ cores, coarse });
    s.quality.read();
    s.runFrames(1000 / hz);
    expect(s.quality.current()).toEqual({ tier, pinned: false });
    expect(s.timers.pending).toBe(0);
  });

  it('keeps the estimate when a hidden page delivers fewer than 8 frames before the limit', () => {
    const s = setup({ cores: 4 });
    s.quality.read();
    for (let i = 0; i < 5; i++) s.frames.run(1000 + i * 16);
    s.setClock(3500);
    s.timers.fireAll();
    expect(s.quality.current()).toEqual({ tier: 'medium', pinned: false });
    // Sampling has ended: a late frame changes nothing.
    s.frames.run(3600);
    expect(s.frames.pending).toBe(0);
    expect(s.quality.current().tier).toBe('medium');
  });

  it('evaluates the count so far, once, when the limit stops a measurement whose first frame came late', () => {
    const s = setup({ cores: 4 });
    s.setClock(0);
    s.quality.read();
    // The page shows its first frame 2000 ms in, then runs at 50 frames a second until the limit.
    for (let t = 2000; t < 2500; t += 20) { s.setClock(t); s.frames.run(t); }
    s.setClock(2500);
    s.timers.fireAll();
    expect(s.quality.current().tier).toBe('high');
    expect(s.frames.pending).toBe(1);
    s.frames.run(2510);
    expect(s.frames.pending).toBe(0);
  });
});

describe('pinning', () => {
  it('stores a clicked tier, and a second click unpins it leaving the tier', () => {
    const s = setup({ stored: 'high' });
    s.quality.read();
    const before = s.notified();
    s.quality.setQualityPin(tierClick(s.quality.current(), 'low'));
    expect(s.win.storage!.map.get(qualityKey)).toBe('low');
    expect(s.quality.current()).toEqual({ tier: 'low', pinned: true });
    s.quality.setQualityPin(tierClick(s.quality.current(), 'low'));
    expect(s.win.storage!.map.has(qualityKey)).toBe(false);
    expect(s.quality.current()).toEqual({ tier: 'low', pinned: false });
    // Unpinning again changes nothing and tells nobody.
    s.quality.setQualityPin(null);
    expect(s.notified() - before).toBe(2);
  });

  it('pins in memory when storage fails, and a running measurement may still change the pinned tier', () => {
    const s = setup({ cores: 8 });
    s.quality.read();
    s.win.storage!.failWrites = true;
    s.quality.setQualityPin('medium');
    expect(s.quality.current()).toEqual({ tier: 'medium', pinned: true });
    s.runFrames(1000 / 60);
    expect(s.quality.current()).toEqual({ tier: 'high', pinned: true });
  });
});
