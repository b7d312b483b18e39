// The plate's drawing inside the plate SVG, in its fixed layer order, with the mounted tiles as their own
// groups. Each list is drawn by a memoised component, so a list is redrawn only when the list itself changes.
import type { Ref } from 'preact';
import { memo } from 'preact/compat';
import { useEffect, useLayoutEffect, useMemo, useRef, useState } from 'preact/hooks';
import type { DrawnPath, FurnitureDrawings } from '../engine';
import { memoByIdentity } from '../lib/memo';
import type { RasterBucket } from '../raster/draw';
import { askRasterEarly, RasterLayer, rasterWanted, useRasterPath } from '../raster/RasterLayer';
import { rasterClient, rasterKnown, rasterSupported } from '../raster/raster-client';
import type { RasterView } from '../raster/raster-view';
import { drawBucket, type PathBucket } from './bucket';
import {
  allRealmLetters, AtlasTitle, centredAsSvg, compassLetter, CompassRose, furniturePen, MARKS_PEN, MarginNotes, noteLetters, PlateFrame, RealmLabels, ScaleBar,
  scaleLetter, shiftedPath, titleLetters, Workings, type LabelRealm,
} from './Furniture';
import type { RasterText } from '../raster/text';
import type { OverlayPen } from './PlateOverlays';
import type { DrawnScene, PlateTile } from './scene';
import type { PlateStyle } from './style';
import { PLATE_HEIGHT, PLATE_WIDTH, type MountState, type NodeCounts } from './tiles';

/**
 * Whether the plate's pen work is drawn as bitmaps by the raster worker (where the web view can) rather
 * than as SVG paths, when the page does not say (`?raster=0` or `1`, or "ostmere.raster" stored as "0" or
 * "1"). On: the web views redraw SVG paths at every zoom quantum and new tile, and bitmaps measured faster
 * in both; where a worker cannot raster the SVG path stands in by itself.
 */
export const RASTER_BY_DEFAULT = true;
askRasterEarly(typeof window !== 'undefined' && rasterWanted(RASTER_BY_DEFAULT));

/** Occluding buckets first, each group in its own order; kept as long as the list lives. */
export const occludersFirst: (buckets: readonly PathBucket[]) => readonly PathBucket[] = memoByIdentity((buckets) =>
  buckets.some((b) => b.occlude) ? [...buckets.filter((b) => b.occlude), ...buckets.filter((b) => !b.occlude)] : buckets);

interface ListProps {
  buckets: readonly PathBucket[];
  ink: string;
  paper: string;
}

export const BucketList = memo(function BucketList({ buckets, ink, paper }: ListProps) {
  return <>{occludersFirst(buckets).map((b) => drawBucket(b, ink, paper))}</>;
});

interface TileProps {
  tile: PlateTile;
  attr: 'data-mid' | 'data-tile' | 'data-micro';
  ink: string;
  paper: string;
}

const TileGroup = memo(function TileGroup({ tile, attr, ink, paper }: TileProps) {
  return (
    <g {...{ [attr]: tile.key }}>
      <BucketList buckets={tile.buckets} ink={ink} paper={paper} />
    </g>
  );
});

/** A group the zoom switches show and hide by its display alone. */
export interface Switchable {
  style: { display: string };
}

export interface LayerGroups {
  hatch: Switchable;
  far: SVGGElement;
  mid: SVGGElement | null;
  labels: Switchable;
  tiles: ReadonlyMap<string, SVGGElement>;
  micro: ReadonlyMap<string, SVGGElement>;
  /** The bitmaps of the raster path, moved every frame; absent on the SVG path. */
  raster?: RasterView | null;
  /** On the raster path, the path counts of what the bitmaps are drawn from (there are no path elements). */
  counts?: NodeCounts;
}

