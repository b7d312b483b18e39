import { describe, expect, it } from 'vitest';
import {
  artifactById,
  artifacts,
  canTakePiece,
  completedArtifacts,
  grantsOf,
  isPiece,
  keysCatalogue,
  madeKeys,
  pairings,
  partnersOf,
  pieceById,
  pieceCarriedBy,
  pieces,
  realmPieces,
  revealedInscription,
  surveyNote,
  worldPieces,
} from './artifacts';
import { isFinding } from './findings';
import { isInnerRealm } from './inner';
import { isPortal } from './portals';
import { realmSlugs } from './realms';

const piecesOf = (artifactId: string) => artifactById(artifactId)!.pieces.map((p) => p.id);
const none: string[] = [];

describe('taking pieces', () => {
  it('offers The Tongue only once The Band is held', () => {
    const tongue = pieceById('piece-th-5');
    expect(canTakePiece(tongue, ['piece-th-1', 'piece-th-2'], none, none)).toBe(false);
    expect(canTakePiece(tongue, ['piece-th-1', 'piece-th-2', 'piece-th-3'], none, none)).toBe(true);
    const regalia = piecesOf('art-the-throne');
    expect(regalia).toHaveLength(5);
    expect(completedArtifacts(regalia)).toEqual(['art-the-throne']);
    expect([...grantsOf(completedArtifacts(regalia))]).toEqual(['portal-throne-door', 'inner-the-throne']);
  });

  it.each<[string, string[], string[], string[], boolean]>([
    ['piece-od-3', [], [], [], false],
    ['piece-od-3', [], [], ['inner-crystal-caves'], true],
    ['piece-df-3', [], [], ['inner-the-throne'], false],
    ['piece-df-3', [], [], ['inner-rebirth'], true],
    ['piece-ar-4', [], ['d-cold-shelf'], [], true],
    ['piece-ww-4', ['piece-ww-1', 'piece-ww-3'], [], [], false],
    ['piece-ww-4', ['piece-ww-3', 'piece-ww-1', 'piece-ww-2'], [], [], true],
    ['piece-dg-4', [], ['d-grove-ring'], [], false],
    // Requirements may be met from the three lists taken together.
    ['piece-dg-4', ['d-grove-double'], ['d-grove-ring'], [], true],
    ['piece-cc-1', [], [], [], true],
  ])('canTakePiece(%s) with held %j, found %j, visited %j is %s', (id, held, found, visited, expected) => {
    expect(canTakePiece(pieceById(id), held, found, visited)).toBe(expected);
    expect(canTakePiece(pieceById(id), new Set(held), new Set(found), new Set(visited))).toBe(expected);
  });

  it('answers unknown or missing input with false or nothing, never a throw', () => {
    const missing = undefined as unknown as string[];
    expect(canTakePiece(pieceById('piece-nothing'), none, none, none)).toBe(false);
    expect(canTakePiece(pieceById('piece-th-5'), missing, missing, missing)).toBe(false);
    expect(canTakePiece(pieceById('piece-th-1'), missing, missing, missing)).toBe(true);
    expect(completedArtifacts(missing)).toEqual([]);
    expect(pieceById('toString')).toBeUndefined();
    expect(artifactById('constructor')).toBeUndefined();
    expect(pieceCarriedBy('npc-nobody')).toBeUndefined();
  });

  it('serves the tables read-only', () => {
    expect(Object.isFrozen(artifacts)).toBe(true);
    expect(Object.isFrozen(artifacts[0].pieces[0].at)).toBe(true);
    expect(Object.isFrozen(keysCatalogue[7].grants)).toBe(true);
  });

  it('is carried from the start even where it cannot be taken yet', () => {
    expect(pieceCarriedBy('npc-drf-1')?.id).toBe('piece-od-3');
    expect(pieceCarriedBy('npc-aut-1')).toBeUndefined();
  });

  it('lists piece-df-3 among the plate pieces but not takeable before inner-rebirth is visited', () => {
    const df3 = worldPieces.find((p) => p.id === 'piece-df-3')!;
    expect(df3.at).toEqual({ x: 1220, y: 1860 });
    expect(canTakePiece(df3, none, none, none)).toBe(false);
  });

  it('lists realm pieces lying inside and plate pieces lying out', () => {
    expect(realmPieces('the-throne').map((p) => p.id)).toEqual(['piece-th-1', 'piece-th-2', 'piece-th-5']);
    expect(realmPieces('silent-throne')).toEqual([]);
    expect(worldPieces).toHaveLength(13);
    expect(worldPieces.every((p) => p.source === 'in-world')).toBe(true);
  });
});

