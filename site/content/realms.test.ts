import { describe, expect, it } from 'vitest';
import type { Artist, ArtistLink } from './content';
import slugTable from '../../world/data/realm-slugs.json';
import {
  DEFAULT_ACCENT,
  PLATFORMS,
  canonicalSlug,
  contentArtifacts,
  environmentFor,
  listArtists,
  loadSlugAliases,
  pageRealms,
  realmAccents,
  realmEnvironments,
  realmSlugs,
  realms,
  sortLinks,
} from './realms';

const link = (platform: string, url = `https://x.test/${platform}`): ArtistLink =>
  ({ platform, url, label: platform }) as ArtistLink;

describe('realm slugs', () => {
  it.each([
    ['glass-veil', 'crystal-caves'],
    ['silent-throne', 'the-throne'],
    ['crystal-caves', 'crystal-caves'],
    ['nowhere-at-all', 'nowhere-at-all'],
    ['constructor', 'constructor'],
  ])('canonicalSlug(%j) is %j', (slug, expected) => {
    expect(canonicalSlug(slug)).toBe(expected);
  });

  it('reads the older slugs from the world table the engine compiles in', () => {
    for (const [older, current] of Object.entries(slugTable.aliases)) expect(canonicalSlug(older)).toBe(current);
    expect(loadSlugAliases(slugTable, realmSlugs())).toEqual({ 'glass-veil': 'crystal-caves', 'silent-throne': 'the-throne' });
  });

  it.each([
    ['no table', null, '[content] data/realm-slugs.json: expected an object of aliases'],
    ['aliases as a list', { aliases: [['glass-veil', 'crystal-caves']] }, '[content] data/realm-slugs.json: expected an object of aliases'],
    ['an alias to no realm', { aliases: { 'glass-veil': 'glass-caves' } }, '[content] realm slug alias "glass-veil": "glass-caves" is no realm\'s slug'],
    ['an alias to a number', { aliases: { 'glass-veil': 3 } }, '[content] realm slug alias "glass-veil": 3 is no realm\'s slug'],
    ['a current slug made an alias', { aliases: { 'the-throne': 'crystal-caves' } }, '[content] realm slug alias "the-throne": is a current realm\'s slug'],
  ])('refuses %s', (_label, raw, message) => {
    expect(() => loadSlugAliases(raw, realmSlugs())).toThrow(message);
  });

  it('lists the thirteen slugs in catalogue order', () => {
    expect(realmSlugs()).toEqual([
      'autumnal-realm',
      'the-throne',
      'crystal-caves',
      'the-archives',
      'dead-flora-realm',
      'warped-woods',
      'outer-drift',
      'magik-sector',
      'titan-age',
      'eudaimonia-city',
      'dream-grove',
      'rebirth',
      'thalrose',
    ]);
  });
});

describe('sortLinks', () => {
  it('orders by display rank and keeps stored order within a rank', () => {
    const artist = {
      links: [
        link('instagram'),
        link('soundcloud', 'https://a.test/1'),
        link('spotify'),
        link('soundcloud', 'https://a.test/2'),
        link('myspace'),
        link('website'),
      ],
    } as Artist;
    const sorted = sortLinks(artist);
    expect(sorted.map((l) => l.url)).toEqual([
      'https://x.test/spotify',
      'https://a.test/1',
      'https://a.test/2',
      'https://x.test/instagram',
      'https://x.test/website',
      'https://x.test/myspace',
    ]);
    expect(sorted).not.toBe(artist.links);
    expect(artist.links[0].platform).toBe('instagram');
  });
});

