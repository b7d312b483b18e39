// The realm interiors' drawings: a realm's tableau in five layers and a character's figure in four
// groups, each already merged by look. Synchronous over a loaded `Engine`, so it runs the same in the
// page, in a worker and in Node.
import { readPaths, type DrawnPath } from './drawings';
import type { Engine } from './engine';
import type { Point } from './types';

/** The fields of a realm's environment record that its interior uses. */
export interface RealmSceneEnvironment {
  stage: string;
  sky: string;
  interiorWeight: number;
  air: number;
  [field: string]: unknown;
}

export interface RealmSceneRequest {
  /** The realm slug; an old slug is read in its current form, an unknown one draws "warped-woods"'s scene. */
  slug: string;
  /** The realm's environment record; absent, or any field absent, reads as "warped-woods"'s. */
  environment?: RealmSceneEnvironment;
  /** A further width factor over the environment's `interiorWeight` (default 1). */
  weight?: number;
}

/** The 1600 × 900 tableau, bottom layer first; characters stand in `far`, `floor` and `near`. */
export interface RealmSceneDrawing {
  back: DrawnPath[];
  far: DrawnPath[];
  floor: DrawnPath[];
  near: DrawnPath[];
  front: DrawnPath[];
}

export interface RealmFigureRequest {
  /** The character's `form`; an unknown form draws "humanoid". */
  form: string;
  /** The seed text, hashed by the engine: the character id. */
  key: string;
  /** The character's `height` in scene units (60 unless given). */
  height?: number;
  /** Width factor, the environment's `interiorWeight` in an interior (default 1). */
  weight?: number;
}

/** A figure about its feet at (0, 0), up being negative y. */
export interface RealmFigureDrawing {
  body: DrawnPath[];
  limbs: DrawnPath[];
  head: DrawnPath[];
  detail: DrawnPath[];
  /** Where a carried piece sits: (0.3, −0.42) of the height. */
  hand?: Point;
  height?: number;
}

export function realmSceneDrawing(engine: Engine, request: RealmSceneRequest): RealmSceneDrawing {
  const body: Record<string, unknown> = { slug: request.slug };
  if (request.environment) body.environment = request.environment;
  if (request.weight !== undefined) body.weight = request.weight;
  const r = engine.call('realm_scene', body);
  const back = readPaths(r);
  const far = readPaths(r);
  const floor = readPaths(r);
  const near = readPaths(r);
  const front = readPaths(r);
  return { back, far, floor, near, front };
}

export function realmFigureDrawing(engine: Engine, request: RealmFigureRequest): RealmFigureDrawing {
  const r = engine.call('realm_figure', request);
  const body = readPaths(r);
  const limbs = readPaths(r);
  const head = readPaths(r);
  const detail = readPaths(r);
  const hand = { x: r.number(), y: r.number() };
  return { body, limbs, head, detail, hand, height: r.number() };
}
