// Each place's drawing is asked of the engine once and kept for as long as the page lives, so entering a
// place a second time draws at once.
import { engine } from '../../engine';
import { memoByKey, memoOnce } from '../../lib/memo';
import { placeSceneRequest, type Place } from '../../content/places';
import { placeScene, type PlaceScene } from '../../engine';
import { wandererShapesWith, type WandererShapes } from '../../engine';

/** The wanderer is drawn at the plate's height in every place. */
export const READER_HEIGHT = 30;

// By the place's registry record; a failed build is not kept, so the next entry asks again.
export const loadPlaceScene: (place: Place) => Promise<PlaceScene> = memoByKey((place: Place) =>
  engine().then((e) => placeScene(e, placeSceneRequest(place))));

export const loadWandererShapes: () => Promise<WandererShapes> = memoOnce(() =>
  engine().then((e) => wandererShapesWith(e, READER_HEIGHT)));
