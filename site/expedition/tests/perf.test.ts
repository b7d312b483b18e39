// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createInstrumentation, installPerfGlobals, initialSceneStats } from '../performance/perf';

// The instruments read the page's clocks and frames, which run here only as far as the test moves them:
// the performance clock from 0, the wall clock from `wall`, a frame every 16 ms.
const wall = 1_700_000_000_000;
beforeEach(() => vi.useFakeTimers({ now: wall }));
afterEach(() => vi.useRealTimers());

function setup() {
  const perf = createInstrumentation({ now: () => performance.now(), wallNow: () => Date.now(), requestFrame: (cb) => requestAnimationFrame(cb) });
  return { perf, at(t: number) { vi.advanceTimersByTime(t - performance.now()); } };
}
const nextFrame = () => vi.advanceTimersToNextFrame();

describe('frame rings', () => {
  it('drops frames above 340 ms or not above 0, and keeps 340 ms', () => {
    const { perf } = setup();
    for (const ms of [400, 0, -5, Number.NaN, 340, 16]) perf.recordFrame(ms);
    expect(perf.frameStats()).toEqual([
      { activity: 'idle', frames: 2, fps: 6, avgMs: 178, p50Ms: 340, p95Ms: 340, worstMs: 340 },
    ]);
  });

  it('overwrites the first frame with the 513th and holds the fill at 512', () => {
    const { perf } = setup();
    perf.recordFrame(300);
    for (let i = 0; i < 512; i++) perf.recordFrame(10);
    const [idle] = perf.frameStats();
    expect(idle.frames).toBe(512);
    expect(idle.worstMs).toBe(10);
  });

  it('computes the statistics from the sorted values', () => {
    const { perf } = setup();
    for (const ms of [40, 10, 30, 20]) perf.recordFrame(ms);
    expect(perf.frameStats()[0]).toEqual({ activity: 'idle', frames: 4, fps: 40, avgMs: 25, p50Ms: 30, p95Ms: 40, worstMs: 40 });
  });

  it('holds an activity against idle until its hold has passed, reporting in order of first recording', () => {
    const { perf, at } = setup();
    at(1000);
    perf.setActivity('zooming', 400);
    at(1100);
    perf.setActivity('idle');
    expect(perf.currentActivity()).toBe('zooming');
    for (const t of [1150, 1300, 1399]) { at(t); perf.recordFrame(16); }
    at(1400);
    perf.recordFrame(20);
    expect(perf.currentActivity()).toBe('idle');
    at(1500);
    perf.setActivity('walking');
    perf.recordFrame(17);
    expect(perf.frameStats().map((s) => [s.activity, s.frames])).toEqual([['zooming', 3], ['idle', 1], ['walking', 1]]);
    at(1600);
    perf.setActivity('idle');
    expect(perf.currentActivity()).toBe('walking');
    at(1740);
    perf.setActivity('idle');
    expect(perf.currentActivity()).toBe('idle');
  });
});

describe('marks and counters', () => {
  it('completes a mark after the second frame, with one decimal, and keeps the last 40', () => {
    const { perf, at } = setup();
    at(10);
    perf.markTransition('enter realm');
    nextFrame();
    expect(performance.now()).toBe(16);
    expect(perf.marks()).toEqual([]);
    // Between frames the clock stands at a fraction of a millisecond; the next frame keeps it.
    at(21.26);
    expect(perf.marks()).toEqual([]);
    nextFrame();
    expect(performance.now()).toBeCloseTo(32.26, 9);
    expect(perf.marks()).toEqual([{ name: 'enter realm', ms: 22.3, at: wall + 32 }]);
    for (let i = 0; i < 45; i++) perf.markTransition(`m${i}`);
    nextFrame();
    nextFrame();
    const names = perf.marks().map((m) => m.name);
    expect(names).toHaveLength(40);
    expect(names[0]).toBe('m5');
    expect(names[39]).toBe('m44');
    expect(vi.getTimerCount()).toBe(0);
  });

  it('counts renders, loops and events, and resets all but loops and the scene', () => {
    const { perf } = setup();
    perf.countRender('AtlasMap');
    perf.countRender('AtlasMap');
    perf.countRender('EyeCursor');
    perf.loopStarted();
    perf.loopStarted();
    perf.loopStopped();
    perf.loopStopped();
    perf.loopStopped();
    perf.loopStarted();
    for (const c of ['cameraWrites', 'scaleChanges', 'zooms', 'pointerMoves', 'zooms'] as const) perf.bumpCounter(c);
    const scene = { mapNodes: 300, visibleNodes: 120, tilesOn: 4, tilesTotal: 16, scale: 0.5, fit: 0.25 };
    perf.setSceneStats(scene);
    expect(perf.counters()).toEqual({
      renders: { AtlasMap: 2, EyeCursor: 1 }, loops: 1, cameraWrites: 1, scaleChanges: 1, zooms: 2, pointerMoves: 1,
    });
    perf.recordFrame(16);
    perf.markTransition('discovery');
    nextFrame();
    nextFrame();
    expect(perf.marks()).toHaveLength(1);
    perf.resetPerf();
    expect(perf.frameStats()).toEqual([]);
    expect(perf.marks()).toEqual([]);
    expect(perf.counters()).toEqual({ renders: {}, loops: 1, cameraWrites: 0, scaleChanges: 0, zooms: 0, pointerMoves: 0 });
    expect(perf.sceneStats()).toBe(scene);
  });
});

describe('console functions', () => {
  it('are offered while installed and removed after', () => {
    const { perf } = setup();
    const win: Record<string, any> = {};
    const uninstall = installPerfGlobals(win, perf);
    perf.recordFrame(16);
    expect(win.__svPerf()).toEqual({
      frames: perf.frameStats(),
      events: [],
      scene: initialSceneStats,
      counters: perf.counters(),
      animations: -1,
    });
    win.document = { getAnimations: () => [{ playState: 'running' }, { playState: 'finished' }] };
    expect(win.__svPerf().animations).toBe(1);
    win.__svPerfReset();
    expect(win.__svPerf().frames).toEqual([]);
    uninstall();
    expect('__svPerf' in win || '__svPerfReset' in win).toBe(false);
  });
});