export interface PlateLayersProps {
  scene: DrawnScene;
  /** The land hatch, under the shore; empty until the worker has drawn it (or when the style has none). */
  hatch: readonly PathBucket[];
  /** The authored marks, drawn in the mid group after its tiles; empty until drawn. */
  authored?: readonly PathBucket[];
  style: Readonly<PlateStyle>;
  realms: readonly LabelRealm[];
  /** The furniture's pen work (frame, title rules, workings); its lettering is drawn without it. */
  furniture?: FurnitureDrawings | null;
  /** On the raster path, the overlay groups drawn with the pen work (the SVG keeps their groups empty). */
  overlays?: OverlayPen | null;
  mount: MountState;
  onLayers: (groups: LayerGroups) => void;
}

/** Handles on the groups the view measures and switches; absent when the tree is only read. */
export interface LayerRefs {
  hatch?: Ref<SVGGElement>;
  far?: Ref<SVGGElement>;
  mid?: Ref<SVGGElement>;
  labels?: Ref<SVGGElement>;
  near?: Ref<SVGGElement>;
  micro?: Ref<SVGGElement>;
}

const EMPTY: readonly PathBucket[] = Object.freeze([]);

function pick(tiles: readonly PlateTile[], keys: readonly string[]): PlateTile[] {
  if (keys.length === 0) return [];
  const set = new Set(keys);
  return tiles.filter((t) => set.has(t.key));
}

/** The plate layers, reporting the groups the view measures and switches. */
export function PlateLayers(props: PlateLayersProps) {
  const { scene, mount, onLayers } = props;
  const hatchRef = useRef<SVGGElement>(null);
  const farRef = useRef<SVGGElement>(null);
  const midRef = useRef<SVGGElement>(null);
  const labelsRef = useRef<SVGGElement>(null);
  const nearRef = useRef<SVGGElement>(null);
  const microRef = useRef<SVGGElement>(null);
  const wanted = rasterWanted(RASTER_BY_DEFAULT);
  const raster = useRasterPath(wanted);
  const answered = useRasterAnswer(wanted);
  const rasterView = useRef<RasterView | null>(null);
  const [hatchOn, setHatchOn] = useState(true);
  const [labelsOn, setLabelsOn] = useState(true);
  // On the raster path the hatch and the realms' names are lists of the bitmaps: their switches draw them
  // again with or without them.
  const hatchSwitch = useSwitch(setHatchOn);
  const labelsSwitch = useSwitch(setLabelsOn);

  useLayoutEffect(() => {
    const groupsOf = (root: SVGGElement | null, attr: string) => {
      const map = new Map<string, SVGGElement>();
      root?.querySelectorAll<SVGGElement>(`g[${attr}]`).forEach((g) => map.set(g.getAttribute(attr)!, g));
      return map;
    };
    onLayers({
      hatch: raster ? hatchSwitch : hatchRef.current!,
      far: farRef.current!,
      mid: midRef.current,
      labels: raster ? labelsSwitch : labelsRef.current!,
      tiles: groupsOf(nearRef.current, 'data-tile'),
      micro: groupsOf(microRef.current, 'data-micro'),
      raster: raster ? rasterView.current : null,
      counts: raster ? rasterCounts(props) : undefined,
    });
  }, [scene, mount, onLayers, raster]);

  useListsAhead(raster, scene);

  const refs = { hatch: hatchRef, far: farRef, mid: midRef, labels: labelsRef, near: nearRef, micro: microRef };
  // Until the worker has said whether it can raster, the pen work waits rather than being drawn as SVG
  // paths only to be thrown away a moment later.
  if (!raster) return plateLayerTree(props, refs, answered ? 'svg' : 'waiting');
  const surface = () => labelsRef.current?.ownerSVGElement?.parentElement ?? null;
  return (
    <>
      <RasterLayer
        lists={rasterLists(props, hatchOn, labelsOn)}
        colours={props.style}
        bounds={PLATE_BOUNDS}
        // Under the plate's SVG, in the view: the bitmaps are placed in the view's own pixels.
        before={surface}
        onView={(v) => { rasterView.current = v; }}
        options={EXACT_TILES}
      />
      {plateLayerTree(props, refs, 'raster')}
    </>
  );
}

