import { describe, expect, it } from 'vitest';
import { isPiece, keyById, pieceCarriedBy, pieces, artifactById } from './artifacts';
import {
  characterById,
  characters,
  charactersOf,
  inhabitants,
  isCharacter,
  isInhabitant,
  nearestInhabitant,
  remarkFor,
  type RemarkContext,
} from './characters';
import { isFinding } from './findings';
import { isInnerRealm } from './inner';
import { realmSlugs } from './realms';

const empty: RemarkContext = { held: [], completed: [], keys: [], innerVisited: [], found: [] };
const ctx = (over: Partial<RemarkContext>): RemarkContext => ({ ...empty, ...over });

function lines(id: string) {
  const c = characterById(id)!;
  return { c, remark: c.remark, reaction: (i: number) => c.reactions![i].line };
}

describe('remarkFor', () => {
  it('moves npc-thr-1 from its remark to its artifact line to its key line', () => {
    const { c, remark, reaction } = lines('npc-thr-1');
    expect(remarkFor(c, empty)).toBe(remark);
    expect(remarkFor(c, ctx({ completed: ['art-the-throne'] }))).toBe(reaction(1));
    expect(remarkFor(c, ctx({ completed: ['art-the-throne', 'art-thalrose'], keys: ['key-crowned-thorn'] }))).toBe(
      reaction(0),
    );
    // The key line wins whatever else holds, and does not need the artifact in the same context.
    expect(remarkFor(c, ctx({ keys: new Set(['key-crowned-thorn']) }))).toBe(reaction(0));
  });

  it('has npc-aut-1 speak of the leaf while the blade is in pieces, and of the blade once whole', () => {
    const { c, remark, reaction } = lines('npc-aut-1');
    expect(remarkFor(c, ctx({ held: ['piece-au-2'] }))).toBe(remark);
    expect(remarkFor(c, ctx({ held: ['piece-au-1'] }))).toBe(reaction(1));
    const all = ['piece-au-1', 'piece-au-2', 'piece-au-3', 'piece-au-4'];
    expect(remarkFor(c, ctx({ held: all, completed: ['art-autumnal'] }))).toBe(reaction(0));
  });

  it.each<[string, Partial<RemarkContext>, number]>([
    ['npc-arc-1', { held: ['piece-ar-1'] }, 2],
    ['npc-arc-1', { held: ['piece-ar-1'], completed: ['art-the-archives'] }, 1],
    ['npc-cry-2', { innerVisited: new Set(['inner-crystal-caves']) }, 0],
    ['npc-dfl-2', { held: new Set(['piece-df-1']) }, 0],
  ])('%s answers %j with reaction %d', (id, over, index) => {
    expect(remarkFor(characterById(id), ctx(over))).toBe(lines(id).reaction(index));
  });

  it('always gives the remark of a character without reactions, and nothing for no character', () => {
    const quiet = characterById('npc-aut-2')!;
    expect(quiet.reactions).toBeUndefined();
    expect(remarkFor(quiet, ctx({ held: pieces.map((p) => p.id), keys: ['key-long-survey'] }))).toBe(quiet.remark);
    expect(remarkFor(characterById('npc-nobody'), empty)).toBeUndefined();
    expect(remarkFor({ ...quiet, remark: null }, empty)).toBeUndefined();
    // A caller that passes an incomplete context gets the remark, not a throw.
    const thr1 = characterById('npc-thr-1')!;
    expect(remarkFor(thr1, {} as RemarkContext)).toBe(thr1.remark);
    expect(remarkFor(thr1, undefined as unknown as RemarkContext)).toBeUndefined();
  });

  it('reads a found condition from the recorded findings', () => {
    const c = { ...characterById('npc-aut-2')!, reactions: [{ found: 'd-cassette', line: 'heard' }] };
    expect(remarkFor(c, ctx({ found: ['d-cassette'] }))).toBe('heard');
    expect(remarkFor(c, ctx({ held: ['d-cassette'] }))).toBe(c.remark);
  });
});

