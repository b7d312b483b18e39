// The plate's drawing inside the plate SVG, in its fixed layer order, with the mounted tiles as their own
// groups. Each list is drawn by a memoised component, so a list is redrawn only when the list itself changes.
import { memo } from 'preact/compat';
import { useLayoutEffect, useRef } from 'preact/hooks';
import { drawBucket, type PathBucket } from './bucket';
import type { DrawnScene, PlateTile } from './scene';
import type { PlateStyle } from './style';
import type { MountState } from './tiles';

const ordered = new WeakMap<readonly PathBucket[], readonly PathBucket[]>();

/** Occluding buckets first, each group in its own order; computed once per list. */
export function occludersFirst(buckets: readonly PathBucket[]): readonly PathBucket[] {
  let out = ordered.get(buckets);
  if (!out) {
    out = buckets.some((b) => b.occlude) ? [...buckets.filter((b) => b.occlude), ...buckets.filter((b) => !b.occlude)] : buckets;
    ordered.set(buckets, out);
  }
  return out;
}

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
  /** The land hatch (authored with the fine marks); nothing until those exist. */
  hatch: readonly PathBucket[];
  style: Readonly<PlateStyle>;
  realms: readonly { slug: string; name: string }[];
  mount: MountState;
  onLayers: (groups: LayerGroups) => void;
}

const EMPTY: readonly PathBucket[] = Object.freeze([]);

function pick(tiles: readonly PlateTile[], keys: readonly string[]): PlateTile[] {
  if (keys.length === 0) return [];
  const set = new Set(keys);
  return tiles.filter((t) => set.has(t.key));
}

/**
 * The plate layers. The frame, the authored marks, the workings, the title, the realm names, the margin
 * notes and the compass and scale bar belong to the cartographer's furniture and fine marks, which are not
 * drawn yet: their groups stand empty in their places so the order holds when they arrive.
 */
export function PlateLayers({ scene, hatch, style, mount, onLayers }: PlateLayersProps) {
  const { ink, paper } = style;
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

  const midTiles = pick(scene.midTiles, mount.midTiles);
  const nearTiles = pick(scene.nearTiles, mount.tiles);
  const microTiles = pick(scene.microTiles, mount.micro);
  return (
    <>
      {style.plate ? <g data-layer="frame">{/* ruled frame: furniture */}</g> : null}
      {style.sea ? (
        <g data-layer="sea"><BucketList buckets={scene.land.sea} ink={ink} paper={paper} /></g>
      ) : null}
      <path data-layer="land" d={scene.land.path} fill={paper} fill-opacity={0.5} stroke="none" />
      <g data-layer="hatch" ref={hatchRef}><BucketList buckets={hatch} ink={ink} paper={paper} /></g>
      <g data-layer="shore"><BucketList buckets={scene.land.shore} ink={ink} paper={paper} /></g>
      <g data-layer="far" ref={farRef}><BucketList buckets={scene.far} ink={ink} paper={paper} /></g>
      {mount.mid ? (
        <g data-layer="mid" ref={midRef}>
          {midTiles.map((t) => <TileGroup key={t.key} tile={t} attr="data-mid" ink={ink} paper={paper} />)}
          <g data-layer="authored">{/* authored marks: fine marks */}</g>
          {style.workings ? <g data-layer="workings">{/* working marks: furniture */}</g> : null}
        </g>
      ) : null}
      <g data-layer="near" ref={nearRef}>
        {nearTiles.map((t) => <TileGroup key={t.key} tile={t} attr="data-tile" ink={ink} paper={paper} />)}
      </g>
      <g data-layer="micro" ref={microRef}>
        {microTiles.map((t) => <TileGroup key={t.key} tile={t} attr="data-micro" ink={ink} paper={paper} />)}
      </g>
      <g data-layer="title">{/* atlas title: furniture */}</g>
      <g data-layer="labels" ref={labelsRef}>{/* realm names: furniture */}</g>
      {style.annotations ? <g data-layer="annotations">{/* margin notes: furniture */}</g> : null}
      <g data-layer="compass">{/* compass rose and scale bar: furniture */}</g>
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
