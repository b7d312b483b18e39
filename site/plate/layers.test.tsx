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
