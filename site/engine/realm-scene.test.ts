// The realm entries decoded through the WebAssembly module, in Node, against the digest the native
// engine checks.
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { beforeAll, describe, expect, it } from 'vitest';
import { strokeDigest } from '../tests/support/digest';
import { builtEngine } from '../tests/support/engine';
import environments from '../../world/data/realm-environments.json';
import type { DrawnPath } from './drawings';
import type { Engine } from './engine';
import { realmFigureDrawing, realmSceneDrawing, type RealmFigureRequest } from './realm-scene';


interface RealmFixture {
  scenes: { slug: string; sha256: string }[];
  figures: { request: RealmFigureRequest; sha256: string }[];
}
const fixture = JSON.parse(
  readFileSync(resolve(import.meta.dirname, '../../world/fixtures/realm.json'), 'utf8'),
) as RealmFixture;

const environmentOf = (slug: string) => environments.find((e) => e.slug === slug);

describe('realm interiors (WebAssembly)', () => {
  let engine: Engine;

  beforeAll(async () => {
    engine = await builtEngine();
  });

  it('draws every realm and every figure form exactly as the native engine does', () => {
    expect(fixture.scenes).toHaveLength(15);
    for (const { slug, sha256 } of fixture.scenes) {
      const s = realmSceneDrawing(engine, { slug, environment: environmentOf(slug) });
      expect(strokeDigest([...s.back, ...s.far, ...s.floor, ...s.near, ...s.front]), slug).toBe(sha256);
    }
    expect(fixture.figures).toHaveLength(13);
    for (const { request, sha256 } of fixture.figures) {
      const f = realmFigureDrawing(engine, request);
      expect(strokeDigest([...f.body, ...f.limbs, ...f.head, ...f.detail]), request.form).toBe(sha256);
    }
  });

  it('gives five merged layers with occluders first, widths scaled by the interior weight', () => {
    const environment = environmentOf('the-throne')!;
    const s = realmSceneDrawing(engine, { slug: 'the-throne', environment });
    expect(realmSceneDrawing(engine, { slug: 'the-throne', environment })).toEqual(s);
    for (const layer of [s.back, s.far, s.floor, s.near, s.front]) {
      expect(layer.length).toBeGreaterThan(0);
      const firstInk = layer.findIndex((p) => !p.occlude);
      expect(layer.slice(firstInk).some((p) => p.occlude)).toBe(false);
      for (const p of layer) expect(p.d.startsWith('M ')).toBe(true);
    }
    const heavier = realmSceneDrawing(engine, { slug: 'the-throne', environment, weight: 2 });
    const widths = (l: DrawnPath[]) => l.filter((p) => !p.occlude).map((p) => p.w);
    const base = widths(s.floor);
    expect(widths(heavier.floor)).toHaveLength(base.length);
    // Bucket widths are kept to a tenth, so doubling may move one by that much.
    widths(heavier.floor).forEach((w, i) => expect(Math.abs(w - base[i] * 2)).toBeLessThanOrEqual(0.15));
    // No environment: "warped-woods"'s, whose weight is 2.1.
    expect(realmSceneDrawing(engine, { slug: 'nowhere' }).front.length).toBeGreaterThan(0);
  });

  it('draws a figure about its feet with the hand where a carried piece sits', () => {
    const f = realmFigureDrawing(engine, { form: 'armor', key: 'npc-th-1', height: 80, weight: 2.5 });
    expect(f.hand).toEqual({ x: 24, y: -33.6 });
    expect(f.height).toBe(80);
    for (const group of [f.body, f.limbs, f.head, f.detail]) expect(group.length).toBeGreaterThan(0);
    const unknown = realmFigureDrawing(engine, { form: 'no-such-form', key: 'npc-x', height: 50 });
    expect(unknown).toEqual(realmFigureDrawing(engine, { form: 'humanoid', key: 'npc-x', height: 50 }));
  });
});
