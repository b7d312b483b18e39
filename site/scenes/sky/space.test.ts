import { describe, expect, it } from 'vitest';
import { placeById } from '../../content/places';
import { celestialBodies, celestialById, mooring } from '../../content/sky';
import {
  actOf, atMooring, bodyName, confirmationOf, nearBody, nearCollectible, offeredCollectibles, placeIdOf, shownLayers, skyLabel,
  skyPrompt, touchActionOf, type Nearness,
} from './space';

const body = (id: string) => celestialById(id)!;
const none = new Set<string>();

describe('what floats in the open fields', () => {
  it('offers the field collectibles not held, at their field point plus offset, the band at its sixth point', () => {
    const offered = offeredCollectibles([], none);
    expect(offered.map((o) => [o.collectible.id, o.at])).toEqual([
      ['space-piece-ladder-rung', { x: 4180, y: 2080 }],
      ['space-piece-shoal-tether', { x: 3500, y: 1640 }],
      ['space-key-mooring', { x: 6480, y: 4680 }],
    ]);
    expect(offeredCollectibles(['space-piece-ladder-rung'], none).map((o) => o.collectible.id)).not.toContain('space-piece-ladder-rung');
  });
});

describe('sighting, picking up and the act', () => {
  const offered = offeredCollectibles([], none);
  const giant = body('planet-quiet-giant');
  const sleeping = body('planet-sleeping');
  it.each([
    // point, near body, near collectible
    ['at the mooring', mooring, null, null],
    ['inside 1.5 r of the giant', { x: giant.at.x + 1.49 * giant.r, y: giant.at.y }, 'planet-quiet-giant', null],
    ['exactly 1.5 r away', { x: giant.at.x + 1.5 * giant.r, y: giant.at.y }, null, null],
    ['on the band rung', { x: 4180 + 149.9, y: 2080 }, null, 'space-piece-ladder-rung'],
    ['exactly 150 from the rung', { x: 4180 + 150, y: 2080 }, null, null],
    ['in the shoal beside its tether', { x: 3500, y: 1650 }, 'field-inner-scatter', 'space-piece-shoal-tether'],
  ] as const)('%s', (_label, p, bodyId, collectibleId) => {
    expect(nearBody(p)?.id ?? null).toBe(bodyId);
    expect(nearCollectible(p, offered)?.collectible.id ?? null).toBe(collectibleId);
  });

  it('takes the nearest of two overlapping bodies', () => {
    const p = { x: 3000, y: 1200 };
    const near = nearBody(p, [body('lunar-lands'), body('field-inner-scatter')]);
    expect(near?.id).toBe(Math.hypot(3000 - 2180, 1200 - 1380) < Math.hypot(3000 - 3360, 1200 - 1720) ? 'lunar-lands' : 'field-inner-scatter');
  });

  const rung = offered[0];
  it.each<[string, Nearness, boolean, ReturnType<typeof actOf>, string | null]>([
    ['a collectible before the mooring and the body', { collectible: rung, mooring: true, body: sleeping }, false,
      { kind: 'take', collectible: rung.collectible }, 'take'],
    ['the mooring before the body', { collectible: null, mooring: true, body: sleeping }, false, { kind: 'board' }, 'board'],
    ['a body with a place', { collectible: null, mooring: false, body: sleeping }, false, { kind: 'land', placeId: 'planet-sleeping' }, 'land'],
    ['a field without a place: the act names it, the button does not appear',
      { collectible: null, mooring: false, body: body('field-outer-drift') }, false, { kind: 'land', placeId: 'field-outer-drift' }, null],
    ['the inner sky names the reversed place', { collectible: null, mooring: false, body: body('lunar-lands') }, true,
      { kind: 'land', placeId: 'inner-lunar-lands' }, 'land'],
    ['an inner body without a reversed place', { collectible: null, mooring: false, body: sleeping }, true,
      { kind: 'land', placeId: 'inner-planet-sleeping' }, null],
    ['nothing near', { collectible: null, mooring: false, body: null }, false, null, null],
  ])('%s', (_label, near, inner, act, button) => {
    expect(actOf(near, inner)).toEqual(act);
    expect(touchActionOf(near, inner, none)).toBe(button);
  });

  it('starts at the mooring, so E at once goes back down', () => {
    const start = { ...mooring };
    const near: Nearness = { collectible: nearCollectible(start, offered), mooring: atMooring(start), body: nearBody(start) };
    expect(actOf(near, false)).toEqual({ kind: 'board' });
    expect(atMooring({ x: mooring.x + 260, y: mooring.y })).toBe(false);
  });
});

describe('detail by zoom and view', () => {
  const tiles = [
    { key: '0-0', x: 0, y: 0, w: 1365, h: 1280 },
    { key: '5-3', x: 6826, y: 3840, w: 1366, h: 1280 },
  ];
  const view = { x: 100, y: 100, w: 800, h: 500 };
  it.each([
    [1.2, false, [], []],
    [1.35, true, [], []],
    [2.6, true, ['0-0'], []],
    [6.5, true, ['0-0'], ['0-0']],
  ] as const)('at zoom ratio %d', (z, mid, near, micro) => {
    const shown = shownLayers(z, view, tiles, tiles);
    expect(shown.mid).toBe(mid);
    expect([...shown.near]).toEqual(near);
    expect([...shown.micro]).toEqual(micro);
  });
});

describe('the prompt line and the confirmations', () => {
  const blank = celestialById('planet-empty')!;
  const nothing = { collectible: null, mooring: false, body: null };
  it.each([
    ['nothing near', nothing, false, null],
    ['the mooring', { ...nothing, mooring: true }, false, 'The mooring. Press E to go back down'],
    ['the mooring, on touch', { ...nothing, mooring: true }, true, 'The mooring'],
    ['a key', { ...nothing, mooring: true, collectible: { collectible: { kind: 'key' }, at: { x: 0, y: 0 } } }, false, 'A key. Press E to pick it up'],
  ] as const)('%s', (_what, near, touch, line) => {
    expect(skyPrompt(near as never, false, new Set(), touch)).toBe(line);
  });

  it('names a body it may set down on with the key, and one it may not alone', () => {
    const enterable = !!placeById(placeIdOf(blank, false));
    expect(skyPrompt({ ...nothing, body: blank }, false, new Set(), false)).toBe(enterable ? 'The Blank. Press E to set down' : 'The Blank');
    // In the inner sky nearly every body has no place: its name alone.
    const planet = celestialBodies.find((b) => !placeById(placeIdOf(b, true)));
    if (planet) expect(skyPrompt({ ...nothing, body: planet }, true, new Set(), false)).toBe(bodyName(planet));
    expect(confirmationOf({ sighted: blank })).toBe('Sighted: The Blank');
    expect(skyLabel(false)).toMatch(/^The sky\. .*W A S D.*Press E.*Escape/);
  });
});
