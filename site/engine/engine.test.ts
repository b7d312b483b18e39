// The engine through its WebAssembly module, in Node: the same golden fixtures as the C++ tests,
// and the glue's freedom from dynamic code.
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { beforeAll, describe, expect, it } from 'vitest';
import { strokeDigest } from '../tests/support/digest';
import type { Engine } from './engine';
import type { BuilderRequest } from './types';
import { builtEngine, engineGlue } from '../tests/support/engine';

const here = import.meta.dirname;
const fixtures = resolve(here, '../../world/fixtures');
const fixture = <T>(name: string): T => JSON.parse(readFileSync(resolve(fixtures, name), 'utf8')) as T;

const title = 'engine (WebAssembly)';

describe(title, () => {
  let engine: Engine;

  beforeAll(async () => {
    engine = await builtEngine();
  });

  it('the generated glue has no eval and no Function constructor', () => {
    const glue = engineGlue();
    expect(glue).not.toMatch(/\beval\s*\(/);
    expect(glue).not.toMatch(/new\s+Function\b/);
    expect(glue).not.toMatch(/\bFunction\s*\(/);
  });

  it('generators and hashes match the reference values', () => {
    expect(engine.random({ seed: 0 }, 2)).toEqual([0.26642920868471265, 0.0003297457005828619]);
    expect(engine.random({ seed: 20260912 }, 3)).toEqual([0.2859411621466279, 0.5796769957523793, 0.1911674167495221]);
    expect(engine.hash(['', 'abc'])).toEqual([2166136261, 440920331]);
    const random = fixture<{ sequences: { seed: number; values: number[] }[]; hashes: { text: string; hash: number }[] }>(
      'random.json',
    );
    for (const s of random.sequences) expect(engine.random({ seed: s.seed }, s.values.length)).toEqual(s.values);
    expect(engine.hash(random.hashes.map((h) => h.text))).toEqual(random.hashes.map((h) => h.hash));
    // A key is hashed exactly as hashString hashes it.
    expect(engine.random({ key: 'abc' }, 1)).toEqual(engine.random({ seed: 440920331 }, 1));
  });

  it('coordinates are written exactly as toFixed(1) writes them', () => {
    const { cases } = fixture<{ cases: { value: string; text: string }[] }>('format.json');
    expect(engine.format(cases.map((c) => c.value))).toEqual(cases.map((c) => c.text));
    const values = [0.25, -0.25, -0.01, 1.05, 2.5, 5887.95, -66.05, 123456.75];
    expect(engine.format(values)).toEqual(values.map((v) => v.toFixed(1)));
  });

  it('whole path strings match the JavaScript reference', () => {
    const { cases } = fixture<{ cases: (BuilderRequest & { expected: string[] })[] }>('paths.json');
    for (const { expected, ...request } of cases) expect(engine.paths(request), JSON.stringify(request)).toEqual(expected);
  });

  it('the sample kernel is byte-identical to the native build', () => {
    const { cases } = fixture<{ cases: { seed: number; count: number; sha256: string }[] }>('digest.json');
    for (const c of cases) {
      const strokes = engine.sample(c.seed, c.count);
      expect(strokes).toHaveLength(c.count);
      expect(strokeDigest(strokes)).toBe(c.sha256);
    }
  });

  it('answers the geography and terrain questions', () => {
    const geography = engine.geography();
    expect(geography.seats).toHaveLength(13);
    expect(geography.links.filter((l) => l.linkClass === 'major').map((l) => l.key)).toEqual([
      'autumnal-realm~dream-grove',
      'warped-woods~dream-grove',
      'dream-grove~the-throne',
      'dream-grove~rebirth',
      'dream-grove~titan-age',
    ]);
    expect(geography.voids).toHaveLength(8);
    const coast = engine.coast();
    expect(coast).toHaveLength(420);
    const [centre, sea, tarn] = engine.terrain(
      [
        { x: 2944, y: 1920 },
        { x: 10, y: 10 },
        { x: 3686, y: 1152 },
      ],
      { realms: [{ slug: 'titan-age', biome: 'ash', influence: 900 }] },
    );
    expect(centre.onLand).toBe(true);
    expect(centre.countrysideBiome).toBe('ash');
    expect(sea.onLand).toBe(false);
    expect(tarn.water).toBe('spine-tarn');
    expect(tarn.biome).toBe('water');
  });

  it('draws glyphs by name and reports failures as errors', () => {
    const tree = engine.glyph({ name: 'coniferGlyph', key: 'tree', x: 100, y: 200, size: 10 });
    expect(tree.sortY).toBe(200);
    expect(tree.strokes).toHaveLength(7);
    expect(tree.strokes.every((s) => s.d.startsWith('M '))).toBe(true);
    const blot = engine.glyph({ name: 'portalGlyph', seed: 3, kind: 'archway', size: 40, open: true });
    expect(blot.strokes.some((s) => s.fill)).toBe(true);
    expect(() => engine.glyph({ name: 'noSuchGlyph', seed: 1 })).toThrow(/unknown name/);
    expect(() => engine.paths({ op: 'noSuchOp' as BuilderRequest['op'] })).toThrow(/unknown op/);
  });

  it('turns error results and module traps into EngineError', async () => {
    const { EngineError } = await import('./result');
    const { Engine } = await import('./engine');
    const tooMany = { op: 'resample', step: 0.05, points: [{ x: 0, y: 0 }, { x: 1e6, y: 0 }] } as BuilderRequest;
    expect(() => engine.points(tooMany)).toThrow(EngineError);
    expect(() => engine.points(tooMany)).toThrow(/would need more than/);
    // The overlays entry once threw a bare number out of the module on a flag of the wrong type.
    expect(() => engine.call('overlays', { pulse: 'yes', ship: 1 })).not.toThrow();
    const heap = new Uint8Array(64);
    const trapping = {
      HEAPU8: heap,
      _malloc: () => 8,
      _free: () => undefined,
      _ostmere_release: () => undefined,
      _ostmere_random: () => {
        throw 12345;
      },
    } as unknown as ConstructorParameters<typeof Engine>[0];
    expect(() => new Engine(trapping).random({ seed: 1 }, 1)).toThrow(EngineError);
  });
});

describe('one compiled module for every instance', () => {
  it('instantiates a module compiled once, as often as asked, each answering as the engine loaded from bytes', async () => {
    const { loadEngine } = await import('./engine');
    const { engineBuild } = await import('../tests/support/engine');
    const compiled = await WebAssembly.compile(readFileSync(resolve(engineBuild, 'ostmere-engine.wasm')));
    const [a, b] = await Promise.all([loadEngine({ compiled }), loadEngine({ compiled })]);
    const bytes = await builtEngine();
    for (const e of [a, b]) {
      expect(e.hash(['plate', 'realm'])).toEqual(bytes.hash(['plate', 'realm']));
      expect(e.sample(3, 40)).toEqual(bytes.sample(3, 40));
    }
  });

  it('fails to load, rather than waiting for good, when the compiled module cannot be instantiated', async () => {
    const { loadEngine } = await import('./engine');
    // A module that asks for an import the engine's runtime does not give.
    const foreign = await WebAssembly.compile(new Uint8Array([
      0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00, 0x01, 0x04, 0x01, 0x60, 0x00, 0x00,
      0x02, 0x0b, 0x01, 0x03, 0x78, 0x79, 0x7a, 0x03, 0x66, 0x6f, 0x6f, 0x00, 0x00,
    ]));
    await expect(loadEngine({ compiled: foreign })).rejects.toThrow(/could not start the module/);
  });
});
