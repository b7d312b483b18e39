// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, onTestFinished, vi } from 'vitest';
import { frameStats, perfCounters, resetPerf } from '../expedition/performance/perf';
import { startFrameLoop, type FrameClock, type FrameScheduler } from './frame-loop';
import { makeGestures, type PointerGestures } from './gestures';
import { nearIn, type Catalogue } from './proximity';
import { noteWalking, REST_CHECK_MS, STILL_AFTER_MS, walkingNow, whenStill } from './instruments';
import type { ViewMeasure } from './view-size';
import { sceneKeyChannel, walkerKeyOwner } from './keys';

// Frames, timers and the performance clock move only as far as a test moves them.
beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

/** A page that can show its frames only at the times given (a stalled one leaves a gap), each asked for in turn. */
function framesAt(...times: number[]): FrameScheduler {
  return {
    request: (cb) => setTimeout(() => cb(performance.now()), times.shift()! - performance.now()) as unknown as number,
    cancel: (handle) => clearTimeout(handle),
  };
}

describe('frame loop', () => {
  it('caps the step, counts itself among the loops and stops from inside a frame', () => {
    resetPerf();
    const seen: Omit<FrameClock, 'stop' | 'rest'>[] = [];
    const loops = perfCounters().loops;
    startFrameLoop((clock) => {
      const { stop, rest: _rest, ...rest } = clock;
      seen.push(rest);
      if (seen.length === 3) stop();
    }, { record: true }, framesAt(1000, 1016, 1416, 1432));
    expect(perfCounters().loops).toBe(loops + 1);
    vi.runAllTimers();
    expect(seen).toEqual([
      { now: 1000, elapsed: 0, dt: 0, since: 0 },
      { now: 1016, elapsed: 16, dt: 0.016, since: 16 },
      { now: 1416, elapsed: 400, dt: 0.05, since: 416 },
    ]);
    expect(performance.now()).toBe(1416);
    expect(vi.getTimerCount()).toBe(0);
    expect(perfCounters().loops).toBe(loops);
    // The first frame has no time of its own and the 400 ms one is a stalled page: one sample kept.
    expect(frameStats().map((s) => s.frames)).toEqual([1]);
  });

  it('runs on the page\'s animation frames, and ends once however often it is stopped', () => {
    const loops = perfCounters().loops;
    const times: number[] = [];
    const stop = startFrameLoop((clock) => void times.push(clock.since));
    expect(vi.getTimerCount()).toBe(1);
    vi.advanceTimersByTime(64);
    expect(times).toEqual([0, 16, 32, 48]);
    stop();
    stop();
    expect(perfCounters().loops).toBe(loops);
    expect(vi.getTimerCount()).toBe(0);
  });
});

const measure: ViewMeasure = { view: { width: 800, height: 600 }, rect: { left: 100, top: 50 } };

/**
 * A view's root in the page with the gesture handlers on it, as a view wires them, and pointer input as the
 * browser delivers it: events at view coordinates (the root's rect at 100, 50), stamped with the clock's time.
 */
function gestures(options = { pinch: true }, markup = '') {
  const log: string[] = [];
  const g: PointerGestures = {
    press: (p) => log.push(`press ${p.x},${p.y}`),
    panStart: () => log.push('panStart'),
    pan: (dx, dy) => log.push(`pan ${dx},${dy}`),
    tap: (p, double) => log.push(`tap ${p.x},${p.y}${double ? ' double' : ''}`),
    pinchStart: () => log.push('pinchStart'),
    pinch: (ratio, mid) => log.push(`pinch ${ratio} ${mid.x},${mid.y}`),
    hover: (p) => log.push(p ? `hover ${p.x},${p.y}` : 'left'),
  };
  const h = makeGestures(measure, { current: g }, { current: options });
  const root = document.body.appendChild(document.createElement('div'));
  root.innerHTML = markup;
  const on: [string, (event: PointerEvent) => void][] = [
    ['pointerdown', h.onPointerDown], ['pointermove', h.onPointerMove], ['pointerup', h.onPointerUp],
    ['pointercancel', h.onPointerCancel], ['lostpointercapture', h.onLostPointerCapture],
  ];
  for (const [type, handler] of on) root.addEventListener(type, handler as EventListener);
  onTestFinished(() => root.remove());
  /** Sends `type` for pointer `id` at view point x, y, on `target` (the root unless given), at time `at` when given. */
  const send = (type: string, id: number, x: number, y: number, { at, primary = false, target = root }: { at?: number; primary?: boolean; target?: Element } = {}) => {
    if (at !== undefined) vi.advanceTimersByTime(at - performance.now());
    target.dispatchEvent(new PointerEvent(type, { bubbles: true, pointerId: id, clientX: x + 100, clientY: y + 50, isPrimary: primary }));
  };
  return { log, root, send };
}

