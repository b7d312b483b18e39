// Which plate tiles are in the page: mid, near and micro layers mount by zoom threshold and view overlap,
// near and micro filling in at most three tiles per frame so zooming in never stalls one frame.
import type { ViewSize } from '../walkable/camera';
import { fitScale } from '../walkable/camera';

export const PLATE_WIDTH = 5888;
export const PLATE_HEIGHT = 3840;

export const MID_FROM = 1.35;
export const NEAR_FROM = 2.6;
export const MICRO_FROM = 6.5;
export const LABELS_BELOW = 5.2;
export const TILES_PER_FRAME = 3;

export interface TileRect {
  key: string;
  x: number;
  y: number;
  w: number;
  h: number;
}

export interface SceneTiles {
  mid: readonly TileRect[];
  near: readonly TileRect[];
  micro: readonly TileRect[];
}

export interface MountState {
  mid: boolean;
  midTiles: readonly string[];
  tiles: readonly string[];
  micro: readonly string[];
}

export interface CameraPlacement {
  tx: number;
  ty: number;
  scale: number;
}

export interface SceneStats {
  mapNodes: number;
  visibleNodes: number;
  tilesOn: number;
  tilesTotal: number;
  scale: number;
  fit: number;
}

export const EMPTY_MOUNT: MountState = { mid: false, midTiles: [], tiles: [], micro: [] };

/** The view in plate units, widened by a margin so tiles arrive before they are seen. */
export function viewRect(camera: CameraPlacement, view: ViewSize) {
  const s = camera.scale;
  const c = Math.max(160, Math.min(320, 0.3 * Math.min(view.width / s, view.height / s)));
  return {
    x0: (0 - camera.tx) / s - c,
    y0: (0 - camera.ty) / s - c,
    x1: (view.width - camera.tx) / s + c,
    y1: (view.height - camera.ty) / s + c,
  };
}

function overlaps(t: TileRect, r: ReturnType<typeof viewRect>): boolean {
  return t.x < r.x1 && t.x + t.w > r.x0 && t.y < r.y1 && t.y + t.h > r.y0;
}

function fillIn(mounted: readonly string[], wanted: readonly string[]): string[] {
  const already = new Set(mounted);
  const kept = wanted.filter((k) => already.has(k));
  const fresh = wanted.filter((k) => !already.has(k)).slice(0, TILES_PER_FRAME);
  const next = new Set([...kept, ...fresh]);
  // Keep the scene's tile order so the page order of tiles never depends on arrival order.
  return wanted.filter((k) => next.has(k));
}

export interface TileFrame {
  mount: MountState;
  /** Tiles wanted this frame (near, then micro): the base of the visible-node count. */
  wantedNear: readonly string[];
  wantedMicro: readonly string[];
  fit: number;
}

function sameKeys(a: readonly string[], b: readonly string[]): boolean {
  return a.length === b.length && a.every((k, i) => k === b[i]);
}

/** One frame of tile mounting. Returns the previous mount state itself when nothing changed. */
export function updateTiles(prev: MountState, camera: CameraPlacement, view: ViewSize, scene: SceneTiles): TileFrame {
  const fit = fitScale(view, PLATE_WIDTH, PLATE_HEIGHT);
  const s = camera.scale;
  const rect = viewRect(camera, view);
  const inView = (list: readonly TileRect[]) => list.filter((t) => overlaps(t, rect)).map((t) => t.key);

  const midOn = s >= MID_FROM * fit;
  const nearOn = s >= NEAR_FROM * fit;
  const microOn = nearOn && s >= MICRO_FROM * fit;
  const wantedMid = midOn ? inView(scene.mid) : [];
  const wantedNear = nearOn ? inView(scene.near) : [];
  const wantedMicro = microOn ? inView(scene.micro) : [];

  const next: MountState = {
    mid: midOn,
    midTiles: wantedMid,
    tiles: fillIn(prev.tiles, wantedNear),
    micro: fillIn(prev.micro, wantedMicro),
  };
  const unchanged = next.mid === prev.mid && sameKeys(next.midTiles, prev.midTiles)
    && sameKeys(next.tiles, prev.tiles) && sameKeys(next.micro, prev.micro);
  return { mount: unchanged ? prev : next, wantedNear, wantedMicro, fit };
}

/** Path-element counts per mounted group, gathered after the layers are drawn. */
export interface NodeCounts {
  far: number;
  mid: number;
  /** Near tiles under their key, micro tiles under "m-" + key. */
  tiles: ReadonlyMap<string, number>;
}

export function mapNodes(counts: NodeCounts): number {
  let total = counts.far + counts.mid;
  for (const n of counts.tiles.values()) total += n;
  return total;
}

export function sceneStats(frame: TileFrame, counts: NodeCounts, mount: MountState, scale: number): SceneStats {
  let visible = 0;
  for (const k of frame.wantedNear) visible += counts.tiles.get(k) ?? 0;
  for (const k of frame.wantedMicro) visible += counts.tiles.get(`m-${k}`) ?? 0;
  return {
    mapNodes: mapNodes(counts),
    visibleNodes: visible,
    tilesOn: frame.wantedNear.length + frame.wantedMicro.length,
    tilesTotal: mount.tiles.length + mount.micro.length,
    scale,
    fit: frame.fit,
  };
}

export interface GroupSwitches {
  midPortals: boolean;
  nearPortals: boolean;
  labels: boolean;
  hatch: boolean;
}

export function groupSwitches(scale: number, fit: number): GroupSwitches {
  return {
    midPortals: scale >= MID_FROM * fit,
    nearPortals: scale >= NEAR_FROM * fit,
    labels: scale < LABELS_BELOW * fit,
    hatch: scale < NEAR_FROM * fit,
  };
}

type Switchable = { style: { display: string } };

/**
 * Shows or hides each zoom-switched group whose switch changed since the last frame (all of them when there
 * was none), by its display alone: the groups stay in the page and nothing is rendered again.
 */
export function switchGroups(
  prev: GroupSwitches | null,
  next: GroupSwitches,
  groups: { [K in keyof GroupSwitches]?: Switchable | null },
): void {
  for (const k of Object.keys(next) as (keyof GroupSwitches)[]) {
    if (prev && prev[k] === next[k]) continue;
    const el = groups[k];
    if (el) el.style.display = next[k] ? '' : 'none';
  }
}

/**
 * The tiles of one list part-way through a handover from an earlier scene to a later one: the first
 * `swapped` tiles of the later list, then the rest as the earlier scene had them (by key; a tile it did not
 * have waits for its turn). Tiles keep their identity from step to step, so each step redraws only the tiles
 * it swaps.
 */
export function handoverTiles<T extends { key: string }>(from: readonly T[], to: readonly T[], swapped: number): T[] {
  const before = new Map(from.map((t) => [t.key, t]));
  const out: T[] = [];
  to.forEach((t, i) => {
    const kept = i < swapped ? t : before.get(t.key);
    if (kept) out.push(kept);
  });
  return out;
}
