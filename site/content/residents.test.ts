import { describe, expect, it } from 'vitest';
import { PLATFORMS } from './content';
import { isInnerRealm } from './inner';
import { listArtists } from './realms';
import { performerFor, performerRegister, residents, residentsOf } from './residents';
import { seededRandom, hashString } from './seeded';

describe('the performer register', () => {
  it('lists the realm performers, then the two of the sky, then the crew member', () => {
    const artists = listArtists();
    expect(performerRegister.map((p) => p.slug)).toEqual([...artists.map((a) => a.slug), 'ona-sill', 'marrowby', 'keel']);
    expect(performerRegister.slice(0, 13).every((p) => p.record === null && p.domain.kind === 'terrestrial')).toBe(true);
    expect(performerRegister.slice(13).map((p) => p.domain)).toEqual([
      { kind: 'celestial', bodyId: 'lunar-lands' },
      { kind: 'celestial', bodyId: 'whimsical-castle' },
      { kind: 'maritime', vesselId: 'ghost-ship' },
    ]);
  });

  it.each([
    ['lunar-lands', 'ona-sill'],
    ['whimsical-castle', 'marrowby'],
    ['ghost-ship', 'keel'],
    ['planet-eyes', undefined],
    ['sea-ghost-ship', undefined],
  ])('finds the performer of %s', (key, slug) => {
    expect(performerFor(key)?.slug).toBe(slug);
  });

  it('finds the throne realm performer by the realm slug', () => {
    const keeper = listArtists().find((a) => a.realmSlug === 'the-throne')!;
    expect(performerFor('the-throne')?.slug).toBe(keeper.slug);
  });

  it('lists the outside performers with the primary link first and the rest as written', () => {
    const sill = performerFor('lunar-lands')!;
    expect(sill.links.map((l) => l.platform)).toEqual(['bandcamp', 'soundcloud', 'instagram']);
    expect(sill.links[0].primary).toBe(true);
    expect('primary' in sill.links[1]).toBe(false);
    for (const entry of performerRegister.slice(13)) {
      expect(entry.links.filter((l) => l.primary)).toHaveLength(1);
      for (const link of entry.links) {
        expect(PLATFORMS).toContain(link.platform);
        expect(new URL(link.url).protocol).toBe('https:');
        expect(link.url).toBe(link.url.trim());
        expect(link.label.trim()).not.toBe('');
      }
    }
  });
});

describe('residents', () => {
  it('puts the crew member on the ship under the stage name in the register', () => {
    expect(residentsOf('sea-ghost-ship')).toEqual([
      expect.objectContaining({ id: 'crew-keel', name: 'Keel', at: { x: 96, y: 58 }, height: 36, facing: -1, cape: true }),
    ]);
    expect(residentsOf('whimsical-castle').map((r) => r.name)).toEqual(['Somebody by the door']);
    expect(residentsOf('lunar-lands').map((r) => r.id)).toEqual(['moon-path-keeper']);
    expect(residentsOf('nowhere')).toEqual([]);
  });

  it('meets seven realm performers again in the mirrors of their realms', () => {
    const reflections = residents.slice(3);
    const slugs = ['autumnal-realm', 'the-throne', 'crystal-caves', 'the-archives', 'dead-flora-realm', 'outer-drift', 'titan-age'];
    const expected = performerRegister.filter((p) => p.domain.kind === 'terrestrial' && slugs.includes(p.domain.realmSlug));
    expect(reflections.map((r) => r.id)).toEqual(expected.map((p) => `reflection-${p.slug}`));
    for (const r of reflections) {
      const performer = expected.find((p) => r.id === `reflection-${p.slug}`)!;
      expect(r.placeId).toBe(`inner-${(performer.domain as { realmSlug: string }).realmSlug}`);
      expect(isInnerRealm(r.placeId), r.placeId).toBe(true);
      expect(r.name).toBe(performer.name);
      expect(r).toMatchObject({ height: 34, cape: false });
      expect(residentsOf(r.placeId)).toContainEqual(r);
    }
  });

  it('places each reflection by its own seeded draws, facing back toward the middle', () => {
    for (const r of residents.slice(3)) {
      const draw = seededRandom(hashString(r.id));
      const side = draw() < 0.5 ? -1 : 1;
      expect(r.at).toEqual({ x: side * (110 + Math.round(90 * draw())), y: Math.round(60 * draw()) - 10 });
      expect(r.facing).toBe(-side);
      expect(Math.abs(r.at.x)).toBeGreaterThanOrEqual(110);
      expect(Math.abs(r.at.x)).toBeLessThanOrEqual(200);
    }
  });
});