describe('whole artifacts, keys and grants', () => {
  it('completes nothing from nothing and ignores unknown ids', () => {
    expect(completedArtifacts([])).toEqual([]);
    expect(completedArtifacts(['nonsense', ...piecesOf('art-rebirth').slice(1)])).toEqual([]);
    expect(madeKeys(['art-dream-grove'])).toEqual([]);
    expect(madeKeys(['art-nothing', 'key-green-hinge'])).toEqual([]);
    expect([...grantsOf(['art-nothing'])]).toEqual([]);
  });

  it('lists whole artifacts in catalogue order whatever the order of taking', () => {
    const held = [...piecesOf('art-thalrose'), ...piecesOf('art-crystal-caves').reverse()];
    expect(completedArtifacts(held)).toEqual(['art-crystal-caves', 'art-thalrose']);
  });

  it('makes The Green Hinge from the grove and the seed ring, and grants its realm with theirs', () => {
    const completed = completedArtifacts([...piecesOf('art-rebirth'), ...piecesOf('art-dream-grove')]);
    expect(completed).toEqual(['art-dream-grove', 'art-rebirth']);
    expect(madeKeys(completed).map((k) => k.id)).toEqual(['key-green-hinge']);
    expect([...grantsOf(completed)]).toEqual([
      'portal-counted-ring',
      'inner-dream-grove',
      'portal-counted-stump',
      'inner-rebirth',
      'inner-long-wood',
    ]);
  });

  it('carries space-ladder in the granted set of The Long Survey', () => {
    const five = ['art-the-archives', 'art-warped-woods', 'art-dream-grove', 'art-magik-sector', 'art-outer-drift'];
    expect(madeKeys(five).map((k) => k.id)).toEqual(['key-wrong-map', 'key-long-survey']);
    const granted = grantsOf(five);
    expect(granted.has('inner-the-unfinished-room')).toBe(true);
    expect(granted.has('space-ladder')).toBe(true);
    expect(granted.has('inner-the-turned-wood')).toBe(true);
  });
});

describe('inscriptions, partners and pairings', () => {
  it('reveals only the words of held pieces', () => {
    const seed = artifactById('art-rebirth')!;
    expect(revealedInscription('art-rebirth', ['piece-rb-2'])).toEqual([null, seed.inscription[1], null]);
    expect(revealedInscription('art-nothing', ['piece-rb-2'])).toEqual([]);
    expect(revealedInscription('art-rebirth', piecesOf('art-rebirth'))).toEqual(seed.inscription);
  });

  it('names each partner once, in key order then requirement order', () => {
    expect(partnersOf('art-the-archives').map((a) => a.id)).toEqual([
      'art-crystal-caves',
      'art-warped-woods',
      'art-dream-grove',
      'art-magik-sector',
      'art-outer-drift',
    ]);
    expect(partnersOf('art-crystal-caves').map((a) => a.id)).toEqual([
      'art-the-archives',
      'art-titan-age',
      'art-the-throne',
    ]);
    expect(partnersOf('art-nothing')).toEqual([]);
  });

  it('pairs The Cold Index alone, without The Weight Of It', () => {
    const result = pairings(['art-the-archives', 'art-crystal-caves']);
    expect(result.map((p) => [p.key.id, p.have.map((a) => a.id), p.missing.map((a) => a.id)])).toEqual([
      ['key-cold-index', ['art-the-archives', 'art-crystal-caves'], []],
    ]);
  });

  it('pairs The Wrong Map closed and The Long Survey with two missing', () => {
    const result = pairings(['art-warped-woods', 'art-magik-sector', 'art-dream-grove']);
    expect(result.map((p) => [p.key.id, p.have.map((a) => a.id), p.missing.map((a) => a.id)])).toEqual([
      ['key-wrong-map', ['art-warped-woods', 'art-magik-sector'], []],
      [
        'key-long-survey',
        ['art-warped-woods', 'art-dream-grove', 'art-magik-sector'],
        ['art-the-archives', 'art-outer-drift'],
      ],
    ]);
    expect(pairings(['art-dream-grove'])).toEqual([]);
  });
});

