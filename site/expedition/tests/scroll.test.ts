import { describe, expect, it } from 'vitest';
import { cleanIdList, emptyScroll, exportScrollText, parseScroll, scrollVersion, serializeScroll, type Scroll } from '../scroll';

const fieldOrder = [
  'version', 'discoveredRealms', 'metArtists', 'heldPieceIds', 'completedArtifactIds', 'innerVisited', 'heardFrom',
  'openedPortalIds', 'discoveryIds', 'celestialSeen', 'seaSighted', 'wormholeStep', 'lastRealmSlug', 'updatedAt',
];

const v6 = (fields: Record<string, unknown>) => JSON.stringify({ version: 6, ...fields });
const record = (fields: Partial<Scroll>): Scroll => ({ ...emptyScroll(), ...fields });

const cases: [string, string | null | undefined, Scroll][] = [
  ['nothing', undefined, emptyScroll()],
  ['null', null, emptyScroll()],
  ['empty text', '', emptyScroll()],
  ['JSON null', 'null', emptyScroll()],
  ['an array', '[]', emptyScroll()],
  ['a number', '7', emptyScroll()],
  ['a string', '"scroll"', emptyScroll()],
  ['not JSON', '{version: 6', emptyScroll()],
  ['version 5 with findings', JSON.stringify({ version: 5, discoveryIds: ['d-watchtower', 'd-standing-stone'], updatedAt: 9 }), emptyScroll()],
  ['version as text', JSON.stringify({ version: '6', discoveryIds: ['d-watchtower'] }), emptyScroll()],
  ['legacy and canonical slug of one realm', v6({ discoveredRealms: ['glass-veil', 'dream-grove', 'crystal-caves', 'silent-throne', 'no-such-realm', 'the-throne'] }),
    record({ discoveredRealms: ['crystal-caves', 'dream-grove', 'the-throne'] })],
  ['completed artifacts recomputed from the pieces', v6({ heldPieceIds: ['piece-rb-1', 'piece-rb-2', 'piece-rb-3', 'piece-th-1', 'piece-zz-9', 'inner-piece-open-face'], completedArtifactIds: ['art-the-throne'] }),
    record({ heldPieceIds: ['piece-rb-1', 'piece-rb-2', 'piece-rb-3', 'piece-th-1', 'inner-piece-open-face'], completedArtifactIds: ['art-rebirth'] })],
  ['wormhole 3.7', v6({ wormholeStep: 3.7 }), record({ wormholeStep: 3 })],
  ['wormhole -2', v6({ wormholeStep: -2 }), record({ wormholeStep: 0 })],
  ['wormhole "4"', v6({ wormholeStep: '4' }), record({ wormholeStep: 0 })],
  ['updatedAt as a string of digits', v6({ updatedAt: '1765780000000' }), record({ updatedAt: 0 })],
  ['updatedAt as a number', v6({ updatedAt: 1765780000123.5 }), record({ updatedAt: 1765780000123.5 })],
  ['the clean-list example', v6({ metArtists: ['a', '', 7, 'a', 'b', null, {}] }), record({ metArtists: ['a', 'b'] })],
  ['the sea place id is not a sighting', v6({ seaSighted: ['sea-ghost-ship'] }), record({ seaSighted: [] })],
  ['the sea sighting id', v6({ seaSighted: ['sea-ghost-ship', 'sea-ghost-ship-seen', 'sea-ghost-ship-seen'] }), record({ seaSighted: ['sea-ghost-ship-seen'] })],
  ['unknown ids dropped one by one', v6({
    innerVisited: ['inner-rebirth', 'inner-nowhere', 'inner-long-wood'],
    heardFrom: ['npc-cry-1', 'inn-cry-1', 'npc-nobody-1'],
    openedPortalIds: ['portal-cave-mouth', 'portal-none'],
    discoveryIds: ['d-watchtower', 'd-unknown'],
    celestialSeen: ['planet-eyes', 'planet-x'],
  }), record({
    innerVisited: ['inner-rebirth', 'inner-long-wood'],
    heardFrom: ['npc-cry-1', 'inn-cry-1'],
    openedPortalIds: ['portal-cave-mouth'],
    discoveryIds: ['d-watchtower'],
    celestialSeen: ['planet-eyes'],
  })],
  ['last realm made canonical without a catalogue check', v6({ lastRealmSlug: 'glass-veil' }), record({ lastRealmSlug: 'crystal-caves' })],
  ['last realm unknown or empty kept', v6({ lastRealmSlug: '' }), record({ lastRealmSlug: '' })],
  ['last realm not a string', v6({ lastRealmSlug: 4 }), record({ lastRealmSlug: null })],
  ['lists of the wrong shape and extra fields', v6({ discoveryIds: 'd-watchtower', heardFrom: { 0: 'npc-cry-1' }, extra: true }), emptyScroll()],
];

