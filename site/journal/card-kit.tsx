// What the three record cards share: their drawings (from the engine, arriving after the first draw), the
// dim layer and dialog frame, the keys that close them, and where focus goes while they are open.
import { focusScene } from '../walkable/focus';
import type { ComponentChildren } from 'preact';
import { useLayoutEffect, useRef, useState } from 'preact/hooks';
import { artifactById, type Artifact, type Piece } from '../content/artifacts';
import type { Finding } from '../content/findings';
import type { Engine } from '../engine';
import { artifactDrawing, cardDrawings, type ArtifactDrawingRequest, type DrawnPath } from '../engine';
import { memoByKey } from '../lib/memo';
import { drawBucket } from '../plate/bucket';
import { provided } from '../scenes/tome/provided';
import { palette } from '../content/palette';
import '../styles/journal.css';

export const cardInk = palette.ink;
export const cardPaper = palette.card;
/** Occluding strokes are painted in the page's paper, the colour the piece and whole cards lie on. */
export const paper = palette.paper;

/** The drawn parts of the cards. Each answer is a function of its record only, so it is kept once made. */
export interface CardDrawings {
  /** The stitched left edge, in a 16 × 260 box. */
  edge(finding: Finding): string | null;
  /** The finding's mark in the 120 × 130 picture. */
  picture(finding: Finding): readonly DrawnPath[];
  /** The wax seal's blob, about (0, 0). */
  seal(finding: Finding): string | null;
  /** One piece alone, about its own origin. */
  piece(piece: Piece, artifact: Artifact): readonly DrawnPath[];
  /** The whole artifact with the given pieces drawn fully and the others faint. */
  partial(artifact: Artifact, heldIndices: readonly number[]): readonly DrawnPath[];
  /** The whole artifact with every piece in place. */
  whole(artifact: Artifact): readonly DrawnPath[];
}

const source = provided<CardDrawings>();

/** The page hands the drawings over once the engine has loaded; open cards draw them at once. */
export const provideCardDrawings = source.provide;

/** The drawings, or null while the engine is still loading (the cards are readable without them). */
export const useCardDrawings = source.use;

/**
 * The cards' drawings from a loaded engine, each made once per record. A drawing the engine cannot make
 * leaves its place empty rather than stopping the card.
 */
export function engineCardDrawings(engine: Engine): CardDrawings {
  const safe = <T,>(make: () => T, empty: T): T => {
    try {
      return make();
    } catch {
      return empty;
    }
  };
  const finding = memoByKey((f: Finding) => safe(() => cardDrawings(engine, { id: f.id, kind: f.kind }), null));
  const art = (request: ArtifactDrawingRequest) => safe(() => artifactDrawing(engine, request), [] as DrawnPath[]);
  const piece = memoByKey((p: Piece) => {
    const a = artifactById(p.artifactId);
    return a ? art({ mode: 'piece', form: a.form, count: a.pieces.length, index: p.index, size: 150, key: p.id, weight: 1.6, tone: 1 }) : [];
  });
  const whole = memoByKey((a: Artifact) =>
    art({ mode: 'whole', form: a.form, count: a.pieces.length, size: 150, key: `${a.id}-whole-card`, weight: 1.5, tone: 1 }));
  const partial = memoByKey((k: string) => {
    const [id, held] = k.split('|');
    const a = artifactById(id);
    const indices = held ? held.split(',').map(Number) : [];
    return a ? art({ mode: 'partial', form: a.form, count: a.pieces.length, held: indices, size: 110, key: `${a.id}-whole`, weight: 1.3, tone: 1 }) : [];
  });
  return {
    edge: (f) => finding(f)?.edge ?? null,
    picture: (f) => finding(f)?.picture ?? [],
    seal: (f) => finding(f)?.seal ?? null,
    piece: (p) => piece(p),
    partial: (a, held) => partial(`${a.id}|${held.join(',')}`),
    whole: (a) => whole(a),
  };
}

export function Buckets({ buckets }: { buckets: readonly DrawnPath[] | null | undefined }) {
  if (!buckets) return null;
  return <>{buckets.map((b, i) => drawBucket({ ...b, key: String(i) }, cardInk, paper))}</>;
}

/**
 * A drawing in a square box about (0, 0). Some forms reach past their card's box at the size they are drawn
 * at (a row of four prisms at 150 units is some 270 units wide); rather than cut them off, the box grows,
 * evenly on every side, just enough to hold the drawing.
 */
