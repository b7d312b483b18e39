// The outer artifacts, their pieces and the keys made of whole artifacts, with the rules that say
// when a piece may be taken, what is whole, which keys are made and what has been granted.
import artifactTable from '../../world/data/artifacts.json';
import pieceTable from '../../world/data/pieces.json';
import keyTable from '../../world/data/keys.json';
import surveyNotes from '../../world/data/survey-notes.json';
import { freezeDeep, type Point } from './content';

export type PieceSource = 'in-realm' | 'from-inhabitant' | 'in-world' | 'conditional';
export type KeyRarity = 'common' | 'rare' | 'strange' | 'hidden' | 'master';

export interface Piece {
  id: string;
  artifactId: string;
  index: number;
  name: string;
  source: PieceSource;
  realmSlug: string;
  /** Scene fractions for "in-realm" and "conditional", plate units for "in-world", null when carried. */
  at: Point | null;
  npcId?: string;
  requires?: string[];
  hint: string;
}

export interface ArtifactPower {
  kind: 'portal';
  description: string;
  grants: string[];
}

export interface Artifact {
  id: string;
  realmSlug: string;
  name: string;
  description: string;
  form: string;
  inscription: string[];
  power: ArtifactPower;
  pieces: Piece[];
}

export interface Key {
  id: string;
  name: string;
  rarity: KeyRarity;
  requires: string[];
  description: string;
  grants: string[];
  foretold: boolean;
  clue?: string;
}

/** A collection of ids as the store or a view holds it. */
export type IdCollection = readonly string[] | ReadonlySet<string>;

// Callers pass the store's lists or derived sets; anything else holds nothing.
export function contains(ids: IdCollection | null | undefined, id: string): boolean {
  if (Array.isArray(ids)) return ids.includes(id);
  return ids instanceof Set ? ids.has(id) : false;
}

const allPieces: readonly Piece[] = freezeDeep(pieceTable as Piece[]);

export const artifacts: readonly Artifact[] = freezeDeep(
  (artifactTable as Omit<Artifact, 'pieces'>[]).map((a) => ({
    ...a,
    pieces: allPieces.filter((p) => p.artifactId === a.id).sort((p, q) => p.index - q.index),
  })),
);

export const keysCatalogue: readonly Key[] = freezeDeep(keyTable as Key[]);

/** Every outer piece, grouped by artifact in index order. */
export const pieces: readonly Piece[] = allPieces;

const artifactIndex = new Map(artifacts.map((a) => [a.id, a]));
const pieceIndex = new Map(allPieces.map((p) => [p.id, p]));
const keyIndex = new Map(keysCatalogue.map((k) => [k.id, k]));

export function artifactById(id: string): Artifact | undefined {
  return artifactIndex.get(id);
}

export function pieceById(id: string): Piece | undefined {
  return pieceIndex.get(id);
}

export function keyById(id: string): Key | undefined {
  return keyIndex.get(id);
}

export function isPiece(id: unknown): boolean {
  return typeof id === 'string' && pieceIndex.has(id);
}

/** The pieces lying in a realm's interior (always or once their requirements are met), in order. */
export function realmPieces(realmSlug: string): Piece[] {
  return allPieces.filter(
    (p) => p.realmSlug === realmSlug && (p.source === 'in-realm' || p.source === 'conditional'),
  );
}

/** The pieces lying out on the plate. */
export const worldPieces: readonly Piece[] = Object.freeze(
  allPieces.filter((p) => p.source === 'in-world' && p.at !== null),
);

/** The piece an inhabitant carries, if any. */
export function pieceCarriedBy(npcId: string): Piece | undefined {
  return allPieces.find((p) => p.npcId === npcId);
}

/** Whether every requirement of the piece is among the held pieces, recorded findings or visited inner realms. */
export function canTakePiece(
  piece: Piece | undefined,
  held: IdCollection,
  found: IdCollection,
  visited: IdCollection,
): boolean {
  if (!piece) return false;
  return (piece.requires ?? []).every((id) => contains(held, id) || contains(found, id) || contains(visited, id));
}

/** The ids of the artifacts, in catalogue order, every one of whose pieces is held. */
export function completedArtifacts(held: IdCollection): string[] {
  return artifacts.filter((a) => a.pieces.every((p) => contains(held, p.id))).map((a) => a.id);
}

/** The keys, in catalogue order, every one of whose required artifacts is whole. */
export function madeKeys(completed: IdCollection): Key[] {
  return keysCatalogue.filter((k) => k.requires.every((id) => contains(completed, id)));
}

/** Everything the whole artifacts grant (in their order), then everything their keys grant. */
export function grantsOf(completed: IdCollection): Set<string> {
  const granted = new Set<string>();
  for (const artifact of artifacts) {
    if (contains(completed, artifact.id)) for (const id of artifact.power.grants) granted.add(id);
  }
  for (const key of madeKeys(completed)) for (const id of key.grants) granted.add(id);
  return granted;
}

/** Per piece in index order, its inscription word when held, else null; empty for an unknown artifact. */
export function revealedInscription(artifactId: string, held: IdCollection): (string | null)[] {
  const artifact = artifactIndex.get(artifactId);
  if (!artifact) return [];
  return artifact.pieces.map((p) => (contains(held, p.id) ? (artifact.inscription[p.index] ?? null) : null));
}

/** Every other artifact that some key names together with this one, once each, in key order. */
export function partnersOf(artifactId: string): Artifact[] {
  const partners: Artifact[] = [];
  for (const key of keysCatalogue) {
    if (!key.requires.includes(artifactId)) continue;
    for (const id of key.requires) {
      const partner = artifactIndex.get(id);
      if (partner && id !== artifactId && !partners.includes(partner)) partners.push(partner);
    }
  }
  return partners;
}

export interface Pairing {
  key: Key;
  have: Artifact[];
  missing: Artifact[];
}

/** For each key with at least two of its artifacts whole: those whole and those still missing. */
export function pairings(completed: IdCollection): Pairing[] {
  const result: Pairing[] = [];
  for (const key of keysCatalogue) {
    const required = key.requires.map((id) => artifactIndex.get(id)!);
    const have = required.filter((a) => contains(completed, a.id));
    if (have.length >= 2) result.push({ key, have, missing: required.filter((a) => !contains(completed, a.id)) });
  }
  return result;
}

const notes: Readonly<Record<string, string>> = freezeDeep(surveyNotes);

/** What the survey got wrong in an artifact's country, once the artifact is whole. */
export function surveyNote(artifactId: string): string | undefined {
  return Object.hasOwn(notes, artifactId) ? notes[artifactId] : undefined;
}
