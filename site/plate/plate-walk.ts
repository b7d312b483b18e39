// What the plate view holds while it is shown (walker, camera, input, what is near, what it last wrote to
// the page) and what the page keeps of it between showings: the walker, the camera centre and the zoom.
import type { Point } from '../content/content';
import type { Finding } from '../content/findings';
import type { Portal } from '../content/portals';
import { clampCentre, screenOffset, type ViewSize } from '../walkable/camera';
import { INITIAL_SURFACE, type SurfaceState } from '../walkable/surface';
import type { LayerGroups } from './layers';
import { NEW_PULSE_LAYER, NEW_SHIP_LAYER } from './moving';
import type { GroupSwitches, NodeCounts } from './tiles';
import { PLATE_HEIGHT, PLATE_WIDTH } from './tiles';
import { cameraTarget, easeCamera, START } from './walk';

/** What the page keeps between showings of the plate. */
export const kept: { walker: Point; camera: Point; zoomTarget: number | null } = {
  walker: { ...START },
  camera: { ...START },
  zoomTarget: null,
};

/** Everything the loop and the input handlers share; never rendered, so changing it draws nothing. */
export function plateWalk() {
  return {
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
    regionKey: '',
    // The ladder, wormhole and ship start afresh at every showing.
    armed: false,
    fired: false,
    wormholeFired: false,
    sighted: false,
    boardable: false,
    ship: NEW_SHIP_LAYER,
    pulse: NEW_PULSE_LAYER,
    nearFinding: null as Finding | null,
    nearPortal: null as Portal | null,
    nearRealm: null as string | null,
    surface: INITIAL_SURFACE as SurfaceState,
    counts: { far: 0, mid: 0, tiles: new Map() } as NodeCounts,
    groups: null as LayerGroups | null,
    switches: null as GroupSwitches | null,
    walkerText: '',
  };
}

export type PlateWalk = ReturnType<typeof plateWalk>;

/** Called every frame and when the view goes: a kept position is never older than the last frame. */
export function keep(v: PlateWalk): void {
  kept.walker = v.walker;
  kept.camera = { x: v.cam.x, y: v.cam.y };
  kept.zoomTarget = v.zoomTarget;
}

/**
 * One frame of the plate's camera: it eases toward its target (the whole plate's middle, the camera's own
 * centre while held, else the walker), jumping there on the first frame with a size; a held camera stays
 * where the user put it, clamped to the plate. Sets the screen offsets and returns the drawn centre.
 */
export function stepCamera(v: PlateWalk, view: ViewSize, fit: number, now: number): Point {
  const held = now < v.holdUntil;
  const to = cameraTarget({ whole: v.whole, zoomTarget: v.zoomTarget, fit, held, camera: v.cam, walker: v.walker });
  if (view.width > 0 && view.height > 0) {
    v.cam = v.jumped ? easeCamera(v.cam, to) : to;
    v.jumped = true;
  }
  const s = v.cam.scale;
  const c = clampCentre(v.cam.x, v.cam.y, s, view, PLATE_WIDTH, PLATE_HEIGHT);
  if (held) v.cam = { scale: s, x: c.x, y: c.y };
  ({ tx: v.tx, ty: v.ty } = screenOffset(view, c.x, c.y, s));
  return c;
}
