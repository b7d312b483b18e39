// The furniture's markup and its place in the layer order, read off the element tree (components called out).
import { isValidElement, type VNode } from 'preact';
import { describe, expect, test } from 'vitest';
import { realmAccents } from '../content/realms';
import { hashString } from '../content/seeded';
import type { FurnitureDrawings } from '../engine/drawings';
import { switchGroups } from './tiles';
import {
  AtlasTitle, centredAsSvg, CompassRose, labelTilt, marginNoteTable, MarginNotes, MONO, RealmLabels, ScaleBar, SERIF, titleLetters,
} from './Furniture';
import { plateLayerTree } from './layers';
import type { DrawnScene } from './scene';
import { plateStyle, type PlateStyle } from './style';
import { groupSwitches } from './tiles';

interface El { tag: string; props: Record<string, unknown>; children: Tree[] }
type Tree = El | string;

function expand(node: unknown): Tree[] {
  if (node === null || node === undefined || typeof node === 'boolean') return [];
  if (Array.isArray(node)) return node.flatMap(expand);
  if (typeof node === 'string' || typeof node === 'number') return [String(node)];
  if (!isValidElement(node)) throw new Error(`not markup: ${String(node)}`);
  const { type, props } = node as VNode<Record<string, unknown>>;
  // Memoised components set their own comparison on `this`, so they are called with one.
  if (typeof type === 'function') return expand((type as (p: object) => unknown).call({}, props));
  const { children, ...rest } = props;
  return [{ tag: type as string, props: rest, children: expand(children) }];
}

const all = (trees: Tree[], match: (el: El) => boolean): El[] =>
  trees.flatMap((c) => (typeof c === 'string' ? [] : [...(match(c) ? [c] : []), ...all(c.children, match)]));
const text = (t: Tree): string => (typeof t === 'string' ? t : t.children.map(text).join(''));
const layer = (name: string) => (el: El) => el.props['data-layer'] === name;

const path = (d: string, w: number, o = 0.5) => ({ d, w, o, fill: false, occlude: false });
const furniture: FurnitureDrawings = {
  frame: [path('M 34 34 Z', 2.4)],
  titleRules: [path('M 2384 114', 2.2)],
  titleOrnament: [path('M 2953 360', 1.2)],
  workings: [path('M 60 768', 0.4)],
  titleCartouche: [{ d: 'M 2344 78 Z', w: 0, o: 1, fill: false, occlude: true }, path('M 2344 78 Z', 1.6)],
};
const scene: DrawnScene = {
  land: { outline: [], path: 'M 0 0 Z', shore: [], sea: [{ key: 's', d: 'M 1 1', w: 1, o: 1, fill: false, occlude: false }] },
  far: [],
  mid: [],
  midTiles: [],
  nearTiles: [],
  microTiles: [],
  territories: [
    { slug: 'crystal-caves', hit: [], label: { x: 1000, y: 800 }, anchor: { x: 1000, y: 940 } },
    { slug: 'no-such-realm', hit: [], label: { x: 3000, y: 2000 }, anchor: { x: 3000, y: 2140 } },
  ],
  detailed: false,
};
const realms = [{ slug: 'crystal-caves', name: 'Crystal Caves', artist: 'Someone' }];
const mount = { mid: true, nearOn: false, microOn: false, midTiles: [], tiles: [], micro: [] };

function layers(style: Readonly<PlateStyle>) {
  return expand(plateLayerTree({ scene, hatch: [], style, realms, furniture, mount }));
}

describe('the layer order', () => {
  test('the furniture stands in its places among the plate layers', () => {
    const top = (layers(plateStyle) as El[]).map((el) => el.props['data-layer']);
    expect(top).toEqual(['frame', 'sea', 'land', 'hatch', 'shore', 'far', 'mid', 'near', 'micro', 'title', 'labels', 'annotations', 'compass']);
    const [mid] = all(layers(plateStyle), layer('mid'));
    expect(mid.children.map((c) => (c as El).props['data-layer'])).toEqual(['authored', 'workings']);
    // The pen work is the engine's, drawn once per look.
    const [frame] = all(layers(plateStyle), layer('frame'));
    expect(frame.children).toHaveLength(1);
    expect((frame.children[0] as El).props).toMatchObject({ d: 'M 34 34 Z', 'stroke-width': 2.4, stroke: plateStyle.ink });
    // Nothing of the furniture answers the pointer.
    for (const name of ['frame', 'title', 'labels', 'annotations', 'compass', 'workings'])
      expect(all(layers(plateStyle), layer(name))[0].props['pointer-events']).toBe('none');
  });

  test.each([
    ['annotations', 'annotations'],
    ['plate', 'frame'],
    ['workings', 'workings'],
    ['sea', 'sea'],
  ] as const)('with %s off exactly its piece disappears', (field, name) => {
    const on = layers(plateStyle);
    const off = layers({ ...plateStyle, [field]: false });
    expect(all(off, layer(name))).toHaveLength(0);
    // Everything else is the same markup in the same order.
    const without = (trees: Tree[]): Tree[] =>
      trees.flatMap((t) => (typeof t !== 'string' && t.props['data-layer'] === name ? [] : [typeof t === 'string' ? t : { ...t, children: without(t.children) }]));
    expect(off).toEqual(without(on));
  });

  test('the pen work may arrive after the plate: the lettering is there before it', () => {
    const trees = expand(plateLayerTree({ scene, hatch: [], style: plateStyle, realms, furniture: null, mount }));
    expect(all(all(trees, layer('frame')), (el) => el.tag === 'path')).toHaveLength(0);
    expect(all(all(trees, layer('title')), (el) => el.tag === 'text').map(text)).toEqual([
      'THE OSTMERE', 'Illustrated Atlas', 'PLATE I · SURVEYED IN PART',
    ]);
  });
});

