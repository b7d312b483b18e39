import { describe, expect, it } from 'vitest';
import { findingById } from '../content/findings';
import { portalById } from '../content/portals';
import { pieceById } from '../content/artifacts';
import { ladderFoot } from '../content/sky';
import {
  actionFor, cameraTarget, easeCamera, heading, inLadderZone, keyDirection, ladderPrompt, LADDER_PROMPT, LADDER_PROMPT_TOUCH,
  nearPiece, nearRealm, regionAt, walkStep, type Nearness,
} from './walk';
import { wormholeAt } from './overlays';
import { occludersFirst } from './layers';
import { sceneKey } from './scene';

describe('key direction', () => {
  it.each([
    [['w'], { x: 0, y: -1 }],
    [['arrowdown'], { x: 0, y: 1 }],
    [['a', 'd'], { x: 0, y: 0 }],
    [['arrowleft', 'a'], { x: -1, y: 0 }],
    [['w', 's', 'd'], { x: 1, y: 0 }],
    [['arrowup', 'arrowright'], { x: 1, y: -1 }],
    [['e', 'm'], { x: 0, y: 0 }],
  ])('%j gives %j', (keys, dir) => {
    expect(keyDirection(new Set(keys))).toEqual(dir);
  });
});

describe('heading toward a travel target', () => {
  const walker = { x: 1000, y: 1000 };
  it.each([
    ['dropped when nearer than 5', { x: 1004.9, y: 1000 }, [], { x: 0, y: 0 }, null],
    ['kept at exactly 5', { x: 1005, y: 1000 }, [], { x: 5, y: 0 }, { x: 1005, y: 1000 }],
    ['kept while far', { x: 900, y: 1100 }, [], { x: -100, y: 100 }, { x: 900, y: 1100 }],
    ['keys win over it', { x: 900, y: 1000 }, ['d'], { x: 1, y: 0 }, { x: 900, y: 1000 }],
    ['opposite keys leave the target in charge', { x: 1100, y: 1000 }, ['a', 'd'], { x: 100, y: 0 }, { x: 1100, y: 1000 }],
  ])('%s', (_name, target, keys, direction, after) => {
    const h = heading(new Set(keys), walker, target);
    expect(h.direction).toEqual(direction);
    expect(h.target).toEqual(after);
  });

  it('walks 380 units a second and stops at the edge margin only', () => {
    expect(walkStep({ x: 1000, y: 1000 }, { x: 3, y: 4 }, 0.05)).toEqual({ x: 1000 + 0.6 * 19, y: 1000 + 0.8 * 19 });
    expect(walkStep({ x: 85, y: 3758 }, { x: -1, y: 1 }, 0.05)).toEqual({ x: 80, y: 3760 });
    expect(walkStep({ x: 1000, y: 1000 }, { x: 0.0005, y: 0 }, 0.05)).toBeNull();
  });
});

describe('camera target', () => {
  const fit = 0.2;
  const walker = { x: 1400, y: 1500 };
  const camera = { x: 2000, y: 900 };
  const base = { whole: false, zoomTarget: null as number | null, fit, held: false, camera, walker };
  it.each([
    ['first showing: whole plate, centred', {}, { scale: fit, x: 2944, y: 1920 }],
    ['the whole-plate view ignores the zoom target', { whole: true, zoomTarget: 3 * fit }, { scale: fit, x: 2944, y: 1920 }],
    ['at 1.02 fit it re-centres on the middle', { zoomTarget: 1.02 * fit }, { scale: 1.02 * fit, x: 2944, y: 1920 }],
    ['above 1.02 fit it follows the walker', { zoomTarget: 1.03 * fit }, { scale: 1.03 * fit, x: 1400, y: 1500 }],
    ['while held it stays on the camera', { zoomTarget: 3 * fit, held: true }, { scale: 3 * fit, x: 2000, y: 900 }],
    ['clamped to 26 fit', { zoomTarget: 40 * fit }, { scale: 26 * fit, x: 1400, y: 1500 }],
    ['clamped to 0.95 fit, then centred', { zoomTarget: 0.5 * fit }, { scale: 0.95 * fit, x: 2944, y: 1920 }],
  ])('%s', (_name, patch, expected) => {
    const t = cameraTarget({ ...base, ...patch });
    expect(t.scale).toBeCloseTo(expected.scale, 12);
    expect({ x: t.x, y: t.y }).toEqual({ x: expected.x, y: expected.y });
  });

  it('eases 0.055 of the way and snaps the scale within 0.0008', () => {
    expect(easeCamera({ scale: 1, x: 0, y: 100 }, { scale: 2, x: 100, y: 0 })).toEqual({ scale: 1.055, x: 5.5, y: 94.5 });
    expect(easeCamera({ scale: 1.0007, x: 0, y: 0 }, { scale: 1, x: 0, y: 0 }).scale).toBe(1);
  });
});

describe('the ladder zone', () => {
  it.each([
    [0, 0, true], [170, 0, true], [-170, -240, true], [0, 200, true],
    [171, 0, false], [0, -241, false], [0, 201, false],
  ])('offset (%d, %d) inside: %s', (dx, dy, inside) => {
    expect(inLadderZone({ x: ladderFoot.x + dx, y: ladderFoot.y + dy })).toBe(inside);
  });

  it('asks for E only from a walker who has not left the zone since the view was shown', () => {
    expect(ladderPrompt(true, false, false)).toBe(LADDER_PROMPT);
    expect(ladderPrompt(true, false, true)).toBeNull();
    expect(ladderPrompt(true, true, false)).toBeNull();
    expect(ladderPrompt(false, false, false)).toBeNull();
    // A touch screen is not asked for a key; its button climbs.
    expect(ladderPrompt(true, false, false, true)).toBe(LADDER_PROMPT_TOUCH);
    expect(LADDER_PROMPT_TOUCH).not.toMatch(/Press/);
    expect(ladderPrompt(true, true, false, true)).toBeNull();
  });
});

