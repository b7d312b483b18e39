// The places' drawings through the WebAssembly module: the digests the native engine wrote, and the answer's
// three parts.
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { beforeAll, describe, expect, it } from 'vitest';
import { strokeDigest } from '../tests/support/digest';
import { builtEngine } from '../tests/support/engine';
import type { Engine } from './engine';
import { placeScene, type PlaceSceneRequest } from './place-scenes';

const fixture = JSON.parse(
  readFileSync(resolve(import.meta.dirname, '../../world/fixtures/places.json'), 'utf8'),
) as { cases: { id: string; request: Record<string, unknown>; sha256: string }[] };

describe('place drawings (WebAssembly)', () => {
  let engine: Engine;

  beforeAll(async () => {
    engine = await builtEngine();
  });

  it('draws every place exactly as the native engine does', () => {
    expect(fixture.cases.map((c) => c.id)).toContain('sea-ghost-ship');
    for (const c of fixture.cases) {
      const { kind, id, character, residents, reader } = c.request as {
        kind: string; id?: string; character?: string; reader: 'cat' | 'astronaut';
        residents: { id: string; at: { x: number; y: number }; height: number; facing: number; cape: boolean }[];
      };
      const drawing = (kind === 'surface' ? { kind, id, character } : { kind }) as PlaceSceneRequest['drawing'];
      const scene = placeScene(engine, { drawing, residents, reader });
      expect(scene.drawing.length, c.id).toBeGreaterThan(0);
      expect(strokeDigest([...scene.drawing, ...scene.residents, ...scene.reader]), c.id).toBe(c.sha256);
    }
  });

  it('draws an inner location as its vignette at the origin with its inhabitants, then its residents', async () => {
    const { innerVignette, innerFigure } = await import('./inner-scenes');
    const inhabitants = [{ id: 'inn-cry-1', form: 'partial', height: 60, at: { x: -170, y: 120 } }];
    const residents = [{ id: 'reflection-x', at: { x: 120, y: 20 }, height: 34, facing: -1, cape: false }];
    const scene = placeScene(engine, { drawing: { kind: 'inner', id: 'inner-crystal-caves', inhabitants }, residents });
    const vignette = innerVignette(engine, { id: 'inner-crystal-caves', at: { x: 0, y: 0 } }).paths;
    expect(vignette.length).toBeGreaterThan(0);
    const figure = innerFigure(engine, { form: 'partial', height: 60, key: 'inner-npc-inn-cry-1', at: { x: -170, y: 120 } });
    expect(scene.drawing).toEqual([...vignette, ...figure]);
    expect(scene.residents.length).toBeGreaterThan(0);
    expect(scene.reader).toEqual([]);
  });

  it('answers an unknown drawing with an error, and no drawing with only the reader', () => {
    expect(() => engine.call('place', { kind: 'palace' })).toThrow(/unknown kind/);
    const bare = placeScene(engine, { drawing: { kind: 'none' }, reader: 'astronaut' });
    expect(bare.drawing).toEqual([]);
    expect(bare.residents).toEqual([]);
    expect(bare.reader.length).toBeGreaterThan(5);
  });
});