describe('pointer gestures', () => {
  it('takes a move of 6 px or less as a tap and a longer one as a pan', () => {
    const { log, send } = gestures();
    send('pointerdown', 1, 10, 10);
    send('pointermove', 1, 16, 10);
    send('pointerup', 1, 16, 10, { at: 100 });
    send('pointerdown', 1, 10, 10, { at: 1000 });
    send('pointermove', 1, 17, 10);
    send('pointermove', 1, 30, 20);
    send('pointerup', 1, 30, 20, { at: 1100 });
    expect(log).toEqual([
      'press 10,10', 'hover 16,10', 'tap 16,10',
      'press 10,10', 'hover 17,10', 'panStart', 'pan 7,0', 'hover 30,20', 'pan 20,10',
    ]);
  });

  it('acts on the second of two taps within 320 ms and 34 px, and never on a third', () => {
    const { log, send } = gestures();
    // The release is what counts: its time and place against the last single tap's.
    for (const [x, at] of [[10, 0], [40, 300], [40, 400], [40, 1000], [40, 1321], [40, 1641], [40, 2000], [75, 2100]]) {
      send('pointerdown', 1, x, 10, { at });
      send('pointerup', 1, x, 10);
    }
    expect(log.filter((l) => l.startsWith('tap'))).toEqual([
      'tap 10,10', 'tap 40,10 double', 'tap 40,10', 'tap 40,10', 'tap 40,10', 'tap 40,10 double', 'tap 40,10', 'tap 75,10',
    ]);
  });

  it('pinches by the ratio of distances about the midpoint, and neither finger of a pinch taps', () => {
    const { log, send } = gestures();
    send('pointerdown', 1, 0, 0);
    send('pointerdown', 2, 100, 0);
    send('pointermove', 2, 200, 0);
    send('pointerup', 1, 0, 0);
    send('pointerup', 2, 200, 0);
    expect(log).toEqual(['press 0,0', 'pinchStart', 'hover 200,0', 'pinch 2 100,0']);
  });

  it.each([
    ['cancelled', 'pointercancel'],
    ['taken away', 'lostpointercapture'],
  ])('forgets a pointer the browser %s, without a tap', (_what, end) => {
    const { log, send } = gestures();
    send('pointerdown', 3, 5, 5);
    send(end, 3, 5, 5);
    send('pointerup', 3, 5, 5);
    expect(log).toEqual(['press 5,5']);
  });

  it('starts afresh when a primary pointer comes after a release that never arrived', () => {
    const { log, send } = gestures();
    send('pointerdown', 1, 0, 0);
    send('pointerdown', 2, 100, 0);
    // Both fingers lifted outside the window: no release. A new touch is a press, not a third finger.
    send('pointerdown', 7, 40, 40, { at: 900, primary: true });
    send('pointerup', 7, 40, 40, { at: 950, primary: true });
    expect(log).toEqual(['press 0,0', 'pinchStart', 'press 40,40', 'tap 40,40']);
  });

  it.each([
    ['a link', '<a href="/x"><span id="t">label</span></a>', false],
    ['a button', '<button type="button"><span id="t">go</span></button>', false],
    ['a field', '<input id="t">', false],
    ['a panel', '<div data-sv-panel><p id="t">text</p></div>', false],
    ['a link without an address', '<a><span id="t">label</span></a>', true],
    ['the ground', '<div><span id="t">ground</span></div>', true],
  ])('leaves a press on %s inside the view to it: the view\'s is %s', (_what, markup, views) => {
    const { log, root, send } = gestures({ pinch: true }, markup);
    const target = root.querySelector('#t')!;
    send('pointerdown', 1, 5, 5, { target });
    send('pointerup', 1, 5, 5, { target });
    expect(log).toEqual(views ? ['press 5,5', 'tap 5,5'] : []);
  });

  it('takes a press on its own root as its own, even when the root is itself marked as a control', () => {
    const { log, root, send } = gestures();
    root.setAttribute('role', 'button');
    send('pointerdown', 1, 5, 5);
    send('pointerup', 1, 5, 5);
    expect(log).toEqual(['press 5,5', 'tap 5,5']);
  });
});

