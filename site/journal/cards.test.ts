import { describe, expect, test } from 'vitest';
import { artifactById, type Artifact } from '../content/artifacts';
import { innerRealmById } from '../content/inner';
import type { VNode } from 'preact';
import { Buckets, closesCard } from './card-kit';
import { discoveryLabel } from './DiscoveryCard';
import { heldIndices, isWhole, pieceLabel, pieceVerdict } from './PieceCard';
import { changedItems } from './WholeArtifactCard';

const caves = artifactById('art-crystal-caves')!;
const name = (id: string) => artifactById(id)!.name;

describe('what has changed', () => {
  test.each([
    { completed: ['art-crystal-caves'], kinds: ['power', 'survey', 'inhabitants', 'inner'] },
    { completed: ['art-crystal-caves', 'art-the-throne', 'art-the-archives'], kinds: ['power', 'survey', 'inhabitants', 'inner', 'partners'] },
  ])('items for $completed', ({ completed, kinds }) => {
    expect(changedItems(caves, completed).map((i) => i.kind)).toEqual(kinds);
  });

  test('partners come in the order the keys list them, each once, only the completed ones', () => {
    // The archives come from the first key; the throne from the second, whose titan is not whole.
    const items = changedItems(caves, new Set(['art-crystal-caves', 'art-the-throne', 'art-the-archives']));
    expect(items.at(-1)).toEqual({ kind: 'partners', names: [name('art-the-archives'), name('art-the-throne')] });
  });

  test('the power carries the portal line, the inner realm its name and note', () => {
    const items = changedItems(caves, []);
    expect(items[0]).toEqual({ kind: 'power', text: caves.power.description, portal: true });
    const inner = innerRealmById('inner-crystal-caves')!;
    expect(items[3]).toEqual({ kind: 'inner', name: inner.name, note: inner.note });
  });

  test('a power that grants neither portal nor inner realm, nor with a survey note, keeps the two fixed items', () => {
    const bare: Artifact = { ...caves, id: 'art-none', power: { ...caves.power, grants: ['key-x', 'inner-nowhere'] } };
    const items = changedItems(bare, ['art-none']);
    expect(items).toEqual([{ kind: 'power', text: caves.power.description, portal: false }, { kind: 'inhabitants' }]);
  });
});

describe('piece card lines', () => {
  const ids = caves.pieces.map((p) => p.id);
  test.each([
    { held: [] as string[], whole: false, label: 'taken up', indices: [] as number[] },
    { held: ids.slice(0, 2), whole: false, label: 'taken up', indices: [0, 1] },
    { held: [...ids].reverse(), whole: true, label: 'the last piece', indices: [0, 1, 2, 3] },
  ])('$held', ({ held, whole, label, indices }) => {
    expect(isWhole(caves, held)).toBe(whole);
    expect(pieceLabel(whole)).toBe(label);
    expect(heldIndices(caves, held)).toEqual(indices);
  });

  test('verdict', () => {
    expect(pieceVerdict(caves, true)).toBe(`Whole. ${caves.power.description}`);
    expect(pieceVerdict(caves, false)).toBe('It is not finished. What is missing is drawn in, faintly, where it should be.');
  });
});

test.each([
  { key: 'Escape', discovery: true, others: true },
  { key: 'Enter', discovery: false, others: true },
  { key: ' ', discovery: false, others: true },
  { key: 'e', discovery: false, others: false },
])('key $key closes the discovery card: $discovery, the others: $others', ({ key, discovery, others }) => {
  expect(closesCard(key, false)).toBe(discovery);
  expect(closesCard(key, true)).toBe(others);
});

test('the discovery label carries the record number', () => {
  expect(discoveryLabel('d-watchtower')).toMatch(/^Recorded · SV-\d{4}$/);
});

test('card drawings paint occluders in the paper, fills and lines in the ink', () => {
  const tree = Buckets({
    buckets: [
      { d: 'M0 0', w: 0, o: 1, fill: false, occlude: true },
      { d: 'M1 1', w: 0, o: 0.5, fill: true, occlude: false },
      { d: 'M2 2', w: 1.9, o: 0.3, fill: false, occlude: false },
    ],
  }) as VNode<{ children: VNode[] }>;
  expect(tree.props.children.map((path) => path.props)).toMatchObject([
    { d: 'M0 0', fill: '#F1EBDD', stroke: 'none' },
    { d: 'M1 1', fill: '#141210', 'fill-opacity': 0.5 },
    { d: 'M2 2', fill: 'none', stroke: '#141210', 'stroke-width': 1.9, 'stroke-opacity': 0.3, 'stroke-linecap': 'round' },
  ]);
});