/** A group's switch as state: shown unless its display is "none". */
function useSwitch(set: (on: boolean) => void): Switchable {
  return useMemo<Switchable>(() => {
    let display = '';
    return { style: { get display() { return display; }, set display(v: string) { display = v; set(v !== 'none'); } } };
  }, []);
}

/**
 * The mid, near and micro tiles' lists cross to the raster worker a few at a time after the scene has come,
 * ahead of the zoom that draws them: a zoom threshold crossed then sends which lists only, never all of a
 * layer's paths in one frame. They stay with the worker while the scene lasts.
 */
function useListsAhead(raster: boolean, scene: DrawnScene) {
  useEffect(() => {
    const client = raster ? rasterClient() : null;
    if (!client) return;
    const lists = [scene.midTiles, scene.nearTiles, scene.microTiles].flatMap((tiles) => tiles.map((t) => t.buckets)).filter((l) => l.length > 0);
    const held: number[] = [];
    let next = 0;
    let timer: ReturnType<typeof setTimeout> | undefined;
    const step = () => {
      const end = performance.now() + LISTS_AHEAD_MS;
      while (next < lists.length && performance.now() < end) held.push(client.source(lists[next++]));
      if (next < lists.length) timer = setTimeout(step, 16);
    };
    timer = setTimeout(step, 250);
    return () => {
      clearTimeout(timer);
      for (const id of held) client.release(id);
    };
  }, [raster, scene]);
}
/** Page-thread time a step of `useListsAhead` spends sending, at most. */
const LISTS_AHEAD_MS = 3;

const PLATE_BOUNDS = Object.freeze({ x: 0, y: 0, w: PLATE_WIDTH, h: PLATE_HEIGHT });

// Tiles are drawn at the camera's own scale once it has held still (the view's settling time), never at a
// zoom quantum: a bitmap shown a few per cent larger than drawn is resampled by the compositor, and
// WebKitGTK's blurs every line of it where the SVG path's is drawn again sharp. While the scale moves, the
// nearest drawn tiles (and the whole-plate overview) stand in, scaled.
const EXACT_TILES = Object.freeze({ quantum: (scale: number) => scale });

// The land as a bucket: paper at half opacity, as its path element has it; one list per land and paper.
const lands = new WeakMap<DrawnScene['land'], { paper: string; list: readonly RasterBucket[] }>();
function landBucket(land: DrawnScene['land'], paper: string): readonly RasterBucket[] {
  let got = lands.get(land);
  if (!got || got.paper !== paper) lands.set(land, (got = { paper, list: [{ d: land.path, w: 0, o: 0.5, fill: true, occlude: false, colour: paper }] }));
  return got.list;
}

/**
 * The lists the bitmaps are drawn from, bottom first, in the layers' order. Every tile of a layer the
 * camera is close enough for is listed, not only those mounted in view: the worker draws a bitmap only
 * from the buckets that reach it, so the lists (and every bitmap drawn from them) stay the same while
 * the camera walks, and change only where a zoom threshold is crossed.
 */
