// The archive's markup for a handful of scrolls, the lie of its cards and its trays, read off the view tree.
import type { VNode } from 'preact';
import { describe, expect, test } from 'vitest';
import { findingById, recordNumber } from '../../content/findings';
import { pageRealms, realmAccents, type PageRealm } from '../../content/realms';
import { hashString } from '../../content/seeded';
import { emptyScroll, makeScroll, type Scroll } from '../../expedition/scroll';
import { archiveView } from './ArchiveView';
import { cardLie, enteredRealms, performersMet, recordedFindings, stitchPoints, type TrayArtifact } from './holdings';
import { engineStitching, type Stitching } from './stitching';
import { builtEngine } from '../../tests/support/engine';

type Node = VNode<Record<string, unknown>>;

function flat(value: unknown): unknown[] {
  if (value === null || value === undefined || typeof value === 'boolean') return [];
  return Array.isArray(value) ? value.flatMap(flat) : [value];
}

const isNode = (value: unknown): value is Node => value !== null && typeof value === 'object' && 'props' in value;
const children = (node: unknown): unknown[] => (isNode(node) ? flat(node.props.children) : []);

function elements(node: unknown): Node[] {
  return flat(node).flatMap((n) => (isNode(n) ? [n, ...children(n).flatMap(elements)] : []));
}

function text(node: unknown): string {
  if (typeof node === 'string' || typeof node === 'number') return String(node);
  return flat(isNode(node) ? node.props.children : node).map(text).join('');
}

const classes = (n: Node) => String(n.props.class ?? '').split(' ');
const all = (root: unknown, cls: string) => elements(root).filter((n) => classes(n).includes(cls));
const one = (root: unknown, cls: string) => {
  const found = all(root, cls);
  expect(found, cls).toHaveLength(1);
  return found[0];
};

function scrollWith(fields: Partial<Scroll>): Scroll {
  return makeScroll({ ...emptyScroll(), ...fields });
}

function view(scroll: Scroll, options: { realms?: readonly PageRealm[]; artifacts?: TrayArtifact[]; stitching?: Stitching | null } = {}) {
  const realms = options.realms ?? pageRealms;
  return archiveView({
    realms,
    artifacts: options.artifacts ?? [],
    scroll,
    lists: {
      recorded: recordedFindings(scroll.discoveryIds),
      met: performersMet(realms, scroll.metArtists),
      entered: enteredRealms(scroll.discoveredRealms),
    },
    stitching: options.stitching ?? null,
  });
}

function sectionOf(root: unknown, title: string): Node {
  const found = all(root, 'sv-archive-section').filter((s) => text(one(s, 'sv-archive-title')) === title);
  expect(found, title).toHaveLength(1);
  return found[0];
}
const noteOf = (root: unknown, title: string) => text(one(sectionOf(root, title), 'sv-archive-note'));
const emptyOf = (root: unknown, title: string) => all(sectionOf(root, title), 'sv-archive-empty').map(text);

const emptyTexts = {
  Findings: 'Nothing recorded yet. Walk the plate and examine what you come across.',
  Catalogue: 'No keepers met. Enter a territory and its resident is catalogued.',
  Trays: 'No artifacts have been issued into the world yet. When they are, their pieces are laid out here and a tray completes only when every piece is held.',
};

describe('a fresh scroll', () => {
  const page = view(emptyScroll());

  test('the header, in order', () => {
    const header = elements(page).find((n) => n.type === 'header')!;
    expect(elements(header).filter((n) => ['p', 'h1'].includes(n.type as string)).map(text)).toEqual([
      'Ostmere · holdings',
      'The Archive',
      'What has been walked to, looked at and written down. Nothing appears here that was not found in the world.',
      '← Return to the plate',
    ]);
    const back = elements(header).find((n) => n.type === 'a')!;
    expect(back.props.href).toBe('/');
    expect(classes(back)).toContain('sv-link');
  });

  test('four sections with their notes and empty texts; the territories are all unentered', () => {
    expect(all(page, 'sv-archive-title').map(text)).toEqual(['Findings', 'Catalogue', 'Territories', 'Trays']);
    expect(noteOf(page, 'Findings')).toBe('0 of 21');
    expect(emptyOf(page, 'Findings')).toEqual([emptyTexts.Findings]);
    expect(noteOf(page, 'Catalogue')).toBe('0 of 13');
    expect(emptyOf(page, 'Catalogue')).toEqual([emptyTexts.Catalogue]);
    expect(noteOf(page, 'Territories')).toBe('0 of 13 entered');
    expect(emptyOf(page, 'Territories')).toEqual([]);
    const rows = all(page, 'sv-archive-territory');
    expect(rows).toHaveLength(13);
    for (const row of rows) {
      expect(text(one(row, 'sv-archive-territory-name'))).toBe('· · · · · · · ·');
      expect(text(one(row, 'sv-archive-keeper'))).toBe('unentered');
    }
    expect(noteOf(page, 'Trays')).toBe('none issued');
    expect(emptyOf(page, 'Trays')).toEqual([emptyTexts.Trays]);
    expect(all(page, 'sv-archive-card')).toEqual([]);
    expect(all(page, 'sv-archive-tray')).toEqual([]);
  });
});

