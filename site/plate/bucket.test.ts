import { describe, expect, it } from 'vitest';
import { drawBucket, type PathBucket } from './bucket';

const bucket = (over: Partial<PathBucket>): PathBucket => ({ key: 'k', d: 'M0 0L1 1', w: 1.1, o: 0.96, fill: false, occlude: false, ...over });
const ink = '#141210';
const paper = '#F1EBDD';

describe('drawBucket', () => {
  it.each([
    ['an occluder: paper at full opacity, no stroke', bucket({ occlude: true, o: 0.4 }), { fill: paper, stroke: 'none' }],
    ['a fill: ink at its opacity, no stroke', bucket({ fill: true, w: 0, o: 0.5 }), { fill: ink, 'fill-opacity': 0.5, stroke: 'none' }],
    ['a stroke: no fill, ink of its width and opacity', bucket({}), { fill: 'none', stroke: ink, 'stroke-width': 1.1, 'stroke-opacity': 0.96 }],
  ])('%s', (_name, b, expected) => {
    const props = drawBucket(b, ink, paper).props as Record<string, unknown>;
    expect(props).toMatchObject({ d: b.d, 'stroke-linecap': 'round', 'stroke-linejoin': 'round', ...expected });
    if (b.occlude) expect(props).not.toHaveProperty('fill-opacity');
  });

  it('writes no width for a stroke bucket of width 0', () => {
    const props = drawBucket(bucket({ w: 0 }), ink, paper).props as Record<string, unknown>;
    expect(props['stroke-width']).toBeUndefined();
  });
});
