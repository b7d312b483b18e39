// The realm interior's rules, apart from any drawing: who stands where and what they say now, which pieces
// lie on the ground, what a click and the Escape key do, how a remark is broken into bubble lines and how
// the parallax eases. The view only applies what these return.
import {
  artifactById, canTakePiece, contains, pieceCarriedBy, realmPieces, type IdCollection, type Piece,
} from '../../content/artifacts';
import { charactersOf, remarkFor, type Character, type RemarkContext } from '../../content/characters';
import { hashString } from '../../content/seeded';
import { palette } from '../../content/palette';

export const SCENE_W = 1600;
export const SCENE_H = 900;
export const INK = palette.ink;
export const PAPER = palette.paper;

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

/**
 * Greedy lines of at most `limit` characters. A single word longer than a line is cut into line-long
 * pieces: whole, it would run a bubble out of the window.
 */
export function fillLines(text: string, limit = 34): string[] {
  const lines: string[] = [];
  let line = '';
  for (const whole of text.split(' ')) {
    const words: string[] = [];
    for (let i = 0; i < whole.length; i += limit) words.push(whole.slice(i, i + limit));
    if (words.length === 0) words.push('');
    for (const word of words) {
      const joined = line === '' ? word : `${line} ${word}`;
      if (joined.trim().length > limit && line.trim() !== '') {
        lines.push(line.trim());
        line = word;
      } else {
        line = joined;
      }
    }
  }
  if (line.trim() !== '' || lines.length === 0) lines.push(line.trim());
  return lines;
}

/** Scene units a bubble letter is allowed: the underline's own measure, a little wider than the serif's. */
export const BUBBLE_LETTER = 7;
const BUBBLE_LEADING = 17;
const BUBBLE_ASCENT = 12;

/** Where a remark bubble stands, in its speaker's units (feet at the origin). */
export interface BubbleLayout {
  lines: string[];
  /** Text start (or end, when flipped) and the last line's baseline. */
  x: number;
  baseline: number;
  /** Drawn to the left of the speaker, its lines ending at `x`. */
  flipped: boolean;
  /** The leader from the head to the bubble; none when the bubble had to come down beside the head. */
  leader: { from: number; to: number } | null;
  underline: { x0: number; x1: number; y: number };
  /** The bubble's box in scene units, for the checks. */
  box: { left: number; top: number; right: number; bottom: number };
}

/**
 * A remark bubble that stays in the scene box wherever its speaker stands: to the right of the speaker as
 * usual, flipped to its left when it would leave the right edge, pushed down when it would leave the top,
 * with `margin` kept to every edge (the parallax sway of the speaker's layer included). `size` enlarges the
 * letters (and everything measured by them) where the scene is shown so small that 14 units would not read;
 * `rightMargin`, when given, is kept at the right edge instead of `margin`.
 */
export function bubbleLayout(
  remark: string, at: { x: number; y: number }, height: number, margin = 8, size = 1, rightMargin = margin,
): BubbleLayout {
  const letter = BUBBLE_LETTER * size, leading = BUBBLE_LEADING * size, ascent = BUBBLE_ASCENT * size;
  let lines = fillLines(remark);
  const maxLines = Math.max(1, Math.floor((SCENE_H - 2 * margin - ascent - 6) / leading) + 1);
  if (lines.length > maxLines) lines = [...lines.slice(0, maxLines - 1), `${lines[maxLines - 1].slice(0, 33)}…`];
  const n = lines.length;
  const width = letter * Math.max(...lines.map((l) => l.length));
  const last = lines[n - 1] ?? '';
  // Text start (or end, flipped) in scene units, then kept to the box.
  let flipped = false;
  let left = at.x + 10;
  if (left + width > SCENE_W - rightMargin) {
    const right = Math.min(at.x - 10, SCENE_W - rightMargin);
    if (right - width >= margin) {
      flipped = true;
      left = right - width;
    } else {
      left = Math.max(margin, SCENE_W - rightMargin - width);
    }
  }
  left = Math.max(left, margin);
  const x = (flipped ? left + width : left) - at.x;
  let baseline = -height - 40 - 14 * (size - 1);
  const top = at.y + baseline - (n - 1) * leading - ascent;
  if (top < margin) baseline += margin - top;
  const bottom = at.y + baseline + 6;
  if (bottom > SCENE_H - margin) baseline -= bottom - (SCENE_H - margin);
  const leaderTo = baseline + 6;
  const leaderFrom = -height - 16;
  const ux = Math.min(280 * size, letter * last.length);
  return {
    lines,
    x,
    baseline,
    flipped,
    leader: leaderTo < leaderFrom ? { from: leaderFrom, to: leaderTo } : null,
    underline: flipped ? { x0: x + 2, x1: x + 2 - ux, y: baseline + 5 } : { x0: x - 2, x1: x - 2 + ux, y: baseline + 5 },
    box: {
      left,
      right: left + width,
      top: at.y + baseline - (n - 1) * leading - ascent,
      bottom: at.y + baseline + 6,
    },
  };
}

/** Letters of a bubble come out at least this many pixels tall, up to three times their drawn size. */
export const BUBBLE_MIN_PX = 11;

/** How much a bubble's letters are enlarged in a scene shown at `scale` pixels a unit. */
export function bubbleSize(scale: number): number {
  if (!(scale > 0) || !Number.isFinite(scale)) return 1;
  return Math.min(3, Math.max(1, BUBBLE_MIN_PX / (14 * scale)));
}

