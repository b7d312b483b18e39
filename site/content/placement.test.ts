import { describe, expect, it } from 'vitest';
import { innerRealms, mirrorToInner } from './inner';
import { portals } from './portals';

// The plate's realm seats, as the terrain lays them down; the engine owns the live table.
const seats: Record<string, [number, number]> = {
  'the-archives': [1060, 700],
  'eudaimonia-city': [2100, 3140],
  'autumnal-realm': [380, 1540],
  thalrose: [3860, 3140],
  'warped-woods': [1940, 1780],
  'magik-sector': [3260, 1300],
  'dream-grove': [4260, 1980],
  'crystal-caves': [4380, 740],
  'dead-flora-realm': [460, 2620],
  'outer-drift': [5020, 2940],
  'the-throne': [2300, 500],
  rebirth: [1060, 3500],
  'titan-age': [2940, 2380],
};

describe('placement against the realm seats', () => {
  it('keeps the plate centre fixed under the mirror', () => {
    expect(mirrorToInner({ x: 2944, y: 1920 })).toEqual({ x: 2944, y: 1920 });
  });

  // Where the mirror point put a location under the title, on the inner ladder's foot, or on a neighbour's
  // drawing, the map moves it a little way off (the map's layout checks say why each one must move).
  const nudged: Record<string, number> = {
    'inner-crystal-caves': 91, 'inner-the-throne': 215, 'inner-autumnal-realm': 494,
    'inner-dead-flora-realm': 168, 'inner-rebirth': 34,
  };

  it('places each mirrored inner realm at its seat seen through the mirror, rounded, or nudged off it', () => {
    const mirrored = innerRealms.filter((r) => r.realmSlug !== null);
    expect(mirrored).toHaveLength(13);
    for (const realm of mirrored) {
      const [x, y] = seats[realm.realmSlug!];
      const m = mirrorToInner({ x, y });
      const mirror = { x: Math.round(m.x), y: Math.round(m.y) };
      if (realm.id in nudged) expect(Math.round(Math.hypot(realm.at.x - mirror.x, realm.at.y - mirror.y)), realm.id).toBe(nudged[realm.id]);
      else expect(realm.at, realm.id).toEqual(mirror);
      expect(realm.radius).toBe(150);
    }
  });

  it('mirrors left to right and draws the rim in', () => {
    // A point on the right-hand rim lands left of centre, pulled in to 0.72 of the way out.
    const p = mirrorToInner({ x: 5888, y: 1920 });
    expect(p.x).toBeCloseTo(2944 - 2944 * 0.72, 9);
    expect(p.y).toBeCloseTo(1920 + 0.08 * 2944, 9);
  });

  it('stands every portal more than 1100 units from its realm seat', () => {
    for (const portal of portals) {
      const realm = innerRealms.find((r) => r.id === portal.leadsTo)!;
      const [x, y] = seats[realm.realmSlug!];
      expect(Math.hypot(portal.at.x - x, portal.at.y - y), portal.id).toBeGreaterThan(1100);
    }
  });
});
