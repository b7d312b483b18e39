// The sky above the plate: the vessel flown over the sky sheet with keys, taps and the pointer. Flying near
// a body sights it; E (or a double tap, or the button) picks up what floats in an open field, goes back
// down at the mooring, or lands on a body that has a place. Escape leaves at once.
//
// The sheet is drawn once per pass into a buffer surface moved by transforms (its view box is rewritten
// only on a new zoom quantum or near the buffer's edge); per frame only the surface transform, the
// display of the detailed groups and the vessel's transform change.
import type { Ref } from 'preact';
import { memo } from 'preact/compat';
import { useEffect, useMemo, useRef, useState } from 'preact/hooks';
import type { Point } from '../../content/content';
import type { Collectible } from '../../content/collectibles';
import type { CelestialBody } from '../../content/sky';
import { celestialById } from '../../content/sky';
import type { PathBucket } from '../../engine/plate';
import type { SkyScene } from '../../engine/sky';
import { countRender, setSceneStats } from '../../expedition/performance/perf';
import { BucketList } from '../../plate/layers';
import { clampCentre, clampScale, easeCamera, fitScale, screenOffset, toMap, zoomAbout, type CameraState } from '../../walkable/camera';
import { useFrameLoop } from '../../walkable/frame-loop';
import { usePointerGestures } from '../../walkable/gestures';
import { noteCameraWrite, noteIdle, noteWalking } from '../../walkable/instruments';
import { useWalkerKeys } from '../../walkable/keys';
import { useReported } from '../../walkable/reported';
import { INITIAL_SURFACE, placeSurface, surfaceStyle, type SurfaceState } from '../../walkable/surface';
import { useTouchScreen } from '../../walkable/touch';
import { useViewSize } from '../../walkable/view-size';
import { heading, walkStep } from '../../walkable/walker';
import { useWheelZoom } from '../../walkable/wheel';
import { flyingVessel } from './figures';
import {
  actionLabels, actOf, atMooring, nearBody, nearCollectible, offeredCollectibles, shownLayers, skyColours, SKY_H, SKY_W,
  touchActionOf, type Offered, type TouchAction,
} from './space';
import { watchSky } from './sky-client';
import '../../styles/plate.css';
import '../../styles/sky.css';

export interface SpaceViewProps {
  innerSky?: boolean;
  arriveAt: Point;
  granted: ReadonlySet<string>;
  held: readonly string[];
  /** Whole artifacts, which meet a collectible's requirements as the granted ids do. */
  completed?: readonly string[];
  onSight(body: CelestialBody): void;
  onNearBody(body: CelestialBody | null): void;
  onEnterBody(placeId: string): void;
  onTake(collectible: Collectible): void;
  onBoardRocket(): void;
  onLeave(): void;
}

const SPEED = 620;
const ARRIVED = 8;
const EDGE = 60;
const ZOOM_HOLD_MS = 2600;

const KEY_PATHS = [
  { d: 'M -26 0 L 26 0', w: 2.6, o: 0.85 },
  { d: 'M 0 -26 L 0 -42', w: 3.2, o: 0.95 },
  { d: 'M -10 -37 L 10 -37', w: 2.2, o: 0.8 },
];

function OfferedMark({ offered, ink }: { offered: Offered; ink: string }) {
  const { at, collectible } = offered;
  return (
    <g transform={`translate(${at.x} ${at.y})`} data-collectible={collectible.id} fill="none" stroke={ink} stroke-linecap="round">
      <circle r={26} stroke-width={3} stroke-opacity={0.8} />
      {collectible.kind === 'key'
        ? KEY_PATHS.map((p) => <path d={p.d} stroke-width={p.w} stroke-opacity={p.o} />)
        : <path d="M -12 0 L 12 0 M 0 -12 L 0 12" stroke-width={2.6} stroke-opacity={0.9} />}
    </g>
  );
}

interface SheetProps {
  scene: SkyScene;
  ink: string;
  paper: string;
  /** The mid layer's group, under the key "mid". */
  mid: Map<string, SVGGElement>;
  tiles: Map<string, SVGGElement>;
  micro: Map<string, SVGGElement>;
}

