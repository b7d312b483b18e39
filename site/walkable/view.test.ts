// @vitest-environment happy-dom
import { describe, expect, it } from 'vitest';
import * as plate from '../plate/walk';
import * as inner from '../scenes/inner/model';
import * as place from '../scenes/place/rules';
import * as sky from '../scenes/sky/space';
import { clampScale } from './camera';
import { makeGestures } from './gestures';
import { keyIsNotTheScenes } from './keys';
import type { ViewMeasure } from './view-size';
import { newFollowFrame, stepFollow, walkableGestures, walkState, type FollowRules, type PanHold, type WalkState } from './view';

const view = { width: 800, height: 600 };

// Each view's own numbers: speed, camera easing, zoom limits (times the fit, or absolute for a place).
const views = [
  { name: 'plate', speed: plate.WALK_SPEED, ease: plate.EASE, low: plate.LOW_ZOOM, high: plate.HIGH_ZOOM, arrived: plate.ARRIVED, expect: [380, 0.055, 0.95, 26] },
  { name: 'inner', speed: inner.WALK_SPEED, ease: inner.EASE, low: inner.LOW_ZOOM, high: inner.HIGH_ZOOM, arrived: inner.ARRIVED, expect: [380, 0.055, 0.95, 10] },
  { name: 'place', speed: place.READER_SPEED, ease: place.EASE, low: place.MIN_ZOOM, high: place.MAX_ZOOM, arrived: place.ARRIVED, expect: [220, 0.08, 0.6, 4] },
  { name: 'sky', speed: sky.SPEED, ease: sky.EASE, low: sky.LOW_ZOOM, high: sky.HIGH_ZOOM, arrived: sky.ARRIVED, expect: [620, 0.055, 0.92, 9] },
];

const rules = (v: (typeof views)[number], panHold: PanHold = 'until-walk'): FollowRules => ({
  speed: v.speed, arrived: v.arrived, bounds: { x0: -1e5, y0: -1e5, x1: 1e5, y1: 1e5 }, ease: v.ease, snap: 0.0008,
  scale: 1, world: null, panHold,
});

describe('the walkable shell with each view\'s numbers', () => {
  it.each(views)('$name: walks at its speed and eases its camera by its rate, and comes to rest', (v) => {
    expect([v.speed, v.ease, v.low, v.high]).toEqual(v.expect);
    const s = walkState({ x: 0, y: 0 });
    const f = newFollowFrame();
    stepFollow(s, rules(v), view, 0, 0, f);
    expect(f.placed).toBe(true);
    // A second of walking right at 20 frames a second.
    s.keys.add('d');
    for (let i = 1; i <= 20; i++) stepFollow(s, rules(v), view, i * 50, 0.05, f);
    expect(s.walker.x).toBeCloseTo(v.speed, 6);
    s.keys.clear();
    const lag = s.walker.x - s.cam.x;
    stepFollow(s, rules(v), view, 1100, 0.05, f);
    expect(s.walker.x - s.cam.x).toBeCloseTo(lag * (1 - v.ease), 6);
    let frames = 0;
    while (!f.settled && frames < 2000) stepFollow(s, rules(v), view, 1200 + frames++ * 16, 0.016, f);
    expect(f.settled).toBe(true);
    expect(s.cam.x).toBe(s.walker.x);
    // The wheel and the pinch are held to the view's limits.
    expect(clampScale(1000, 1, v.low, v.high)).toBe(v.high);
    expect(clampScale(0.001, 1, v.low, v.high)).toBe(v.low);
  });
});

const measure: ViewMeasure = { view, rect: { left: 0, top: 0 } };
const ev = (id: number, x: number, y: number, t = 0) => ({ pointerId: id, clientX: x, clientY: y, timeStamp: t, isPrimary: id === 1 }) as unknown as PointerEvent;

function shell(panHold: PanHold) {
  const v: WalkState = walkState({ x: 100, y: 100 });
  const acts: string[] = [];
  const latest = { current: { panHold, clampScale: (s: number) => Math.min(4, Math.max(0.5, s)), act: () => acts.push('act'), hover: undefined } };
  const zoomAt = (next: number) => { v.cam.scale = next; };
  const g = walkableGestures(v, latest, () => 1, zoomAt, () => {});
  const h = makeGestures(measure, { current: g }, { current: { pinch: true } });
  return { v, h, acts };
}

