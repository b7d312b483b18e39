// Every scene drawing entry point decoded through the WebAssembly module, in Node.
import { createHash } from 'node:crypto';
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { beforeAll, describe, expect, it } from 'vitest';
import type { Engine } from './engine';
import {
  artifactDrawing,
  cardDrawings,
  cursorDrawings,
  pairDrawing,
  plateOverlays,
  tomeDrawing,
  type ArtifactDrawingRequest,
  type DrawnPath,
  type PairDrawingRequest,
} from './drawings';
import { builtEngine } from '../tests/support/engine';

// Every coordinate the engine writes has exactly one decimal.
const oneDecimal = (d: string) => d.replace(/-?\d+\.\d(?!\d)/g, '').replace(/[MLCQZlqma, ]/g, '') === '';

function wellFormed(paths: DrawnPath[]) {
  expect(paths.length).toBeGreaterThan(0);
  for (const p of paths) {
    expect(p.d.startsWith('M ')).toBe(true);
    expect(oneDecimal(p.d)).toBe(true);
    expect(p.o).toBeGreaterThan(0);
    expect(p.o).toBeLessThanOrEqual(1);
  }
}

describe('scene drawings (WebAssembly)', () => {
  let engine: Engine;

  beforeAll(async () => {
    engine = await builtEngine();
  });

  it('decodes every entry point', () => {
    const base = { form: 'broken-crown', count: 5, size: 150, key: 'art-the-throne-whole' };
    const whole = artifactDrawing(engine, { ...base, mode: 'whole', weight: 1.5, tone: 1 });
    wellFormed(whole);
    // Merged by look: far fewer paths than pieces' strokes, every width weighted to a tenth.
    for (const p of whole) expect(Math.round(p.w * 10) / 10).toBe(p.w);
    expect(artifactDrawing(engine, { ...base, mode: 'whole', weight: 1.5, tone: 1 })).toEqual(whole);
    const none = artifactDrawing(engine, { ...base, mode: 'partial', held: [] });
    for (const p of none) {
      expect(p.o).toBe(0.16);
      expect(p.w).toBeLessThanOrEqual(0.5);
    }
    expect(artifactDrawing(engine, { ...base, mode: 'piece', index: 99, key: 'piece-th-5' })).toEqual(
      artifactDrawing(engine, { ...base, mode: 'piece', index: 4, key: 'piece-th-5' }),
    );

    const overlays = plateOverlays(engine, {
      findings: [{ id: 'd-watchtower', kind: 'tower', at: { x: 896, y: 1510 } }],
      found: [{ id: 'd-watchtower', kind: 'tower', at: { x: 896, y: 1510 } }],
      portals: {
        portals: [
          { id: 'portal-a', form: 'cave-mouth', at: { x: 300, y: 700 }, layer: 'mid' },
          { id: 'portal-b', form: 'iron-hoop', at: { x: 900, y: 900 }, layer: 'opened' },
        ],
        granted: [],
      },
      revealed: [{ id: 'art-magik-sector', realmSlug: 'magik-sector' }, { id: 'inner-nothing', realmSlug: 'x' }],
      pieces: [{ id: 'piece-cc-4', form: 'faceted-key', count: 4, index: 3, at: { x: 3900, y: 1500 } }],
      wormhole: { step: 2, ladder: { x: 300, y: 1980 }, outline: [] },
      pulse: true,
      ship: true,
    });
    wellFormed(overlays.findingMarks!);
    expect(overlays.foundRings).toHaveLength(1);
    expect(overlays.foundPulse).toMatch(/^M -34 0 A 34 34/);
    wellFormed(overlays.portals!.mid);
    expect(overlays.portals!.near).toEqual([]);
    wellFormed(overlays.revealed!);
    wellFormed(overlays.groundPieces!);
    expect(overlays.wormhole!.at).toEqual({ x: 300, y: 1980 });
    expect(overlays.wormhole!.paths.every((p) => typeof p.colour === 'string')).toBe(true);
    wellFormed(overlays.ship!.mark);
    wellFormed(overlays.ship!.full);
    expect(plateOverlays(engine, {})).toEqual({});

    const tome = tomeDrawing(engine);
    expect(tome.lines).toHaveLength(12);
    expect(tome.lines[0]).toMatchObject({ w: 2, o: 1 });
    expect(tome.blot.endsWith(' Z')).toBe(true);

    const cursors = cursorDrawings(engine);
    expect(cursors.quill.barbs).toHaveLength(22);
    expect(cursors.eye.almond.endsWith(' Z')).toBe(true);
    expect(cursors.eye.lashes).toBe('M -14 -2.2 L -10.4 1.4 M -12.6 -4 L -8.4 0.2 M 14 -2.2 L 10.4 1.4 M 12.6 -4 L 8.4 0.2');
    expect(cursors.ghost.body.endsWith(' Z')).toBe(true);

    const card = cardDrawings(engine, { id: 'd-watchtower', kind: 'tower' });
    expect(card.edge.startsWith('M ')).toBe(true);
    wellFormed(card.picture);
    expect(card.seal.endsWith(' Z')).toBe(true);
    expect(card.sealMark).toBe('M -5 -1 L 0 -5 L 5 -1 L 0 4 Z');
    expect(cardDrawings(engine, { id: 'd-other', kind: 'tower' }).edge).not.toBe(card.edge);
  });

  it('draws the shared fixture exactly as the native engine does', () => {
    const fixture = JSON.parse(
      readFileSync(resolve(import.meta.dirname, '../../world/fixtures/scenes.json'), 'utf8'),
    ) as { artifacts: ArtifactDrawingRequest[]; revealed: { id: string; realmSlug: string }[]; digest: string };
    const paths: string[] = [];
    for (const request of fixture.artifacts) for (const p of artifactDrawing(engine, request)) paths.push(p.d);
    const o = plateOverlays(engine, { revealed: fixture.revealed, ship: true, wormhole: { step: 5, ladder: { x: 300, y: 1980 } } });
    for (const p of [...o.revealed!, ...o.wormhole!.paths, ...o.ship!.mark, ...o.ship!.full]) paths.push(p.d);
    const digest = createHash('sha256').update(paths.map((d) => `${d}\n`).join('')).digest('hex');
    expect(digest).toBe(fixture.digest);
  });

  it('draws the shared pair fixture exactly as the native engine does', () => {
    const fixture = JSON.parse(
      readFileSync(resolve(import.meta.dirname, '../../world/fixtures/scenes.json'), 'utf8'),
    ) as { pairs: PairDrawingRequest[]; pairDigest: string };
    expect(fixture.pairs.length).toBeGreaterThan(0);
    const paths: string[] = [];
    for (const request of fixture.pairs) {
      const pair = pairDrawing(engine, request);
      paths.push(...pair.first.map((p) => p.d), ...pair.second.map((p) => p.d), ...pair.ring, ...pair.spokes, ...pair.hub);
    }
    const digest = createHash('sha256').update(paths.map((d) => `${d}\n`).join('')).digest('hex');
    expect(digest).toBe(fixture.pairDigest);
  });

  it('decodes a pair: the artifacts at their share of the look, then the ring and what closing adds', () => {
    const request = { key: 'key-x-pair', first: { form: 'broken-crown', count: 5 }, second: { form: 'fog-bell', count: 3 }, weight: 1.05, tone: 1 };
    const open = pairDrawing(engine, { ...request, closed: false });
    const closed = pairDrawing(engine, { ...request, closed: true });
    wellFormed(open.first);
    wellFormed(open.second);
    for (const p of [...open.first, ...open.second]) expect(p.o).toBeLessThanOrEqual(0.4);
    // The first artifact starts the generator, so it is the whole drawing of the same seed.
    expect(open.first).toEqual(artifactDrawing(engine, { mode: 'whole', form: 'broken-crown', count: 5, size: 0.78 * 64, key: 'key-x-pair', weight: 1.05 * 0.8, tone: 0.4 }));
    expect([open.ring.length, open.spokes.length, open.hub.length]).toEqual([1, 0, 0]);
    expect([closed.ring.length, closed.spokes.length, closed.hub.length]).toEqual([2, 3, 1]);
    expect(closed.first).toEqual(open.first);
    expect(closed.second).toEqual(open.second);
    expect(closed.ring[0]).toBe(open.ring[0]);
  });

  it('reports a bad request as an engine error', () => {
    expect(() => artifactDrawing(engine, { mode: 'sideways', form: 'x', count: 1, size: 1, key: 'k' } as never)).toThrow(
      /\[engine\] artifact: unknown mode/,
    );
  });
});
