// The Inner Lands map's rules: the arrival, the ladder's been-outside rule, what E does, what is near,
// when a location opens, and where a label stands above its vignette.
import { describe, expect, test } from 'vitest';
import { inhabitantsOf, innerRealmById, innerRealms } from '../../content/inner';
import {
  INNER_LADDER, MAP_CENTRE, arrivalPoint, inLadderZone, interaction, labelOffset, ladderStep, layerKey,
  locationEntries, nearInhabitant, nearLocation, sceneryKey, type LadderState,
} from './model';

const loc = (id: string) => innerRealmById(id)!;

describe('arrival', () => {
  test.each([
    ['inner-crystal-caves', loc('inner-crystal-caves').at],
    ['inner-nowhere', MAP_CENTRE],
    [null, MAP_CENTRE],
  ])('%s starts at %o', (id, at) => {
    expect(arrivalPoint(id)).toEqual(at);
  });
});

describe('the ladder', () => {
  test('the zone is 200 either side of the base, 280 above and 240 below it', () => {
    const { x, y } = INNER_LADDER;
    expect([x, y]).toEqual([4593, 1229]);
    expect([[x + 200, y], [x - 200, y - 280], [x, y + 240]].every(([a, b]) => inLadderZone({ x: a, y: b }))).toBe(true);
    expect([[x + 200.1, y], [x, y - 280.1], [x, y + 240.1]].some(([a, b]) => inLadderZone({ x: a, y: b }))).toBe(false);
  });

  test('arriving inside the zone does not climb until the walker has left and come back, and climbs once', () => {
    const inside = { x: INNER_LADDER.x, y: INNER_LADDER.y + 100 };
    const outside = { x: INNER_LADDER.x + 260, y: INNER_LADDER.y };
    let state: LadderState = { beenOutside: false, climbed: false };
    const walk = (p: { x: number; y: number }) => {
      const r = ladderStep(state, p);
      state = r.state;
      return r.climb;
    };
    expect([walk(inside), walk(inside)]).toEqual([false, false]);
    expect([walk(outside), walk(inside)]).toEqual([false, true]);
    expect([walk(outside), walk(inside)]).toEqual([false, false]);
  });
});

describe('interact (E, Enter, Space, a double tap)', () => {
  const granted = new Set(['inner-crystal-caves']);
  const caves = loc('inner-crystal-caves');
  const throne = loc('inner-the-throne');
  test.each([
    ['in the ladder zone climbs', INNER_LADDER, null, 'climb'],
    ['away from every location leaves', { x: 300, y: 3600 }, null, 'leave'],
    ['near an open location arrives there', caves.at, caves, 'arrive'],
    ['near a closed location does nothing', throne.at, throne, 'none'],
  ] as const)('%s', (_name, at, near, kind) => {
    const what = interaction(at, near, granted, []);
    expect(what.kind).toBe(kind);
    if (what.kind === 'arrive') expect(what.location).toBe(caves);
  });
});

describe('what is near', () => {
  test('a location counts only strictly inside its radius, the nearest of two', () => {
    const caves = loc('inner-crystal-caves');
    expect(nearLocation(caves.at)).toBe(caves);
    expect(nearLocation({ x: caves.at.x + caves.radius - 0.01, y: caves.at.y })).toBe(caves);
    expect(nearLocation({ x: caves.at.x + caves.radius, y: caves.at.y })).toBeNull();
  });

  test('an inhabitant of a closed location is still heard within 110 units of where it stands', () => {
    const place = loc('inner-the-under-range');
    const [first] = inhabitantsOf(place.id);
    const at = { x: place.at.x + first.at.x, y: place.at.y + first.at.y };
    expect(nearInhabitant({ x: at.x + 110, y: at.y })?.id).toBe(first.id);
    expect(nearInhabitant({ x: at.x + 110.5, y: at.y })?.id).not.toBe(first.id);
  });
});

describe('the location layer', () => {
  test('a location opens only once every location of its after list is visited', () => {
    const granted = new Set(innerRealms.map((r) => r.id));
    const under = (visited: string[]) => locationEntries(granted, visited).find((e) => e.id === 'inner-the-under-range')!;
    expect(under([]).open).toBe(false);
    expect(under(['inner-titan-age']).open).toBe(false);
    expect(under(['inner-titan-age', 'inner-the-throne']).open).toBe(true);
  });

  test('a visit changes the rings but not the scenery; an opening changes both', () => {
    const granted = new Set(['inner-crystal-caves', 'inner-the-throne']);
    const before = locationEntries(granted, []);
    const visited = locationEntries(granted, ['inner-crystal-caves']);
    expect(sceneryKey(visited)).toBe(sceneryKey(before));
    expect(layerKey(visited)).not.toBe(layerKey(before));
    const more = locationEntries(new Set([...granted, 'inner-rebirth']), []);
    expect(sceneryKey(more)).not.toBe(sceneryKey(before));
    expect(before.find((e) => e.id === 'inner-crystal-caves')!.inhabitants.length).toBe(inhabitantsOf('inner-crystal-caves').length);
  });

  test.each([
    // The label stands 44 above the vignette's top, and never lower than 0.72 of the radius above the point.
    [150, -410, -454],
    [150, -30, -108],
    [170, 0, -122.4],
  ])('radius %d with top %d puts the baseline at %d', (radius, top, offset) => {
    expect(labelOffset(radius, top)).toBeCloseTo(offset, 9);
  });
});
