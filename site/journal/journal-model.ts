// What the Scroll shows, section by section, derived afresh from one record, its holdings and the
// catalogues. Pure: the view draws these and nothing else, so every line the player reads is decided here.
import {
  artifactById, artifacts, keysCatalogue, pairings, pieceById, revealedInscription, surveyNote,
  type Artifact, type Key, type KeyRarity, type Piece,
} from '../content/artifacts';
import { characterById, remarkFor, type Character } from '../content/characters';
import { collectibleById, collectiblesOfWorld, completedInnerArtifacts, innerArtifacts } from '../content/collectibles';
import { inhabitantById, innerRealmById } from '../content/inner';
import { portalById } from '../content/portals';
import { sortLinks, type ArtistLink, type PageRealm } from '../content/realms';
import { performerFor } from '../content/residents';
import { ghostShipDescription, ghostShipVesselId, seaSightingId } from '../content/sea';
import { celestialBodies } from '../content/sky';
import type { Scroll } from '../expedition/scroll';
import type { Holdings } from '../expedition/store';

export const hiddenName = '· · · · · · · ·';
export const missingPiece = '· · · · · ·';

export const journalTexts = {
  carriedEmpty: 'Nothing. Pieces are objects lying in the world, not rewards for arriving.',
  artifactsEmpty: 'Nothing yet. Every realm has one, in pieces, and none of them is lying in the open.',
  surveyLead: 'The survey was wrong here. ',
  countrySpeaks: 'Its country speaks differently to you now.',
  pairOpenLine: 'Laid one over the other, the marks line up. Something is missing from the middle of it.',
  keysLine: 'Two whole artifacts will sometimes make a third thing. Not every pair does.',
  waysEmpty: 'There are doors in the Ostmere that are not doors yet. None of them is beside the thing that opens it.',
  overheardEmpty: 'Nothing. Inhabitants speak when you stop and look at them, and several of them have nothing to say.',
  metEmpty: 'No one yet. Enter a realm and its keeper is recorded here.',
  blankConfirm: 'Blank the Scroll? Everything you have found is forgotten.',
} as const;

const plural = (n: number, one: string, many: string) => (n === 1 ? one : many);
const spaced = (text: string) => text.replace(/-/g, ' ');

export interface RealmRow {
  slug: string;
  name: string;
  entered: boolean;
  /** The performer's display name and the realm's theme accent, for an entered realm. */
  performer: string | null;
  themeAccent: string;
}

export interface CarriedRow {
  piece: Piece;
  artifact: Artifact;
  /** The piece's inscription word, when the artifact has one for its place. */
  word: string | null;
  /** "lies against … you carry", when more than this one piece of the artifact is held. */
  against: string | null;
}

export type InscriptionWord = { shown: true; word: string } | { shown: false; letters: number };

export interface ArtifactRow {
  artifact: Artifact;
  whole: boolean;
  heldIndices: number[];
  inscription: InscriptionWord[];
  /** When whole: the power's description and the survey note, if any. */
  power: string;
  survey: string | null;
  /** When not whole: the pieces in index order, named when held. */
  pieces: { name: string; held: boolean }[];
}

export interface PairRow {
  key: Key;
  first: Artifact;
  second: Artifact;
  closed: boolean;
  missing: number;
}

export type KeyRow =
  | { kind: 'made'; key: Key; name: string; rarity: KeyRarity }
  | { kind: 'foretold'; key: Key; name: string }
  | { kind: 'unknown'; key: Key; clue: string };

export interface WayRow {
  portalId: string;
  name: string;
  innerId: string;
  crossed: boolean;
  /** The inner realm's name once crossed ("crossed" when it has none). */
  crossedAs: string | null;
  record: string | null;
}

export interface BroughtEntry {
  id: string;
  label: string;
  kind: 'key' | 'piece';
}

export interface BroughtBlock {
  world: 'inner' | 'space';
  title: string;
  entries: BroughtEntry[];
  counts: string;
  whole: string[];
}

export interface Performer {
  name: string;
  record: string | null;
  links: readonly ArtistLink[];
}

export type BodyRow =
  | { sighted: true; id: string; name: string; resident: Performer | null; note: string | null }
  | { sighted: false; id: string };

export interface OverheardRow {
  id: string;
  heading: string;
  line: string;
}

export interface MetRow {
  slug: string;
  displayName: string;
  archetype: string | null;
  links: ArtistLink[];
}

export interface JournalModel {
  realms: { note: string; rows: RealmRow[] };
  carried: { note: string; rows: CarriedRow[] };
  artifacts: { note: string; rows: ArtifactRow[] };
  together: { note: string; rows: PairRow[] } | null;
  keys: { note: string; rows: KeyRow[] };
  ways: { note: string; rows: WayRow[] };
  brought: { note: string; blocks: BroughtBlock[] } | null;
  celestial: { note: string; rows: BodyRow[] } | null;
  sea: { note: string; crew: Performer | null; description: string } | null;
  overheard: { note: string; rows: OverheardRow[] };
  met: { note: string; rows: MetRow[] };
  /** Whether the handle shows its dot: any piece or collectible held. */
  holding: boolean;
}

