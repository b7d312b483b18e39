// A copy of the scroll kept outside the world: the file a copy is saved as, what a file offered back holds,
// and why a file is refused. The store alone replaces the record (`importScroll`); this only reads.
import { findingById } from '../../content/findings';
import { importMessages } from '../../expedition/store';
import { parseScroll, serializeScroll, type Scroll } from '../../expedition/scroll';

/** Far above any scroll (every id of every catalogue is a few kilobytes); a bound on what a stray file costs. */
export const copyLimitBytes = 1 << 20;

export const copyTexts = {
  tooLarge: (bytes: number) =>
    `That file is ${bytes.toLocaleString('en-GB')} bytes; a scroll is never more than 1 MB. Nothing was changed.`,
  empty: 'That file is empty. Nothing was changed.',
  unreadable: 'That file could not be read. Nothing was changed.',
  refused: (why: string) => `${why} Nothing was changed.`,
  saved: (name: string) => `A copy of the scroll is saved as ${name}.`,
  loaded: 'The copy is loaded: the archive now shows it, and the world continues from it.',
  kept: 'Your record is kept as it was.',
} as const;

/** The file a copy is saved as: the day it was taken, so that copies sort by age. */
export function copyFileName(now: Date): string {
  const pad = (n: number) => String(n).padStart(2, '0');
  return `ostmere-scroll-${now.getFullYear()}-${pad(now.getMonth() + 1)}-${pad(now.getDate())}.json`;
}

/** The copy's text: exactly what the scroll file and local storage hold. */
export const copyText = (scroll: Scroll): string => serializeScroll(scroll);

export type CopyReading = { ok: true; scroll: Scroll } | { ok: false; message: string };

/**
 * What an offered file's text holds, refused for the same reasons the store refuses it (so that the page
 * never asks about a copy the store would then turn down), read through `parseScroll`.
 */
export function readCopy(text: string): CopyReading {
  if (text.trim() === '') return { ok: false, message: copyTexts.empty };
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return { ok: false, message: copyTexts.refused(importMessages.notJson) };
  }
  if (typeof value !== 'object' || value === null || Array.isArray(value)) {
    return { ok: false, message: copyTexts.refused(importMessages.unreadable) };
  }
  const scroll = parseScroll(text);
  if (scroll.updatedAt === 0 && scroll.discoveredRealms.length === 0) {
    return { ok: false, message: copyTexts.refused(importMessages.emptyOrOld) };
  }
  return { ok: true, scroll };
}

/** A few lines that say what a record holds, for the player to compare two of them. */
export function copySummary(scroll: Scroll, realmCount: number): string[] {
  const findings = scroll.discoveryIds.filter((id) => findingById.has(id)).length;
  const plural = (n: number, one: string, many: string) => `${n} ${n === 1 ? one : many}`;
  return [
    `${findings} of ${findingById.size} findings recorded`,
    `${scroll.discoveredRealms.length} of ${realmCount} territories entered`,
    plural(scroll.metArtists.length, 'keeper met', 'keepers met'),
    plural(scroll.heldPieceIds.length, 'piece held', 'pieces held'),
    scroll.updatedAt > 0 ? `last changed ${new Date(scroll.updatedAt).toLocaleString('en-GB', { dateStyle: 'medium', timeStyle: 'short' })}` : 'never changed',
  ];
}
