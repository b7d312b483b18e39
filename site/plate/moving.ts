// What moves on the plate every frame: the drawing surface and its tiles under the camera, the ghost
// ship's place and look, and the found pulse over a near finding. Each writes to the page only on change.
import { canBoard, inSightOfShip, type ShipState } from '../content/sea';
import type { Point } from '../content/content';
import { setSceneStats } from '../expedition/performance/perf';
import { realmAccents } from '../content/realms';
import type { EyeRegion } from '../scenes/eye-region';
import { layerTransform, toMap, type Transform, type ViewSize } from '../walkable/camera';
import { noteCameraWrite } from '../walkable/instruments';
import { placeSurface } from '../walkable/surface';
import type { PlateWalk } from './plate-walk';
import { showFullShip } from './PlateOverlays';
import type { DrawnScene } from './scene';
import { groupSwitches, sceneStats, switchGroups, updateTiles, type MountState } from './tiles';
import { regionAt } from './walk';

export interface ShipLayer {
  text: string;
  opacity: string;
  full: boolean | null;
}

export const NEW_SHIP_LAYER: Readonly<ShipLayer> = Object.freeze({ text: '', opacity: '', full: null });

/**
 * Moves the ship's own SVG over the plate to the ship's state under the camera `t`, and sets its group's
 * opacity; the full drawing stands in for the mark when near enough. A hidden ship is left where it was.
 */
export function placeShip(
  el: SVGGElement | null, box: Element & { style: { transform: string } } | null, last: ShipLayer, ship: ShipState,
  t: Transform, fit: number,
): ShipLayer {
  const scale = t.scale;
  const opacity = ship.opacity.toFixed(2);
  const text = opacity === '0.00' && last.text
    ? last.text
    : `${layerTransform(t, ship.at.x, ship.at.y, 2)} rotate(${((ship.heading * 180) / Math.PI).toFixed(1)}deg)`;
  let full = last.full;
  if (el) {
    if (text !== last.text) {
      if (box) box.style.transform = text;
      // Where the ship stands in plate units, for anything that reads the page rather than the view.
      el.dataset.at = `${ship.at.x.toFixed(1)} ${ship.at.y.toFixed(1)}`;
    }
    if (opacity !== last.opacity) el.setAttribute('opacity', opacity);
    full = showFullShip(ship.visible, scale, fit);
    if (full !== last.full) el.dataset.full = String(full);
  }
  return { text, opacity, full };
}

/** What the walker may do with the ship this frame. */
export function shipReach(walker: Point, ship: ShipState): { board: boolean; sight: boolean } {
  return { board: canBoard(walker, ship), sight: inSightOfShip(walker, ship) };
}

export interface PulseLayer {
  on: boolean;
  text: string;
}

export const NEW_PULSE_LAYER: Readonly<PulseLayer> = Object.freeze({ on: false, text: '' });

/** The pulse rings a near finding not yet recorded, following it on screen. */
export function placePulse(el: Element & { style: { transform: string } } | null, last: PulseLayer, at: Point | null, t: Transform): PulseLayer {
  const on = at !== null;
  let text = last.text;
  if (el) {
    if (on !== last.on) el.classList.toggle('sv-on', on);
    if (at) {
      const next = layerTransform(t, at.x, at.y, 3);
      if (next !== last.text) {
        el.style.transform = next;
        text = next;
      }
    }
  }
  return { on, text };
}

export interface PlateElements {
  svg: SVGSVGElement | null;
  surface: HTMLElement | null;
  midPortals: SVGGElement | null;
  nearPortals: SVGGElement | null;
}

/**
 * The drawing surface and its tiles for this frame: a transform most frames, a new view box on a new zoom
 * quantum or near the buffer's edge; tiles mounted a few at a time; the zoom-switched groups shown or hidden.
 */
export function placePlate(
  v: Pick<PlateWalk, 'surface' | 'counts' | 'groups' | 'switches'>,
  els: PlateElements,
  view: ViewSize,
  centre: Point,
  t: Transform,
  fit: number,
  scene: DrawnScene | null,
  mount: MountState,
  onMount: (mount: MountState) => void,
): void {
  const s = t.scale;
  const placed = placeSurface(v.surface, view, centre.x, centre.y, s);
  v.surface = placed.state;
  if (placed.viewBox !== null) {
    els.svg?.setAttribute('viewBox', placed.viewBox);
    noteCameraWrite(placed.quantumChanged);
  }
  if (placed.transform !== null && els.surface) els.surface.style.transform = placed.transform;
  const tiles = scene ? { mid: scene.midTiles, near: scene.nearTiles, micro: scene.microTiles } : { mid: [], near: [], micro: [] };
  const tf = updateTiles(mount, t, view, tiles);
  if (tf.mount !== mount) onMount(tf.mount);
  setSceneStats(sceneStats(tf, v.counts, tf.mount, s));
  const sw = groupSwitches(s, fit);
  switchGroups(v.switches, sw, { midPortals: els.midPortals, nearPortals: els.nearPortals, labels: v.groups?.labels, hatch: v.groups?.hatch });
  v.switches = sw;
}

/**
 * Classes the plate point under the pointer for the eye's iris when the pointer or the camera moved since
 * the last time (by `key`); returns the new key.
 */
export function pointRegion(
  key: string,
  pointer: Point,
  t: Transform,
  scene: DrawnScene | null,
  setRegion: (region: EyeRegion, accent?: string) => void,
): string {
  const next = `${pointer.x + 4096 * pointer.y}|${t.tx + 4096 * t.ty + 10000000 * t.scale}`;
  if (next === key) return key;
  const r = regionAt(toMap(t, pointer.x, pointer.y), scene?.land.outline ?? [], scene?.territories ?? [], realmAccents);
  setRegion(r.region, r.accent);
  return next;
}