describe('parseScroll', () => {
  it.each(cases)('%s', (_name, text, expected) => {
    const parsed = parseScroll(text);
    expect(parsed).toEqual(expected);
    expect(Object.keys(parsed)).toEqual(fieldOrder);
  });

  it.each(cases)('reads its own text back unchanged: %s', (_name, text) => {
    const parsed = parseScroll(text);
    const written = serializeScroll(parsed);
    expect(parseScroll(written)).toEqual(parsed);
    expect(serializeScroll(parseScroll(written))).toBe(written);
  });

  it('never throws on damaged text', () => {
    for (const text of ['{', '{"version":6,"discoveryIds":[', '\u0000', '{"version":6,"__proto__":{"x":1}}', '1e400']) {
      expect(() => parseScroll(text)).not.toThrow();
    }
  });
});

describe('cleanIdList', () => {
  it.each([
    [['a', '', 7, 'a', 'b'], ['a', 'b']],
    ['a', []],
    [null, []],
    [[null, {}, ['x']], []],
  ])('%j cleans to %j', (input, expected) => {
    expect(cleanIdList(input)).toEqual(expected);
  });
});

describe('text forms', () => {
  it('writes the empty record compactly, keys in order', () => {
    expect(scrollVersion).toBe(6);
    expect(serializeScroll(emptyScroll())).toBe(
      '{"version":6,"discoveredRealms":[],"metArtists":[],"heldPieceIds":[],"completedArtifactIds":[],'
      + '"innerVisited":[],"heardFrom":[],"openedPortalIds":[],"discoveryIds":[],"celestialSeen":[],"seaSighted":[],'
      + '"wormholeStep":0,"lastRealmSlug":null,"updatedAt":0}',
    );
  });

  it('keeps the order whatever order the fields were given in, with the shortest numbers', () => {
    const base: Scroll = { ...emptyScroll(), wormholeStep: 2, lastRealmSlug: 'rebirth', updatedAt: 1765780000000 };
    const reversed = Object.fromEntries(Object.entries(base).reverse()) as unknown as Scroll;
    const text = serializeScroll(reversed);
    expect(text).toBe(serializeScroll(base));
    expect(text.startsWith('{"version":6,"discoveredRealms":[]')).toBe(true);
    expect(text.endsWith('"wormholeStep":2,"lastRealmSlug":"rebirth","updatedAt":1765780000000}')).toBe(true);
    expect(serializeScroll({ ...base, updatedAt: 0.1 + 0.2 })).toContain('"updatedAt":0.30000000000000004}');
  });

  it('exports the same JSON indented by two spaces', () => {
    const scroll = record({ discoveryIds: ['d-watchtower'], updatedAt: 5 });
    const text = exportScrollText(scroll);
    expect(text).toBe(JSON.stringify(scroll, null, 2));
    expect(text.split('\n').slice(0, 3)).toEqual(['{', '  "version": 6,', '  "discoveredRealms": [],']);
    expect(text).toContain('  "discoveryIds": [\n    "d-watchtower"\n  ],');
  });
});
