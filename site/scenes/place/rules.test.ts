import { describe, expect, it } from 'vitest';
import { collectibleById, collectiblesAt, innerArtifacts, type Collectible } from '../../content/collectibles';
import { residentsOf } from '../../content/residents';
import { computeHoldings } from '../../expedition/store';
import { emptyScroll } from '../../expedition/scroll';
import {
  bottomNote, drawingBounds, EMPTY_BOUNDS, hintLine, nearCollectible, nearResident, offeredCollectibles, readerTransform,
} from './rules';

const holdingsOf = (held: string[]) => computeHoldings({ ...emptyScroll(), heldPieceIds: held });
const offeredAt = (placeId: string, held: string[]) => {
  const h = holdingsOf(held);
  return offeredCollectibles(collectiblesAt(placeId), h.granted, h.completed, h.held).map((c) => c.id);
};

describe('nearness', () => {
  const wheel = collectibleById('sea-piece-wheel')!; // at (-190, -40)
  it.each([
    [0, true], [45.9, true], [46, false], [60, false],
  ])('a collectible %s units away is near: %s', (d, near) => {
    expect(nearCollectible([wheel], { x: -190 + d, y: -40 }) === wheel).toBe(near);
  });

  it('takes the strictly nearest, the first of equals', () => {
    const a = { ...wheel, id: 'a', at: { x: 0, y: 0 } } as Collectible;
    const b = { ...wheel, id: 'b', at: { x: 20, y: 0 } } as Collectible;
    expect(nearCollectible([a, b], { x: 10, y: 0 })?.id).toBe('a');
    expect(nearCollectible([a, b], { x: 10.1, y: 0 })?.id).toBe('b');
  });

  it('hears a resident inside 130 units and not at 130', () => {
    const [crew] = residentsOf('sea-ghost-ship');
    expect(nearResident([crew], { x: crew.at.x + 129.9, y: crew.at.y })).toBe(crew);
    expect(nearResident([crew], { x: crew.at.x, y: crew.at.y - 130 })).toBeNull();
  });
});

describe('what a place offers and what taking it makes', () => {
  const crossing = innerArtifacts.find((a) => a.id === 'sea-artifact-the-crossing')!;
  const ship = crossing.pieces;
  it.each([
    {
      what: 'a fresh deck offers its five pieces, not the key that needs The Crossing',
      held: [], place: 'sea-ghost-ship', offered: [...ship], whole: [], granted: [],
    },
    {
      what: 'a held piece is no longer offered',
      held: ['sea-piece-wheel'], place: 'sea-ghost-ship', offered: ship.slice(1), whole: [], granted: [],
    },
    {
      what: 'the last piece makes The Crossing whole and the log key of it; the last entry is then offered',
      held: [...ship], place: 'sea-ghost-ship', offered: ['sea-key-the-last-entry'],
      whole: ['sea-artifact-the-crossing'], granted: ['sea-door-the-last-entry', 'sea-door-keel'],
    },
    {
      what: 'the unfinished room is not offered before its room is granted',
      held: [], place: 'inner-the-unfinished-room', offered: [], whole: [], granted: [],
    },
    {
      what: 'The Contradiction and The Count whole grant their doors and the deep survey',
      held: [...innerArtifacts[0].pieces, ...innerArtifacts[1].pieces], place: 'inner-dream-grove',
      offered: ['inner-key-the-ninth'], whole: ['inner-artifact-the-contradiction', 'inner-artifact-the-count'],
      granted: ['inner-door-the-seam', 'inner-door-the-ninth', 'inner-door-deep'],
    },
    {
      what: 'the breach is offered once The Lunar Record is whole',
      held: ['space-piece-lunar-waymark', 'space-piece-the-cut', 'space-piece-quiet-band'], place: 'lunar-lands',
      offered: ['space-key-the-breach'], whole: ['space-artifact-lunar'], granted: ['space-door-lunar-deep'],
    },
  ])('$what', ({ held, place, offered, whole, granted }) => {
    expect(offeredAt(place, held)).toEqual(offered);
    const h = holdingsOf(held);
    for (const id of whole) expect(h.completed).toContain(id);
    for (const id of granted) expect(h.granted.has(id)).toBe(true);
  });
});

describe('the drawing and the camera', () => {
  it('bounds every coordinate pair widened by 120, or the fixed box without any', () => {
    expect(drawingBounds([{ d: 'M -10 5 C 20 30, 40 -50, 100 0' }, { d: 'M 0 200 L 1 1' }])).toEqual({
      minX: -130, minY: -170, maxX: 220, maxY: 320,
    });
    expect(drawingBounds([])).toEqual(EMPTY_BOUNDS);
    expect(drawingBounds([{ d: 'Z' }])).toEqual(EMPTY_BOUNDS);
  });

  it('puts the reader where the camera sees it', () => {
    expect(readerTransform({ x: 10, y: 20 }, 0, 0, 2, 800, 600)).toBe('translate3d(420px, 340px, 0) scale(2.000)');
  });

  it('says the hint, the kind line or the note, and the key or touch help', () => {
    const bell = collectibleById('sea-piece-bell')!;
    const colossus = collectibleById('inner-piece-colossus')!;
    const mooring = collectibleById('space-key-mooring')!;
    expect(bottomNote(bell, 'note')).toBe(bell.hint);
    expect(colossus.hint).toBeUndefined();
    expect(bottomNote(colossus, 'note')).toBe('Something has been left here.');
    expect(bottomNote({ ...mooring, hint: undefined }, 'note')).toBe('Something that opens something.');
    expect(bottomNote(null, 'note')).toBe('note');
    expect([hintLine(false, false), hintLine(false, true), hintLine(true, false), hintLine(true, true)]).toEqual([
      'W A S D to walk · E to take · Esc to leave', 'E to take it', 'tap to walk · the way out is in the corner', 'tap to take it',
    ]);
  });
});
