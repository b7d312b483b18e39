import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ASCENT_MS, ascentStages, ascentState, runAscent, stageAt, type AscentStage } from './ascent';

describe('the climb as a function of time', () => {
  it('has seven stages summing to 13.3 s', () => {
    expect(ascentStages.map((s) => s.stage)).toEqual([
      'ladder-triggered', 'orienting', 'climbing', 'reached-top', 'boarding', 'launching', 'space-arrival',
    ]);
    expect(ascentStages.reduce((n, s) => n + s.ms, 0)).toBe(ASCENT_MS);
  });

  it.each([
    [0, 'ladder-triggered', { x: -190, y: 0, onLadder: false, aboard: false, camera: 0 }],
    [1100, 'orienting', { x: 0, y: 0, onLadder: true, camera: 0 }],
    [1900 + 2600, 'climbing', { y: -520, onLadder: true, camera: -520 }],
    [7100 + 1700 * 0.3, 'reached-top', { y: -1040, onLadder: true }],
    [7100 + 1700 * 0.5, 'reached-top', { y: -1040, onLadder: false }],
    [8800 + 1400 * 0.9, 'boarding', { aboard: true, vesselOpacity: 1, camera: -1190 }],
    [10200 + 2600 * 0.07, 'launching', { vesselOffset: 16, y: -1155, camera: -1190 }],
    [12800 - 1, 'launching', { aboard: true, vesselOpacity: 1 }],
    [ASCENT_MS, 'space-arrival', { aboard: true, vesselOpacity: 0, vesselOffset: -2600, camera: -2090 }],
    [ASCENT_MS + 5000, 'space-arrival', { camera: -2090 }],
  ] as const)('at %d ms it is %s', (ms, stage, expected) => {
    const s = ascentState(ms);
    expect(s.stage).toBe(stage);
    for (const [k, v] of Object.entries(expected)) expect(s[k as keyof typeof s]).toBeCloseTo(v as number, 6);
  });

  it('launches out of the top: the vessel rises 2600 and the camera 900 by the end of the launch', () => {
    const s = ascentState(12800 - 0.001);
    expect(s.vesselOffset).toBeCloseTo(-2600, 0);
    expect(s.camera).toBeCloseTo(-2090, 0);
    expect(stageAt(12800).entry.stage).toBe('space-arrival');
  });
});

describe('the running climb', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  function start() {
    const keys = new EventTarget();
    const stages: AscentStage[] = [];
    const marks: string[] = [];
    const arrive = vi.fn();
    const writes = { scene: 0, vessel: [] as string[] };
    const stop = runAscent({
      now: () => Date.now(),
      frame: (step) => setTimeout(step, 16),
      cancel: (h) => clearTimeout(h as ReturnType<typeof setTimeout>),
      keys,
      onArrive: arrive,
      mark: (m) => marks.push(m),
      sinks: {
        stage: (s) => stages.push(s),
        scene: () => writes.scene++,
        climber: () => {},
        vessel: (_t, o) => writes.vessel.push(o),
      },
    });
    return { keys, stages, marks, arrive, writes, stop };
  }

  function press(target: EventTarget, key: string) {
    const event = Object.assign(new Event('keydown', { cancelable: true }), { key });
    target.dispatchEvent(event);
    return event;
  }

  it('lasts 13.3 s, arrives once, and passes through every stage in order', () => {
    const run = start();
    vi.advanceTimersByTime(ASCENT_MS - 40);
    expect(run.arrive).not.toHaveBeenCalled();
    vi.advanceTimersByTime(60);
    expect(run.arrive).toHaveBeenCalledTimes(1);
    vi.advanceTimersByTime(5000);
    expect(run.arrive).toHaveBeenCalledTimes(1);
    expect(run.stages).toEqual(ascentStages.map((s) => s.stage));
    expect(run.marks).toEqual(['climb the ladder', 'launch']);
    // Opacities are written to two decimals and only on change.
    expect(run.writes.vessel.every((o) => /^\d\.\d\d$/.test(o))).toBe(true);
    run.stop();
  });

  it('writes a style only when its text changes', () => {
    const run = start();
    // The camera stays at 0 through the walk and the turn to the ladder: one write for 1.9 s of frames.
    vi.advanceTimersByTime(1850);
    expect(run.writes.scene).toBe(1);
    vi.advanceTimersByTime(400);
    expect(run.writes.scene).toBeGreaterThan(10);
    run.stop();
  });

  it('lands on the right stage after a frame that jumps whole stages', () => {
    const run = start();
    vi.setSystemTime(Date.now() + 8000);
    vi.advanceTimersByTime(16);
    expect(run.stages).toEqual(['ladder-triggered', 'reached-top']);
    run.stop();
  });

  it.each(['Escape', 'e', ' ', 'Enter'])('swallows %j everywhere on the page while it runs', (key) => {
    const run = start();
    const later = vi.fn();
    run.keys.addEventListener('keydown', later);
    const event = press(run.keys, key);
    expect(event.defaultPrevented).toBe(true);
    expect(later).not.toHaveBeenCalled();
    run.stop();
    press(run.keys, key);
    expect(later).toHaveBeenCalledTimes(1);
  });

  it('lets other keys through, and a stopped climb never arrives', () => {
    const run = start();
    const later = vi.fn();
    run.keys.addEventListener('keydown', later);
    expect(press(run.keys, 'w').defaultPrevented).toBe(false);
    expect(later).toHaveBeenCalledTimes(1);
    run.stop();
    vi.advanceTimersByTime(ASCENT_MS * 2);
    expect(run.arrive).not.toHaveBeenCalled();
  });
});
