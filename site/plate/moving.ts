// What moves on the plate every frame: the drawing surface and its tiles under the camera, the ghost
// ship's place and look, and the found pulse over a near finding. Each writes to the page only on change.
import type { ShipState } from '../content/sea';
import type { Point } from '../content/content';
import { setSceneStats, type SceneStats } from '../expedition/performance/perf';
import { realmAccents } from '../content/realms';
import type { EyeRegion } from '../walkable/eye-region';
import { layerTransform, newPlacedLayer, placeLayer, toMap, type PlacedLayer, type Transform, type ViewSize } from '../walkable/camera';
import { noteCameraWrite } from '../walkable/instruments';
import { moveSurface, newSurfaceFrame, type SurfaceFrame } from '../walkable/surface';
import type { LayerGroups } from './layers';
import { showFullShip } from './PlateOverlays';
import type { DrawnScene } from './scene';
import {
  groupSwitchesSince, newTileScratch, sceneStatsSince, switchGroups, updateTiles, type GroupSwitches, type MountState, type NodeCounts,
  type SceneTiles, type TileScratch,
} from './tiles';
import { regionAt } from './walk';

export interface ShipLayer {
  text: string;
  opacity: string;
  full: boolean | null;
  /** What the text and the opacity were last made from: the ship and the camera as numbers. */
  x?: number;
  y?: number;
  heading?: number;
  tx?: number;
  ty?: number;
  scale?: number;
  alpha?: number;
}

export const NEW_SHIP_LAYER: Readonly<ShipLayer> = Object.freeze({ text: '', opacity: '', full: null });

/**
 * Moves the ship's own SVG over the plate to the ship's state under the camera `t`, and sets its group's
 * opacity; the full drawing stands in for the mark when near enough. A hidden ship is left where it was.
 * `layer` is brought up to date in place and returned; its texts are made again only when their numbers
 * changed.
 */
export function placeShip(
  el: SVGGElement | null, box: Element & { style: { transform: string } } | null, layer: ShipLayer, ship: ShipState,
  t: Transform, fit: number,
): ShipLayer {
  const scale = t.scale;
  const lastText = layer.text;
  const lastOpacity = layer.opacity;
  const opacity = ship.opacity === layer.alpha ? lastOpacity : ship.opacity.toFixed(2);
  layer.alpha = ship.opacity;
  let text = lastText;
  if (!(opacity === '0.00' && lastText)) {
    const moved = ship.at.x !== layer.x || ship.at.y !== layer.y || ship.heading !== layer.heading
      || t.tx !== layer.tx || t.ty !== layer.ty || scale !== layer.scale;
    if (moved || !lastText) {
      text = `${layerTransform(t, ship.at.x, ship.at.y, 2)} rotate(${((ship.heading * 180) / Math.PI).toFixed(1)}deg)`;
      layer.x = ship.at.x;
      layer.y = ship.at.y;
      layer.heading = ship.heading;
      layer.tx = t.tx;
      layer.ty = t.ty;
      layer.scale = scale;
    }
  }
  if (el) {
    if (text !== lastText) {
      if (box) box.style.transform = text;
      // Where the ship stands in plate units, for anything that reads the page rather than the view.
      el.dataset.at = `${ship.at.x.toFixed(1)} ${ship.at.y.toFixed(1)}`;
    }
    if (opacity !== lastOpacity) el.setAttribute('opacity', opacity);
    const full = showFullShip(ship.visible, scale, fit);
    if (full !== layer.full) el.dataset.full = String(full);
    layer.full = full;
  }
  layer.text = text;
  layer.opacity = opacity;
  return layer;
}

export interface PulseLayer {
  on: boolean;
  text: string;
  /** Where the text was last made for: the finding's point and the camera, as numbers. */
  placed?: PlacedLayer;
}

export const NEW_PULSE_LAYER: Readonly<PulseLayer> = Object.freeze({ on: false, text: '' });

/**
 * The pulse rings a near finding not yet recorded, following it on screen. `layer` is brought up to date in
 * place and returned.
 */