export interface ModelOptions {
  /** The field-note line of an inner location's stage, when one is supplied. */
  stageRecord?: (innerId: string) => string | null | undefined;
  /** The outer character of an id; the catalogue's unless a caller hands in another. */
  character?: (id: string) => Character | undefined;
}

function performerOf(key: string): Performer | null {
  const entry = performerFor(key);
  return entry ? { name: entry.name, record: entry.record, links: entry.links } : null;
}

function inscriptionOf(artifact: Artifact, held: readonly string[]): InscriptionWord[] {
  const revealed = revealedInscription(artifact.id, held);
  return artifact.pieces.map((piece, i) => {
    const word = revealed[i];
    if (word !== null && word !== undefined) return { shown: true, word };
    // The blank is as long as the word it hides, but never shorter than two letters.
    return { shown: false, letters: Math.max(2, (artifact.inscription[piece.index] ?? '').length) };
  });
}

const BROUGHT_TITLES: Readonly<Record<'inner' | 'space', string>> = { inner: 'The Inner Lands', space: 'Beyond the sky' };

function broughtBlock(world: 'inner' | 'space', held: ReadonlySet<string>): BroughtBlock {
  const all = collectiblesOfWorld(world);
  const keys = all.filter((c) => c.kind === 'key');
  const pieces = all.filter((c) => c.kind === 'piece');
  const heldKeys = keys.filter((c) => held.has(c.id));
  const heldPieces = pieces.filter((c) => held.has(c.id));
  const label = (id: string, kind: 'key' | 'piece') => spaced(id.startsWith(`${world}-${kind}-`) ? id.slice(`${world}-${kind}-`.length) : id);
  const entries: BroughtEntry[] = [
    ...heldKeys.map((c) => ({ id: c.id, label: `⌁ ${label(c.id, 'key')}`, kind: 'key' as const })),
    ...heldPieces.map((c) => ({ id: c.id, label: label(c.id, 'piece'), kind: 'piece' as const })),
  ];
  const worldArtifacts = innerArtifacts.filter((a) => a.world === world);
  const whole = new Set(completedInnerArtifacts(held));
  const wholeHere = worldArtifacts.filter((a) => whole.has(a.id));
  return {
    world,
    title: BROUGHT_TITLES[world],
    entries,
    counts:
      `${heldPieces.length} of ${pieces.length} pieces · ${heldKeys.length} of ${keys.length} keys · ` +
      `${wholeHere.length} of ${worldArtifacts.length} made whole`,
    whole: wholeHere.map((a) => `${a.name}. ${a.note}`),
  };
}