export function rasterLists(props: Omit<PlateLayersProps, 'onLayers'>, hatchOn: boolean, labelsOn = true): readonly (readonly RasterBucket[])[] {
  const { scene, hatch, authored, style, furniture, mount } = props;
  const lists: (readonly RasterBucket[])[] = [];
  const pen = furniture ? furniturePen(furniture) : null;
  if (style.plate && pen) lists.push(pen.frame);
  if (style.sea) lists.push(scene.land.sea);
  lists.push(landBucket(scene.land, style.paper));
  if (hatchOn && hatch.length) lists.push(hatch);
  lists.push(scene.land.shore, scene.far);
  if (mount.mid) {
    for (const t of scene.midTiles) lists.push(t.buckets);
    if (authored?.length) lists.push(authored);
    if (style.workings && pen) lists.push(pen.workings);
  }
  if (mount.nearOn) for (const t of scene.nearTiles) lists.push(t.buckets);
  if (mount.microOn) for (const t of scene.microTiles) lists.push(t.buckets);
  if (pen) lists.push(pen.title);
  lists.push(MARKS_PEN);
  for (const l of letteringLists(props, labelsOn)) lists.push(textBuckets(l));
  // The overlays over everything, as the SVG has them; the portals by the same thresholds as the tiles.
  const o = props.overlays;
  if (o) {
    if (mount.mid) lists.push(overlayBuckets(o.midPortals));
    if (mount.nearOn) lists.push(overlayBuckets(o.nearPortals));
    lists.push(overlayBuckets(o.revealed), overlayBuckets(o.pieces), wormholeBuckets(o.wormhole, o.at), overlayBuckets(o.marks), ringBuckets(o.rings, o.accent));
  }
  return lists.filter((l) => l.length > 0);
}

/** Overlay paths as buckets: never occluding over the plate, a coloured one in its own ink (as the SVG draws them). */
const overlayBuckets: (paths: readonly DrawnPath[]) => readonly RasterBucket[] = memoByIdentity((paths) =>
  paths.map((p) => ({ d: p.d, w: p.w, o: p.o, fill: p.fill, occlude: false, colour: p.colour })));

// The found rings in the accent of the moment, at their group's opacity, made again only when either
// changes (the accent with the realm the walker is near: the bitmaps are then drawn again).
const RINGS_OPACITY = 0.75;
const rings = new WeakMap<readonly string[], { accent: string; list: readonly RasterBucket[] }>();
function ringBuckets(found: readonly string[], accent: string): readonly RasterBucket[] {
  const got = rings.get(found);
  if (got && got.accent === accent) return got.list;
  const list = found.map((d) => ({ d, w: 1.2, o: RINGS_OPACITY, fill: false, occlude: false, colour: accent }));
  rings.set(found, { accent, list });
  return list;
}

// The wormhole's paths moved to where it stands, made again only when it moves.
const wormholes = new WeakMap<readonly DrawnPath[], { x: number; y: number; list: readonly RasterBucket[] }>();
function wormholeBuckets(paths: readonly DrawnPath[], at: { x: number; y: number }): readonly RasterBucket[] {
  const x = Math.round(at.x * 10) / 10, y = Math.round(at.y * 10) / 10;
  const got = wormholes.get(paths);
  if (got && got.x === x && got.y === y) return got.list;
  const list = overlayBuckets(paths).map((b) => ({ ...b, d: shiftedPath(b.d, x, y) }));
  wormholes.set(paths, { x, y, list });
  return list;
}

/** A list of lettering as buckets the raster worker draws, kept as long as the list lives. */
const textBuckets: (list: readonly RasterText[]) => readonly RasterBucket[] = memoByIdentity((list) =>
  centredAsSvg(list).map((text) => ({ d: '', w: 0, o: 1, fill: false, occlude: false, text })));

/**
 * The lettering's lists on the raster path, in the SVG's order: the title block, the realms' names (while
 * the camera is far enough out for them), the margin notes, the names on the compass and the scale. Each is
 * kept while what it is made from lives, so the lists change only where the names' switch does.
 */
export function letteringLists({ scene, style, realms }: Pick<PlateLayersProps, 'scene' | 'style' | 'realms'>, labelsOn: boolean): readonly (readonly RasterText[])[] {
  const lists: (readonly RasterText[])[] = [keptLetters('title', style, () => titleLetters(style.ink, style.accent))];
  if (labelsOn) lists.push(realmLettering(scene.territories, realms, style));
  if (style.annotations) lists.push(keptLetters('notes', style, () => noteLetters(style)));
  lists.push(keptLetters('marks', style, () => [compassLetter(style.ink), scaleLetter(style.ink)]));
  return lists.filter((l) => l.length > 0);
}

