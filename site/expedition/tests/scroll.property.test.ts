// parseScroll against generated texts: whatever the text, a valid record, no thrown error, no change to
// any prototype, and parse ∘ serialise a fixed point.
import fc from 'fast-check';
import { describe, expect, it } from 'vitest';
import { artifacts, isPiece, pieces } from '../../content/artifacts';
import { findings, isFinding } from '../../content/findings';
import { inhabitants, innerRealms, isInhabitant, isInnerRealm } from '../../content/inner';
import { isPortal, portals } from '../../content/portals';
import { isCharacter } from '../../content/characters';
import { isCelestial } from '../../content/sky';
import { isCollectible } from '../../content/collectibles';
import { isSeaSighting } from '../../content/sea';
import { realmSlugs } from '../../content/realms';
import { emptyScroll, parseScroll, scrollListFields, scrollVersion, serializeScroll, type Scroll } from '../scroll';

const fieldOrder = ['version', ...scrollListFields, 'wormholeStep', 'lastRealmSlug', 'updatedAt'];

// Real ids mixed with look-alikes, prototype names and values of the wrong type.
const realIds = [
  ...findings.map((f) => f.id), ...pieces.map((p) => p.id), ...artifacts.map((a) => a.id), ...portals.map((p) => p.id),
  ...innerRealms.map((r) => r.id), ...inhabitants.map((i) => i.id), ...realmSlugs(), 'glass-veil', 'silent-throne',
];
const trickyKeys = ['__proto__', 'constructor', 'prototype', 'toString', 'hasOwnProperty', 'valueOf'];
const idLike = fc.oneof(
  fc.constantFrom(...realIds),
  fc.constantFrom(...trickyKeys),
  fc.constantFrom(...realIds).map((id) => id + ' '),
  fc.string(),
  fc.constant(''),
);
const anyValue = fc.oneof(idLike, fc.integer(), fc.double(), fc.boolean(), fc.constant(null), fc.object({ maxDepth: 1, maxKeys: 3 }));
const listValue = fc.oneof(fc.array(fc.oneof(idLike, anyValue), { maxLength: 12 }), anyValue);
const scrollLike = fc.record(
  {
    version: fc.oneof(fc.constant(scrollVersion), fc.constant(scrollVersion), anyValue),
    ...Object.fromEntries(scrollListFields.map((f) => [f, listValue])),
    wormholeStep: fc.oneof(fc.double(), fc.integer(), anyValue),
    lastRealmSlug: fc.oneof(idLike, anyValue),
    updatedAt: fc.oneof(fc.double(), fc.integer(), anyValue),
  },
  { requiredKeys: [] },
);
// Texts: records (some with prototype keys spliced in as own JSON keys), any JSON, and any string.
const texts = fc.oneof(
  scrollLike.map((r) => JSON.stringify(r)),
  fc.tuple(scrollLike, fc.constantFrom(...trickyKeys), fc.jsonValue()).map(([r, key, v]) =>
    JSON.stringify(r).replace(/^\{/, `{${JSON.stringify(key)}:${JSON.stringify(v) ?? 'null'},`).replace(/,\}$/, '}'),
  ),
  fc.json(),
  fc.string(),
);

const validators: Record<string, (id: string) => boolean> = {
  discoveredRealms: (id) => realmSlugs().includes(id),
  metArtists: () => true,
  heldPieceIds: (id) => isPiece(id) || isCollectible(id),
  completedArtifactIds: (id) => artifacts.some((a) => a.id === id),
  innerVisited: isInnerRealm,
  heardFrom: (id) => isCharacter(id) || isInhabitant(id),
  openedPortalIds: isPortal,
  discoveryIds: isFinding,
  celestialSeen: isCelestial,
  seaSighted: isSeaSighting,
};

const realmSet = new Set(realmSlugs());
const artifactSet = new Set(artifacts.map((a) => a.id));
validators.discoveredRealms = (id) => realmSet.has(id);
validators.completedArtifactIds = (id) => artifactSet.has(id);

// What is wrong with a record, as text (empty when nothing is); one comparison per record keeps the
// thousands of runs fast.
function problems(s: Scroll): string[] {
  const out: string[] = [];
  if (Object.getPrototypeOf(s) !== Object.prototype) out.push('prototype');
  if (Object.keys(s).join() !== fieldOrder.join()) out.push(`keys ${Object.keys(s).join()}`);
  if (s.version !== scrollVersion) out.push('version');
  for (const field of scrollListFields) {
    const list: readonly unknown[] = s[field];
    if (!Array.isArray(list)) {
      out.push(`${field} not a list`);
      continue;
    }
    if (new Set(list).size !== list.length) out.push(`${field} repeats`);
    for (const id of list)
      if (typeof id !== 'string' || id === '' || !validators[field](id)) out.push(`${field}: ${JSON.stringify(id)}`);
  }
  if (!Number.isInteger(s.wormholeStep) || s.wormholeStep < 0) out.push(`wormholeStep ${s.wormholeStep}`);
  if (!Number.isFinite(s.updatedAt)) out.push(`updatedAt ${s.updatedAt}`);
  if (s.lastRealmSlug !== null && typeof s.lastRealmSlug !== 'string') out.push('lastRealmSlug');
  return out;
}

describe('parseScroll (property)', () => {
  it('never throws, keeps only valid ids, never touches prototypes, and parse ∘ serialise is stable', () => {
    const before = Object.getOwnPropertyNames(Object.prototype).sort();
    const arrayBefore = Object.getOwnPropertyNames(Array.prototype).sort();
    fc.assert(
      fc.property(texts, (text) => {
        // A throw fails the property with the text that caused it.
        const s = parseScroll(text);
        expect(problems(s)).toEqual([]);
        const once = serializeScroll(s);
        const again = parseScroll(once);
        expect(serializeScroll(again)).toBe(once);
        expect(again).toEqual(s);
        expect(({} as Record<string, unknown>).polluted).toBeUndefined();
      }),
      { numRuns: 1500 },
    );
    expect(Object.getOwnPropertyNames(Object.prototype).sort()).toEqual(before);
    expect(Object.getOwnPropertyNames(Array.prototype).sort()).toEqual(arrayBefore);
  }, 60_000);

  it('reads a record with real ids back exactly as it was written', () => {
    fc.assert(
      fc.property(fc.subarray(findings.map((f) => f.id)), fc.nat(), (ids, at) => {
        const s = parseScroll(JSON.stringify({ ...emptyScroll(), discoveryIds: ids, updatedAt: at }));
        expect(s.discoveryIds).toEqual(ids);
        expect(s.updatedAt).toBe(at);
      }),
      { numRuns: 300 },
    );
  });
});
