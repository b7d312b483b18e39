// The places' drawings through the engine: the drawing of a place around the origin, its residents and its
// reader, answered in one call and decoded once.
import { readPaths, type DrawnPath } from './drawings';
import type { Engine } from './engine';
import { innerFigure, innerVignette } from './inner-scenes';
import type { PlaceSceneRequest } from '../content/places';

export type { InnerPlaceFigure, PlaceDrawingRequest, PlaceFigure, PlaceReaderForm, PlaceSceneRequest } from '../content/places';

export interface PlaceScene {
  /** The place's drawing, bucketed, occluders first. */
  drawing: DrawnPath[];
  /** Every resident's figure, bucketed together. */
  residents: DrawnPath[];
  /** The reader's strokes about its feet, in drawing order. */
  reader: DrawnPath[];
}

export function placeScene(engine: Engine, request: PlaceSceneRequest): PlaceScene {
  const d = request.drawing;
  if (d.kind === 'inner') {
    // The Inner Lands draw their own locations: the same vignette as on their map, centred on the origin,
    // then each inhabitant (seeded "inner-npc-" + its id); the place entry adds the residents and the reader.
    const rest = placeScene(engine, { ...request, drawing: { kind: 'none' } });
    const drawing = innerVignette(engine, { id: d.id, at: { x: 0, y: 0 } }).paths;
    for (const f of d.inhabitants) {
      drawing.push(...innerFigure(engine, { form: f.form, height: f.height, key: `inner-npc-${f.id}`, at: f.at }));
    }
    return { ...rest, drawing };
  }
  const r = engine.call('place', {
    ...d,
    residents: (request.residents ?? []).map((f) => ({ id: f.id, at: [f.at.x, f.at.y], height: f.height, facing: f.facing, cape: f.cape })),
    reader: request.reader ?? null,
  });
  return { drawing: readPaths(r), residents: readPaths(r), reader: readPaths(r) };
}