describe('the catalogue supplied', () => {
  const codes = ['cc', 'th', 'ar', 'df', 'au', 'ww', 'od', 'ms', 'ta', 'eu', 'dg', 'rb', 'tr'];

  it('has thirteen artifacts, fifty pieces and eight keys with their ids and shapes', () => {
    expect(artifacts).toHaveLength(13);
    expect(pieces).toHaveLength(50);
    expect(keysCatalogue).toHaveLength(8);
    expect(artifacts.map((a) => a.pieces.length)).toEqual([4, 5, 4, 3, 4, 4, 3, 4, 4, 4, 4, 3, 4]);
    artifacts.forEach((artifact, n) => {
      expect(realmSlugs()).toContain(artifact.realmSlug);
      expect(artifact.inscription).toHaveLength(artifact.pieces.length);
      expect(artifact.power.kind).toBe('portal');
      expect(artifact.power.grants).toHaveLength(2);
      expect(isPortal(artifact.power.grants[0])).toBe(true);
      expect(artifact.power.grants[1]).toBe(`inner-${artifact.realmSlug}`);
      expect(isInnerRealm(artifact.power.grants[1])).toBe(true);
      artifact.pieces.forEach((piece, i) => {
        expect(piece.id).toBe(`piece-${codes[n]}-${i + 1}`);
        expect(piece.index).toBe(i);
        expect(piece.artifactId).toBe(artifact.id);
        expect(piece.realmSlug).toBe(artifact.realmSlug);
      });
    });
    expect(isPiece('piece-tr-4')).toBe(true);
    expect(isPiece('art-thalrose')).toBe(false);
  });

  it('gives each piece the position and carrier its source calls for, and only known requirements', () => {
    const known = new Set([...pieces.map((p) => p.id)]);
    for (const piece of pieces) {
      if (piece.source === 'from-inhabitant') {
        expect(piece.at).toBeNull();
        expect(piece.npcId).toMatch(/^npc-/);
      } else {
        expect(piece.at).not.toBeNull();
        expect(piece.npcId).toBeUndefined();
        const fraction = piece.source !== 'in-world';
        expect(piece.at!.x <= 1 && piece.at!.y <= 1).toBe(fraction);
      }
      if (piece.source === 'conditional') expect(piece.requires?.length).toBeGreaterThan(0);
      for (const id of piece.requires ?? []) {
        expect(known.has(id) || isFinding(id) || isInnerRealm(id), id).toBe(true);
      }
    }
  });

  it('names only artifacts in keys, gives clues to the four unforetold ones, and fills every text', () => {
    for (const key of keysCatalogue) {
      for (const id of key.requires) expect(artifactById(id)).toBeDefined();
      for (const id of key.grants) expect(isInnerRealm(id) || id === 'space-ladder', id).toBe(true);
      expect(key.description.trim()).not.toBe('');
      expect(key.clue === undefined).toBe(key.foretold);
      if (key.clue !== undefined) expect(key.clue.trim()).not.toBe('');
    }
    expect(keysCatalogue.filter((k) => !k.foretold)).toHaveLength(4);
    for (const artifact of artifacts) {
      expect(artifact.description.trim()).not.toBe('');
      expect(artifact.power.description.trim()).not.toBe('');
      for (const word of artifact.inscription) expect(word.trim()).not.toBe('');
      expect(surveyNote(artifact.id)?.trim()).toBeTruthy();
    }
    for (const piece of pieces) expect(piece.hint.trim()).not.toBe('');
    expect(surveyNote('art-nothing')).toBeUndefined();
    expect(surveyNote('toString')).toBeUndefined();
  });
});