describe('the action order', () => {
  const finding = findingById.get('d-watchtower')!;
  const portal = portalById('portal-cave-mouth')!;
  const piece = pieceById('piece-ar-3')!;
  const none: Nearness = {
    inLadder: false, ladderFired: false, canBoard: false, piece: null, portal: null, finding: null, realm: null,
    granted: new Set(), found: [],
  };
  it.each<[string, Partial<Nearness>, string | null]>([
    ['nothing near', {}, null],
    ['the ladder comes first', { inLadder: true, canBoard: true, piece, realm: 'x' }, 'climb'],
    ['a fired ladder gives way', { inLadder: true, ladderFired: true, canBoard: true }, 'board'],
    ['boarding before a piece', { canBoard: true, piece }, 'board'],
    ['a piece before a portal', { piece, portal, granted: new Set([portal.id]) }, 'take'],
    ['a granted portal', { portal, granted: new Set([portal.id]), finding }, 'open'],
    ['a sealed portal is passed over', { portal, finding }, 'record'],
    ['a recorded finding is passed over', { finding, found: [finding.id], realm: 'the-throne' }, 'enter'],
    ['a realm last', { realm: 'the-throne' }, 'enter'],
  ])('%s', (_name, patch, kind) => {
    expect(actionFor({ ...none, ...patch })).toBe(kind);
  });
});

describe('nearness', () => {
  const seats = [
    { slug: 'first', anchor: { x: 1000, y: 1000 } },
    { slug: 'second', anchor: { x: 1100, y: 1000 } },
  ];
  it('a realm is near within 152 of its seat; the earlier realm wins where two reach', () => {
    expect(nearRealm({ x: 1050, y: 1000 }, seats)).toBe('first');
    expect(nearRealm({ x: 1252, y: 1000 }, seats)).toBe('second');
    expect(nearRealm({ x: 1253, y: 1000 }, seats)).toBeNull();
  });

  it('a piece is near within 70 while not held and available', () => {
    const at = { x: 1380 + 70, y: 1540 };
    expect(nearPiece(at, [], [], [])?.id).toBe('piece-ar-3');
    expect(nearPiece({ x: 1380 + 71, y: 1540 }, [], [], [])).toBeNull();
    expect(nearPiece(at, ['piece-ar-3'], [], [])).toBeNull();
    // This one waits for an inner realm to be visited.
    expect(nearPiece({ x: 1220, y: 1860 }, [], [], [])).toBeNull();
    expect(nearPiece({ x: 1220, y: 1860 }, [], [], ['inner-rebirth'])?.id).toBe('piece-df-3');
  });

  it('classes the ground under the pointer', () => {
    const square = [{ x: 0, y: 0 }, { x: 3000, y: 0 }, { x: 3000, y: 3000 }, { x: 0, y: 3000 }];
    const accents = { first: '#123456' };
    expect(regionAt({ x: 4000, y: 100 }, square, seats, accents)).toEqual({ region: 'sea' });
    expect(regionAt({ x: 1000, y: 1190 }, square, seats, accents)).toEqual({ region: 'realm', accent: '#123456' });
    expect(regionAt({ x: 896, y: 1510 }, square, seats, accents)).toEqual({ region: 'finding' });
    expect(regionAt({ x: 2000, y: 2900 }, square, seats, accents)).toEqual({ region: 'land' });
  });
});

describe('the wormhole', () => {
  it('falls back to the ladder when no candidate is on land', () => {
    expect(wormholeAt([], 0)).toEqual({ x: ladderFoot.x, y: ladderFoot.y });
    const islet = [{ x: 0, y: 0 }, { x: 10, y: 0 }, { x: 10, y: 10 }];
    expect(wormholeAt(islet, 3)).toEqual({ x: ladderFoot.x, y: ladderFoot.y });
  });

  it('moves with each passage and stays within the candidate box', () => {
    const all = [{ x: 0, y: 0 }, { x: 5888, y: 0 }, { x: 5888, y: 3840 }, { x: 0, y: 3840 }];
    const a = wormholeAt(all, 0);
    const b = wormholeAt(all, 1);
    expect(a).not.toEqual(b);
    expect(wormholeAt(all, 0)).toEqual(a);
    for (const p of [a, b]) {
      expect(p.x).toBeGreaterThanOrEqual(340);
      expect(p.x).toBeLessThan(5548);
      expect(p.y).toBeGreaterThanOrEqual(340);
      expect(p.y).toBeLessThan(3500);
    }
  });
});

describe('layers', () => {
  it('puts occluders first, keeping both groups in order, once per list', () => {
    const b = (key: string, occlude: boolean) => ({ key, d: 'M0 0', w: 1, o: 1, fill: false, occlude });
    const list = [b('s1', false), b('o1', true), b('s2', false), b('o2', true)];
    const out = occludersFirst(list);
    expect(out.map((x) => x.key)).toEqual(['o1', 'o2', 's1', 's2']);
    expect(occludersFirst(list)).toBe(out);
  });

  it('keys the scene cache by density and realm list', () => {
    expect(sceneKey(1.05, [{ slug: 'a' }, { slug: 'b' }])).toBe('1.05|a,b');
    expect(sceneKey(0.6, [])).toBe('0.6|');
    // The outer plate carries the portals' sigils; a plate without them must not share its entry.
    expect(sceneKey(0.6, [], [{ x: 1, y: 2 }, { x: 3, y: 4 }])).toBe('0.6||1,2;3,4');
  });
});
