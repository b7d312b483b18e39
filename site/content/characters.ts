// The characters of the outer realms, where they stand and what they say as the expedition goes
// on. The inner inhabitants live with the Inner Lands and are re-exported here for callers that
// treat both casts alike.
import table from '../../world/data/characters.json';
import { contains, type IdCollection } from './artifacts';
import { freezeDeep } from './content';

export {
  inhabitants,
  inhabitantsOf,
  inhabitantById,
  isInhabitant,
  nearestInhabitant,
  INHABITANT_REACH,
  type Inhabitant,
  type NearInhabitant,
} from './inner';

export type CharacterForm =
  | 'shrouded'
  | 'smallCreature'
  | 'humanoid'
  | 'armor'
  | 'masked'
  | 'objectCreature'
  | 'crystalline'
  | 'floating'
  | 'manyLegged'
  | 'plantLike'
  | 'animalLike'
  | 'tallCreature';

export type CharacterBehaviour =
  | 'standing'
  | 'examining'
  | 'working'
  | 'pacing'
  | 'carrying'
  | 'drifting'
  | 'sleeping'
  | 'tending'
  | 'looking'
  | 'sitting';

/** A conditional line; every condition present must hold. */
export interface Reaction {
  line: string;
  holding?: string;
  completed?: string;
  key?: string;
  inner?: string;
  found?: string;
}

export interface Character {
  id: string;
  realmSlug: string;
  form: CharacterForm;
  /** Fractions of the interior scene's width and height. */
  x: number;
  y: number;
  height: number;
  behaviour: CharacterBehaviour;
  depth: 'far' | 'mid' | 'near';
  remark: string | null;
  reactions?: Reaction[];
}

/** What the expedition holds now, as the remark rule reads it. */
export interface RemarkContext {
  held: IdCollection;
  completed: IdCollection;
  /** Ids of the made keys. */
  keys: IdCollection;
  innerVisited: IdCollection;
  found: IdCollection;
}

export const characters: readonly Character[] = freezeDeep(table as Character[]);

const characterIndex = new Map(characters.map((c) => [c.id, c]));

/** A realm's characters in catalogue order; the slug is taken as given. */
export function charactersOf(realmSlug: string): Character[] {
  return characters.filter((c) => c.realmSlug === realmSlug);
}

export function characterById(id: string): Character | undefined {
  return characterIndex.get(id);
}

export function isCharacter(id: unknown): boolean {
  return typeof id === 'string' && characterIndex.has(id);
}

function applies(reaction: Reaction, ctx: RemarkContext): boolean {
  const conditions: [string | undefined, IdCollection][] = [
    [reaction.holding, ctx.held],
    [reaction.completed, ctx.completed],
    [reaction.key, ctx.keys],
    [reaction.inner, ctx.innerVisited],
    [reaction.found, ctx.found],
  ];
  return conditions.every(([id, ids]) => id === undefined || contains(ids, id));
}

/** The line a character says now: its first applying reaction, else its remark, else nothing. */
export function remarkFor(character: Character | undefined, ctx: RemarkContext): string | undefined {
  if (!character || !ctx) return undefined;
  for (const reaction of character.reactions ?? []) {
    if (applies(reaction, ctx)) return reaction.line;
  }
  return character.remark ?? undefined;
}
