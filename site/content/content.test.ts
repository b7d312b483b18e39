import { describe, expect, it } from 'vitest';
import { ContentError, loadContent } from './content';

type Json = any;

function artist(slug: string, realmSlug: string): Json {
  return {
    id: `artist_${slug.replace(/-/g, '_')}`,
    slug,
    name: 'Ada Reed',
    archetype: null,
    realmSlug,
    links: [{ platform: 'spotify', url: 'https://open.spotify.com/artist/x', label: 'Spotify' }],
    images: ['kept-out.png'],
    releases: [{ title: 'kept out' }],
  };
}

function realm(slug: string, artistSlugs: string[]): Json {
  return {
    id: `realm_${slug}`,
    slug,
    name: 'A Realm',
    summary: 'One sentence.',
    lore: ['First.', 'Second.'],
    artistSlugs,
    geometry: {
      path: 'M 0 0 L 10 0 L 10 10 Z',
      labelAnchor: { x: 1, y: 2 },
      entryPoint: { x: 3, y: 4 },
      focus: { x: 0, y: 0, width: 100, height: 80 },
    },
    theme: { ink: '#111111', wash: '#EBE4D2', accent: '#8C1717', paper: '#F1EBDD' },
    environment: { background: 'ignored', midground: 3, foreground: null },
    state: 'open',
  };
}

function contentArtifact(slug: string): Json {
  return {
    artifactId: `a-${slug}`,
    slug,
    name: 'Thing',
    description: 'A thing.',
    collection: 'c',
    rarity: 'rare',
    piecesRequired: 2,
    origin: 'o',
    creator: 'c',
    generation: 1,
    discoveredAt: null,
    pieceIds: ['p1', 'p2'],
    powers: [{ id: 'pw', kind: 'portal', name: 'P', description: 'D.' }],
    unlock: { method: 'm', condition: 'c' },
    artistSlug: 'ada',
  };
}

function base(): Json {
  return {
    _palette: 'never read',
    artists: [artist('ada', 'north'), artist('bea', 'south')],
    realms: [realm('north', ['ada']), realm('south', ['bea'])],
    artifacts: [contentArtifact('one')],
    collections: [{ id: 'c1', slug: 'c1', name: 'C', artistSlug: null }],
  };
}

function failure(mutate: (file: Json) => Json | void): string {
  const file = base();
  const replaced = mutate(file);
  try {
    loadContent(replaced === undefined ? file : replaced);
  } catch (error) {
    expect(error).toBeInstanceOf(ContentError);
    return (error as Error).message;
  }
  throw new Error('expected a ContentError');
}

