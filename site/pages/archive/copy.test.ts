// What an offered copy holds and why one is refused, the copy's text and its file name.
import { describe, expect, test } from 'vitest';
import { importMessages } from '../../expedition/store';
import { emptyScroll, makeScroll, serializeScroll } from '../../expedition/scroll';
import { copyFileName, copySummary, copyText, copyTexts, readCopy } from './copy';

const played = makeScroll({ ...emptyScroll(), discoveredRealms: ['thalrose'], discoveryIds: ['d-watchtower'], updatedAt: 5 });

describe('readCopy', () => {
  test.each([
    ['blank', '  \n', copyTexts.empty],
    ['not JSON', '{"version":6', copyTexts.refused(importMessages.notJson)],
    ['JSON null', 'null', copyTexts.refused(importMessages.unreadable)],
    ['an array', '[]', copyTexts.refused(importMessages.unreadable)],
    ['a string', '"scroll"', copyTexts.refused(importMessages.unreadable)],
    ['an older version', JSON.stringify({ version: 5, discoveredRealms: ['thalrose'], updatedAt: 9 }), copyTexts.refused(importMessages.emptyOrOld)],
    ['an empty record', serializeScroll(emptyScroll()), copyTexts.refused(importMessages.emptyOrOld)],
  ])('refuses %s', (_, text, message) => {
    expect(readCopy(text)).toEqual({ ok: false, message });
  });

  test('reads a copy through parseScroll: unknown ids dropped, the rest as saved', () => {
    const text = JSON.stringify({ ...played, discoveryIds: ['d-watchtower', 'no-such-finding'] });
    expect(readCopy(text)).toEqual({ ok: true, scroll: played });
    expect(readCopy(copyText(played))).toEqual({ ok: true, scroll: played });
  });
});

test('the copy is the stored compact text', () => {
  expect(copyText(played)).toBe(JSON.stringify(played));
  expect(copyText(played)).not.toContain('\n');
});

test('copies are named by the day they were taken', () => {
  expect(copyFileName(new Date(2027, 0, 9, 23, 59))).toBe('ostmere-scroll-2027-01-09.json');
});

test('the summary counts what a record holds', () => {
  const lines = copySummary(played, 13);
  expect(lines.slice(0, 4)).toEqual(['1 of 21 findings recorded', '1 of 13 territories entered', '0 keepers met', '0 pieces held']);
  expect(lines[4]).toMatch(/^last changed /);
  expect(copySummary(emptyScroll(), 13)[4]).toBe('never changed');
});
