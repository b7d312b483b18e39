// The plate's drawing inside the plate SVG, in its fixed layer order, with the mounted tiles as their own
// groups. Each list is drawn by a memoised component, so a list is redrawn only when the list itself changes.
import type { Ref } from 'preact';
import { memo } from 'preact/compat';
import { useLayoutEffect, useRef } from 'preact/hooks';
import type { FurnitureDrawings } from '../engine';
import { memoByIdentity } from '../lib/memo';
import { drawBucket, type PathBucket } from './bucket';
import {
  AtlasTitle, CompassRose, MarginNotes, PlateFrame, RealmLabels, ScaleBar, Workings, type LabelRealm,
} from './Furniture';
import type { DrawnScene, PlateTile } from './scene';
import type { PlateStyle } from './style';
import type { MountState } from './tiles';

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

export interface LayerGroups {
  hatch: SVGGElement;
  far: SVGGElement;
  mid: SVGGElement | null;
  labels: SVGGElement;
  tiles: ReadonlyMap<string, SVGGElement>;
  micro: ReadonlyMap<string, SVGGElement>;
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

  useLayoutEffect(() => {
    const groupsOf = (root: SVGGElement | null, attr: string) => {
      const map = new Map<string, SVGGElement>();
      root?.querySelectorAll<SVGGElement>(`g[${attr}]`).forEach((g) => map.set(g.getAttribute(attr)!, g));
      return map;
    };
    onLayers({
      hatch: hatchRef.current!,
      far: farRef.current!,
      mid: midRef.current,
      labels: labelsRef.current!,
      tiles: groupsOf(nearRef.current, 'data-tile'),
      micro: groupsOf(microRef.current, 'data-micro'),
    });
  }, [scene, mount, onLayers]);

  return plateLayerTree(props, { hatch: hatchRef, far: farRef, mid: midRef, labels: labelsRef, near: nearRef, micro: microRef });
}

const NO_PATHS: readonly never[] = Object.freeze([]);

/** The layers in their order, as markup; the switches of the style leave out exactly their own piece. */
export function plateLayerTree(
  { scene, hatch, authored, style, realms, furniture, mount }: Omit<PlateLayersProps, 'onLayers'>,
  refs: LayerRefs = {},
) {
  const { ink, paper } = style;
  const midTiles = pick(scene.midTiles, mount.midTiles);
  const nearTiles = pick(scene.nearTiles, mount.tiles);
  const microTiles = pick(scene.microTiles, mount.micro);
  return (
    <>
      {style.plate ? (
        <g data-layer="frame" pointer-events="none"><PlateFrame paths={furniture?.frame ?? NO_PATHS} style={style} /></g>
      ) : null}
      {style.sea ? (
        <g data-layer="sea"><BucketList buckets={scene.land.sea} ink={ink} paper={paper} /></g>
      ) : null}
      <path data-layer="land" d={scene.land.path} fill={paper} fill-opacity={0.5} stroke="none" />
      <g data-layer="hatch" ref={refs.hatch}><BucketList buckets={hatch} ink={ink} paper={paper} /></g>
      <g data-layer="shore"><BucketList buckets={scene.land.shore} ink={ink} paper={paper} /></g>
      <g data-layer="far" ref={refs.far}><BucketList buckets={scene.far} ink={ink} paper={paper} /></g>
      {mount.mid ? (
        <g data-layer="mid" ref={refs.mid}>
          {midTiles.map((t) => <TileGroup key={t.key} tile={t} attr="data-mid" ink={ink} paper={paper} />)}
          <g data-layer="authored"><BucketList buckets={authored ?? EMPTY} ink={ink} paper={paper} /></g>
          {style.workings ? (
            <g data-layer="workings" pointer-events="none"><Workings paths={furniture?.workings ?? NO_PATHS} style={style} /></g>
          ) : null}
        </g>
      ) : null}
      <g data-layer="near" ref={refs.near}>
        {nearTiles.map((t) => <TileGroup key={t.key} tile={t} attr="data-tile" ink={ink} paper={paper} />)}
      </g>
      <g data-layer="micro" ref={refs.micro}>
        {microTiles.map((t) => <TileGroup key={t.key} tile={t} attr="data-micro" ink={ink} paper={paper} />)}
      </g>
      <g data-layer="title" pointer-events="none">
        <AtlasTitle ink={ink} accent={style.accent} paper={paper} rules={furniture?.titleRules} ornament={furniture?.titleOrnament}
          cartouche={furniture?.titleCartouche} />
      </g>
      <g data-layer="labels" ref={refs.labels} pointer-events="none">
        <RealmLabels territories={scene.territories} realms={realms} style={style} />
      </g>
      {style.annotations ? <g data-layer="annotations" pointer-events="none"><MarginNotes style={style} /></g> : null}
      <g data-layer="compass" pointer-events="none">
        <CompassRose ink={ink} />
        <ScaleBar ink={ink} />
      </g>
    </>
  );
}

export const NO_HATCH = EMPTY;

/** Path elements per mounted group, under the keys the statistics read. */
export function countNodes(groups: LayerGroups) {
  const tiles = new Map<string, number>();
  groups.tiles.forEach((g, k) => tiles.set(k, g.getElementsByTagName('path').length));
  groups.micro.forEach((g, k) => tiles.set(`m-${k}`, g.getElementsByTagName('path').length));
  return {
    far: groups.far.getElementsByTagName('path').length,
    mid: groups.mid ? groups.mid.getElementsByTagName('path').length : 0,
    tiles,
  };
}
