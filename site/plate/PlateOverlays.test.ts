import { expect, test } from 'vitest';
import { worldPieces } from '../content/artifacts';
import type { OverlayRequest, PlateOverlays } from '../engine/drawings';
import { aheadOr, groundPieceIds, grantedPortalIds, overlayCache, overlayKeys, prepareOverlays, showFullShip } from './PlateOverlays';

/** A source that answers every section with one path naming what it was asked, and logs the sections. */
function fakeSource() {
  const asked: string[] = [];
  const source = (r: OverlayRequest): PlateOverlays => {
    const path = (tag: string) => [{ d: tag, w: 1, o: 1, fill: false, occlude: false }];
    const out: PlateOverlays = {};
    if (r.findings) { asked.push('findings'); out.findingMarks = path('marks'); }
    if (r.found) { asked.push(`found:${r.found.map((f) => f.id)}`); out.foundRings = r.found.map((f) => `ring ${f.id}`); }
    if (r.portals) { asked.push(`portals:${r.portals.granted}`); out.portals = { mid: path('mid'), near: path('near') }; }
    if (r.revealed) { asked.push(`revealed:${r.revealed.map((a) => a.id)}`); out.revealed = path(r.revealed[0].id); }
    if (r.pieces) { asked.push(`pieces:${r.pieces.map((p) => p.id)}`); out.groundPieces = path('pieces'); }
    return out;
  };
  return { asked, source };
}

test('each section is asked again only when what decides it changes', () => {
  const { asked, source } = fakeSource();
  const cache = overlayCache(source);
  cache.findingMarks();
  cache.findingMarks();
  cache.foundRings('d-watchtower');
  cache.foundRings('d-watchtower');
  cache.foundRings('d-watchtower\nd-standing-stone');
  cache.portals('');
  cache.portals('');
  cache.revealed('art-crystal-caves');
  cache.revealed('art-crystal-caves\nart-the-throne');
  expect(asked).toEqual([
    'findings',
    'found:d-watchtower',
    'found:d-watchtower,d-standing-stone',
    'portals:',
    'revealed:art-crystal-caves',
    // A correction is made once for the life of the page: only the new one is asked for.
    'revealed:art-the-throne',
  ]);
  expect(cache.revealed('art-crystal-caves\nart-the-throne').map((p) => p.d)).toEqual(['art-crystal-caves', 'art-the-throne']);
});

test('a source that fails leaves its groups empty', () => {
  const cache = overlayCache(() => { throw new Error('no such entry'); });
  expect(cache.findingMarks()).toEqual([]);
  expect(cache.portals('')).toEqual({ mid: [], near: [] });
  expect(cache.ship()).toEqual({ mark: [], full: [] });
});

test('pieces on the ground: not held and available', () => {
  const all = groundPieceIds([], [], []);
  const gated = worldPieces.filter((p) => (p.requires ?? []).length > 0);
  expect(all).toEqual(worldPieces.filter((p) => !gated.includes(p)).map((p) => p.id));
  const first = all[0];
  expect(groundPieceIds([first], [], [])).not.toContain(first);
  const [piece] = gated;
  expect(groundPieceIds([], piece.requires!, piece.requires!)).toContain(piece.id);
});

test.each([
  { granted: [] as string[], out: [] as string[] },
  { granted: ['inner-rebirth', 'portal-closed-gate', 'portal-cave-mouth'], out: ['portal-cave-mouth', 'portal-closed-gate'] },
])('granted portals in catalogue order: $granted', ({ granted, out }) => {
  expect(grantedPortalIds(new Set(granted)).sort()).toEqual(out.sort());
});

test.each([
  { visible: true, scale: 2.6, fit: 1, full: true },
  { visible: true, scale: 2.59, fit: 1, full: false },
  { visible: false, scale: 9, fit: 1, full: false },
])('full ship at $scale × fit while visible $visible', ({ visible, scale, fit, full }) => {
  expect(showFullShip(visible, scale, fit)).toBe(full);
});

test('sections drawn ahead are served without the source; the rest still ask it', async () => {
  const ahead = fakeSource();
  let batch: OverlayRequest[] = [];
  await prepareOverlays(async (requests) => {
    batch = requests;
    return requests.map(ahead.source);
  });
  expect(ahead.asked).toEqual(['findings', 'portals:']);
  expect(batch).toHaveLength(4);

  const page = fakeSource();
  const cache = overlayCache(aheadOr(page.source));
  expect(cache.findingMarks()).toEqual([{ d: 'marks', w: 1, o: 1, fill: false, occlude: false }]);
  cache.portals('');
  cache.portals('portal-cave-mouth');
  cache.foundRings('d-watchtower');
  expect(page.asked).toEqual(['portals:portal-cave-mouth', 'found:d-watchtower']);
});

test('a failed drawing ahead leaves every section to the source', async () => {
  await prepareOverlays(async () => { throw new Error('no worker'); });
  const page = fakeSource();
  overlayCache(aheadOr(page.source)).foundRings('d-standing-stone');
  expect(page.asked).toEqual(['found:d-standing-stone']);
});

test('the progress the page starts with is drawn ahead too, and its sections need no page engine', async () => {
  const progress = {
    foundIds: ['d-watchtower'], granted: new Set(['portal-cave-mouth']), held: [] as string[],
    completed: ['art-crystal-caves'], innerVisited: [] as string[],
  };
  const ahead = fakeSource();
  await prepareOverlays(async (requests) => requests.map(ahead.source), progress);
  const keys = overlayKeys(progress);
  expect(ahead.asked).toEqual([
    'findings', 'portals:', 'portals:portal-cave-mouth', 'found:d-watchtower', 'revealed:art-crystal-caves',
    `pieces:${keys.pieces.split('\n')}`,
  ]);

  const page = fakeSource();
  const cache = overlayCache(aheadOr(page.source));
  cache.portals(keys.portals);
  cache.foundRings(keys.found);
  cache.revealed(keys.completed);
  cache.groundPieces(keys.pieces);
  expect(page.asked).toEqual([]);
  // Progress made after the start is still drawn on the page.
  cache.foundRings(`${keys.found}\nd-standing-stone`);
  expect(page.asked).toEqual(['found:d-watchtower,d-standing-stone']);
});
