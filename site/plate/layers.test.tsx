// The land hatch and the authored marks in their slots of the layer tree, and the hatch's zoom switch.
import { isValidElement, type VNode } from 'preact';
import { describe, expect, test } from 'vitest';
import { switchGroups } from './tiles';
import type { PathBucket } from './bucket';
import { plateLayerTree, rasterLists, type PenPath } from './layers';
import type { DrawnScene } from './scene';
import { plateStyle } from './style';
import { groupSwitches, updateTiles, type MountState } from './tiles';

interface El { tag: string; props: Record<string, unknown>; children: El[] }

function expand(node: unknown): El[] {
  if (node === null || node === undefined || typeof node === 'boolean' || typeof node === 'string' || typeof node === 'number') return [];
  if (Array.isArray(node)) return node.flatMap(expand);
  if (!isValidElement(node)) throw new Error(`not markup: ${String(node)}`);
  const { type, props } = node as VNode<Record<string, unknown>>;
  if (typeof type === 'function') return expand((type as (p: object) => unknown).call({}, props));
  const { children, ...rest } = props;
  return [{ tag: type as string, props: rest, children: expand(children) }];
}

const all = (trees: El[], match: (el: El) => boolean): El[] =>
  trees.flatMap((c) => [...(match(c) ? [c] : []), ...all(c.children, match)]);
const layer = (name: string) => (el: El) => el.props['data-layer'] === name;
const paths = (trees: El[], name: string) => all(all(trees, layer(name)), (el) => el.tag === 'path').map((p) => p.props.d);

const bucket = (key: string, d: string, occlude = false): PathBucket => ({ key, d, w: occlude ? 0 : 0.42, o: 0.15, fill: occlude, occlude });
const scene: DrawnScene = {
  land: { outline: [], path: 'M 0 0 Z', shore: [], sea: [] },
  far: [], mid: [], midTiles: [{ key: '0-0', x: 0, y: 0, w: 10, h: 10, buckets: [bucket('s-1', 'M 5 5 L 6 6')] }],
  nearTiles: [], microTiles: [], territories: [], detailed: true,
};
const hatch = [bucket('s-0.42', 'M 10 10 L 20 20'), bucket('s-0.42b', 'M 30 30 L 40 40')];
const authored = [bucket('s-0.8', 'M 1 2 L 3 4'), bucket('o-0', 'M 7 7 Z', true)];

function tree(mid: boolean, pen: PenPath = 'svg') {
  const mount = { mid, nearOn: false, microOn: false, midTiles: ['0-0'], tiles: [], micro: [] };
  return expand(plateLayerTree({ scene, hatch, authored, style: plateStyle, realms: [], furniture: null, mount }, {}, pen));
}

describe('the land hatch and the authored marks', () => {
  test('the hatch lies in its group over the land and under the shore; the authored marks follow the mid tiles', () => {
    const trees = tree(true);
    const top = trees.map((el) => el.props['data-layer']);
    expect(top.indexOf('hatch')).toBe(top.indexOf('land') + 1);
    expect(top.indexOf('shore')).toBe(top.indexOf('hatch') + 1);
    expect(paths(trees, 'hatch')).toEqual(['M 10 10 L 20 20', 'M 30 30 L 40 40']);
    // Occluders first within the authored marks, after the mounted mid tile.
    expect(paths(trees, 'authored')).toEqual(['M 7 7 Z', 'M 1 2 L 3 4']);
    expect(paths(trees, 'mid').slice(0, 3)).toEqual(['M 5 5 L 6 6', 'M 7 7 Z', 'M 1 2 L 3 4']);
  });

  test.each([
    ['svg', 3, undefined],
    ['raster', 0, 'true'],
    ['waiting', 0, undefined],
  ] as const)('drawn by the %s path, the pen work has %i mid paths; the mounted tiles are counted either way', (pen, midPaths, raster) => {
    const trees = tree(true, pen);
    expect(all(all(trees, layer('mid')), (el) => el.tag === 'path')).toHaveLength(midPaths);
    expect(paths(trees, 'hatch')).toHaveLength(pen === 'svg' ? 2 : 0);
    expect(all(trees, layer('far'))[0].props['data-raster']).toBe(raster);
    const tiles = (name: string) => all(trees, layer(name))[0].props['data-tiles'];
    expect([tiles('mid'), tiles('near'), tiles('micro')]).toEqual([1, 0, 0]);
  });

  test('the authored marks go with the mid group; the hatch stays', () => {
    const trees = tree(false);
    expect(all(trees, layer('authored'))).toHaveLength(0);
    expect(paths(trees, 'hatch')).toHaveLength(2);
  });

  test('the hatch is hidden from 2.6 fit up and shown again below, by display alone', () => {
    let display = '';
    let writes = 0;
    const group = { style: { get display() { return display; }, set display(v: string) { display = v; writes++; } } };
    const fit = 0.25;
    let prev = null;
    const seen: string[] = [];
    for (const k of [1, 2.59, 2.6, 4, 2.6, 2.59]) {
      const next = groupSwitches(k * fit, fit);
      switchGroups(prev, next, { hatch: group });
      prev = next;
      seen.push(display);
    }
    expect(seen).toEqual(['', '', 'none', 'none', 'none', '']);
    expect(writes).toBe(3);
  });
});

