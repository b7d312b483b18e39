// The views' drawings through the real WebAssembly module: what the tome, the cursors, the cards and the plate
// overlays ask of the engine comes back in the shape they draw.
import { beforeAll, describe, expect, test } from 'vitest';
import { artifactById } from '../content/artifacts';
import { findingById } from '../content/findings';
import type { Engine } from '../engine/engine';
import { cursorDrawings, plateOverlays, tomeDrawing } from '../engine/drawings';
import { overlayCache } from '../plate/PlateOverlays';
import { engineCardDrawings } from './card-kit';
import { builtEngine } from '../tests/support/engine';

const title = 'views over the engine';

describe(title, () => {
  let engine: Engine;
  beforeAll(async () => {
    engine = await builtEngine();
  });

  test('the tome cover comes in paint order with each part at its width', () => {
    const cover = tomeDrawing(engine);
    expect(cover.lines.map((l) => [l.w, l.o])).toEqual([
      [2, 1], [0.7, 0.6], [1.6, 1], [1.6, 1], [1.6, 1], [1.6, 1], [2, 1], [2, 1], [1.1, 0.8], [1.1, 0.8], [2.4, 1], [0.6, 0.4],
    ]);
    expect(cover.blot).toMatch(/^M [\d.]+ [\d.]+ C/);
  });

  test('the cursors: an almond and its lid, 22 barbs, a ghost', () => {
    const c = cursorDrawings(engine);
    expect(c.eye.almond).toMatch(/^M 15\.\d/);
    expect(c.quill.barbs).toHaveLength(22);
    expect(c.ghost.body).toMatch(/^M -9\.\d/);
  });

  test('a card draws its finding and its artifact once per record', () => {
    const cards = engineCardDrawings(engine);
    const tower = findingById.get('d-watchtower')!;
    expect(cards.edge(tower)).toMatch(/^M \d/);
    expect(cards.seal(tower)).toMatch(/^M /);
    expect(cards.picture(tower).length).toBeGreaterThan(0);
    const key = artifactById('art-crystal-caves')!;
    expect(cards.piece(key.pieces[0], key).length).toBeGreaterThan(0);
    expect(cards.whole(key)).toBe(cards.whole(key));
    const some = cards.partial(key, [0]);
    expect(cards.partial(key, [0])).toBe(some);
    expect(cards.partial(key, [0, 1, 2, 3])).not.toEqual(some);
  });

  test('the overlay groups: a granted portal draws differently, a revealed correction appears', () => {
    const cache = overlayCache((request) => plateOverlays(engine, request));
    expect(cache.findingMarks().length).toBeGreaterThan(0);
    expect(cache.foundRings('d-watchtower')).toHaveLength(1);
    const sealed = cache.portals('');
    expect(cache.portals('portal-cave-mouth')).not.toEqual(sealed);
    expect(cache.revealed('art-crystal-caves').length).toBeGreaterThan(0);
    expect(cache.groundPieces('piece-cc-4').length).toBeGreaterThan(0);
    expect(cache.wormhole().some((p) => p.colour !== undefined)).toBe(true);
    expect(cache.ship().full.length).toBeGreaterThan(cache.ship().mark.length);
  });
});
