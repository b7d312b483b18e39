// The Scroll's drawings: a pair lying together is one engine drawing from one generator, kept once made,
// and nothing is drawn until the engine has loaded.
import { beforeAll, describe, expect, test } from 'vitest';
import { artifactById, keysCatalogue } from '../content/artifacts';
import type { Engine } from '../engine/engine';
import { artifactDrawing, pairDrawing } from '../engine/drawings';
import {
  currentJournalDrawings, engineJournalDrawings, pairRadius, pairSize, requestJournalDrawings, spokeEnds,
} from './journal-drawings';
import { builtEngine } from '../tests/support/engine';

const title = 'the pair picture over the engine';

const key = keysCatalogue[0];
const first = artifactById(key.requires[0])!;
const second = artifactById(key.requires[1])!;

describe(title, () => {
  let engine: Engine;
  beforeAll(async () => {
    engine = await builtEngine();
  });

  test('the picture is the engine pair of the key, seeded by its id and "-pair", and kept once made', () => {
    const drawings = engineJournalDrawings(engine);
    const open = drawings.pair(key, first, second, false);
    expect(open).toEqual(
      pairDrawing(engine, {
        key: `${key.id}-pair`,
        first: { form: first.form, count: first.pieces.length },
        second: { form: second.form, count: second.pieces.length },
        closed: false,
        weight: 1.05,
        tone: 1,
      }),
    );
    expect(drawings.pair(key, first, second, false)).toBe(open);
    // The first artifact opens the generator; the second continues it rather than starting afresh.
    const whole = (a: typeof first) =>
      artifactDrawing(engine, { mode: 'whole', form: a.form, count: a.pieces.length, size: pairSize, key: `${key.id}-pair`, weight: 1.05 * 0.8, tone: 0.4 });
    expect(open.first).toEqual(whole(first));
    expect(open.second.length).toBeGreaterThan(0);
    expect(open.second).not.toEqual(whole(second));
  });

  test('closing keeps the artifacts and the first ring pass, then adds a pass, three spokes and the centre circle', () => {
    const drawings = engineJournalDrawings(engine);
    const open = drawings.pair(key, first, second, false);
    const closed = drawings.pair(key, first, second, true);
    expect(closed.first).toEqual(open.first);
    expect(closed.second).toEqual(open.second);
    expect(open.ring).toHaveLength(1);
    expect(closed.ring).toHaveLength(2);
    expect(closed.ring[0]).toBe(open.ring[0]);
    expect([open.spokes, open.hub]).toEqual([[], []]);
    expect(closed.hub).toHaveLength(1);
    expect(closed.spokes).toHaveLength(3);
    spokeEnds(pairRadius).forEach(([from, to], i) => {
      const n = closed.spokes[i].split(/[ML ]+/).filter(Boolean).map(Number);
      // Each end moves by at most a quarter of the stroke's jitter of 0.5, and is written to a tenth.
      for (const [got, want] of [[n[0], from[0]], [n[1], from[1]], [n[2], to[0]], [n[3], to[1]]]) expect(Math.abs(got - want)).toBeLessThan(0.18);
    });
  });
});

test('an engine that cannot draw a pair leaves the picture empty', () => {
  const broken = { call: () => { throw new Error('no module'); } } as unknown as Engine;
  expect(engineJournalDrawings(broken).pair(key, first, second, true)).toEqual({ first: [], second: [], ring: [], spokes: [], hub: [] });
});

test('nothing is drawn until the engine has loaded, and the drawings are provided once it has', async () => {
  let loaded!: (engine: Engine) => void;
  const pending = new Promise<Engine>((done) => { loaded = done; });
  requestJournalDrawings(() => pending);
  expect(currentJournalDrawings()).toBeNull();
  loaded({ call: () => { throw new Error('no module'); } } as unknown as Engine);
  await pending;
  await Promise.resolve();
  expect(currentJournalDrawings()).not.toBeNull();
});