describe('proximity', () => {
  const things = [
    { id: 'a', at: { x: 0, y: 0 }, r: 10 },
    { id: 'b', at: { x: 12, y: 0 }, r: 10 },
    { id: 'c', at: { x: 20, y: 0 }, r: 5 },
  ];
  const catalogue = (pick: 'nearest' | 'first', strict = false): Catalogue<(typeof things)[number]> =>
    ({ items: things, at: (t) => t.at, reach: (t) => t.r, pick, strict });

  it.each([
    ['nearest', false, { x: 7, y: 0 }, 'b'],
    ['first', false, { x: 7, y: 0 }, 'a'],
    // On the circle counts, unless the scene says "strictly within".
    ['nearest', false, { x: 10, y: 0 }, 'b'],
    ['nearest', false, { x: 25, y: 0 }, 'c'],
    ['nearest', true, { x: 25, y: 0 }, null],
    // Equal distances: the earlier in catalogue order.
    ['nearest', false, { x: 6, y: 0 }, 'a'],
    ['nearest', false, { x: 100, y: 0 }, null],
  ] as const)('%s (strict %s) at %o is %s', (pick, strict, p, id) => {
    expect(nearIn(catalogue(pick, strict), p)?.id ?? null).toBe(id);
  });

  it('passes over things the view does not accept', () => {
    expect(nearIn({ ...catalogue('nearest'), accepts: (t) => t.id !== 'b' }, { x: 7, y: 0 })?.id).toBe('a');
  });
});

describe('walking now', () => {
  it('counts a walker as walking until it has been still for a moment', () => {
    // Times are measured from just before the step is noted, so a slow machine never moves the step past them.
    const at = performance.now();
    noteWalking();
    expect(walkingNow(at)).toBe(true);
    expect(walkingNow(at + STILL_AFTER_MS - 1)).toBe(true);
    expect(walkingNow(performance.now() + STILL_AFTER_MS + 1)).toBe(false);
  });

  it('holds work back until the walk stops, and a cancel drops it', () => {
    noteWalking();
    let ran = 0;
    whenStill(() => ran++);
    expect(ran).toBe(0);
    expect(vi.getTimerCount()).toBe(1);
    // It looks again every REST_CHECK_MS while the walk goes on (the walk counts as stopped between the
    // first look and the second), and runs at the first look after it stopped.
    expect(REST_CHECK_MS < STILL_AFTER_MS && STILL_AFTER_MS < 2 * REST_CHECK_MS).toBe(true);
    const start = performance.now();
    vi.advanceTimersToNextTimer();
    expect(performance.now() - start).toBe(REST_CHECK_MS);
    expect(ran).toBe(0);
    expect(vi.getTimerCount()).toBe(1);
    vi.advanceTimersToNextTimer();
    expect(performance.now() - start).toBe(2 * REST_CHECK_MS);
    expect(ran).toBe(1);
    expect(vi.getTimerCount()).toBe(0);

    noteWalking();
    const cancel = whenStill(() => ran++);
    cancel();
    expect(vi.getTimerCount()).toBe(0);
    vi.advanceTimersByTime(STILL_AFTER_MS + REST_CHECK_MS);
    expect(ran).toBe(1);
  });
});

describe('scene keys', () => {
  const key = (type: string, k: string) => Object.assign(new Event(type), { key: k, repeat: false });
  it('go to the newest claim alone, back to the one beneath when it goes, and nowhere once all are gone', () => {
    const source = new EventTarget();
    const channel = sceneKeyChannel(source);
    const log: string[] = [];
    const owner = (name: string) => ({ down: (e: KeyboardEvent) => log.push(`${name} ${e.key}`), blur: () => log.push(`${name} blur`) });
    const releaseSky = channel.claim(owner('sky'));
    // The place mounts in the commit that unmounts the sky: the sky's release may come before or after.
    const releasePlace = channel.claim(owner('place'));
    source.dispatchEvent(key('keydown', 'Escape'));
    releaseSky();
    releaseSky();
    source.dispatchEvent(key('keydown', 'e'));
    releasePlace();
    source.dispatchEvent(key('keydown', 'Escape'));
    expect(log).toEqual(['place Escape', 'sky blur', 'place e', 'place blur']);
    expect(channel.claims).toBe(0);
  });

  it('held movement keys are let go when the owner goes, as when the window loses focus', () => {
    const source = new EventTarget();
    const channel = sceneKeyChannel(source);
    const held = new Set<string>();
    const release = channel.claim(walkerKeyOwner({ current: { held } }));
    source.dispatchEvent(key('keydown', 'W'));
    source.dispatchEvent(key('keydown', 'ArrowLeft'));
    expect([...held]).toEqual(['w', 'arrowleft']);
    source.dispatchEvent(key('keyup', 'w'));
    expect([...held]).toEqual(['arrowleft']);
    release();
    expect(held.size).toBe(0);
  });
});