describe('the rules every view shares', () => {
  it.each([
    // key, where focus is (the element marked "f", or the body), the scene's?
    ['arrowright', 'the body', '', true],
    ['e', 'a button', '<button id="f">x</button>', true],
    ['escape', 'a link', '<a id="f" href="/x">x</a>', true],
    ['enter', 'a button', '<button id="f">x</button>', false],
    ['enter', 'a label inside a button', '<button><span id="f">x</span></button>', false],
    [' ', 'a link', '<a id="f" href="/x">x</a>', false],
    [' ', 'an anchor with no address', '<a id="f">x</a>', true],
    ['d', 'a text field', '<input id="f">', false],
    ['d', 'a checkbox', '<input id="f" type="checkbox">', true],
    ['d', 'a text area', '<textarea id="f"></textarea>', false],
    ['d', 'an editable block', '<div id="f" contenteditable="true"></div>', false],
    ['d', 'an open card', '<div role="dialog"><button id="f">x</button></div>', false],
    ['arrowdown', 'the open scroll', '<div data-sv-holds-keys><div id="f" tabindex="0"></div></div>', false],
  ] as const)('%j with focus on %s: the scene\'s is %s', (key, _where, markup, scenes) => {
    document.body.innerHTML = markup;
    expect(keyIsNotTheScenes(key, document.getElementById('f') ?? document.body)).toBe(!scenes);
    document.body.innerHTML = '';
  });

  it('a drag drops the walk target; a drag in a view that holds until the walk keeps the camera held', () => {
    const { v, h } = shell('until-walk');
    v.target = { x: 500, y: 500 };
    h.onPointerDown(ev(1, 10, 10));
    h.onPointerMove(ev(1, 40, 10));
    expect(v.target).toBeNull();
    expect(v.panning).toBe(true);
    expect(v.holdUntil).toBe(Infinity);
    h.onPointerUp(ev(1, 40, 10));
    expect(v.panning).toBe(false);
  });

  it('a pinch zooms within the limits and leaves no walk target, whichever finger lifts first', () => {
    const { v, h } = shell('while-pressed');
    h.onPointerDown(ev(1, 300, 300));
    h.onPointerDown(ev(2, 400, 300));
    h.onPointerMove(ev(2, 600, 300));
    expect(v.cam.scale).toBe(3);
    h.onPointerMove(ev(2, 2000, 300));
    expect(v.cam.scale).toBe(4);
    h.onPointerUp(ev(1, 300, 300));
    h.onPointerUp(ev(2, 2000, 300));
    expect(v.target).toBeNull();
    expect(v.holdUntil).toBe(0);
  });

  it('a cancelled press sets no walk target; a tap does, and a double tap acts where the walker stands', () => {
    const { v, h, acts } = shell('until-walk');
    h.onPointerDown(ev(1, 10, 10));
    h.onPointerCancel(ev(1, 10, 10));
    expect(v.target).toBeNull();
    h.onPointerDown(ev(1, 10, 10, 1000));
    h.onPointerUp(ev(1, 10, 10, 1000));
    expect(v.target).not.toBeNull();
    h.onPointerDown(ev(1, 12, 10, 1100));
    h.onPointerUp(ev(1, 12, 10, 1100));
    expect(acts).toEqual(['act']);
    // The walk the first tap began does not go on under the act.
    expect(v.target).toBeNull();
  });

  it('a place\'s drag holds its camera only while pressed, and its reader stands until its bounds are known', () => {
    const v = walkState({ x: -60, y: 420 });
    const f = newFollowFrame();
    const r = { ...rules(views[2], 'while-pressed'), bounds: null };
    v.target = { x: 500, y: 420 };
    for (let i = 0; i < 10; i++) stepFollow(v, r, view, i * 16, 0.016, f);
    expect(v.walker).toEqual({ x: -60, y: 420 });
    v.panning = true;
    v.cam.x = 300;
    stepFollow(v, r, view, 200, 0.016, f);
    expect(v.cam.x).toBe(300);
    v.panning = false;
    stepFollow(v, r, view, 216, 0.016, f);
    expect(v.cam.x).toBeLessThan(300);
  });
});