describe('findings', () => {
  test('recorded in scroll order; an id no longer in the catalogue is neither shown nor counted', () => {
    const page = view(scrollWith({ discoveryIds: ['d-erased', 'd-gone-from-the-world', 'd-watchtower'] }));
    expect(noteOf(page, 'Findings')).toBe('2 of 21');
    expect(emptyOf(page, 'Findings')).toEqual([]);
    const cards = all(page, 'sv-archive-card');
    expect(cards.map((c) => text(one(c, 'sv-archive-name')))).toEqual(['Erased entry', 'Tower, abandoned']);
    expect(cards.map((c) => text(one(c, 'sv-archive-hidden')))).toEqual(['Finding 1', 'Finding 2']);
    expect(cards.map((c) => text(one(c, 'sv-archive-record')))).toEqual([recordNumber('d-erased'), recordNumber('d-watchtower')]);
    expect(text(one(cards[1], 'sv-archive-card-note'))).toBe(findingById.get('d-watchtower')!.note);
    // Only the unexplained finding carries the line.
    expect(all(cards[0], 'sv-archive-unexplained').map(text)).toEqual(['No explanation recorded.']);
    expect(all(cards[1], 'sv-archive-unexplained')).toEqual([]);
  });

  test('the same finding always lies at the same angle and shadow, whatever its place', () => {
    for (const id of ['d-watchtower', 'd-glass-shard', 'd-thalrose-bloom']) {
      const h = hashString(id);
      const lie = cardLie(id, 0);
      expect(lie.rotation).toBeCloseTo(((h % 9) - 4) * 0.8, 12);
      expect([lie.shadowOffset, lie.shadowBlur]).toEqual([6 + 3 * (h % 5), 16 + 5 * (h % 5)]);
      for (const i of [1, 2, 3, 7]) {
        const other = cardLie(id, i);
        expect([other.seed, other.rotation, other.shadowOffset, other.shadowBlur]).toEqual(
          [lie.seed, lie.rotation, lie.shadowOffset, lie.shadowBlur]);
      }
    }
    // Drawn first and then fourth, the card's face is the same; only its place in the cycle differs.
    const style = (ids: string[], i: number) =>
      all(view(scrollWith({ discoveryIds: ids })), 'sv-archive-card')[i].props.style as Record<string, unknown>;
    const first = style(['d-watchtower'], 0);
    const fourth = style(['d-erased', 'd-cassette', 'd-grove-ring', 'd-watchtower'], 3);
    expect(fourth.transform).toBe(first.transform);
    expect(fourth.boxShadow).toBe(first.boxShadow);
    expect(first.boxShadow).toMatch(/^0 \d+px \d+px rgba\(20, 18, 16, 0\.2\)$/);
    expect(first.transform).toMatch(/^rotate\(-?\d+(\.\d)?deg\)$/);
  });

  test.each([
    { i: 0, extraTop: 0, stacking: 10 },
    { i: 1, extraTop: 32, stacking: 9 },
    { i: 2, extraTop: 12, stacking: 8 },
    { i: 3, extraTop: 0, stacking: 7 },
    { i: 4, extraTop: 32, stacking: 10 },
    { i: 5, extraTop: 12, stacking: 9 },
  ])('card $i: extra top margin $extraTop, stacking $stacking', ({ i, extraTop, stacking }) => {
    expect(cardLie('d-cassette', i)).toMatchObject({ extraTop, stacking });
  });

  test('the stitching is drawn only once it is there, with the card seed, in a stretched 12 × 200 box', () => {
    const ids = ['d-cassette'];
    expect(all(view(scrollWith({ discoveryIds: ids })), 'sv-archive-stitch')).toEqual([]);
    const asked: number[] = [];
    const stitching: Stitching = (seed) => (asked.push(seed), 'M 5.0 0.0 C 5.0 1.0, 5.0 2.0, 5.0 3.0');
    const svg = one(view(scrollWith({ discoveryIds: ids }), { stitching }), 'sv-archive-stitch');
    expect(asked).toEqual([hashString('d-cassette')]);
    expect(svg.props).toMatchObject({ viewBox: '0 0 12 200', preserveAspectRatio: 'none' });
    expect(elements(svg).find((n) => n.type === 'path')!.props).toMatchObject({
      d: 'M 5.0 0.0 C 5.0 1.0, 5.0 2.0, 5.0 3.0', fill: 'none', stroke: '#141210', 'stroke-width': '1', 'stroke-opacity': '0.3',
    });
  });

  test('the stitching line runs down the box from y 0 to 192 in steps of 16', () => {
    expect(stitchPoints.map(([, y]) => y)).toEqual([0, 16, 32, 48, 64, 80, 96, 112, 128, 144, 160, 176, 192]);
    for (const [x, y] of stitchPoints) expect(x).toBe(5 + 2.6 * Math.sin(y / 27));
  });
});

