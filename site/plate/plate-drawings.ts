// What the plate view draws and where it comes from: the scene (from the cache at once, else the quick pass,
// then the detail pass when the page is idle), the land hatch and authored marks, the furniture and the
// walker's shapes, each asked of the worker once and delivered when it arrives.
import { useEffect, useState } from 'preact/hooks';
import type { FurnitureDrawings } from '../engine';
import type { PlateScene, WandererShapes } from '../engine';
import { furnitureKey, plateFurniture, plateMarks, plateWandererShapes, watchScene, type PlateMarks } from './plate-client';
import { occludersFirst } from './layers';
import { drawnScene, outerPlate, sceneKey, outerPortals, type DrawnScene, type SceneRealm } from './scene';
import { plateStyle } from './style';
import { handoverTiles, TILES_PER_FRAME } from './tiles';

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

/**
 * Path data mounted per frame while the plate is drawn beneath another scene. The browser parses each path
 * as it is set and lays it out in the next frame; the far layer's 1.4 MB at once held the page thread for
 * a second or more, in the middle of the tome's opening.
 */
export const COVERED_CHARS_PER_FRAME = 64_000;

/**
 * Where the next piece of `list` ends when the pieces before end at `from`: as many buckets as fit `budget`
 * characters of path data, and at least one, so a bucket larger than the budget still gets its frame.
 */
export function nextPiece(list: readonly { d: string }[], from: number, budget: number): number {
  let end = from;
  let chars = 0;
  while (end < list.length && (end === from || chars + list[end].d.length <= budget)) chars += list[end++].d.length;
  return end;
}

/** `covered`: the view is drawn but not yet shown; the detailed plate is asked for once it is shown. */
export function usePlateDrawings(realms: readonly SceneRealm[], density: number, covered = false): PlateDrawings {
  const key = sceneKey(density, realms, outerPortals);
  const [scene, setScene] = useState<DrawnScene | null>(null);
  useEffect(() => {
    let shown: DrawnScene | null = null;
    let frame = 0;
    const show = (s: DrawnScene) => setScene((shown = s));
    const stop = watchScene(key, outerPlate(realms), density, (s: PlateScene) => {
      cancelAnimationFrame(frame);
      const next = drawnScene(s);
      const from = shown;
      if (!from && covered && !next.detailed && typeof requestAnimationFrame === 'function') {
        // Beneath the opening, the far layer is mounted a piece a frame, in its drawing order, so that the
        // opening keeps its frames; uncovering shows whatever is left at once (the effect runs again).
        const far = occludersFirst(next.far);
        let cut = 0;
        const piece = () => {
          cut = nextPiece(far, cut, COVERED_CHARS_PER_FRAME);
          if (cut >= far.length) {
            show(next);
            return;
          }
          show({ ...next, far: far.slice(0, cut) });
          frame = requestAnimationFrame(piece);
        };
        piece();
        return;
      }
      if (!from || from.detailed || !next.detailed || typeof requestAnimationFrame !== 'function') {
        show(next);
        return;
      }
      // The detailed plate replaces the quick one a few mid tiles a frame (the near and micro tiles, which the
      // quick plate lacks, fill in a few a frame as they always do), so no frame mounts all of it.
      let swapped = 0;
      const step = () => {
        swapped += TILES_PER_FRAME;
        if (swapped >= next.midTiles.length) {
          show(next);
          return;
        }
        show({ ...next, midTiles: handoverTiles(from.midTiles, next.midTiles, swapped) });
        frame = requestAnimationFrame(step);
      };
      step();
    }, undefined, !covered);
    return () => {
      cancelAnimationFrame(frame);
      stop();
    };
  }, [key, covered]);
  // The land hatch and the authored marks depend on neither realms nor density.
  const marks = useAsked(() => plateMarks(plateStyle.landHatch), []);
  // The furniture's pen work, once per set of territories (the workings circle their anchors).
  const furniture = useAsked(() => (scene ? plateFurniture(scene.territories) : null), [scene ? furnitureKey(scene.territories) : null]);
  const shapes = useAsked(() => plateWandererShapes(WANDERER_HEIGHT), []);
  return { scene, marks, furniture, shapes };
}