describe('the raster path\'s lists', () => {
  const tile = (key: string, x: number) => ({ key, x, y: 0, w: 1000, h: 1000, buckets: [bucket(`s-${key}`, `M ${x + 5} 5 L ${x + 6} 6`)] });
  const wide: DrawnScene = { ...scene, nearTiles: [tile('n0', 0), tile('n1', 1000), tile('n2', 2000), tile('n3', 3000)], microTiles: [tile('m0', 0), tile('m1', 3000)] };
  const view = { width: 1440, height: 900 };
  const fit = Math.min(1440 / 5888, 900 / 3840);
  const sceneTiles = { mid: wide.midTiles, near: wide.nearTiles, micro: wide.microTiles };
  const listsAt = (mount: MountState) => rasterLists({ scene: wide, hatch, authored, style: plateStyle, realms: [], furniture: null, mount }, true);

  test('stay the same lists while the camera walks within a zoom band, and change where a threshold is crossed', () => {
    let mount: MountState | null = null;
    let prev = [] as ReturnType<typeof listsAt>;
    const seen: number[] = [];
    // Walking at 3x fit across the tiles (several mounts apart), then zooming to 8x, where micro tiles come.
    for (const [zoom, cx] of [[3, 400], [3, 1500], [3, 2600], [3, 3600], [8, 3600], [8, 500]] as const) {
      const s = zoom * fit;
      let frame = updateTiles(mount ?? { mid: false, nearOn: false, microOn: false, midTiles: [], tiles: [], micro: [] }, { tx: 720 - cx * s, ty: 450 - 500 * s, scale: s }, view, sceneTiles);
      for (let i = 0; i < 4; i++) frame = updateTiles(frame.mount, { tx: 720 - cx * s, ty: 450 - 500 * s, scale: s }, view, sceneTiles);
      mount = frame.mount;
      const lists = listsAt(mount);
      // Lists new to this frame, and lists gone since the last.
      seen.push(lists.filter((l) => !prev.includes(l)).length + prev.filter((l) => !lists.includes(l)).length);
      prev = lists;
    }
    // The first frame lists everything; the walks change nothing; 8x adds the micro tiles' two lists.
    expect(seen.slice(1)).toEqual([0, 0, 0, 2, 0]);
    expect(prev.filter((l) => wide.nearTiles.some((t) => t.buckets === l))).toHaveLength(4);
  });
});

