// The Scroll's drawings of pieces, partial artifacts and pairs lying together: made by the engine once it
// has loaded, each kept once made, and readable as empty until then.
import type { Artifact, Key, Piece } from '../content/artifacts';
import { artifactById, pieceById } from '../content/artifacts';
import { engine as loadEngine, type Engine } from '../engine';
import { artifactDrawing, pairDrawing, type ArtifactDrawingRequest, type DrawnPath } from '../engine';
import { memoByKey } from '../lib/memo';
import { provided } from '../scenes/tome/provided';

/** The pair picture's circle and the size the two whole artifacts are drawn at inside it. */
export const pairRadius = 35.84;
export const pairSize = 0.78 * 64;
/** Where each of the two artifacts sits, about the circle's centre. */
export const pairShift: readonly [readonly [number, number], readonly [number, number]] = [[-19.2, -7.68], [19.2, 7.68]];

export interface PairDrawing {
  first: readonly DrawnPath[];
  second: readonly DrawnPath[];
  /** The ring: one faint pass while the key is open, two firm ones once it has closed. */
  ring: readonly string[];
  /** Once closed: three strokes across the ring and the small circle at its centre. */
  spokes: readonly string[];
  hub: readonly string[];
}

const noPair: PairDrawing = { first: [], second: [], ring: [], spokes: [], hub: [] };

export interface JournalDrawings {
  piece(piece: Piece): readonly DrawnPath[];
  partial(artifact: Artifact, heldIndices: readonly number[]): readonly DrawnPath[];
  pair(key: Key, first: Artifact, second: Artifact, closed: boolean): PairDrawing;
}

const source = provided<JournalDrawings>();
export const provideJournalDrawings = source.provide;
export const useJournalDrawings = source.use;
export const currentJournalDrawings = source.current;

/** Where the engine draws the three spokes of a closed pair: from outside the ring at each angle to a short way past the centre. */
export function spokeEnds(radius: number): [number, number][][] {
  return [0.4, 0.4 + (2 * Math.PI) / 3, 0.4 + (4 * Math.PI) / 3].map((a) => [
    [1.18 * radius * Math.cos(a), 1.18 * radius * Math.sin(a)],
    [0.36 * radius * Math.cos(a + Math.PI), 0.36 * radius * Math.sin(a + Math.PI)],
  ]);
}

export function engineJournalDrawings(engine: Engine): JournalDrawings {
  const safe = <T,>(make: () => T, empty: T): T => {
    try {
      return make();
    } catch {
      return empty;
    }
  };
  const art = (request: ArtifactDrawingRequest) => safe(() => artifactDrawing(engine, request), [] as DrawnPath[]);

  const piece = memoByKey((pieceId: string) => {
    const p = pieceById(pieceId);
    const a = p && artifactById(p.artifactId);
    return p && a ? art({ mode: 'piece', form: a.form, count: a.pieces.length, index: p.index, size: 40, key: `${p.id}-reg`, weight: 1.1, tone: 1 }) : [];
  });
  const partial = memoByKey((k: string) => {
    const [id, held] = k.split('|');
    const a = artifactById(id);
    const indices = held ? held.split(',').map(Number) : [];
    return a ? art({ mode: 'partial', form: a.form, count: a.pieces.length, held: indices, size: 48, key: `${a.id}-scroll`, weight: 1.1, tone: 1 }) : [];
  });
  // The whole picture comes from one generator, so it is asked for at once: both artifacts, the ring
  // and, once closed, the spokes and the centre circle.
  const pair = memoByKey((k: string): PairDrawing => {
    const [keyId, firstId, secondId, state] = k.split('|');
    const first = artifactById(firstId);
    const second = artifactById(secondId);
    if (!first || !second) return noPair;
    return safe(
      () =>
        pairDrawing(engine, {
          key: `${keyId}-pair`,
          first: { form: first.form, count: first.pieces.length },
          second: { form: second.form, count: second.pieces.length },
          closed: state === 'closed',
          size: pairSize,
          radius: pairRadius,
          weight: 1.05,
          tone: 1,
        }),
      noPair,
    );
  });
  return {
    piece: (p) => piece(p.id),
    partial: (a, held) => partial(`${a.id}|${held.join(',')}`),
    pair: (key, first, second, closed) => pair(`${key.id}|${first.id}|${second.id}|${closed ? 'closed' : 'open'}`),
  };
}

let asked = false;

/** Loads the engine once for the Scroll's drawings; a page that already has them, or cannot load it, keeps what it has. */
export function requestJournalDrawings(load: () => Promise<Engine> = loadEngine): void {
  if (asked || source.current()) return;
  asked = true;
  load().then((loaded) => provideJournalDrawings(engineJournalDrawings(loaded)), () => { asked = false; });
}