export function placePulse(el: Element & { style: { transform: string } } | null, layer: PulseLayer, at: Point | null, t: Transform): PulseLayer {
  const on = at !== null;
  if (el) {
    if (on !== layer.on) el.classList.toggle('sv-on', on);
    if (at) {
      const placed = (layer.placed ??= newPlacedLayer());
      if (placeLayer(placed, t, at.x, at.y, 3) && placed.text !== layer.text) {
        el.style.transform = placed.text;
        layer.text = placed.text;
      }
    }
  }
  layer.on = on;
  return layer;
}

export interface PlateElements {
  svg: SVGSVGElement | null;
  surface: HTMLElement | null;
  midPortals: SVGGElement | null;
  nearPortals: SVGGElement | null;
}

/** What `placePlate` keeps from frame to frame so that a frame with nothing new allocates nothing. */
export interface PlateScratch {
  surface: SurfaceFrame;
  tiles: TileScratch;
  /** The scene's tile lists, made once per scene. */
  scene: DrawnScene | null;
  sceneTiles: SceneTiles;
  stats: SceneStats | null;
}

export function newPlateScratch(): PlateScratch {
  return { surface: newSurfaceFrame(), tiles: newTileScratch(), scene: null, sceneTiles: NO_TILES, stats: null };
}

const NO_TILES: SceneTiles = { mid: [], near: [], micro: [] };

/**
 * The drawing surface and its tiles for this frame: a transform most frames, a new view box on a new zoom
 * quantum or near the buffer's edge; tiles mounted a few at a time; the zoom-switched groups shown or hidden.
 */
export function placePlate(
  v: { counts: NodeCounts; groups: LayerGroups | null; switches: GroupSwitches | null; plate: PlateScratch },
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
  const k = v.plate;
  const placed = moveSurface(k.surface, view, centre.x, centre.y, s);
  if (placed.viewBox !== null) {
    els.svg?.setAttribute('viewBox', placed.viewBox);
    noteCameraWrite(placed.quantumChanged);
  }
  if (placed.transform !== null && els.surface) els.surface.style.transform = placed.transform;
  // The raster path's bitmaps: each quantum's tiles moved by one transform; new tiles asked for. The camera
  // stands on whole device pixels (`stepCamera`), so bitmaps drawn at its scale meet the screen one to one.
  const raster = v.groups?.raster;
  if (raster) raster.place(t, view);
  if (k.scene !== scene) {
    k.scene = scene;
    k.sceneTiles = scene ? { mid: scene.midTiles, near: scene.nearTiles, micro: scene.microTiles } : NO_TILES;
  }
  const tf = updateTiles(mount, t, view, k.sceneTiles, k.tiles);
  if (tf.mount !== mount) onMount(tf.mount);
  const stats = sceneStatsSince(k.stats, tf, v.counts, tf.mount, s);
  if (stats !== k.stats) setSceneStats((k.stats = stats));
  const sw = groupSwitchesSince(v.switches, s, fit);
  if (sw !== v.switches) {
    switchGroups(v.switches, sw, { midPortals: els.midPortals, nearPortals: els.nearPortals, labels: v.groups?.labels, hatch: v.groups?.hatch });
    v.switches = sw;
  }
}

/** The pointer and camera the eye's region was last worked out for. */
export interface RegionKey {
  px: number;
  py: number;
  tx: number;
  ty: number;
  scale: number;
}

export function newRegionKey(): RegionKey {
  return { px: NaN, py: NaN, tx: NaN, ty: NaN, scale: NaN };
}

/**
 * Classes the plate point under the pointer for the eye's iris when the pointer or the camera moved since
 * the last time (by `key`, brought up to date in place).
 */
export function pointRegion(
  key: RegionKey,
  pointer: Point,
  t: Transform,
  scene: DrawnScene | null,
  setRegion: (region: EyeRegion, accent?: string) => void,
): void {
  if (key.px === pointer.x && key.py === pointer.y && key.tx === t.tx && key.ty === t.ty && key.scale === t.scale) return;
  key.px = pointer.x;
  key.py = pointer.y;
  key.tx = t.tx;
  key.ty = t.ty;
  key.scale = t.scale;
  const r = regionAt(toMap(t, pointer.x, pointer.y), scene?.land.outline ?? [], scene?.territories ?? [], realmAccents);
  setRegion(r.region, r.accent);
}
