// Format rules for the field texts of the realms, findings, artifacts, keys and characters.
import { describe, expect, it } from 'vitest';
import { artifacts, keysCatalogue, pieces, surveyNote } from './artifacts';
import { characters } from './characters';
import { findings } from './findings';
import { listArtists, realms } from './realms';

// A sentence ends at a full stop, question or exclamation mark followed by a blank or the end.
const sentences = (text: string) => text.trim().match(/[.!?](?=\s|$)/g)?.length ?? 0;

function expectText(label: string, text: string | null | undefined, min: number, max: number, maxLength = 400) {
  expect(typeof text, label).toBe('string');
  const t = text!;
  expect(t.trim(), label).toBe(t);
  expect(t, label).not.toBe('');
  expect(t, label).not.toMatch(/\n|\s{2}/);
  const n = sentences(t);
  expect(n >= min && n <= max, `${label}: ${n} sentences in ${JSON.stringify(t)}`).toBe(true);
  expect(t.length, label).toBeLessThanOrEqual(maxLength);
}

describe('field texts', () => {
  it('gives every realm one summary sentence and two lore lines', () => {
    for (const r of realms) {
      expectText(`${r.slug} summary`, r.summary, 1, 1);
      expect(r.lore).toHaveLength(2);
      r.lore.forEach((line, i) => expectText(`${r.slug} lore ${i}`, line, 1, 2));
    }
  });

  it('gives every performer a name and, where set, a title line', () => {
    for (const a of listArtists()) {
      expect(a.displayName.trim()).toBe(a.displayName);
      if (a.archetype !== null) expect(a.archetype).toMatch(/^\S.{2,40}\S$/);
    }
  });

  it('writes finding notes of one to three sentences', () => {
    for (const f of findings) expectText(f.id, f.note, 1, 3);
  });

  it('writes artifact descriptions of two or three sentences and one-sentence powers and survey notes', () => {
    for (const a of artifacts) {
      expectText(`${a.id} description`, a.description, 2, 3);
      expectText(`${a.id} power`, a.power.description, 1, 1);
      expectText(`${a.id} survey`, surveyNote(a.id), 1, 1);
      for (const word of a.inscription) expect(word, a.id).toMatch(/^[a-z]+( [a-z]+)*$/);
    }
  });

  it('writes piece hints of one or two sentences and key descriptions of one or two', () => {
    for (const p of pieces) expectText(p.id, p.hint, 1, 2);
    for (const k of keysCatalogue) {
      expectText(`${k.id} description`, k.description, 1, 2);
      if (k.clue !== undefined) expectText(`${k.id} clue`, k.clue, 1, 2, 120);
    }
  });

  it('keeps spoken lines short enough to read at a glance', () => {
    for (const c of characters) {
      expectText(`${c.id} remark`, c.remark, 1, 3, 100);
      for (const r of c.reactions ?? []) expectText(`${c.id} reaction`, r.line, 1, 3, 100);
    }
  });
});
