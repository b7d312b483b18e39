import { describe, expect, it } from 'vitest';
import { findingById, findings, isFinding, nearestFinding, nearestWithin, recordNumber } from './findings';
import { realmSlugs } from './realms';
import { hashString } from './seeded';

describe('nearestFinding', () => {
  const fieldNote = findingById.get('d-field-note')!;

  it.each([
    [112, true],
    [112.01, false],
    [0, true],
  ])('a point %d units from d-field-note (radius 112) is near: %s', (offset, near) => {
    const result = nearestFinding({ x: fieldNote.at.x + offset, y: fieldNote.at.y });
    expect(result?.discovery.id).toBe(near ? 'd-field-note' : undefined);
    if (near) expect(result!.distance).toBe(offset);
  });

  it('returns nothing out in the open', () => {
    expect(nearestFinding({ x: 2944, y: 1920 })).toBeUndefined();
    expect(nearestFinding({ x: Number.NaN, y: 0 })).toBeUndefined();
  });

  it('keeps the earlier of two equally near and takes a strictly nearer one', () => {
    const a = { id: 'a', at: { x: 0, y: 0 }, radius: 10 };
    const b = { id: 'b', at: { x: 10, y: 0 }, radius: 10 };
    const c = { id: 'c', at: { x: 4, y: 0 }, radius: 1 };
    expect(nearestWithin([a, b], { x: 5, y: 0 })?.item.id).toBe('a');
    expect(nearestWithin([a, b, c], { x: 5, y: 0 })?.item.id).toBe('c');
    expect(nearestWithin([a, b], { x: 20, y: 0 })?.item.id).toBe('b');
  });
});

describe('record numbers', () => {
  it('is "SV-" and the hash of the id folded into 1000..9998', () => {
    for (const f of findings) {
      const n = (hashString(f.id) % 8999) + 1000;
      expect(recordNumber(f.id)).toBe(`SV-${n}`);
      expect(recordNumber(f.id)).toMatch(/^SV-\d{4}$/);
    }
    expect(recordNumber('d-watchtower')).toBe(recordNumber('d-watchtower'));
  });
});

describe('the catalogue supplied', () => {
  it('has 21 findings with unique ids, known kinds and realms, and filled notes', () => {
    expect(findings).toHaveLength(21);
    expect(findingById.size).toBe(21);
    const kinds = ['tower', 'stone', 'symbol', 'plant', 'note', 'cassette', 'ruin', 'creature', 'fragment'];
    for (const f of findings) {
      expect(f.id).toMatch(/^d-[a-z]+(-[a-z]+)*$/);
      expect(kinds).toContain(f.kind);
      expect(f.name.trim()).not.toBe('');
      expect(f.note.trim()).not.toBe('');
      // One to three sentences.
      expect(f.note.split(/(?<=[.!?])\s+/).length).toBeLessThanOrEqual(3);
      if (f.realmSlug !== undefined) expect(realmSlugs()).toContain(f.realmSlug);
      if (f.unexplained !== undefined) expect(f.unexplained).toBe(true);
    }
    expect(findings.filter((f) => f.unexplained)).toHaveLength(10);
    expect(isFinding('d-erased')).toBe(true);
    expect(isFinding('d-nothing')).toBe(false);
    expect(isFinding(7)).toBe(false);
  });

  it('has no two circles overlapping', () => {
    let closest = Infinity;
    for (const [i, a] of findings.entries()) {
      for (const b of findings.slice(i + 1)) {
        const d = Math.hypot(a.at.x - b.at.x, a.at.y - b.at.y);
        expect(d).toBeGreaterThan(a.radius + b.radius);
        closest = Math.min(closest, d);
      }
    }
    expect(Math.round(closest)).toBeGreaterThanOrEqual(311);
  });
});
