import { describe, expect, it } from 'vitest';
import { collectibles, innerArtifacts, innerKeys } from './collectibles';
import { inhabitants, innerRealms } from './inner';
import { portals } from './portals';
import { performerRegister, residents } from './residents';
import { ghostShipDescription } from './sea';
import { celestialBodies, skyCuriosities } from './sky';

// A sentence ends at a full stop, question or exclamation mark followed by a blank or the end.
const sentences = (text: string) => text.trim().match(/[.!?](?=\s|$)/g)?.length ?? 0;

function expectSentences(label: string, text: string | null | undefined, min: number, max: number) {
  expect(typeof text, label).toBe('string');
  expect(text!.trim(), label).not.toBe('');
  expect(text, label).not.toMatch(/\n/);
  const n = sentences(text!);
  expect(n >= min && n <= max, `${label}: ${n} sentences in ${JSON.stringify(text)}`).toBe(true);
}

// Lines spoken aloud in a scene stay short enough to read at a glance.
function expectShortLine(label: string, text: string | null) {
  expectSentences(label, text, 1, 3);
  expect(text!.length, label).toBeLessThanOrEqual(100);
}

describe('world texts', () => {
  it('describes every portal sealed and open in one sentence each', () => {
    for (const p of portals) {
      expectSentences(`${p.id} sealed`, p.sealed, 1, 1);
      expectSentences(`${p.id} open`, p.open, 1, 1);
    }
  });

  it('gives every inner realm a note of one or two sentences', () => {
    for (const r of innerRealms) expectSentences(r.id, r.note, 1, 2);
  });

  it('gives a line to every inhabitant that speaks and none to the silent', () => {
    const silent = new Set(['inn-cry-2', 'inn-thr-2', 'inn-drf-1', 'inn-tit-2', 'inn-lw-1']);
    for (const i of inhabitants) {
      if (silent.has(i.id)) expect(i.says, i.id).toBeNull();
      else expectShortLine(i.id, i.says);
    }
  });

  it('notes every body but the outer drift, and every curiosity in one sentence', () => {
    for (const b of celestialBodies) {
      if (b.id === 'field-outer-drift') expect(b.note).toBeNull();
      else expectSentences(b.id, b.note, 1, 2);
    }
    for (const c of skyCuriosities) expectSentences(c.id, c.note, 1, 1);
  });

  it('gives every resident one short line', () => {
    expect(residents).toHaveLength(10);
    for (const r of residents) {
      expectShortLine(r.id, r.says);
      expect(r.name.trim(), r.id).not.toBe('');
    }
  });

  it('gives the outside performers a name, a title and a one-paragraph record', () => {
    for (const p of performerRegister.slice(13)) {
      expect(p.name.trim()).not.toBe('');
      expect(p.title?.trim()).toBeTruthy();
      expectSentences(p.slug, p.record, 2, 5);
    }
  });

  it('describes the ghost ship in one line', () => {
    expectSentences('ghost ship', ghostShipDescription, 1, 1);
  });

  it('hints at every collectible except those in plain view or found by standing near, and the bell', () => {
    for (const c of collectibles) {
      const silent = (c.method === 'visible' || c.method === 'proximity') && c.id !== 'sea-piece-bell';
      if (silent) expect(c.hint, c.id).toBeUndefined();
      else expectSentences(c.id, c.hint, 1, 1);
    }
    expect(collectibles.filter((c) => c.hint !== undefined)).toHaveLength(35);
  });

  it('notes every inner artifact in one or two sentences and clues every inner key in one', () => {
    for (const a of innerArtifacts) expectSentences(a.id, a.note, 1, 2);
    for (const k of innerKeys) expectSentences(k.id, k.clue, 1, 1);
  });
});
