// @vitest-environment happy-dom
// The overlays handed to the pen work's bitmaps on the raster path: handed over again only when a section
// changes, never on every draw (the plate view draws again on each hand-over, so that would never settle).
import { cleanup, render } from '@testing-library/preact';
import { useCallback, useState } from 'preact/hooks';
import { afterEach, expect, test, vi } from 'vitest';
import type { OverlayRequest, PlateOverlays as Drawn } from '../engine/drawings';
import { overlayCache, PlateOverlays, type OverlayCache, type OverlayPen } from './PlateOverlays';

// The page's engine never arrives here: the overlays wait for it with nothing drawn.
vi.mock('../engine', async (original) => ({ ...(await original<object>()), engine: () => new Promise(() => {}) }));

afterEach(cleanup);

const source = (r: OverlayRequest): Drawn => ({
  ...(r.findings ? { findingMarks: [{ d: 'M 1 1 L 2 2', w: 1, o: 1, fill: false, occlude: false }] } : {}),
  ...(r.found ? { foundRings: r.found.map((f) => `M ${f.at.x} ${f.at.y} L ${f.at.x + 1} ${f.at.y}`) } : {}),
});

function host(cache: OverlayCache | undefined, foundIds: string[], accent = '#8C1717') {
  const seen: OverlayPen[] = [];
  function Host() {
    // As the plate view keeps it: the hand-over draws the host again.
    const [, setPen] = useState<OverlayPen | null>(null);
    const onPen = useCallback((p: OverlayPen) => { seen.push(p); setPen(p); }, []);
    return (
      <svg>
        <PlateOverlays foundIds={foundIds} granted={[]} held={[]} completed={[]} innerVisited={[]} accent={accent} cache={cache}
          onPen={onPen} />
      </svg>
    );
  }
  return { seen, Host };
}

const settle = () => new Promise((done) => setTimeout(done, 20));

test.each([
  ['before the engine has come', undefined, 0],
  ['with findings recorded', overlayCache(source), 2],
])('%s, the overlays are handed over once and the SVG keeps their groups empty', async (_, cache, rings) => {
  const { seen, Host } = host(cache, ['d-watchtower', 'd-standing-stone']);
  const { container } = render(<Host />);
  await settle();
  await settle();
  expect(seen).toHaveLength(1);
  expect(seen[0].rings).toHaveLength(rings);
  expect(container.querySelectorAll('path')).toHaveLength(0);
});