describe('the furniture, its lettering and the overlays on the raster path', () => {
  const path = (d: string, o = 0.5) => ({ d, w: 1, o, fill: false, occlude: false });
  const furniture = {
    frame: [path('M 34 34 L 40 40')], titleRules: [path('M 2384 114 L 2400 114')], titleOrnament: [path('M 2953 360 L 2960 360', 0.8)],
    workings: [path('M 60 768 L 70 768')], titleCartouche: [{ d: 'M 2344 78 L 2500 78 Z', w: 0, o: 1, fill: false, occlude: true }],
  };
  const territories = [{ slug: 'crystal-caves', hit: [], label: { x: 1000, y: 800 }, anchor: { x: 1000, y: 940 } }];
  const named: DrawnScene = { ...scene, territories };
  const realms = [{ slug: 'crystal-caves', name: 'Crystal Caves', artist: 'Someone' }];
  const overlays = {
    midPortals: [path('M 1 1 L 2 2')], nearPortals: [], revealed: [], pieces: [path('M 3 3 L 4 4')],
    wormhole: [{ ...path('M 1 0 L 0 1'), colour: '#8C1717' }], at: { x: 100, y: 200 }, marks: [path('M 5 5 L 6 6')],
    rings: ['M 7 7 L 8 8'], accent: '#3A6B8C',
  };
  const mount = { mid: true, nearOn: false, microOn: false, midTiles: ['0-0'], tiles: [], micro: [] };
  const lists = (labelsOn: boolean) => rasterLists({ scene: named, hatch, authored, style: plateStyle, realms, furniture, overlays, mount }, true, labelsOn);
  const texts = (l: readonly { text?: { text: string } }[]) => l.map((b) => b.text?.text);

  test('are drawn with the pen work in the SVG\'s order: frame first, workings after the authored marks, the rest on top', () => {
    const got = lists(true);
    expect(got[0]).toBe(furniture.frame);
    expect(got.indexOf(furniture.workings)).toBe(got.indexOf(authored) + 1);
    const lettering = got.filter((l) => l[0]?.text).map(texts);
    expect(lettering).toEqual([
      ['THE OSTMERE', 'Illustrated Atlas', 'PLATE I · SURVEYED IN PART'],
      ['Crystal Caves', 'Someone'],
      expect.arrayContaining(['here be something', '?']),
      ['N', 'LEAGUES'],
    ]);
    // The title's cartouche lays its paper first; its ornament at the half opacity of its group.
    const title = got[got.findIndex((l) => l[0]?.text) - 2];
    expect(title.map((b) => [b.occlude, b.o])).toEqual([[true, 1], [false, 0.5], [false, 0.4]]);
    // Over everything, the overlays: mid portals (at the mid zoom), pieces, the wormhole where it stands, the
    // marks, the found rings in the accent of the moment.
    expect(got.slice(-5).map((l) => l.map((b) => b.d))).toEqual([['M 1 1 L 2 2'], ['M 3 3 L 4 4'], ['M 101 200 L 100 201'], ['M 5 5 L 6 6'], ['M 7 7 L 8 8']]);
    expect(got[got.length - 3][0]).toMatchObject({ colour: '#8C1717', occlude: false });
    expect(got[got.length - 1][0]).toMatchObject({ colour: '#3A6B8C', w: 1.2, o: 0.75 });
    // Another accent draws the rings again, and only them.
    const other = rasterLists({ scene: named, hatch, authored, style: plateStyle, realms, furniture, overlays: { ...overlays, accent: '#8C1717' }, mount }, true, true);
    expect(other.filter((l) => !got.includes(l)).map((l) => l[0].colour)).toEqual(['#8C1717']);
    // The markup keeps the groups, empty.
    const trees = expand(plateLayerTree({ scene: named, hatch, authored, style: plateStyle, realms, furniture, mount }, {}, 'raster'));
    for (const name of ['frame', 'title', 'labels', 'annotations', 'compass']) expect(all(trees, layer(name))[0].children).toEqual([]);
  });

  test('the realms\' names leave the lists from their switch up, and the other lists keep their identity', () => {
    const on = lists(true), off = lists(false);
    expect(on.length - off.length).toBe(1);
    expect(off.every((l) => on.includes(l))).toBe(true);
    expect(off.flatMap((l) => texts(l))).not.toContain('Crystal Caves');
  });
});
