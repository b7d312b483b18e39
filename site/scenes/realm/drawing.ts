// Everything a realm interior draws, made in one go from the engine: the scene's five layers, each
// character's figure, the pieces its inhabitants carry and the pieces that may lie on its ground. None of
// it depends on what the player holds, so it is made once per realm (in the worker, ahead of need) and the
// view only picks from it.
import { artifactById, pieceCarriedBy, realmPieces, type Piece } from '../../content/artifacts';
import { charactersOf, type Character } from '../../content/characters';
import { canonicalSlug, environmentFor } from '../../content/realms';
import { artifactDrawing, type DrawnPath } from '../../engine';
import type { Engine } from '../../engine';
import { realmFigureDrawing, realmSceneDrawing } from '../../engine';
import type { LayerName } from './model';

export interface FigureDrawn {
  body: DrawnPath[];
  limbs: DrawnPath[];
  head: DrawnPath[];
  detail: DrawnPath[];
  /** The group's scale: 1 when the figure came at the character's own height. */
  scale: number;
}

export interface RealmDrawing {
  /** The realm's slug as given; the scene itself is that of its canonical form. */
  slug: string;
  weight: number;
  layers: Record<LayerName, DrawnPath[]>;
  /** By character id. */
  figures: Record<string, FigureDrawn>;
  /** By piece id: a carried piece's mark around its own origin, at 0.34 of its bearer's height. */
  carried: Record<string, DrawnPath[]>;
  /** By piece id: the mark of a piece lying on the ground, around its own origin. */
  ground: Record<string, DrawnPath[]>;
  /** Milliseconds the engine spent on all of it. */
  ms: number;
}

const emptyFigure = (): FigureDrawn => ({ body: [], limbs: [], head: [], detail: [], scale: 1 });

function figureOf(engine: Engine, c: Character, weight: number): FigureDrawn {
  // A figure that came back at another height than asked is scaled to this one.
  const ask = (form: string) => {
    const f = realmFigureDrawing(engine, { form, key: c.id, weight, height: c.height });
    const scale = f.height && f.height > 0 && Math.abs(f.height - c.height) > 1e-6 ? c.height / f.height : 1;
    return { body: f.body, limbs: f.limbs, head: f.head, detail: f.detail, scale };
  };
  try {
    return ask(c.form);
  } catch {
    try {
      return ask('humanoid');
    } catch {
      return emptyFigure();
    }
  }
}

function pieceMark(engine: Engine, piece: Piece, size: number, key: string, weight: number): DrawnPath[] | undefined {
  const artifact = artifactById(piece.artifactId);
  if (!artifact) return undefined;
  try {
    return artifactDrawing(engine, {
      mode: 'piece', form: artifact.form, count: artifact.pieces.length, index: piece.index, size, key, weight,
    });
  } catch {
    return undefined;
  }
}

export function composeRealm(engine: Engine, slug: string): RealmDrawing {
  const started = performance.now();
  const canonical = canonicalSlug(slug);
  const environment = environmentFor(canonical);
  const weight = environment.interiorWeight;
  // The environment carries the interior's weight; the scene needs no further factor.
  const scene = realmSceneDrawing(engine, { slug: canonical, environment: { ...environment } });
  const layers: Record<LayerName, DrawnPath[]> = {
    back: scene.back, far: scene.far, floor: scene.floor, near: scene.near, front: scene.front,
  };
  const figures: Record<string, FigureDrawn> = {};
  const carried: Record<string, DrawnPath[]> = {};
  for (const c of charactersOf(slug)) {
    figures[c.id] = figureOf(engine, c, weight);
    const piece = pieceCarriedBy(c.id);
    const mark = piece && pieceMark(engine, piece, 0.34 * c.height, `${piece.id}-held`, weight);
    if (piece && mark) carried[piece.id] = mark;
  }
  const ground: Record<string, DrawnPath[]> = {};
  for (const piece of realmPieces(slug)) {
    const mark = piece.at ? pieceMark(engine, piece, 46, piece.id, weight) : undefined;
    if (mark) ground[piece.id] = mark;
  }
  return { slug, weight, layers, figures, carried, ground, ms: performance.now() - started };
}