describe('realm labels', () => {
  test('a label for each territory whose realm is in the list, name above the performer', () => {
    const groups = all(expand(<RealmLabels territories={scene.territories} realms={realms} />), (el) => el.tag === 'g');
    expect(groups.map((g) => g.props['data-realm'])).toEqual(['crystal-caves']);
    const [name, artist] = groups[0].children as El[];
    expect(text(name)).toBe('Crystal Caves');
    expect(name.props).toMatchObject({
      class: 'sv-label', x: 1000, y: 800, 'text-anchor': 'middle', 'font-family': SERIF, 'font-style': 'italic',
      'font-size': 40, fill: plateStyle.ink, 'fill-opacity': 0.88, style: '--sv-halo: 9px',
    });
    expect(text(artist)).toBe('Someone');
    expect(artist.props).toMatchObject({
      class: 'sv-label-fine', x: 1000, y: 826, 'font-family': MONO, 'font-size': 14, 'letter-spacing': '0.26em',
      fill: realmAccents['crystal-caves'], 'fill-opacity': 0.62,
    });
  });

  test('a realm without artists shows its name and an empty second line', () => {
    const groups = all(
      expand(<RealmLabels territories={scene.territories} realms={[{ slug: 'crystal-caves', name: 'Crystal Caves', artist: '' }]} />),
      (el) => el.tag === 'g',
    );
    const texts = all(groups, (el) => el.tag === 'text');
    expect(texts.map(text)).toEqual(['Crystal Caves', '']);
  });

  test('a realm without its own accent writes its performer in the plate accent', () => {
    const t = [{ ...scene.territories[1] }];
    const [, artist] = all(expand(<RealmLabels territories={t} realms={[{ slug: 'no-such-realm', name: 'N', artist: 'A' }]} />), (el) => el.tag === 'text');
    expect(artist.props.fill).toBe(plateStyle.accent);
  });

  test('each label leans by its slug\'s hash, the same every time, within 2.7 degrees', () => {
    // hashString("abc") = 440920331, which is 5 mod 7: (5 - 3) x 0.9.
    expect(labelTilt('abc')).toBe(1.8);
    for (const slug of ['crystal-caves', 'the-throne', 'outer-drift', 'x', '']) {
      expect(labelTilt(slug)).toBeCloseTo(((hashString(slug) % 7) - 3) * 0.9, 10);
      expect(Math.abs(labelTilt(slug))).toBeLessThanOrEqual(2.7);
    }
    const [g] = all(expand(<RealmLabels territories={scene.territories} realms={realms} />), (el) => el.tag === 'g');
    expect(g.props.transform).toBe(`rotate(${labelTilt('crystal-caves')} 1000 800)`);
  });

  test('hidden from 5.2 fit up and shown again below, by display alone and only when the switch changes', () => {
    let writes = 0;
    let display = '';
    const labels = { style: { get display() { return display; }, set display(v: string) { display = v; writes++; } } };
    const fit = 0.2;
    let prev = null;
    const seen: string[] = [];
    for (const k of [1, 5.19, 5.2, 8, 5.2, 5.19, 1]) {
      const next = groupSwitches(k * fit, fit);
      switchGroups(prev, next, { labels });
      prev = next;
      seen.push(display);
    }
    expect(seen).toEqual(['', '', 'none', 'none', 'none', '', '']);
    expect(writes).toBe(3);
  });
});