// The sheet itself, drawn again only when the scene or the colours change.
const Sheet = memo(function Sheet({ scene, ink, paper, mid, tiles, micro }: SheetProps) {
  // Each group takes its key out of the map only while the map still holds its own element: a sheet
  // replacing this one may have mounted its group under the same key first.
  const group = (map: Map<string, SVGGElement>, key: string) => {
    let mine: SVGGElement | null = null;
    return (el: SVGGElement | null) => {
      if (el) {
        mine = el;
        map.set(key, el);
      } else if (mine && map.get(key) === mine) {
        map.delete(key);
        mine = null;
      }
    };
  };
  return (
    <>
      <g data-layer="far"><BucketList buckets={scene.far} ink={ink} paper={paper} /></g>
      <g data-layer="mid" ref={group(mid, 'mid')} style={{ display: 'none' }}><BucketList buckets={scene.mid} ink={ink} paper={paper} /></g>
      {scene.nearTiles.map((t) => (
        <g key={`n${t.key}`} data-tile={t.key} ref={group(tiles, t.key)} style={{ display: 'none' }}>
          <BucketList buckets={t.buckets} ink={ink} paper={paper} />
        </g>
      ))}
      {scene.microTiles.map((t) => (
        <g key={`m${t.key}`} data-micro={t.key} ref={group(micro, t.key)} style={{ display: 'none' }}>
          <BucketList buckets={t.buckets} ink={ink} paper={paper} />
        </g>
      ))}
    </>
  );
});

const Labels = memo(function Labels({ scene, ink }: { scene: SkyScene; ink: string }) {
  return (
    <g class="sv-map-label" fill={ink} fill-opacity={0.72} text-anchor="middle" font-size={62}>
      {scene.marks.filter((m) => m.name !== null).map((m) => {
        const r = celestialById(m.id)?.r ?? 120;
        return <text key={m.id} x={m.at.x} y={m.at.y - r - 44} data-mark={m.id}>{m.name}</text>;
      })}
    </g>
  );
});

function VesselFrame({ buckets, ink, paper, frame, moving }: {
  buckets: readonly PathBucket[] | null; ink: string; paper: string; frame: Ref<HTMLDivElement>; moving: boolean;
}) {
  return (
    <div class="sv-space-vessel" ref={frame}>
      <svg width={210} height={210} viewBox="-105 -210 210 210" aria-hidden="true">
        <g class={moving ? 'sv-wander-idle' : undefined}>
          {buckets ? <BucketList buckets={buckets} ink={ink} paper={paper} /> : null}
        </g>
      </svg>
    </div>
  );
}