describe('loadContent', () => {
  it('reads a valid file with defaults in place and notes ignored', () => {
    const file = base();
    file.artists[0].links.push({
      platform: 'instagram',
      url: '  https://www.instagram.com/ada/ ',
      label: 'Instagram',
      primary: true,
    });
    const content = loadContent(file);
    const [ada] = content.artists;
    expect(ada.displayName).toBe('Ada Reed');
    expect(ada.active).toBe(true);
    expect(ada.bio).toBeNull();
    expect(ada.images).toEqual([]);
    expect(ada.releases).toEqual([]);
    expect('primary' in ada.links[0]).toBe(false);
    expect(ada.links[1]).toEqual({
      platform: 'instagram',
      url: 'https://www.instagram.com/ada/',
      label: 'Instagram',
      primary: true,
    });
    const [north] = content.realms;
    expect(Object.keys(north)).toEqual([
      'id',
      'slug',
      'name',
      'summary',
      'lore',
      'artistSlugs',
      'characterSlug',
      'geometry',
      'theme',
      'environment',
      'state',
      'unlockedBy',
    ]);
    expect(north.characterSlug).toBeNull();
    expect(north.unlockedBy).toEqual([]);
    expect(north.environment).toEqual({ background: null, midground: null, foreground: null });
    expect(content.artifacts[0].powers[0].grants).toEqual([]);
    expect(content.artifacts[0].unlock.requires).toEqual([]);
  });

  it('reads absent artifacts and collections as empty', () => {
    const file = base();
    delete file.artifacts;
    delete file.collections;
    const content = loadContent(file);
    expect(content.artifacts).toEqual([]);
    expect(content.collections).toEqual([]);
  });

  it('keeps a displayName, an explicit active flag and a string value untrimmed', () => {
    const file = base();
    Object.assign(file.artists[0], { displayName: 'ADA', active: false, name: ' Ada ' });
    const [ada] = loadContent(file).artists;
    expect([ada.name, ada.displayName, ada.active]).toEqual([' Ada ', 'ADA', false]);
  });

  it.each<[string, (f: Json) => Json | void, string]>([
    ['file not an object', () => [], '[content] data/content.json: expected an object'],
    ['null file', () => null, '[content] data/content.json: expected an object'],
    ['artists not an array', (f) => void (f.artists = {}), '[content] content#artists: expected an array'],
    ['realms missing', (f) => void delete f.realms, '[content] content#realms: expected an array'],
    ['artifacts not an array', (f) => void (f.artifacts = null), '[content] content#artifacts: expected an array'],
    ['collections not an array', (f) => void (f.collections = 'x'), '[content] content#collections: expected an array'],
    ['artist not an object', (f) => void (f.artists[1] = 'x'), '[content] artists[1]: expected an object'],
    ['blank name', (f) => void (f.artists[0].name = '  '), '[content] artists[0].name: expected a non-empty string'],
    ['archetype missing', (f) => void delete f.artists[0].archetype, '[content] artists[0].archetype: expected a non-empty string'],
    ['active not boolean', (f) => void (f.artists[0].active = 'yes'), '[content] artists[0].active: expected a boolean'],
    ['links not an array', (f) => void (f.artists[0].links = 'x'), '[content] artists[0].links: expected an array'],
    [
      'unknown platform',
      (f) => void (f.artists[0].links[0].platform = 'myspace'),
      '[content] artists[0].links[0].platform: unknown platform "myspace". Add it to PLATFORMS first.',
    ],
    [
      'unparseable url',
      (f) => void (f.artists[1].links[0].url = ' not a url '),
      '[content] artists[1].links[0].url: not a parseable URL: not a url',
    ],
    [
      'http url',
      (f) => void (f.artists[0].links[0].url = 'http://example.com/a'),
      '[content] artists[0].links[0].url: must use https, got http:: http://example.com/a',
    ],
    [
      'primary not boolean',
      (f) => void (f.artists[0].links[0].primary = 1),
      '[content] artists[0].links[0].primary: expected a boolean',
    ],
    ['realm not an object', (f) => void (f.realms[0] = 4), '[content] realms[0]: expected an object'],
    ['lore line blank', (f) => void (f.realms[1].lore[1] = ''), '[content] realms[1].lore[1]: expected a non-empty string'],
    [
      'anchor not finite',
      (f) => void (f.realms[0].geometry.labelAnchor.x = '1'),
      '[content] realms[0].geometry.labelAnchor.x: expected a finite number',
    ],
    [
      'focus of zero height',
      (f) => void (f.realms[0].geometry.focus.height = 0),
      '[content] realms[0].geometry.focus: width and height must be positive',
    ],
    ['theme colour missing', (f) => void delete f.realms[0].theme.paper, '[content] realms[0].theme.paper: expected a non-empty string'],
    ['unknown state', (f) => void (f.realms[0].state = 'hidden'), '[content] realms[0].state: unknown realm state "hidden"'],
    ['unknown rarity', (f) => void (f.artifacts[0].rarity = 'epic'), '[content] artifacts[0].rarity: unknown rarity "epic"'],
    [
      'piece count mismatch',
      (f) => void Object.assign(f.artifacts[0], { piecesRequired: 3, pieceIds: ['a', 'b', 'c', 'd'] }),
      '[content] artifacts[0]: piecesRequired (3) does not match pieceIds.length (4)',
    ],
    ['collection name missing', (f) => void delete f.collections[0].name, '[content] collections[0].name: expected a non-empty string'],
    ['duplicate artist id', (f) => void (f.artists[1].id = f.artists[0].id), '[content] artist ids: duplicate value "artist_ada"'],
    ['duplicate artist slug', (f) => void (f.artists[1].slug = 'ada'), '[content] artist slugs: duplicate value "ada"'],
    ['duplicate realm id', (f) => void (f.realms[1].id = 'realm_north'), '[content] realm ids: duplicate value "realm_north"'],
    [
      'duplicate realm slug under different ids',
      (f) => void (f.realms[1].slug = 'north'),
      '[content] realm slugs: duplicate value "north"',
    ],
    [
      'duplicate artifact id',
      (f) => void f.artifacts.push(contentArtifact('two'), { ...contentArtifact('three'), artifactId: 'a-two' }),
      '[content] artifact ids: duplicate value "a-two"',
    ],
    [
      'artist realm unknown',
      (f) => void (f.artists[1].realmSlug = 'west'),
      '[content] artist "bea": realmSlug "west" matches no realm',
    ],
    [
      'realm artist unknown',
      (f) => void (f.realms[1].artistSlugs = ['bea', 'cy']),
      '[content] realm "south": artistSlug "cy" matches no artist',
    ],
    [
      'artifact artist unknown',
      (f) => void (f.artifacts[0].artistSlug = 'zed'),
      '[content] artifact "one": artistSlug "zed" matches no artist',
    ],
  ])('%s', (_name, mutate, message) => {
    expect(failure(mutate)).toBe(message);
  });

  it('stops at the first failed check in the documented order', () => {
    // Realms are read after artists, and uniqueness comes after every record was read.
    expect(
      failure((f) => {
        f.realms[0].state = 'gone';
        f.artists[1].name = '';
      }),
    ).toBe('[content] artists[1].name: expected a non-empty string');
    expect(
      failure((f) => {
        f.realms[1].slug = 'north';
        f.realms[1].id = 'realm_north';
      }),
    ).toBe('[content] realm ids: duplicate value "realm_north"');
    expect(
      failure((f) => {
        f.realms[1].slug = 'north';
        f.artists[0].realmSlug = 'nowhere';
      }),
    ).toBe('[content] realm slugs: duplicate value "north"');
  });
});