export function Picture({ size, half, buckets }: { size: number; half: number; buckets: readonly DrawnPath[] | null | undefined }) {
  const drawing = useRef<SVGGElement>(null);
  const [reach, setReach] = useState(half);
  useLayoutEffect(() => {
    const g = drawing.current;
    if (!g || !buckets?.length || typeof g.getBBox !== 'function') return setReach(half);
    const b = g.getBBox();
    // The box leaves out stroke widths; a few units cover the widest line.
    const far = Math.max(-b.x, -b.y, b.x + b.width, b.y + b.height) + 3;
    setReach(Math.max(half, Math.ceil(far)));
  }, [buckets, half]);
  return (
    <svg class="sv-card-picture" width={size} height={size} viewBox={`${-reach} ${-reach} ${2 * reach} ${2 * reach}`} aria-hidden="true">
      <g ref={drawing}><Buckets buckets={buckets} /></g>
    </svg>
  );
}

/** The keys that close a card: the discovery card answers only Escape, the others also Enter and Space. */
export function closesCard(key: string, acceptsEnterAndSpace: boolean): boolean {
  if (key === 'Escape' || key === 'Esc') return true;
  return acceptsEnterAndSpace && (key === 'Enter' || key === ' ' || key === 'Spacebar');
}

interface CardFrameProps {
  /** The class of this card's face, which sets its size, shadow and fade. */
  kind: 'discovery' | 'piece' | 'whole';
  z: number;
  dimColour: string;
  labelledBy?: string;
  label?: string;
  enterAndSpaceClose: boolean;
  onClose: () => void;
  /** Where focus goes on opening; the dialog itself when absent. */
  initialFocus?: { current: HTMLElement | null };
  children: ComponentChildren;
}

/**
 * A modal card over a dim layer. Its key listener lives exactly as long as the card and is taken on the
 * capture phase so that the scene underneath never sees a key meant for the card. Focus moves in on opening,
 * stays inside while open and goes back where it was on closing (to the scene when it was nowhere).
 */
export function CardFrame({ kind, z, dimColour, labelledBy, label, enterAndSpaceClose, onClose, initialFocus, children }: CardFrameProps) {
  const dialog = useRef<HTMLDivElement>(null);
  const close = useRef(onClose);
  close.current = onClose;

  // Before the card is painted, so no key pressed the moment it shows can reach the scene beneath it.
  useLayoutEffect(() => {
    const before = document.activeElement as HTMLElement | null;
    (initialFocus?.current ?? dialog.current)?.focus({ preventScroll: true });
    const onKey = (event: KeyboardEvent) => {
      if (closesCard(event.key, enterAndSpaceClose)) {
        // Otherwise a focused button would also take the key and the card would close twice.
        event.preventDefault();
        event.stopPropagation();
        close.current();
        return;
      }
      if (event.key === 'Tab') keepFocusInside(event, dialog.current);
    };
    window.addEventListener('keydown', onKey, true);
    return () => {
      window.removeEventListener('keydown', onKey, true);
      // Back where it was; focus that was nowhere in particular goes to the scene, whose keys then work.
      if (before && before.isConnected && before !== document.body && typeof before.focus === 'function') before.focus({ preventScroll: true });
      else focusScene();
    };
  }, [enterAndSpaceClose]);

  return (
    <div class={`sv-card-layer sv-card-layer-${kind}`} style={{ zIndex: z }}>
      <div class="sv-card-dim" style={{ background: dimColour }} onClick={() => close.current()} />
      <div
        ref={dialog}
        class={`sv-card-face sv-card-${kind} sv-grain`}
        role="dialog"
        aria-modal="true"
        aria-labelledby={labelledBy}
        aria-label={labelledBy ? undefined : label}
        tabIndex={-1}
      >
        {children}
      </div>
    </div>
  );
}

function keepFocusInside(event: KeyboardEvent, root: HTMLElement | null): void {
  if (!root) return;
  const focusable = [...root.querySelectorAll<HTMLElement>('button, a[href], [tabindex]:not([tabindex="-1"])')];
  if (focusable.length === 0) {
    event.preventDefault();
    root.focus();
    return;
  }
  const first = focusable[0];
  const last = focusable[focusable.length - 1];
  const active = document.activeElement;
  if (event.shiftKey && (active === first || active === root)) {
    event.preventDefault();
    last.focus();
  } else if (!event.shiftKey && (active === last || !root.contains(active))) {
    event.preventDefault();
    first.focus();
  }
}

let ids = 0;
/** A stable id for aria links, unique per mounted card. */
export function useCardId(prefix: string): string {
  const [id] = useState(() => `${prefix}-${++ids}`);
  return id;
}
