// Which plate tiles are in the page: mid, near and micro layers mount by zoom threshold and view overlap,
// near and micro filling in at most three tiles per frame so zooming in never stalls one frame.
import type { ViewSize } from '../walkable/camera';
import { fitScale } from '../walkable/camera';

import { PLATE_HEIGHT, PLATE_WIDTH } from '../content/sheets';

export { PLATE_HEIGHT, PLATE_WIDTH };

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
  /** Whether the camera is close enough for the near and the micro tiles (whichever are in view yet). */
  nearOn: boolean;
  microOn: boolean;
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

export const EMPTY_MOUNT: MountState = { mid: false, nearOn: false, microOn: false, midTiles: [], tiles: [], micro: [] };

type Rect = { x0: number; y0: number; x1: number; y1: number };

function viewRectInto(camera: CameraPlacement, view: ViewSize, out: Rect): Rect {
  const s = camera.scale;
  const c = Math.max(160, Math.min(320, 0.3 * Math.min(view.width / s, view.height / s)));
  out.x0 = (0 - camera.tx) / s - c;
  out.y0 = (0 - camera.ty) / s - c;
  out.x1 = (view.width - camera.tx) / s + c;
  out.y1 = (view.height - camera.ty) / s + c;
  return out;
}

function overlaps(t: TileRect, r: Rect): boolean {
  return t.x < r.x1 && t.x + t.w > r.x0 && t.y < r.y1 && t.y + t.h > r.y0;
}

/** The keys of the tiles of `list` overlapping `rect`, in list order, written over `out`. */
function inViewInto(list: readonly TileRect[], rect: Rect, out: string[]): string[] {
  out.length = 0;
  for (let i = 0; i < list.length; i++) if (overlaps(list[i], rect)) out.push(list[i].key);
  return out;
}

// A mounted list's keys as a set, made once per list: mounted lists change only when the mount does.
const mountedSets = new WeakMap<readonly string[], ReadonlySet<string>>();
function mountedSet(mounted: readonly string[]): ReadonlySet<string> {
  let set = mountedSets.get(mounted);
  if (!set) mountedSets.set(mounted, (set = new Set(mounted)));
  return set;
}

/**
 * The wanted tiles already mounted and the first three not yet mounted, in the scene's tile order (so the
 * page order of tiles never depends on arrival order), written over `out`.
 */
function fillInto(mounted: readonly string[], wanted: readonly string[], out: string[]): string[] {
  const already = mountedSet(mounted);
  let fresh = 0;
  out.length = 0;
  for (let i = 0; i < wanted.length; i++) {
    const k = wanted[i];
    if (already.has(k)) out.push(k);
    else if (fresh < TILES_PER_FRAME) {
      out.push(k);
      fresh++;
    }
  }
  return out;
}

export interface TileFrame {
  mount: MountState;
  /** Tiles wanted this frame (near, then micro): the base of the visible-node count. */
  wantedNear: readonly string[];
  wantedMicro: readonly string[];
  fit: number;
}

function sameKeys(a: readonly string[], b: readonly string[]): boolean {
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
  return true;
}

/**
 * What one view's tile mounting reuses from frame to frame: the view rectangle, the wanted and filled-in
 * key lists and the frame answered. A frame loop passes its own to `updateTiles`; the lists it answers
 * with are then valid until its next call.
 */
export interface TileScratch {
  rect: Rect;
  mid: string[];
  near: string[];
  micro: string[];
  tiles: string[];
  microTiles: string[];
  frame: TileFrame;
}

export function newTileScratch(): TileScratch {
  return {
    rect: { x0: 0, y0: 0, x1: 0, y1: 0 }, mid: [], near: [], micro: [], tiles: [], microTiles: [],
    frame: { mount: EMPTY_MOUNT, wantedNear: [], wantedMicro: [], fit: 1 },
  };
}

/**
 * One frame of tile mounting. Returns the previous mount state itself when nothing changed; with a scratch
 * it allocates nothing then, and answers in the scratch's own frame.
 */
