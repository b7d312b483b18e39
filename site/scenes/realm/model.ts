// The realm interior's rules, apart from any drawing: who stands where and what they say now, which pieces
// lie on the ground, what a click and the Escape key do, how a remark is broken into bubble lines and how
// the parallax eases. The view only applies what these return.
import {
  artifactById, canTakePiece, contains, pieceCarriedBy, realmPieces, type IdCollection, type Piece,
} from '../../content/artifacts';
import { charactersOf, remarkFor, type Character, type RemarkContext } from '../../content/characters';
import { hashString } from '../../content/seeded';

export const SCENE_W = 1600;
export const SCENE_H = 900;
export const INK = '#141210';
export const PAPER = '#F1EBDD';

export type Depth = Character['depth'];
export const depths: readonly Depth[] = ['far', 'mid', 'near'];

/** Layers bottom to top with their parallax amplitude in scene units. */
export const layerNames = ['back', 'far', 'floor', 'near', 'front'] as const;
export type LayerName = (typeof layerNames)[number];
export const amplitudes: Readonly<Record<LayerName, number>> = { back: 5, far: 16, floor: 30, near: 52, front: 86 };
/** The layer each depth's characters are drawn in, after that layer's strokes. */
export const depthLayer: Readonly<Record<Depth, LayerName>> = { far: 'far', mid: 'floor', near: 'near' };
export const depthOpacity: Readonly<Record<Depth, number>> = { far: 0.5, mid: 0.8, near: 1 };

/** One decimal, without a trailing ".0" and never "-0". */
export function fixed1(v: number): string {
  const r = Math.round(v * 10) / 10;
  return String(r === 0 ? 0 : r);
}

/** The character's animation phase: a negative delay of (hash mod 90) / 10 seconds. */
export function phaseDelay(id: string): string {
  const s = (hashString(id) % 90) / 10;
  return s === 0 ? '0s' : `-${s}s`;
}

/** What the holdings say right now, as the interior reads them. */
export interface Holding {
  held: IdCollection;
  completed: IdCollection;
  keys: IdCollection;
  innerVisited: IdCollection;
  found: IdCollection;
}

export interface Inhabitant {
  character: Character;
  /** The line it says now, chosen from the holdings. */
  remark: string | undefined;
  /** The piece it carries while the player does not hold it. */
  carried: Piece | undefined;
  /** Whether that piece may be taken now. */
  canTake: boolean;
  /** Whether the carried piece's artifact exists, so its mark may be drawn. */
  carriedDrawn: boolean;
  interactive: boolean;
}

export function remarkContext(h: Holding): RemarkContext {
  return { held: h.held, completed: h.completed, keys: h.keys, innerVisited: h.innerVisited, found: h.found };
}

/** The realm's characters as they stand now; `slug` is the realm's own, not made canonical. */
export function inhabitantsOf(slug: string, h: Holding): Inhabitant[] {
  const ctx = remarkContext(h);
  return charactersOf(slug).map((character) => {
    const remark = remarkFor(character, ctx);
    const piece = pieceCarriedBy(character.id);
    const carried = piece && !contains(h.held, piece.id) ? piece : undefined;
    return {
      character,
      remark,
      carried,
      canTake: carried ? canTakePiece(carried, h.held, h.found, h.innerVisited) : false,
      carriedDrawn: carried ? artifactById(carried.artifactId) !== undefined : false,
      interactive: remark !== undefined || carried !== undefined,
    };
  });
}

/** The pieces lying on this realm's ground now: not held, placed, takeable and of a known artifact. */
export function groundPiecesOf(slug: string, h: Holding): Piece[] {
  return realmPieces(slug).filter(
    (p) => p.at !== null && !contains(h.held, p.id) && canTakePiece(p, h.held, h.found, h.innerVisited)
      && artifactById(p.artifactId) !== undefined,
  );
}

/** The view's own state: the overheard character and the open bubble of each depth group. */
export interface TalkState {
  readonly overheard: string | null;
  readonly open: Readonly<Record<Depth, string | null>>;
}

export const quietState: TalkState = Object.freeze({
  overheard: null,
  open: Object.freeze({ far: null, mid: null, near: null }),
});

export type ClickOutcome =
  | { readonly kind: 'take'; readonly piece: Piece }
  | { readonly kind: 'talk'; readonly state: TalkState; readonly hear: string | undefined }
  | { readonly kind: 'none' };

/** A click on a character: its takeable piece, else its bubble toggled, heard and overheard. */
export function clickCharacter(state: TalkState, who: Inhabitant): ClickOutcome {
  if (!who.interactive) return { kind: 'none' };
  if (who.carried && who.canTake) return { kind: 'take', piece: who.carried };
  const { id, depth } = who.character;
  const open = { ...state.open, [depth]: state.open[depth] === id ? null : id };
  return {
    kind: 'talk',
    state: { overheard: id, open },
    hear: who.remark !== undefined ? id : undefined,
  };
}

/** Escape clears the overheard line first; only with none does it leave. Open bubbles stay. */
export function pressEscape(state: TalkState): { readonly state: TalkState; readonly leave: boolean } {
  if (state.overheard !== null) return { state: { ...state, overheard: null }, leave: false };
  return { state, leave: true };
}

/** Greedy lines of at most `limit` characters (a single longer word keeps a line of its own). */
export function fillLines(text: string, limit = 34): string[] {
  const lines: string[] = [];
  let line = '';
  for (const word of text.split(' ')) {
    const joined = line === '' ? word : `${line} ${word}`;
    if (joined.trim().length > limit && line.trim() !== '') {
      lines.push(line.trim());
      line = word;
    } else {
      line = joined;
    }
  }
  if (line.trim() !== '' || lines.length === 0) lines.push(line.trim());
  return lines;
}

export interface Parallax {
  x: number;
  y: number;
}

/**
 * One frame of the parallax easing toward the target: each axis closes 6 % of the gap, or snaps once the
 * gap is 0.0006 or less. Reports whether either axis moved by more than that, which is when the layers
 * are written at all.
 */
export function parallaxStep(current: Parallax, target: Parallax): { next: Parallax; moved: boolean } {
  const ease = (c: number, t: number) => {
    const d = t - c;
    return Math.abs(d) > 0.0006 ? c + 0.06 * d : t;
  };
  const next = { x: ease(current.x, target.x), y: ease(current.y, target.y) };
  const moved = Math.abs(next.x - current.x) > 0.0006 || Math.abs(next.y - current.y) > 0.0006;
  return { next, moved };
}

/** How many pixels a scene unit covers when the 1600 × 900 scene is letterboxed into a window. */
export function sceneScale(width: number, height: number): number {
  const k = Math.min(width / SCENE_W, height / SCENE_H);
  return k > 0 && Number.isFinite(k) ? k : 1;
}

/**
 * The translation written to a layer for the eased pointer offset, in pixels at `scale` pixels a scene
 * unit: a style transform, so the compositor moves the finished layer and nothing is painted again.
 */
export function layerTransform(p: Parallax, amplitude: number, scale = 1): string {
  return `translate3d(${fixed1(-p.x * amplitude * scale)}px, ${fixed1(-p.y * amplitude * 0.35 * scale)}px, 0)`;
}