const lettersKept = new WeakMap<object, Map<string, readonly RasterText[]>>();
function keptLetters(name: string, style: object, make: () => readonly RasterText[]): readonly RasterText[] {
  let byName = lettersKept.get(style);
  if (!byName) lettersKept.set(style, (byName = new Map()));
  let got = byName.get(name);
  if (!got) byName.set(name, (got = make()));
  return got;
}

const realmsKept = new WeakMap<readonly object[], { realms: readonly LabelRealm[]; style: object; list: readonly RasterText[] }>();
function realmLettering(territories: DrawnScene['territories'], realms: readonly LabelRealm[], style: Readonly<PlateStyle>): readonly RasterText[] {
  const got = realmsKept.get(territories);
  if (got && got.realms === realms && got.style === style) return got.list;
  const list = allRealmLetters(territories, realms, style);
  realmsKept.set(territories, { realms, style, list });
  return list;
}

/** The statistics' path counts on the raster path: the buckets each mounted group is drawn from. */
export function rasterCounts({ scene, authored, style, furniture, mount }: Omit<PlateLayersProps, 'onLayers'>): NodeCounts {
  const tiles = new Map<string, number>();
  for (const t of pick(scene.nearTiles, mount.tiles)) tiles.set(t.key, t.buckets.length);
  for (const t of pick(scene.microTiles, mount.micro)) tiles.set(`m-${t.key}`, t.buckets.length);
  let mid = 0;
  if (mount.mid) {
    for (const t of pick(scene.midTiles, mount.midTiles)) mid += t.buckets.length;
    mid += authored?.length ?? 0;
    // As the SVG path counts the workings' paths in the mid group.
    if (style.workings) mid += furniture?.workings.length ?? 0;
  }
  return { far: scene.far.length, mid, tiles };
}

const NO_PATHS: readonly never[] = Object.freeze([]);

export type PenPath = 'svg' | 'raster' | 'waiting';

/** How long the pen work waits for the raster worker's answer before the SVG path draws it anyway. */
const ANSWER_WAIT_MS = 1500;

/**
 * Whether the drawing path is settled: true when the raster path is not wanted, once the worker has
 * answered, or when it is slow to (the SVG path then draws, and the bitmaps take over if it says yes).
 */
function useRasterAnswer(wanted: boolean): boolean {
  const [answered, setAnswered] = useState(() => !wanted || rasterKnown() !== null);
  useEffect(() => {
    if (answered) return;
    let live = true;
    const done = () => { if (live) setAnswered(true); };
    const timer = setTimeout(done, ANSWER_WAIT_MS);
    void rasterSupported().then(done);
    return () => {
      live = false;
      clearTimeout(timer);
    };
  }, [answered]);
  return answered || !wanted;
}

/**
 * The layers in their order, as markup; the switches of the style leave out exactly their own piece. The
 * mid, near and micro groups carry the number of their mounted tiles (`data-tiles`) whichever path draws
 * them, so that what is mounted can be read without the tiles' own groups.
 */