export function updateTiles(prev: MountState, camera: CameraPlacement, view: ViewSize, scene: SceneTiles, scratch: TileScratch = newTileScratch()): TileFrame {
  const fit = fitScale(view, PLATE_WIDTH, PLATE_HEIGHT);
  const s = camera.scale;
  const rect = viewRectInto(camera, view, scratch.rect);

  const midOn = s >= MID_FROM * fit;
  const nearOn = s >= NEAR_FROM * fit;
  const microOn = nearOn && s >= MICRO_FROM * fit;
  const wantedMid = inViewInto(midOn ? scene.mid : [], rect, scratch.mid);
  const wantedNear = inViewInto(nearOn ? scene.near : [], rect, scratch.near);
  const wantedMicro = inViewInto(microOn ? scene.micro : [], rect, scratch.micro);
  const tiles = fillInto(prev.tiles, wantedNear, scratch.tiles);
  const micro = fillInto(prev.micro, wantedMicro, scratch.microTiles);

  const unchanged = midOn === prev.mid && nearOn === prev.nearOn && microOn === prev.microOn && sameKeys(wantedMid, prev.midTiles)
    && sameKeys(tiles, prev.tiles) && sameKeys(micro, prev.micro);
  const frame = scratch.frame;
  frame.mount = unchanged
    ? prev
    : { mid: midOn, nearOn, microOn, midTiles: wantedMid.slice(), tiles: tiles.slice(), micro: micro.slice() };
  frame.wantedNear = wantedNear;
  frame.wantedMicro = wantedMicro;
  frame.fit = fit;
  return frame;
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

// Counts change only when the layers are drawn again; their total is asked for every frame.
const totals = new WeakMap<NodeCounts, number>();
function mapNodesOnce(counts: NodeCounts): number {
  let n = totals.get(counts);
  if (n === undefined) totals.set(counts, (n = mapNodes(counts)));
  return n;
}

// A micro tile's count is kept under "m-" + its key; the names are made once per key, not once per frame.
const microNames = new Map<string, string>();
function microName(key: string): string {
  let name = microNames.get(key);
  if (name === undefined) microNames.set(key, (name = `m-${key}`));
  return name;
}

export function sceneStats(frame: TileFrame, counts: NodeCounts, mount: MountState, scale: number): SceneStats {
  return sceneStatsSince(null, frame, counts, mount, scale);
}

/** The same figures, answered by `last` itself when every one of them is as it was. */
export function sceneStatsSince(last: SceneStats | null, frame: TileFrame, counts: NodeCounts, mount: MountState, scale: number): SceneStats {
  let visible = 0;
  for (let i = 0; i < frame.wantedNear.length; i++) visible += counts.tiles.get(frame.wantedNear[i]) ?? 0;
  for (let i = 0; i < frame.wantedMicro.length; i++) visible += counts.tiles.get(microName(frame.wantedMicro[i])) ?? 0;
  const mapNodes = mapNodesOnce(counts);
  const tilesOn = frame.wantedNear.length + frame.wantedMicro.length;
  const tilesTotal = mount.tiles.length + mount.micro.length;
  if (last && last.mapNodes === mapNodes && last.visibleNodes === visible && last.tilesOn === tilesOn
    && last.tilesTotal === tilesTotal && last.scale === scale && last.fit === frame.fit) return last;
  return { mapNodes, visibleNodes: visible, tilesOn, tilesTotal, scale, fit: frame.fit };
}

export interface GroupSwitches {
  midPortals: boolean;
  nearPortals: boolean;
  labels: boolean;
  hatch: boolean;
}

export function groupSwitches(scale: number, fit: number): GroupSwitches {
  return groupSwitchesSince(null, scale, fit);
}

/** The same switches, answered by `last` itself when none of them changed. */
export function groupSwitchesSince(last: GroupSwitches | null, scale: number, fit: number): GroupSwitches {
  const midPortals = scale >= MID_FROM * fit;
  const nearPortals = scale >= NEAR_FROM * fit;
  const labels = scale < LABELS_BELOW * fit;
  const hatch = scale < NEAR_FROM * fit;
  if (last && last.midPortals === midPortals && last.nearPortals === nearPortals && last.labels === labels && last.hatch === hatch) return last;
  return { midPortals, nearPortals, labels, hatch };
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
