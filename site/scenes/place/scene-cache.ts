// Each place's drawing is asked of the engine once and kept for as long as the page lives, so entering a
// place a second time draws at once.
import { engine } from '../../engine';
import type { Place } from '../../content/places';
import type { PlaceScene } from '../../engine/place-scenes';
import { wandererShapesWith, type WandererShapes } from '../../engine/plate';

const scenes = new Map<string, Promise<PlaceScene>>();
let wanderer: Promise<WandererShapes> | null = null;

/** The wanderer is drawn at the plate's height in every place. */
export const READER_HEIGHT = 30;

export function loadPlaceScene(place: Place): Promise<PlaceScene> {
  let scene = scenes.get(place.id);
  if (!scene) {
    scene = engine().then((e) => place.build(e));
    // A failed build is not kept: the next entry asks again.
    scene.catch(() => scenes.delete(place.id));
    scenes.set(place.id, scene);
  }
  return scene;
}

export function loadWandererShapes(): Promise<WandererShapes> {
  wanderer ??= engine().then((e) => wandererShapesWith(e, READER_HEIGHT));
  wanderer.catch(() => {
    wanderer = null;
  });
  return wanderer;
}
