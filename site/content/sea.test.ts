import { describe, expect, it } from 'vitest';
import {
  canBoard,
  inSightOfShip,
  isSeaSighting,
  type ShipState,
  routeLength,
  shipAt,
  shipRoute,
  shipRouteControl,
  voyage,
  voyagePeriod,
} from './sea';

const firstOf = (state: string) => voyage.find((s) => s.state === state)!;

// The period is not a whole number of milliseconds, so wrapped times agree to rounding only.
function expectSameShip(a: ShipState, b: ShipState) {
  expect(a.state).toBe(b.state);
  expect(a.visible).toBe(b.visible);
  expect(a.trace).toBe(b.trace);
  expect(a.at.x).toBeCloseTo(b.at.x, 6);
  expect(a.at.y).toBeCloseTo(b.at.y, 6);
  expect(a.heading).toBeCloseTo(b.heading, 9);
  expect(a.opacity).toBeCloseTo(b.opacity, 9);
}

describe('the ghost ship', () => {
  it('sails a closed smooth loop of fourteen samples per span', () => {
    expect(shipRouteControl).toHaveLength(63);
    expect(shipRoute).toHaveLength(63 * 14 + 1);
    expect(shipRoute[0]).toEqual(shipRoute[shipRoute.length - 1]);
    // Every fourteenth sample is a laid-down point.
    expect(shipRoute[14 * 7]).toEqual(shipRouteControl[7]);
    expect(routeLength).toBeGreaterThan(15000);
  });

  it('lays forty cycles of five states end to end', () => {
    expect(voyage).toHaveLength(200);
    expect(voyage.slice(0, 5).map((s) => s.state)).toEqual(['sailing', 'fog', 'vanished', 'absent', 'reappearing']);
    for (let i = 1; i < voyage.length; i++) expect(voyage[i].start).toBe(voyage[i - 1].end);
    expect(voyagePeriod).toBe(voyage[199].end);
  });

  it('is sailing, fully visible, at the first route point at time 0', () => {
    const ship = shipAt(0);
    expect(ship).toMatchObject({ state: 'sailing', opacity: 1, visible: true, trace: false, at: { x: 5837, y: 1922 } });
    const next = shipRoute[1];
    expect(ship.heading).toBeCloseTo(Math.atan2(next.y - 1922, next.x - 5837), 12);
  });

  it('repeats with the period and wraps a negative time into it', () => {
    for (const e of [0, 123456, 987654.5, 4_000_000]) expectSameShip(shipAt(e + voyagePeriod), shipAt(e));
    expectSameShip(shipAt(-1000), shipAt(voyagePeriod - 1000));
    expectSameShip(shipAt(-voyagePeriod * 3 - 5), shipAt(voyagePeriod - 5));
  });

  it('fades in fog, is gone while vanished and absent, and fades back in', () => {
    const fog = firstOf('fog');
    expect(shipAt(fog.start + (fog.end - fog.start) / 2).opacity).toBeCloseTo(0.5, 9);
    const vanished = firstOf('vanished');
    expect(shipAt(vanished.start + 1)).toMatchObject({ state: 'vanished', visible: false, trace: true });
    const absent = firstOf('absent');
    const span = absent.end - absent.start;
    expect(shipAt(absent.start + span * 0.2)).toMatchObject({ state: 'absent', opacity: 0, trace: true });
    expect(shipAt(absent.start + span * 0.3)).toMatchObject({ state: 'absent', opacity: 0, trace: false });
    const back = firstOf('reappearing');
    expect(shipAt(back.start + (back.end - back.start) * 0.75).opacity).toBeCloseTo(0.75, 9);
  });

  it('cannot be boarded or sighted while absent, even from where it is', () => {
    const absent = firstOf('absent');
    const ship = shipAt(absent.start + 1000);
    expect(ship.visible).toBe(false);
    expect(canBoard(ship.at, ship)).toBe(false);
    expect(inSightOfShip(ship.at, ship)).toBe(false);
  });

  it('comes back further along the coast than where it vanished', () => {
    for (let c = 0; c < 40; c++) {
      const absent = voyage[c * 5 + 3];
      const back = voyage[c * 5 + 4];
      const jump = back.from - (absent.from + absent.travel);
      expect(jump).toBeGreaterThanOrEqual(0.16 * routeLength);
      expect(jump).toBeLessThan(0.66 * routeLength);
    }
  });

  it('boards strictly within 210 units and sights strictly within 900', () => {
    const ship = shipAt(0);
    const off = (d: number) => ({ x: ship.at.x, y: ship.at.y + d });
    expect(canBoard(off(210), ship)).toBe(false);
    expect(canBoard(off(209.9), ship)).toBe(true);
    expect(inSightOfShip(off(900), ship)).toBe(false);
    expect(inSightOfShip(off(899.9), ship)).toBe(true);
    expect(canBoard(ship.at, undefined)).toBe(false);
  });

  it('knows its one sighting id', () => {
    expect(isSeaSighting('sea-ghost-ship-seen')).toBe(true);
    expect(isSeaSighting('sea-ghost-ship')).toBe(false);
  });
});