export function journalModel(
  scroll: Scroll,
  holdings: Holdings,
  realms: readonly PageRealm[],
  options: ModelOptions = {},
): JournalModel {
  const held = scroll.heldPieceIds;
  const heldSet = new Set(held);
  const outerHeld = held.map((id) => pieceById(id)).filter((p): p is Piece => p !== undefined);
  const outerWhole = holdings.completed.filter((id) => artifactById(id) !== undefined);
  const wholeSet = new Set(outerWhole);

  // Realms.
  const entered = new Set(scroll.discoveredRealms);
  const realmRows: RealmRow[] = realms.map((r) => ({
    slug: r.slug,
    name: r.name,
    entered: entered.has(r.slug),
    performer: entered.has(r.slug) ? (r.artists[0]?.displayName ?? null) : null,
    themeAccent: r.theme.accent,
  }));
  const enteredCount = realmRows.filter((r) => r.entered).length;

  // Carried: outer pieces only, in the order taken.
  const carriedRows: CarriedRow[] = outerHeld.flatMap((piece) => {
    const artifact = artifactById(piece.artifactId);
    if (!artifact) return [];
    const c = outerHeld.filter((p) => p.artifactId === artifact.id).length;
    return [{
      piece,
      artifact,
      word: artifact.inscription[piece.index] || null,
      against: c > 1 ? `lies against ${c - 1} other${c > 2 ? 's' : ''} you carry` : null,
    }];
  });
  const n = carriedRows.length;

  // Artifacts with at least one held piece, in catalogue order.
  const artifactRows: ArtifactRow[] = artifacts
    .filter((a) => a.pieces.some((p) => heldSet.has(p.id)))
    .map((a) => ({
      artifact: a,
      whole: wholeSet.has(a.id),
      heldIndices: a.pieces.filter((p) => heldSet.has(p.id)).map((p) => p.index),
      inscription: inscriptionOf(a, held),
      power: a.power.description,
      survey: surveyNote(a.id) ?? null,
      pieces: a.pieces.map((p) => ({ name: p.name, held: heldSet.has(p.id) })),
    }));

  // Lying together.
  const pairs = pairings(outerWhole);
  const together = pairs.length === 0 ? null : {
    note: pairs.some((p) => p.missing.length === 0) ? 'something has closed' : 'they answer each other',
    rows: pairs.map((p) => ({
      key: p.key,
      first: p.have[0],
      second: p.have[1],
      closed: p.missing.length === 0,
      missing: p.missing.length,
    })),
  };

  // Keys.
  const made = new Set(holdings.keys.map((k) => k.id));
  const keyRows: KeyRow[] = keysCatalogue.map((key) => {
    if (made.has(key.id)) return { kind: 'made', key, name: key.name, rarity: key.rarity };
    if (key.foretold) return { kind: 'foretold', key, name: key.name };
    return { kind: 'unknown', key, clue: key.clue ?? 'an unrecorded combination' };
  });

  // Ways through: opened portals in the order opened; ids that name no portal are skipped.
  const visited = new Set(scroll.innerVisited);
  const wayRows: WayRow[] = scroll.openedPortalIds.flatMap((id) => {
    const portal = portalById(id);
    if (!portal) return [];
    const crossed = visited.has(portal.leadsTo);
    return [{
      portalId: portal.id,
      name: portal.name,
      innerId: portal.leadsTo,
      crossed,
      crossedAs: crossed ? (innerRealmById(portal.leadsTo)?.name || 'crossed') : null,
      record: crossed ? (options.stageRecord?.(portal.leadsTo) || null) : null,
    }];
  });
  const crossedCount = scroll.innerVisited.filter((id) => innerRealmById(id) !== undefined).length;

  // Brought back: collectibles of the Inner Lands and the sky; the sea's are counted nowhere here.
  const beyond = held.filter((id) => {
    const c = collectibleById(id);
    return c !== undefined && (c.world === 'inner' || c.world === 'space');
  });
  const brought = beyond.length === 0 ? null : {
    note: `${beyond.length} recorded`,
    blocks: (['inner', 'space'] as const).map((w) => broughtBlock(w, heldSet)),
  };

  // Celestial survey.
  const seen = new Set(scroll.celestialSeen);
  const sightedCount = celestialBodies.filter((b) => seen.has(b.id)).length;
  const celestial = sightedCount === 0 ? null : {
    note: `${sightedCount} of ${celestialBodies.length} sighted`,
    rows: celestialBodies.map((b): BodyRow =>
      seen.has(b.id)
        ? { sighted: true, id: b.id, name: b.name ?? 'an unnamed body', resident: performerOf(b.id), note: b.note }
        : { sighted: false, id: b.id }),
  };

  // Sighted at sea.
  const sea = scroll.seaSighted.includes(seaSightingId)
    ? { note: '1 vessel', crew: performerOf(ghostShipVesselId), description: ghostShipDescription }
    : null;

  // Overheard: each outer character says what it would say now; silence now leaves it out.
  const context = {
    held: holdings.held,
    completed: holdings.completed,
    keys: holdings.keys.map((k) => k.id),
    innerVisited: scroll.innerVisited,
    found: scroll.discoveryIds,
  };
  const overheardRows: OverheardRow[] = scroll.heardFrom.flatMap((id) => {
    const character = (options.character ?? characterById)(id);
    if (character) {
      const line = remarkFor(character, context);
      return line ? [{ id, heading: spaced(character.realmSlug), line }] : [];
    }
    const inhabitant = inhabitantById(id);
    if (inhabitant && inhabitant.says) {
      return [{ id, heading: innerRealmById(inhabitant.locationId)?.name ?? 'the inner lands', line: inhabitant.says }];
    }
    return [];
  });

  // Met: every performer of every realm, in realm order.
  const met = new Set(scroll.metArtists);
  const metRows: MetRow[] = realms.flatMap((r) =>
    r.artists.filter((a) => met.has(a.slug)).map((a) => ({
      slug: a.slug, displayName: a.displayName, archetype: a.archetype, links: sortLinks(a),
    })));

  return {
    realms: { note: `${enteredCount} of ${realms.length} entered`, rows: realmRows },
    carried: { note: n === 0 ? 'nothing yet' : `${n}${plural(n, ' fragment', ' fragments')}`, rows: carriedRows },
    artifacts: { note: `${outerWhole.length} of ${artifacts.length} whole`, rows: artifactRows },
    together,
    keys: { note: made.size === 0 ? 'none made' : `${made.size} made`, rows: keyRows },
    ways: { note: `${wayRows.length} found · ${crossedCount} crossed`, rows: wayRows },
    brought,
    celestial,
    sea,
    overheard: { note: overheardRows.length === 0 ? 'nobody yet' : `${overheardRows.length} kept`, rows: overheardRows },
    met: { note: `${metRows.length} of ${realms.length}`, rows: metRows },
    holding: held.some((id) => pieceById(id) !== undefined || collectibleById(id) !== undefined),
  };
}
