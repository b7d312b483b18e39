import { describe, expect, it } from 'vitest';
import { canTakePiece, grantsOf, pieceById } from './artifacts';
import {
  inhabitants,
  inhabitantsOf,
  innerRealmById,
  innerRealmOpen,
  innerRealms,
  isInhabitant,
  isInnerRealm,
  nearestInhabitant,
  wormholeDestination,
} from './inner';
import { realmSlugs } from './realms';

const realm = (id: string) => innerRealmById(id)!;

describe('inner realms', () => {
  it('holds thirteen mirrors of the outer realms, then the eight further ones', () => {
    expect(innerRealms).toHaveLength(21);
    const mirrored = innerRealms.slice(0, 13);
    expect(mirrored.map((r) => r.id)).toEqual(mirrored.map((r) => `inner-${r.realmSlug}`));
    expect(new Set(mirrored.map((r) => r.realmSlug))).toEqual(new Set(realmSlugs()));
    expect(innerRealms.slice(13).every((r) => r.realmSlug === null)).toBe(true);
    for (const r of innerRealms) for (const id of r.after ?? []) expect(isInnerRealm(id), r.id).toBe(true);
    // Every inner realm is granted by exactly the artifact or key that names it.
    for (const r of innerRealms) expect(r.requires, r.id).toMatch(/^(art|key)-/);
  });

  it.each([
    ['inner-crystal-caves', 'art-crystal-caves'],
    ['inner-thalrose', 'art-thalrose'],
    ['inner-long-wood', 'key-green-hinge'],
    ['inner-the-under-range', 'key-weight-of-it'],
    ['inner-the-unfinished-room', 'key-long-survey'],
  ])('names %s as granted by %s', (id, grantor) => {
    expect(realm(id).requires).toBe(grantor);
  });

  it('keeps Under The Range closed until both the colossus and the seat have been visited', () => {
    const granted = grantsOf(['art-titan-age', 'art-the-throne', 'art-crystal-caves']);
    expect(granted.has('inner-the-under-range')).toBe(true);
    const underRange = realm('inner-the-under-range');
    expect(innerRealmOpen(underRange, granted, [])).toBe(false);
    expect(innerRealmOpen(underRange, granted, ['inner-titan-age'])).toBe(false);
    expect(innerRealmOpen(underRange, granted, ['inner-the-throne', 'inner-titan-age'])).toBe(true);
    expect(innerRealmOpen(underRange, new Set(), ['inner-the-throne', 'inner-titan-age'])).toBe(false);
    expect(innerRealmOpen(undefined, granted, [])).toBe(false);
  });

  it('lets the drift keeper hand over the mouth only after the Open Face has been visited', () => {
    const mouth = pieceById('piece-od-3')!;
    expect(canTakePiece(mouth, [], [], [])).toBe(false);
    expect(canTakePiece(mouth, [], [], ['inner-crystal-caves'])).toBe(true);
  });
});

describe('the wormhole', () => {
  it('chooses among all twenty-one when nothing is open, the same way for the same step', () => {
    const seen = new Set<string>();
    for (let step = 0; step < 40; step++) {
      const dest = wormholeDestination(step, new Set(), []);
      expect(isInnerRealm(dest)).toBe(true);
      expect(wormholeDestination(step, [], [])).toBe(dest);
      seen.add(dest);
    }
    // Forty seeded draws over twenty-one places land on a good spread of them.
    expect(seen.size).toBeGreaterThan(10);
  });

  it('only goes where it may when something is open', () => {
    const granted = grantsOf(['art-titan-age', 'art-the-throne', 'art-crystal-caves']);
    const open = ['inner-crystal-caves', 'inner-the-throne', 'inner-titan-age'];
    for (let step = 0; step < 30; step++) expect(open).toContain(wormholeDestination(step, granted, []));
    expect(wormholeDestination(5, ['inner-rebirth'], [])).toBe('inner-rebirth');
    // An unmet "after" keeps a granted realm out of the draw.
    expect(wormholeDestination(5, ['inner-the-turned-wood', 'inner-rebirth'], [])).toBe('inner-rebirth');
  });

  it('reads a damaged step count the way the scroll would', () => {
    expect(wormholeDestination(3.7, [], [])).toBe(wormholeDestination(3, [], []));
    expect(wormholeDestination(-2, [], [])).toBe(wormholeDestination(0, [], []));
    expect(wormholeDestination(Number.NaN, [], [])).toBe(wormholeDestination(0, [], []));
  });
});

describe('inhabitants', () => {
  it('holds twenty-five, five of them silent, each in a known inner realm', () => {
    expect(inhabitants).toHaveLength(25);
    expect(inhabitants.filter((i) => i.says === null).map((i) => i.id)).toEqual([
      'inn-cry-2',
      'inn-thr-2',
      'inn-drf-1',
      'inn-tit-2',
      'inn-lw-1',
    ]);
    for (const i of inhabitants) expect(isInnerRealm(i.locationId), i.id).toBe(true);
    expect(inhabitantsOf('inner-titan-age').map((i) => i.id)).toEqual(['inn-tit-1', 'inn-tit-2']);
    expect(inhabitantsOf('inner-nowhere')).toEqual([]);
    expect(isInhabitant('inn-room-1')).toBe(true);
    expect(isInhabitant('npc-aut-1')).toBe(false);
  });

  it('finds the nearest within reach, counting a point exactly at the limit', () => {
    // inner-titan-age at (3003, 2328); inn-tit-1 stands at offset (-230, 300): (2773, 2628).
    const titan = [realm('inner-titan-age')];
    expect(nearestInhabitant({ x: 2773 + 110, y: 2628 }, titan)).toMatchObject({
      inhabitant: { id: 'inn-tit-1' },
      at: { x: 2773, y: 2628 },
      distance: 110,
    });
    expect(nearestInhabitant({ x: 2773 + 110.01, y: 2628 }, titan)).toBeUndefined();
    expect(nearestInhabitant({ x: 2773 + 150, y: 2628 }, titan, 150)?.inhabitant.id).toBe('inn-tit-1');
    expect(nearestInhabitant({ x: 2773, y: 2628 }, [])).toBeUndefined();
  });

  it('finds a silent inhabitant like any other', () => {
    // inn-tit-2 stands at (3213, 2634) and says nothing.
    const near = nearestInhabitant({ x: 3213, y: 2640 }, innerRealms);
    expect(near?.inhabitant.id).toBe('inn-tit-2');
    expect(near?.inhabitant.says).toBeNull();
  });

  it('gives a tie to the earlier inhabitant', () => {
    // Halfway between inn-cry-1 (1530, 1340) and inn-cry-2 (1850, 1310) along their joining line.
    const mid = { x: 1690, y: 1325 };
    expect(nearestInhabitant(mid, [realm('inner-crystal-caves')], 200)?.inhabitant.id).toBe('inn-cry-1');
  });
});
