// What the plate view holds while it is shown (walker, camera, input, what is near, what it last wrote to
// the page) and what the page keeps of it between showings: the walker, the camera centre and the zoom.
import type { Point } from '../content/content';
import type { Finding } from '../content/findings';
import type { Portal } from '../content/portals';
import { clampCentreInto, newPlacedLayer, snapCamera, type CameraState, type Transform, type ViewSize } from '../walkable/camera';
import type { Heading } from '../walkable/walker';
import type { LayerGroups } from './layers';
import { NEW_PULSE_LAYER, NEW_SHIP_LAYER, newPlateScratch, newRegionKey, type PulseLayer, type ShipLayer } from './moving';
import type { GroupSwitches, NodeCounts } from './tiles';
import { PLATE_HEIGHT, PLATE_WIDTH } from './tiles';
import { cameraTargetInto, easeCameraInto, START, type CameraAim } from './walk';

/** What the page keeps between showings of the plate. */
export const kept: { walker: Point; camera: Point; zoomTarget: number | null } = {
  walker: { ...START },
  camera: { ...START },
  zoomTarget: null,
};

/** Everything the loop and the input handlers share; never rendered, so changing it draws nothing. */
export function plateWalk() {
  return {
    // Moved in place by the frame loop (and kept between showings as the same object).
    walker: { ...kept.walker },
    cam: { scale: 1, x: kept.camera.x, y: kept.camera.y },
    jumped: false,
    tx: 0,
    ty: 0,
    keys: new Set<string>(),
    target: null as Point | null,
    zoomTarget: kept.zoomTarget,
    holdUntil: 0,
    whole: false,
    panFrom: { x: 0, y: 0 },
    pinchScale: 1,
    pointer: null as Point | null,
    region: newRegionKey(),
    // The ladder, wormhole and ship start afresh at every showing.
    armed: false,
    fired: false,
    wormholeFired: false,
    sighted: false,
    boardable: false,
    ship: { ...NEW_SHIP_LAYER } as ShipLayer,
    pulse: { ...NEW_PULSE_LAYER } as PulseLayer,
    walkerLayer: newPlacedLayer(),
    nearFinding: null as Finding | null,
    nearPortal: null as Portal | null,
    nearRealm: null as string | null,
    plate: newPlateScratch(),
    counts: { far: 0, mid: 0, tiles: new Map() } as NodeCounts,
    groups: null as LayerGroups | null,
    switches: null as GroupSwitches | null,
    // What the frame loop rewrites every frame instead of making anew: the camera's target and aim, the
    // drawn centre, the screen transform and the heading.
    to: { scale: 1, x: 0, y: 0 } as CameraState,
    aim: { whole: false, zoomTarget: null, fit: 1, held: false, camera: { x: 0, y: 0 }, walker: { x: 0, y: 0 } } as CameraAim,
    centre: { x: 0, y: 0 } as Point,
    t: { tx: 0, ty: 0, scale: 1 } as Transform,
    heading: { direction: { x: 0, y: 0 }, target: null } as Heading,
  };
}

export type PlateWalk = ReturnType<typeof plateWalk>;

/** Called every frame and when the view goes: a kept position is never older than the last frame. */
export function keep(v: PlateWalk): void {
  kept.walker = v.walker;
  kept.camera.x = v.cam.x;
  kept.camera.y = v.cam.y;
  kept.zoomTarget = v.zoomTarget;
}

/**
 * One frame of the plate's camera: it eases toward its target (the whole plate's middle, the camera's own
 * centre while held, else the walker), jumping there on the first frame with a size; a held camera stays
 * where the user put it, clamped to the plate. Sets the screen offsets and the transform `v.t` (on whole
 * device pixels, `dpr` per CSS pixel), and returns the drawn centre (`v.centre`, rewritten next frame).
 */
export function stepCamera(v: PlateWalk, view: ViewSize, fit: number, now: number, dpr = globalThis.devicePixelRatio || 1): Point {
  const held = now < v.holdUntil;
  const aim = v.aim;
  aim.whole = v.whole;
  aim.zoomTarget = v.zoomTarget;
  aim.fit = fit;
  aim.held = held;
  aim.camera = v.cam;
  aim.walker = v.walker;
  const to = cameraTargetInto(aim, v.to);
  if (view.width > 0 && view.height > 0) {
    if (v.jumped) easeCameraInto(v.cam, to, v.cam);
    else {
      v.cam.scale = to.scale;
      v.cam.x = to.x;
      v.cam.y = to.y;
    }
    v.jumped = true;
  }
  const s = v.cam.scale;
  const c = clampCentreInto(v.cam.x, v.cam.y, s, view, PLATE_WIDTH, PLATE_HEIGHT, v.centre);
  if (held) {
    v.cam.x = c.x;
    v.cam.y = c.y;
  }
  // The drawn camera stands on whole device pixels (the eased one goes on unsnapped beneath it).
  if (s > 0 && view.width > 0 && view.height > 0) snapCamera(c, s, view, dpr, v.t);
  else {
    v.t.tx = view.width / 2 - c.x * s;
    v.t.ty = view.height / 2 - c.y * s;
    v.t.scale = s;
  }
  v.tx = v.t.tx;
  v.ty = v.t.ty;
  return c;
}