describe('the lettering', () => {
  test('the title block reads and sits as drawn', () => {
    const trees = expand(<AtlasTitle ink="#141210" accent="#8C1717" rules={furniture.titleRules} ornament={furniture.titleOrnament} />);
    const texts = all(trees, (el) => el.tag === 'text');
    expect(texts.map((t) => [text(t), t.props.y, t.props['font-size'], t.props['letter-spacing'], t.props.fill, t.props['fill-opacity'], t.props.style])).toEqual([
      ['THE OSTMERE', 200, 92, '0.22em', '#141210', 0.9, '--sv-halo: 12px'],
      ['Illustrated Atlas', 282, 38, '0.16em', '#141210', 0.62, '--sv-halo: 8px'],
      ['PLATE I · SURVEYED IN PART', 326, 17, '0.46em', '#8C1717', 0.55, undefined],
    ]);
    expect(texts.every((t) => t.props.x === 2944 && t.props['text-anchor'] === 'middle')).toBe(true);
    expect(texts[2].props.class).toBe('sv-label-fine');
    const [ornament] = all(trees, (el) => el.props['data-piece'] === 'ornament');
    expect(ornament.props.opacity).toBe(0.5);
  });

  test('the block is lettered on its cartouche: paper laid first, then its inked edge, then the lettering', () => {
    const trees = expand(
      <AtlasTitle ink="#141210" accent="#8C1717" paper="#F1EBDD" rules={furniture.titleRules} ornament={furniture.titleOrnament}
        cartouche={furniture.titleCartouche} />,
    );
    const first = trees[0] as El;
    expect(first.props['data-piece']).toBe('cartouche');
    expect(first.children.map((c) => [(c as El).props.fill, (c as El).props.stroke])).toEqual([['#F1EBDD', 'none'], ['none', '#141210']]);
    // Without its pen work the lettering stands alone, as before.
    const bare = expand(<AtlasTitle ink="#141210" accent="#8C1717" />);
    expect(all(bare, (el) => el.tag === 'path')).toHaveLength(0);
  });

  test('sixteen margin notes, the question marks in the accent', () => {
    const texts = all(expand(<MarginNotes />), (el) => el.tag === 'text');
    expect(texts).toHaveLength(16);
    expect(texts.map(text)).toEqual(marginNoteTable.map((n) => n.text));
    const first = texts[0];
    expect(first.props).toMatchObject({ x: 384, y: 1510, transform: 'rotate(-3 384 1510)', 'font-size': 22, fill: plateStyle.ink, 'fill-opacity': 0.42, style: '--sv-halo: 7px' });
    const queries = texts.filter((t) => text(t) === '?');
    expect(queries.map((t) => [t.props['font-size'], t.props.fill, t.props['fill-opacity']])).toEqual([
      [40, plateStyle.accent, 0.45],
      [30, plateStyle.accent, 0.45],
    ]);
    expect(texts.filter((t) => text(t) !== '?').every((t) => t.props['font-size'] === (t === first ? 22 : 20))).toBe(true);
  });

  test('the compass rose and the scale of leagues', () => {
    const [rose] = expand(<CompassRose />) as El[];
    expect(rose.props).toMatchObject({ transform: 'translate(5638 3590)', opacity: 0.5 });
    expect(all([rose], (el) => el.tag === 'circle').map((c) => [c.props.r, c.props['stroke-width']])).toEqual([[54, 1.1], [40, 0.5]]);
    expect(all([rose], (el) => el.tag === 'path').map((p) => [p.props.d, p.props['fill-opacity']])).toEqual([
      ['M 0 -54 L 9 0 L 0 54 L -9 0 Z', 0.7],
      ['M -54 0 L 0 -7 L 54 0 L 0 7 Z', 0.28],
    ]);
    const [n] = all([rose], (el) => el.tag === 'text');
    expect([text(n), n.props.y, n.props['font-size'], n.props['letter-spacing'], n.props.class]).toEqual(['N', -64, 17, '0.2em', 'sv-label']);

    const [bar] = expand(<ScaleBar />) as El[];
    expect(bar.props).toMatchObject({ transform: 'translate(200 3690)', opacity: 0.45, 'stroke-width': 1 });
    expect(all([bar], (el) => el.tag === 'path').map((p) => p.props.d)).toEqual([
      'M 0 0 L 240 0', 'M 0 -6 L 0 6', 'M 60 -6 L 60 6', 'M 120 -6 L 120 6', 'M 180 -6 L 180 6', 'M 240 -6 L 240 6',
    ]);
    expect(all([bar], (el) => el.tag === 'rect').map((r) => [r.props.x, r.props.width, r.props.height, r.props['fill-opacity']])).toEqual([
      [0, 60, 12, 0.6],
      [120, 60, 12, 0.6],
    ]);
    const [leagues] = all([bar], (el) => el.tag === 'text');
    expect([text(leagues), leagues.props.x, leagues.props.y, leagues.props['font-size'], leagues.props['letter-spacing'], leagues.props.class])
      .toEqual(['LEAGUES', 120, -16, 13, '0.3em', 'sv-label-fine']);
  });
});

describe('the lettering\'s records for the bitmaps', () => {
  test.each([
    // A web view whose SVG centres a line as its canvas does moves nothing; one that leaves the last
    // spacing out while the canvas counts it sets each spaced line half a spacing to the right.
    [0, [0, 0, 0]],
    [1, [0.22 * 92 / 2, 0.16 * 38 / 2, 0.46 * 17 / 2]],
    [-1, [-0.22 * 92 / 2, -0.16 * 38 / 2, -0.46 * 17 / 2]],
  ])('with a centring difference of %s the title\'s lines move by %j', (difference, moved) => {
    const list = titleLetters('#141210', '#8C1717');
    const got = centredAsSvg(list, difference);
    if (difference === 0) expect(got).toBe(list);
    got.forEach((l, i) => expect(l.nudge ?? 0).toBeCloseTo(moved[i], 10));
    // Nothing else of a record changes.
    expect(got.map(({ nudge: _, ...rest }) => rest)).toEqual(list);
  });
});