/** Window pixels at the right edge that the Scroll's handle stands in, over every scene. */
export const HANDLE_RESERVE_PX = 44;

/** Scene units at the box's right edge that the handle covers in a window of this size (none if it is clear). */
export function handleReserve(width: number, height: number): number {
  const k = sceneScale(width, height);
  const band = Math.max(0, (width - SCENE_W * k) / 2);
  return Math.max(0, (HANDLE_RESERVE_PX - band) / k);
}

/** The most a layer of this amplitude sways from its rest, in scene units, across and down. */
export function swayOf(amplitude: number): { x: number; y: number } {
  return { x: 0.5 * amplitude, y: 0.5 * 0.35 * amplitude };
}

/** A character's hit circle in scene units. */
export function characterHit(c: Character): { x: number; y: number; r: number } {
  return { x: SCENE_W * c.x, y: SCENE_H * c.y - 0.5 * c.height, r: Math.max(26, 0.62 * c.height) };
}

/** A ground piece's hit circle in scene units. */
export function pieceHit(p: Piece): { x: number; y: number; r: number } {
  return { x: SCENE_W * p.at!.x, y: SCENE_H * p.at!.y - 10, r: 52 };
}

/** The least width a touch target is given, in CSS pixels: what platform guidelines ask of a tap. */
export const MIN_TARGET_PX = 44;

/** A hit circle as the window shows it: its id, centre and radius in CSS pixels. */
export interface ShownTarget {
  id: string;
  x: number;
  y: number;
  r: number;
}

/**
 * Whose click a point is that met no hit circle: the target nearest to it among those whose circle, grown
 * to `least` pixels across where it is smaller, holds it; none when no grown circle does. A scene shown
 * small keeps its drawn circles (and so which wins where they meet) and gives each the reach of a finger
 * around them, shared with a neighbour by nearness.
 */
export function reachedTarget(at: { x: number; y: number }, targets: readonly ShownTarget[], least = MIN_TARGET_PX): string | null {
  let best: string | null = null;
  let bestD = Infinity;
  for (const t of targets) {
    const d = Math.hypot(at.x - t.x, at.y - t.y);
    if (d <= Math.max(t.r, least / 2) && d < bestD) {
      best = t.id;
      bestD = d;
    }
  }
  return best;
}

const overlaps = (a: { x: number; y: number; r: number }, b: { x: number; y: number; r: number }) =>
  Math.hypot(a.x - b.x, a.y - b.y) < a.r + b.r;

/**
 * The characters standing behind the ground pieces' band whose hit circle overlaps a piece's and is the
 * smaller: they get a stand-in hit over the pieces, so that where two targets overlap the smaller wins and
 * a piece never takes a character's click.
 */
export function charactersOverPieces(inhabitants: readonly Inhabitant[], ground: readonly Piece[]): Inhabitant[] {
  return inhabitants.filter((w) => {
    if (!w.interactive || w.character.depth === 'near') return false;
    const hit = characterHit(w.character);
    return ground.some((p) => p.at && overlaps(hit, pieceHit(p)) && hit.r < pieceHit(p).r);
  });
}

export type SceneItem = { kind: 'character'; who: Inhabitant } | { kind: 'piece'; piece: Piece };

/** The things a player can act on, in reading order: left to right, and top to bottom where they align. */
export function readingOrder(inhabitants: readonly Inhabitant[], ground: readonly Piece[]): SceneItem[] {
  const items: (SceneItem & { x: number; y: number })[] = [
    ...inhabitants.filter((w) => w.interactive).map((who) => ({ kind: 'character' as const, who, x: who.character.x, y: who.character.y })),
    ...ground.filter((p) => p.at).map((piece) => ({ kind: 'piece' as const, piece, x: piece.at!.x, y: piece.at!.y })),
  ];
  items.sort((a, b) => (Math.abs(a.x - b.x) < 0.005 ? a.y - b.y : a.x - b.x));
  return items.map(({ x: _x, y: _y, ...item }) => item as SceneItem);
}

const formNames: Readonly<Record<string, string>> = {
  shrouded: 'a shrouded figure', smallCreature: 'a small creature', humanoid: 'a figure', armor: 'an armoured figure',
  masked: 'a masked figure', objectCreature: 'a walking object', crystalline: 'a crystalline figure', floating: 'a floating shape',
  manyLegged: 'a many-legged creature', plantLike: 'a plant-like figure', animalLike: 'an animal', tallCreature: 'a tall creature',
};

function whereIn(x: number): string {
  return x < 0.36 ? 'at the left' : x > 0.64 ? 'at the right' : 'in the middle';
}

/** What a screen reader says of a character: what it is, where, and what acting on it does. */
export function characterLabel(who: Inhabitant): string {
  const c = who.character;
  const what = `${formNames[c.form] ?? 'a figure'}, ${c.behaviour}, ${whereIn(c.x)}`;
  const act = who.carried && who.canTake ? `it carries ${who.carried.name}: take it` : 'listen';
  const text = `${what}; ${act}`;
  return text.charAt(0).toUpperCase() + text.slice(1);
}

/** What a screen reader says of a piece on the ground. */
export function pieceLabel(piece: Piece, artifactName: string | undefined): string {
  return `${piece.name}${artifactName ? `, a piece of ${artifactName}` : ''}, on the ground ${whereIn(piece.at?.x ?? 0.5)}; take it`;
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
