// The Inner Lands' drawings from the engine: a location's vignette (at its map point for the map,
// at the origin for its place) and an inhabitant's figure, both already merged into a few paths.
// Synchronous over a loaded `Engine`, so the same calls run in the page, in a worker and in Node.
import { innerStageById } from '../content/inner-stages';
import { readPaths, type DrawnPath, type Look } from './drawings';
import type { Engine } from './engine';
import type { Point } from './types';

export interface InnerVignetteRequest extends Look {
  /** The inner location's id; an id without a drawing gives an empty vignette. */
  id: string;
  /** The centre: the location's map point, or the origin for the place view. */
  at: Point;
}

export interface InnerVignette {
  paths: DrawnPath[];
  /** The smallest y offset from `at` of any coordinate of the drawing (its top); 0 when empty. */
  top: number;
}

export interface InnerFigureRequest extends Look {
  /** The inhabitant's form; a form without a drawing draws nothing. */
  form: string;
  height: number;
  /** The seed text, hashed by the engine ("inner-npc-" followed by the inhabitant's id). */
  key: string;
  /** Where its feet stand; the origin unless given. */
  at?: Point;
}

/** The stage kinds as the engine reads them; the journal's record line stays on this side. */
function stageOf(id: string) {
  const s = innerStageById(id);
  return s && {
    ground: s.ground, horizon: s.horizon, distant: s.distant,
    foreground: s.foreground, atmosphere: s.atmosphere, landmark: s.landmark,
  };
}

export function innerVignette(engine: Engine, request: InnerVignetteRequest): InnerVignette {
  const stage = stageOf(request.id);
  const r = engine.call('inner_vignette', {
    id: request.id,
    at: [request.at.x, request.at.y],
    weight: request.weight ?? 1,
    tone: request.tone ?? 1,
    ...(stage ? { stage } : {}),
  });
  const top = r.number();
  return { top, paths: readPaths(r) };
}

export function innerFigure(engine: Engine, request: InnerFigureRequest): DrawnPath[] {
  return readPaths(engine.call('inner_figure', {
    form: request.form,
    height: request.height,
    key: request.key,
    weight: request.weight ?? 1,
    tone: request.tone ?? 1,
    ...(request.at ? { at: [request.at.x, request.at.y] } : {}),
  }));
}

/** The Inner Lands map's static drawing, made once per page. */
export interface InnerLandsDrawing {
  /** The mirrored land (a bold line and its echo) and the sixty far strokes. */
  far: DrawnPath[];
  ladder: DrawnPath[];
  /** The title's two broken rules. */
  title: DrawnPath[];
  /** The small one-pass ring under the title, drawn at its own group opacity. */
  titleMark: string;
}

export interface InnerLandsRequest extends Look {
  /** The plate's land outline already passed through the mirror mapping. */
  outline: readonly Point[];
  /** The inner ladder's base point. */
  ladder: Point;
}

export function innerLandsDrawing(engine: Engine, request: InnerLandsRequest): InnerLandsDrawing {
  const r = engine.call('inner_lands', {
    outline: request.outline.map((p) => [p.x, p.y]),
    ladder: [request.ladder.x, request.ladder.y],
    weight: request.weight ?? 1,
    tone: request.tone ?? 1,
  });
  const far = readPaths(r);
  const ladder = readPaths(r);
  const title = readPaths(r);
  return { far, ladder, title, titleMark: r.string() };
}

/** One location of the location layer, with what the page's rules decided about it. */
export interface InnerLocationEntry {
  id: string;
  at: Point;
  radius: number;
  open: boolean;
  visited: boolean;
  inhabitants: readonly { id: string; form: string; at: Point; height: number }[];
}

export interface InnerLocationLayer {
  paths: DrawnPath[];
  /** Each location's vignette top (y offset from its point), in the order given; 0 when not drawn. */
  tops: number[];
}

/**
 * The location layer. `part` picks the scenery (inhabitants and vignettes, which change only with what is
 * open) or the rings (which also change with a visit); both when absent. Apart they draw the same strokes.
 */
export function innerLocationLayer(
  engine: Engine,
  locations: readonly InnerLocationEntry[],
  look: Look & { part?: 'scenery' | 'rings' } = {},
): InnerLocationLayer {
  const r = engine.call('inner_locations', {
    ...(look.part ? { part: look.part } : {}),
    locations: locations.map((l) => {
      const stage = stageOf(l.id);
      return {
        id: l.id,
        at: [l.at.x, l.at.y],
        radius: l.radius,
        open: l.open,
        visited: l.visited,
        inhabitants: l.inhabitants.map((i) => ({ id: i.id, form: i.form, at: [i.at.x, i.at.y], height: i.height })),
        ...(stage ? { stage } : {}),
      };
    }),
    weight: look.weight ?? 1,
    tone: look.tone ?? 1,
  });
  const tops: number[] = [];
  for (let n = r.number(), i = 0; i < n; i++) tops.push(r.number());
  return { tops, paths: readPaths(r) };
}
