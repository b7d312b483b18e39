// The Inner Lands drawings through the WebAssembly module, in Node: the shared digest, every
// location and form, and the stage table the engine and the journal both read.
import { createHash } from 'node:crypto';
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { beforeAll, describe, expect, it } from 'vitest';
import { builtEngine } from '../tests/support/engine';
import { innerRealms, inhabitants } from '../content/inner';
import { innerStageById, innerStageRecord, innerStages } from '../content/inner-stages';
import type { Engine } from './engine';
import { innerFigure, innerLandsDrawing, innerLocationLayer, innerVignette, type InnerFigureRequest } from './inner-scenes';


interface Fixture {
  vignettes: { id: string; at: { x: number; y: number }; stage?: object; weight?: number; tone?: number }[];
  figures: InnerFigureRequest[];
  tops: number[];
  digest: string;
}

describe('the inner stage table', () => {
  it('has one staged record per inner location, each with a field note', () => {
    expect(innerStages.map((s) => s.id)).toEqual(innerRealms.map((r) => r.id));
    for (const r of innerRealms) expect(innerStageRecord(r.id)?.length).toBeGreaterThan(20);
    expect(innerStageById('inner-the-lit-street')).toMatchObject({ ground: 'paving', atmosphere: 'light-below', landmark: 'buried-lamp' });
    expect(innerStageRecord('inner-nowhere')).toBeUndefined();
  });
});

describe('Inner Lands drawings (WebAssembly)', () => {
  let engine: Engine;

  beforeAll(async () => {
    engine = await builtEngine();
  });

  it('draws the shared fixture exactly as the native engine does', () => {
    const fixture = JSON.parse(readFileSync(resolve(import.meta.dirname, '../../world/fixtures/inner.json'), 'utf8')) as Fixture;
    const paths: string[] = [];
    const tops: number[] = [];
    // The fixture carries its own stage records, so it goes through the entry as written.
    for (const request of fixture.vignettes) {
      const r = engine.call('inner_vignette', { ...request, at: [request.at.x, request.at.y] });
      tops.push(r.number());
      for (const s of r.strokes()) paths.push(s.d);
    }
    for (const request of fixture.figures) for (const p of innerFigure(engine, request)) paths.push(p.d);
    expect(tops).toEqual(fixture.tops);
    expect(createHash('sha256').update(paths.map((d) => `${d}\n`).join('')).digest('hex')).toBe(fixture.digest);
  });

  it('draws every location, the same each time, at its map point or at the origin', () => {
    for (const r of innerRealms) {
      const atMap = innerVignette(engine, { id: r.id, at: r.at });
      expect(atMap.paths.length, r.id).toBeGreaterThan(2);
      expect(atMap.top, r.id).toBeLessThan(-100);
      expect(innerVignette(engine, { id: r.id, at: r.at })).toEqual(atMap);
      const atOrigin = innerVignette(engine, { id: r.id, at: { x: 0, y: 0 } });
      expect(Math.abs(atOrigin.top - atMap.top), r.id).toBeLessThanOrEqual(0.11);
    }
    expect(innerVignette(engine, { id: 'inner-nowhere', at: { x: 0, y: 0 } })).toEqual({ top: 0, paths: [] });
  });

  it('draws every inhabitant of the catalogue and nothing for an unknown form', () => {
    for (const i of inhabitants) {
      const paths = innerFigure(engine, { form: i.form, height: i.height, key: `inner-npc-${i.id}` });
      expect(paths.length, i.id).toBeGreaterThan(0);
    }
    const moved = innerFigure(engine, { form: 'column', height: 100, key: 'k', at: { x: 1000, y: 500 } });
    expect(moved[0].d.startsWith('M 9') || moved[0].d.startsWith('M 10')).toBe(true);
    expect(innerFigure(engine, { form: 'winged', height: 60, key: 'k' })).toEqual([]);
  });

  it('draws the map: the static layer once, and the location layer whose tops are the vignettes\' tops', () => {
    const lands = innerLandsDrawing(engine, { outline: [{ x: 900, y: 900 }, { x: 4000, y: 700 }, { x: 3000, y: 3000 }], ladder: { x: 4593, y: 1229 } });
    expect(lands.far.length).toBeGreaterThan(1);
    expect(lands.ladder.length).toBeGreaterThan(0);
    expect(lands.title.length).toBeGreaterThan(0);
    expect(lands.titleMark.startsWith('M ')).toBe(true);

    const entries = innerRealms.slice(0, 3).map((r, i) => ({
      id: r.id, at: r.at, radius: r.radius, open: i !== 1, visited: i === 0,
      inhabitants: inhabitants.filter((h) => h.locationId === r.id),
    }));
    const both = innerLocationLayer(engine, entries);
    expect(both.tops[0]).toBe(innerVignette(engine, { id: entries[0].id, at: entries[0].at }).top);
    expect(both.tops[1]).toBe(0);
    const scenery = innerLocationLayer(engine, entries, { part: 'scenery' });
    const rings = innerLocationLayer(engine, entries, { part: 'rings' });
    expect(scenery.tops).toEqual(both.tops);
    expect(rings.tops).toEqual([0, 0, 0]);
    // Nothing open: no scenery at all, and the broken rings alone.
    const closed = entries.map((e) => ({ ...e, open: false }));
    expect(innerLocationLayer(engine, closed, { part: 'scenery' }).paths).toEqual([]);
    expect(innerLocationLayer(engine, closed, { part: 'rings' }).paths.length).toBeGreaterThan(0);
  });
});
