// The Inner Lands map's drawings, composed by the engine: the static drawing once per page, the location
// layer once per state of what is open and visited. Runs the same in the worker and on the page.
import { mirrorToInner } from '../../content/inner';
import type { Engine } from '../../engine';
import { innerLandsDrawing, innerLocationLayer, type InnerLandsDrawing, type InnerLocationEntry } from '../../engine';
import type { DrawnPath } from '../../engine';
import { generatePlateWith } from '../../engine';
import { INNER_LADDER } from './model';

export type { InnerLandsDrawing };

export interface InnerLayerDrawing {
  key: string;
  paths: DrawnPath[];
  /** Each location's vignette top by id (its y offset from the location's point). */
  tops: Record<string, number>;
}

/** The static drawing: the mirrored land of a plate generated with no realms, the far strokes, the ladder and the title's rules. */
export function composeInnerLands(eng: Engine): InnerLandsDrawing {
  // Only the land outline is used, and it depends on the seed alone: the cheapest plate that has it.
  const plate = generatePlateWith(eng, [], { density: 0.4, borders: false, detailPass: false });
  return innerLandsDrawing(eng, { outline: plate.land.outline.map(mirrorToInner), ladder: INNER_LADDER });
}

export type LayerPart = 'scenery' | 'rings';

export function composeInnerLayer(eng: Engine, key: string, entries: readonly InnerLocationEntry[], part: LayerPart): InnerLayerDrawing {
  const layer = innerLocationLayer(eng, entries, { part });
  const tops: Record<string, number> = {};
  entries.forEach((e, i) => { tops[e.id] = layer.tops[i] ?? 0; });
  return { key, paths: layer.paths, tops };
}
