// What the plate view draws and where it comes from: the scene (from the cache at once, else the quick pass,
// then the detail pass when the page is idle), the land hatch and authored marks, the furniture and the
// walker's shapes, each asked of the worker once and delivered when it arrives.
import { useEffect, useState } from 'preact/hooks';
import type { FurnitureDrawings } from '../engine/drawings';
import type { PlateScene, WandererShapes } from '../engine/plate';
import { furnitureKey, plateFurniture, plateMarks, plateWandererShapes, watchScene, type PlateMarks } from './plate-client';
import { drawnScene, outerPlate, sceneKey, outerPortals, type DrawnScene, type SceneRealm } from './scene';
import { plateStyle } from './style';

/** The walker's height on the plate, in plate units. */
export const WANDERER_HEIGHT = 30;

export interface PlateDrawings {
  scene: DrawnScene | null;
  marks: PlateMarks | null;
  furniture: FurnitureDrawings | null;
  shapes: WandererShapes | null;
}

/** Delivers a worker answer to state while the view is shown; a failure leaves the drawing as it was. */
function useAsked<T>(ask: () => Promise<T> | null, deps: readonly unknown[]): T | null {
  const [value, setValue] = useState<T | null>(null);
  useEffect(() => {
    let live = true;
    ask()?.then((v) => live && setValue(() => v), () => {});
    return () => { live = false; };
  }, deps);
  return value;
}

export function usePlateDrawings(realms: readonly SceneRealm[], density: number): PlateDrawings {
  const key = sceneKey(density, realms, outerPortals);
  const [scene, setScene] = useState<DrawnScene | null>(null);
  useEffect(() => watchScene(key, outerPlate(realms), density, (s: PlateScene) => setScene(drawnScene(s))), [key]);
  // The land hatch and the authored marks depend on neither realms nor density.
  const marks = useAsked(() => plateMarks(plateStyle.landHatch), []);
  // The furniture's pen work, once per set of territories (the workings circle their anchors).
  const furniture = useAsked(() => (scene ? plateFurniture(scene.territories) : null), [scene ? furnitureKey(scene.territories) : null]);
  const shapes = useAsked(() => plateWandererShapes(WANDERER_HEIGHT), []);
  return { scene, marks, furniture, shapes };
}