export function plateLayerTree(
  { scene, hatch, authored, style, realms, furniture, mount }: Omit<PlateLayersProps, 'onLayers'>,
  refs: LayerRefs = {},
  /**
   * How the pen work is drawn: as SVG paths here, or as bitmaps beneath ("raster": the furniture and its
   * lettering with it, only their groups stay), or not yet ("waiting": the furniture and the lettering
   * alone, until the drawing path is known).
   */
  pen: PenPath = 'svg',
) {
  const { ink, paper } = style;
  const rastered = pen !== 'svg';
  // On the raster path the furniture, its lettering too, is drawn into the pen work's bitmaps.
  const furnished = pen !== 'raster';
  const midTiles = pick(scene.midTiles, mount.midTiles);
  const nearTiles = pick(scene.nearTiles, mount.tiles);
  const microTiles = pick(scene.microTiles, mount.micro);
  return (
    <>
      {style.plate ? (
        <g data-layer="frame" pointer-events="none">{furnished ? <PlateFrame paths={furniture?.frame ?? NO_PATHS} style={style} /> : null}</g>
      ) : null}
      {rastered ? null : style.sea ? (
        <g data-layer="sea"><BucketList buckets={scene.land.sea} ink={ink} paper={paper} /></g>
      ) : null}
      {rastered ? null : <path data-layer="land" d={scene.land.path} fill={paper} fill-opacity={0.5} stroke="none" />}
      <g data-layer="hatch" ref={refs.hatch}>{rastered ? null : <BucketList buckets={hatch} ink={ink} paper={paper} />}</g>
      {rastered ? null : <g data-layer="shore"><BucketList buckets={scene.land.shore} ink={ink} paper={paper} /></g>}
      <g data-layer="far" ref={refs.far} data-raster={pen === 'raster' ? 'true' : undefined}>
        {rastered ? null : <BucketList buckets={scene.far} ink={ink} paper={paper} />}
      </g>
      {mount.mid ? (
        <g data-layer="mid" ref={refs.mid} data-tiles={midTiles.length}>
          {rastered ? null : midTiles.map((t) => <TileGroup key={t.key} tile={t} attr="data-mid" ink={ink} paper={paper} />)}
          {rastered ? null : <g data-layer="authored"><BucketList buckets={authored ?? EMPTY} ink={ink} paper={paper} /></g>}
          {style.workings ? (
            <g data-layer="workings" pointer-events="none">{furnished ? <Workings paths={furniture?.workings ?? NO_PATHS} style={style} /> : null}</g>
          ) : null}
        </g>
      ) : null}
      <g data-layer="near" ref={refs.near} data-tiles={nearTiles.length}>
        {rastered ? null : nearTiles.map((t) => <TileGroup key={t.key} tile={t} attr="data-tile" ink={ink} paper={paper} />)}
      </g>
      <g data-layer="micro" ref={refs.micro} data-tiles={microTiles.length}>
        {rastered ? null : microTiles.map((t) => <TileGroup key={t.key} tile={t} attr="data-micro" ink={ink} paper={paper} />)}
      </g>
      <g data-layer="title" pointer-events="none">
        {furnished ? (
          <AtlasTitle ink={ink} accent={style.accent} paper={paper} rules={furniture?.titleRules} ornament={furniture?.titleOrnament}
            cartouche={furniture?.titleCartouche} />
        ) : null}
      </g>
      <g data-layer="labels" ref={refs.labels} pointer-events="none">
        {furnished ? <RealmLabels territories={scene.territories} realms={realms} style={style} /> : null}
      </g>
      {style.annotations ? <g data-layer="annotations" pointer-events="none">{furnished ? <MarginNotes style={style} /> : null}</g> : null}
      <g data-layer="compass" pointer-events="none">
        {furnished ? <CompassRose ink={ink} /> : null}
        {furnished ? <ScaleBar ink={ink} /> : null}
      </g>
    </>
  );
}

export const NO_HATCH = EMPTY;

/** Path elements per mounted group, under the keys the statistics read. */
export function countNodes(groups: LayerGroups): NodeCounts {
  if (groups.counts) return groups.counts;
  const tiles = new Map<string, number>();
  groups.tiles.forEach((g, k) => tiles.set(k, g.getElementsByTagName('path').length));
  groups.micro.forEach((g, k) => tiles.set(`m-${k}`, g.getElementsByTagName('path').length));
  return {
    far: groups.far.getElementsByTagName('path').length,
    mid: groups.mid ? groups.mid.getElementsByTagName('path').length : 0,
    tiles,
  };
}
