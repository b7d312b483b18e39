import { describe, expect, it } from 'vitest';
import { artifacts, completedArtifacts, grantsOf } from './artifacts';
import {
  canTakeCollectible,
  collectibleById,
  collectibles,
  collectiblesAt,
  collectiblesOfWorld,
  completedInnerArtifacts,
  fieldCollectibles,
  innerArtifacts,
  innerGrants,
  innerKeys,
  isCollectible,
} from './collectibles';
import { isInnerRealm } from './inner';
import { isCelestial, silkyWay } from './sky';
import { ghostShipPlaceId } from './sea';

const c = (id: string) => collectibleById(id)!;
const piecesOf = (id: string) => innerArtifacts.find((a) => a.id === id)!.pieces;

describe('collectibles', () => {
  it('holds forty-five, each lying in a known place, in its own world', () => {
    expect(collectibles).toHaveLength(45);
    expect(new Set(collectibles.map((x) => x.id)).size).toBe(45);
    for (const x of collectibles) {
      const known = isInnerRealm(x.placeId) || isCelestial(x.placeId) || x.placeId === silkyWay.id || x.placeId === ghostShipPlaceId;
      expect(known, x.id).toBe(true);
      expect(x.id.startsWith(`${x.world}-${x.kind}-`), x.id).toBe(true);
      expect(isInnerRealm(x.placeId)).toBe(x.world === 'inner');
    }
    expect(collectiblesOfWorld('inner')).toHaveLength(24);
    expect(collectiblesOfWorld('space')).toHaveLength(15);
    expect(collectiblesOfWorld('sea')).toHaveLength(6);
    expect(collectiblesOfWorld('plate')).toEqual([]);
  });

  it('finds them by place and in the open fields of the sky', () => {
    expect(collectiblesAt('lunar-lands').map((x) => x.id)).toEqual([
      'space-piece-lunar-waymark',
      'space-piece-the-cut',
      'space-key-the-breach',
    ]);
    expect(collectiblesAt('inner-nowhere')).toEqual([]);
    expect(fieldCollectibles().map((x) => x.id)).toEqual(['space-piece-ladder-rung', 'space-piece-shoal-tether', 'space-key-mooring']);
    expect(isCollectible('sea-piece-bell')).toBe(true);
    for (const bad of ['piece-cc-1', 'inner-door-deep', '', 3]) expect(isCollectible(bad)).toBe(false);
  });

  it('makes eight artifacts of pieces and three keys of artifacts, leaving fifteen carried for themselves', () => {
    expect(innerArtifacts).toHaveLength(8);
    expect(innerKeys).toHaveLength(3);
    const used = new Set(innerArtifacts.flatMap((a) => a.pieces));
    for (const id of used) expect(c(id)?.kind, id).toBe('piece');
    for (const a of innerArtifacts) for (const p of a.pieces) expect(c(p).world).toBe(a.world);
    for (const k of innerKeys) for (const id of k.requires) expect(innerArtifacts.map((a) => a.id)).toContain(id);
    // A requirement is met by a grant or a whole artifact, so it must name something that can be either.
    const grantable = new Set([...grantsOf(artifacts.map((a) => a.id)), ...innerArtifacts.map((a) => a.id)]);
    for (const x of collectibles) for (const id of x.requires ?? []) expect(grantable.has(id), `${x.id} needs ${id}`).toBe(true);
    const loose = collectibles.filter((x) => !used.has(x.id));
    expect(loose.filter((x) => x.kind === 'piece').map((x) => x.id)).toEqual([
      'inner-piece-open-face',
      'inner-piece-straight-way',
      'inner-piece-colossus',
      'inner-piece-open-gate',
      'inner-piece-watching-wood',
      'inner-piece-hedge-court',
      'space-piece-ladder-rung',
      'space-piece-blank-corner',
    ]);
    expect(loose.filter((x) => x.kind === 'key')).toHaveLength(7);
  });

  it('offers the unfinished room only once The Long Survey is made', () => {
    const room = c('inner-piece-unfinished-room');
    const almost = ['art-the-archives', 'art-warped-woods', 'art-dream-grove', 'art-magik-sector'];
    expect(canTakeCollectible(room, grantsOf(almost), almost)).toBe(false);
    const all = [...almost, 'art-outer-drift'];
    expect(canTakeCollectible(room, grantsOf(all), all)).toBe(true);
    // The wormhole's destination counts as granted while it lasts.
    expect(canTakeCollectible(room, new Set(['inner-the-unfinished-room']), [])).toBe(true);
  });

  it('offers the breach once The Lunar Record is whole and the last entry once The Crossing is', () => {
    const held = [...piecesOf('space-artifact-lunar'), ...piecesOf('sea-artifact-the-crossing').slice(1)];
    const done = [...completedArtifacts(held), ...completedInnerArtifacts(held)];
    expect(canTakeCollectible(c('space-key-the-breach'), innerGrants(held), done)).toBe(true);
    expect(canTakeCollectible(c('sea-key-the-last-entry'), innerGrants(held), done)).toBe(false);
    const all = [...held, 'sea-piece-wheel'];
    expect(canTakeCollectible(c('sea-key-the-last-entry'), innerGrants(all), completedInnerArtifacts(all))).toBe(true);
    expect(canTakeCollectible(c('inner-piece-open-face'), [], [])).toBe(true);
    expect(canTakeCollectible(undefined, [], [])).toBe(false);
  });

  it('grants the doors of whole artifacts, then of the keys they make', () => {
    const held = [...piecesOf('inner-artifact-the-count'), ...piecesOf('inner-artifact-the-contradiction')];
    expect(completedInnerArtifacts(held)).toEqual(['inner-artifact-the-contradiction', 'inner-artifact-the-count']);
    expect([...innerGrants(held)]).toEqual(['inner-door-the-seam', 'inner-door-the-ninth', 'inner-door-deep']);
    expect([...innerGrants(held.slice(1))]).toEqual(['inner-door-the-seam']);
    expect([...innerGrants(['inner-key-the-seam', 'inner-key-the-ninth', 'inner-key-the-shut-eye'])]).toEqual([]);
    expect(completedInnerArtifacts([])).toEqual([]);
  });
});