describe('lookups', () => {
  it('lists a realm by its slug as given', () => {
    expect(charactersOf('the-throne').map((c) => c.id)).toEqual(['npc-thr-1', 'npc-thr-2', 'npc-thr-3', 'npc-thr-4']);
    expect(charactersOf('silent-throne')).toEqual([]);
    expect(charactersOf('nowhere')).toEqual([]);
    expect(isCharacter('npc-tha-3')).toBe(true);
    expect(isCharacter('inn-tha-1')).toBe(false);
    expect(isInhabitant('inn-tha-1')).toBe(true);
  });

  it('finds a silent inhabitant as the nearest one', () => {
    const realm = { id: 'inner-crystal-caves', at: { x: 1000, y: 1000 } };
    const near = nearestInhabitant({ x: 1150, y: 1090 }, [realm]);
    expect(near?.inhabitant.id).toBe('inn-cry-2');
    expect(near?.inhabitant.says).toBeNull();
  });
});

describe('the cast supplied', () => {
  const codes: Record<string, string> = {
    aut: 'autumnal-realm', thr: 'the-throne', cry: 'crystal-caves', arc: 'the-archives', dfl: 'dead-flora-realm',
    wrp: 'warped-woods', drf: 'outer-drift', mgk: 'magik-sector', tit: 'titan-age', eud: 'eudaimonia-city',
    drm: 'dream-grove', reb: 'rebirth', tha: 'thalrose',
  };

  it('has 43 characters, three or four to a realm, each with a remark', () => {
    expect(characters).toHaveLength(43);
    for (const slug of realmSlugs()) expect([3, 4]).toContain(charactersOf(slug).length);
    for (const c of characters) {
      const [, code, n] = c.id.split('-');
      expect(codes[code]).toBe(c.realmSlug);
      expect(Number(n)).toBeGreaterThan(0);
      expect(c.remark?.trim()).toBeTruthy();
      expect(c.x > 0 && c.x < 1 && c.y > 0 && c.y < 1).toBe(true);
    }
    expect(characters.flatMap((c) => c.reactions ?? [])).toHaveLength(34);
  });

  it('gives every reaction one condition naming a catalogue id, and a line', () => {
    for (const r of characters.flatMap((c) => c.reactions ?? [])) {
      expect(r.line.trim()).not.toBe('');
      const { line, ...conditions } = r;
      const entries = Object.entries(conditions);
      expect(entries).toHaveLength(1);
      const [kind, id] = entries[0];
      const known = { holding: isPiece, completed: (x: string) => !!artifactById(x), key: (x: string) => !!keyById(x),
        inner: isInnerRealm, found: isFinding }[kind]!;
      expect(known(id!), `${kind} ${id}`).toBe(true);
    }
  });

  it('agrees with the pieces on who carries what', () => {
    for (const piece of pieces.filter((p) => p.npcId)) {
      const carrier = characterById(piece.npcId!);
      expect(carrier?.realmSlug).toBe(piece.realmSlug);
      expect(pieceCarriedBy(carrier!.id)).toBe(piece);
    }
    expect(characters.filter((c) => pieceCarriedBy(c.id)).map((c) => c.id)).toEqual([
      'npc-aut-3', 'npc-thr-1', 'npc-cry-1', 'npc-arc-1', 'npc-dfl-2', 'npc-wrp-2',
      'npc-drf-1', 'npc-mgk-1', 'npc-tit-3', 'npc-eud-1', 'npc-reb-1', 'npc-tha-3',
    ]);
  });

  it('has 25 inhabitants, only in known inner realms, silent ones with no line', () => {
    expect(inhabitants).toHaveLength(25);
    for (const i of inhabitants) {
      expect(isInnerRealm(i.locationId)).toBe(true);
      if (i.says !== null) expect(i.says.trim()).not.toBe('');
    }
    expect(inhabitants.filter((i) => i.says === null).map((i) => i.id)).toEqual([
      'inn-cry-2', 'inn-thr-2', 'inn-drf-1', 'inn-tit-2', 'inn-lw-1',
    ]);
  });
});