export function SpaceView(props: SpaceViewProps) {
  countRender('SpaceView');
  const { innerSky = false, arriveAt, granted, held, completed = [] } = props;
  const colours = innerSky ? skyColours.inner : skyColours.light;
  const { ink, paper } = colours;
  const touch = useTouchScreen();

  const [scene, setScene] = useState<SkyScene | null>(null);
  const [vessel, setVessel] = useState<PathBucket[] | null>(null);
  useEffect(() => watchSky(setScene), []);
  useEffect(() => {
    let live = true;
    flyingVessel().then((v) => live && setVessel(v), () => {});
    return () => {
      live = false;
    };
  }, []);

  const offered = useMemo(() => offeredCollectibles(held, granted, completed), [held, granted, completed]);

  const root = useRef<HTMLDivElement>(null);
  const surface = useRef<HTMLDivElement>(null);
  const svg = useRef<SVGSVGElement>(null);
  const frame = useRef<HTMLDivElement>(null);
  const mid = useRef(new Map<string, SVGGElement>()).current;
  const tiles = useRef(new Map<string, SVGGElement>()).current;
  const micro = useRef(new Map<string, SVGGElement>()).current;
  const latest = useRef(props);
  latest.current = props;

  // Everything the loop moves lives here, across restarts of the loop.
  const v = useRef({
    at: { ...arriveAt },
    heading: 0,
    target: null as Point | null,
    keys: new Set<string>(),
    cam: { scale: 1, x: arriveAt.x, y: arriveAt.y } as CameraState,
    zoom: null as number | null,
    holdUntil: 0,
    panFrom: { x: 0, y: 0 },
    snapped: false,
    tx: 0,
    ty: 0,
    surface: INITIAL_SURFACE as SurfaceState,
    vesselText: '',
    shown: { mid: false, near: new Set<string>(), micro: new Set<string>() },
    shownFor: null as SkyScene | null,
    nearBody: null as CelestialBody | null,
    nearCollectible: null as Offered | null,
    mooring: false,
  }).current;

  const [shown, report] = useReported({ moving: false, action: null as TouchAction | null });
  // The surface's size follows the view's, so a resize draws again; nothing else does.
  const [size, setSize] = useState({ width: 0, height: 0 });
  const measure = useViewSize(root, (m) => setSize(m.view));
  const fit = () => fitScale(measure.view, SKY_W, SKY_H);
  const measured = () => measure.view.width > 0 && measure.view.height > 0;

  const act = () => {
    const p = latest.current;
    const todo = actOf({ collectible: v.nearCollectible, mooring: v.mooring, body: v.nearBody }, innerSky);
    if (!todo) return;
    if (todo.kind === 'take') p.onTake(todo.collectible);
    else if (todo.kind === 'board') p.onBoardRocket();
    else p.onEnterBody(todo.placeId);
  };

  useWalkerKeys({
    held: v.keys,
    onMovementKey: () => {
      v.target = null;
      v.holdUntil = 0;
    },
    onAct: act,
    actKeys: ['e', 'enter'],
    keys: { escape: () => latest.current.onLeave() },
  });
  useWheelZoom(root, measure, {
    scale: () => v.cam.scale,
    clamp: (s) => clampScale(s, fit(), 0.92, 9),
    onZoom: (next, px, py) => {
      v.cam = { scale: next, ...zoomAbout({ tx: v.tx, ty: v.ty, scale: v.cam.scale }, measure.view, px, py, next) };
      v.zoom = next;
      v.holdUntil = performance.now() + ZOOM_HOLD_MS;
    },
  });
  const gestures = usePointerGestures(measure, {
    press: () => {
      v.panFrom = { x: v.cam.x, y: v.cam.y };
    },
    pan: (dx, dy) => {
      v.cam = { ...v.cam, x: v.panFrom.x - dx / v.cam.scale, y: v.panFrom.y - dy / v.cam.scale };
      v.holdUntil = Infinity;
    },
    tap: (p, double) => {
      v.target = toMap({ tx: v.tx, ty: v.ty, scale: v.cam.scale }, p.x, p.y);
      v.holdUntil = 0;
      if (double) act();
    },
  });

  useFrameLoop(({ now, dt }) => {
    const p = latest.current;
    // 1-2: fly.
    const h = heading(v.keys, v.at, v.target, ARRIVED);
    v.target = h.target;
    const step = walkStep(v.at, h.direction, dt, SPEED, { x0: EDGE, y0: EDGE, x1: SKY_W - EDGE, y1: SKY_H - EDGE });
    const moving = step !== null;
    if (step) {
      v.at = step;
      v.holdUntil = 0;
      noteWalking();
    }
    // 3: camera.
    const f = fit();
    const scaleTo = clampScale(v.zoom ?? 1.6 * f, f, 0.92, 9);
    const holding = now < v.holdUntil;
    const to = { scale: scaleTo, ...(holding ? { x: v.cam.x, y: v.cam.y } : v.at) };
    if (!v.snapped && measured()) {
      v.cam = to;
      v.snapped = true;
    } else {
      v.cam = easeCamera(v.cam, to, 0.055, 0.0008);
    }
    const c = clampCentre(v.cam.x, v.cam.y, v.cam.scale, measure.view, SKY_W, SKY_H);
    if (holding) v.cam = { ...v.cam, x: c.x, y: c.y };
    const s = v.cam.scale;
    ({ tx: v.tx, ty: v.ty } = screenOffset(measure.view, c.x, c.y, s));
    if (measured()) {
      const placed = placeSurface(v.surface, measure.view, c.x, c.y, s);
      v.surface = placed.state;
      if (placed.viewBox !== null && svg.current) {
        svg.current.setAttribute('viewBox', placed.viewBox);
        noteCameraWrite(placed.quantumChanged);
      }
      if (placed.transform !== null && surface.current) surface.current.style.transform = placed.transform;
    }
    // 4: heading and the vessel's frame.
    if (moving) {
      const target = (Math.atan2(h.direction.y, h.direction.x) * 180) / Math.PI + 90;
      v.heading += 0.18 * ((((target - v.heading + 540) % 360) + 360) % 360 - 180);
    }
    const text = `translate3d(${(v.at.x * s + v.tx).toFixed(1)}px, ${(v.at.y * s + v.ty).toFixed(1)}px, 0) `
      + `scale(${s.toFixed(4)}) rotate(${v.heading.toFixed(1)}deg)`;
    if (text !== v.vesselText && frame.current) {
      v.vesselText = text;
      frame.current.style.transform = text;
    }
    // 5: detail by zoom ratio and view.
    if (scene) {
      // A new sheet mounts its detailed groups hidden.
      if (v.shownFor !== scene) v.shown = { mid: false, near: new Set(), micro: new Set() };
      v.shownFor = scene;
      const view = { x: c.x - measure.view.width / (2 * s), y: c.y - measure.view.height / (2 * s), w: measure.view.width / s, h: measure.view.height / s };
      const next = shownLayers(s / f, view, scene.nearTiles, scene.microTiles);
      const midGroup = mid.get('mid');
      if (next.mid !== v.shown.mid && midGroup) midGroup.style.display = next.mid ? '' : 'none';
      for (const [key, el] of tiles) if (next.near.has(key) !== v.shown.near.has(key)) el.style.display = next.near.has(key) ? '' : 'none';
      for (const [key, el] of micro) if (next.micro.has(key) !== v.shown.micro.has(key)) el.style.display = next.micro.has(key) ? '' : 'none';
      v.shown = next;
      const count = (list: readonly { key: string; buckets: readonly unknown[] }[], keys?: Set<string>) =>
        list.reduce((n, t) => n + (keys && !keys.has(t.key) ? 0 : t.buckets.length), 0);
      setSceneStats({
        mapNodes: scene.far.length + scene.mid.length + count(scene.nearTiles) + count(scene.microTiles),
        visibleNodes: scene.far.length + (next.mid ? scene.mid.length : 0) + count(scene.nearTiles, next.near) + count(scene.microTiles, next.micro),
        tilesOn: next.near.size + next.micro.size,
        tilesTotal: scene.nearTiles.length + scene.microTiles.length,
        scale: s,
        fit: f,
      });
    }
    // 6-8: what is near.
    const body = nearBody(v.at);
    if ((body?.id ?? null) !== (v.nearBody?.id ?? null)) {
      v.nearBody = body;
      p.onNearBody(body);
      if (body) p.onSight(body);
    }
    v.nearCollectible = nearCollectible(v.at, offered);
    v.mooring = atMooring(v.at);
    // 9-10: the button and the moving flag, stored on change.
    report({
      moving,
      action: touch ? touchActionOf({ collectible: v.nearCollectible, mooring: v.mooring, body: v.nearBody }, innerSky, granted) : null,
    });
    noteIdle();
  }, [scene, offered, granted, touch], { record: true });

  const vesselMoving = shown.moving;
  return (
    <div
      ref={root}
      class="sv-space"
      role="application"
      aria-label={innerSky ? 'The inner sky' : 'The sky'}
      data-inner={innerSky ? 'true' : 'false'}
      style={{ background: paper, '--sv-paper': paper }}
      {...gestures}
    >
      <div class="sv-space-surface" ref={surface} style={surfaceStyle(size)}>
        <svg ref={svg} width="100%" height="100%" preserveAspectRatio="xMinYMin meet" viewBox={`0 0 ${SKY_W} ${SKY_H}`} aria-hidden="true">
          {scene ? <Sheet key={scene.detail ? 'detail' : 'quick'} scene={scene} ink={ink} paper={paper} mid={mid} tiles={tiles} micro={micro} /> : null}
          <g data-layer="offered">{offered.map((o) => <OfferedMark key={o.collectible.id} offered={o} ink={ink} />)}</g>
          {scene ? <Labels scene={scene} ink={ink} /> : null}
        </svg>
      </div>
      <VesselFrame buckets={vessel} ink={ink} paper={paper} frame={frame} moving={vesselMoving} />
      {shown.action ? (
        <button
          type="button"
          class="sv-space-action sv-ink-in"
          style={{
            color: `color-mix(in srgb, ${ink} 85%, transparent)`,
            background: paper,
            borderColor: `color-mix(in srgb, ${ink} 30%, transparent)`,
          }}
          onPointerDown={(e) => e.stopPropagation()}
          onPointerUp={(e) => e.stopPropagation()}
          onClick={(e) => {
            e.stopPropagation();
            act();
          }}
        >
          {actionLabels[shown.action]}
        </button>
      ) : null}
    </div>
  );
}