describe('environments and accents', () => {
  it('falls back to the warped woods for an unknown slug', () => {
    expect(environmentFor('glass-veil')).toBe(environmentFor('warped-woods'));
    expect(environmentFor('nowhere').accent).toBe('#64704A');
  });

  it('uses the environment accent, not the theme accent', () => {
    expect(realmAccents['the-throne']).toBe('#3E4658');
    expect(realms.find((r) => r.slug === 'the-throne')!.theme.accent).toBe('#526A78');
    expect(DEFAULT_ACCENT).toBe('#8C1717');
    expect(Object.keys(realmAccents)).toEqual(realmSlugs());
  });

  it('has one environment record per realm, in catalogue order, with sound values', () => {
    expect(realmEnvironments.map((e) => e.slug)).toEqual(realmSlugs());
    for (const e of realmEnvironments) {
      expect(e.air).toBeGreaterThanOrEqual(0);
      expect(e.air).toBeLessThanOrEqual(1);
      expect(e.accent).toMatch(/^#[0-9A-F]{6}$/);
    }
    expect(realmEnvironments.filter((e) => e.ceremonialApproach).map((e) => e.slug)).toEqual([
      'the-throne',
      'eudaimonia-city',
    ]);
    expect(realmEnvironments.filter((e) => e.unreachableByRoad).map((e) => e.slug)).toEqual(['outer-drift']);
  });
});

describe('the world content supplied', () => {
  const artists = listArtists();

  it('has thirteen realms, each with two lore lines, a summary and exactly its own performer', () => {
    expect(realms).toHaveLength(13);
    expect(artists).toHaveLength(13);
    expect(pageRealms.map((r) => r.slug)).toEqual(realmSlugs());
    for (const realm of pageRealms) {
      expect(realm.summary.trim()).not.toBe('');
      expect(realm.lore).toHaveLength(2);
      expect(realm.state).toBe('open');
      expect(realm.unlockedBy).toEqual([]);
      expect(realm.characterSlug).toBeNull();
      expect(realm.theme.paper).toBe('#F1EBDD');
      expect(realm.artists).toHaveLength(1);
      expect(realm.artists[0].realmSlug).toBe(realm.slug);
      expect(realm.artistSlugs).toEqual([realm.artists[0].slug]);
    }
    expect(contentArtifacts).toEqual([]);
    expect(Object.isFrozen(pageRealms[0].artists[0].links[0])).toBe(true);
    expect(Object.isFrozen(environmentFor('rebirth'))).toBe(true);
  });

  it('gives every performer an id from its slug, https links on accepted platforms, and three without a title', () => {
    for (const a of artists) {
      expect(a.id).toBe(`artist_${a.slug.replace(/-/g, '_')}`);
      expect(a.bio).toBeNull();
      expect(a.links.length).toBeGreaterThan(0);
      for (const l of a.links) {
        expect(PLATFORMS).toContain(l.platform);
        expect(new URL(l.url).protocol).toBe('https:');
      }
    }
    expect(artists.filter((a) => a.archetype === null)).toHaveLength(3);
    expect(listArtists()).not.toBe(listArtists());
  });

  it('keeps the realm table values', () => {
    const rows = realms.map((r) => [r.slug, r.id, r.name, r.theme.ink, r.theme.wash, r.theme.accent].join(' | '));
    expect(rows).toEqual([
      'autumnal-realm | realm_autumnal | The Autumnal Realm | #111111 | #EBE4D2 | #8C1717',
      'the-throne | realm_silent_throne | The Throne | #111111 | #E8E1CE | #526A78',
      'crystal-caves | realm_glass_veil | Crystal Caves | #111111 | #EDE6D6 | #526A78',
      'the-archives | realm_archives | The Archives | #111111 | #EBE4D2 | #526A78',
      'dead-flora-realm | realm_dead_flora | The Dead Flora Realm | #111111 | #E8E1CE | #64704A',
      'warped-woods | realm_warped_woods | The Warped Woods | #111111 | #EDE6D6 | #64704A',
      'outer-drift | realm_outer_drift | The Outer Drift | #111111 | #EBE4D2 | #526A78',
      'magik-sector | realm_magik_sector | The Magik Sector | #111111 | #E8E1CE | #8C1717',
      'titan-age | realm_titan_age | The Titan Age | #111111 | #EDE6D6 | #8C1717',
      'eudaimonia-city | realm_eudaimonia | Eudaimonia City | #111111 | #EBE4D2 | #64704A',
      'dream-grove | realm_dream_grove | Dream Grove | #141210 | #E9E4D6 | #5E6B5A',
      'rebirth | realm_rebirth | Rebirth | #141210 | #E7E6D6 | #5F7048',
      'thalrose | realm_thalrose | Thalrose | #141210 | #EBE3DC | #7A4652',
    ]);
  });
});