describe('catalogue and territories', () => {
  test('performers met in realm order, with sorted links that open apart from this page', () => {
    const page = view(scrollWith({ metArtists: ['rosamund-kell', 'hollin-vey', 'mireille-osk'] }));
    expect(noteOf(page, 'Catalogue')).toBe('3 of 13');
    const rows = all(page, 'sv-archive-performer');
    const names = ['autumnal-realm', 'dead-flora-realm', 'thalrose'].map((slug) => pageRealms.find((r) => r.slug === slug)!);
    expect(rows.map((r) => text(one(r, 'sv-archive-performer-name')))).toEqual(names.map((r) => r.artists[0].displayName));
    // Hollin Vey's links are stored Spotify, SoundCloud, Instagram; shown in the display order.
    const links = elements(rows[0]).filter((n) => n.type === 'a');
    expect(links.map((a) => a.props.href)).toEqual(
      ['spotify', 'soundcloud', 'instagram'].map((p) => names[0].artists[0].links.find((l) => l.platform === p)!.url));
    for (const a of elements(page).filter((n) => n.type === 'a' && n.props.href !== '/')) {
      expect(a.props).toMatchObject({ target: '_blank', rel: 'noopener noreferrer' });
      expect(classes(a)).toContain('sv-link');
    }
    const archetype = one(rows[0], 'sv-archive-archetype');
    expect(text(archetype)).toBe(names[0].artists[0].archetype);
    expect(archetype.props.style).toEqual({ color: realmAccents['autumnal-realm'] });
    // A performer without an archetype has no second line.
    expect(names[1].artists[0].archetype).toBeNull();
    expect(all(rows[1], 'sv-archive-archetype')).toEqual([]);
  });

  test('an entered realm shows its name and first performer in its accent; one without a performer an empty end', () => {
    const [first, second] = pageRealms;
    const realms: PageRealm[] = [first, { ...second, artists: [] }, ...pageRealms.slice(2)];
    const page = view(scrollWith({ discoveredRealms: [second.slug, first.slug] }), { realms });
    expect(noteOf(page, 'Territories')).toBe('2 of 13 entered');
    const rows = all(page, 'sv-archive-territory');
    expect(text(one(rows[0], 'sv-archive-territory-name'))).toBe(first.name);
    expect(text(one(rows[0], 'sv-archive-keeper'))).toBe(first.artists[0].displayName);
    expect(one(rows[0], 'sv-archive-keeper').props.style).toEqual({ color: realmAccents[first.slug] });
    expect(text(one(rows[1], 'sv-archive-territory-name'))).toBe(second.name);
    expect(text(one(rows[1], 'sv-archive-keeper'))).toBe('');
    expect(text(one(rows[2], 'sv-archive-keeper'))).toBe('unentered');
  });
});

describe('trays', () => {
  const lantern: TrayArtifact = { artifactId: 'art-lantern', name: 'Lantern', pieceIds: ['p-1', 'p-2', 'p-3', 'p-4'], piecesRequired: 4 };
  const bell: TrayArtifact = { artifactId: 'art-bell', name: 'Bell', pieceIds: ['p-5', 'p-6'], piecesRequired: 2 };

  test('one tray per artifact: held count over required, the held slots first', () => {
    const page = view(scrollWith({ heldPieceIds: ['p-4', 'p-2', 'p-6', 'p-9'] }), { artifacts: [lantern, bell] });
    expect(noteOf(page, 'Trays')).toBe('2');
    expect(emptyOf(page, 'Trays')).toEqual([]);
    const trays = all(page, 'sv-archive-tray');
    expect(trays.map((t) => [text(one(t, 'sv-archive-tray-name')), text(one(t, 'sv-archive-tray-count'))])).toEqual([
      ['Lantern', '2/4'],
      ['Bell', '1/2'],
    ]);
    const slots = (t: Node) => all(t, 'sv-archive-slot').map((s) => classes(s).includes('sv-archive-slot-held'));
    expect(slots(trays[0])).toEqual([true, true, false, false]);
    expect(slots(trays[1])).toEqual([true, false]);
    expect(one(trays[0], 'sv-archive-slots').props.style).toEqual({ gridTemplateColumns: 'repeat(4, minmax(0, 1fr))' });
  });
});

describe('stitching from the engine', () => {
  test('the card line through jitterPoints with the card seed, as an open smooth path', async () => {
    const engine = await builtEngine();
    const seed = cardLie('d-harbour-light', 0).seed;
    const wobbled = engine.points({ op: 'jitterPoints', seed, points: stitchPoints, jitter: 1.9 });
    const [expected] = engine.paths({ op: 'smoothPath', points: wobbled, closed: false });
    const stitching = engineStitching(engine);
    expect(stitching(seed)).toBe(expected);
    expect(stitching(seed)).toMatch(/^M [\d.]+ [\d.-]+( C [^C]+){12}$/);
    expect(stitching(cardLie('d-erased', 0).seed)).not.toBe(expected);
  });
});
