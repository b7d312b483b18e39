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
import { celestialById, type CelestialBody } from '../../content/sky';
import type { PathBucket } from '../../engine';
import type { SkyScene } from '../../engine';
import { countRender, setSceneStats } from '../../expedition/performance/perf';
import { BucketList } from '../../plate/layers';
import { clampScale, fitScale } from '../../walkable/camera';
import { useReported } from '../../walkable/reported';
import { drawSurface, newSurfaceFrame, surfaceStyle } from '../../walkable/surface';
import { useTouchScreen } from '../../walkable/touch';
import { newFollowFrame, stepFollow, useWalkableView, walkState, type FollowRules } from '../../walkable/view';
import { flyingVessel } from './figures';
import {
  actionLabels, actOf, atMooring, confirmationOf, CONFIRM_MS, nearBody, nearCollectible, offeredCollectibles, shownLayers,
  skyColours, SKY_H, SKY_W, skyLabel, skyPrompt, touchActionOf, type Offered, type TouchAction,
  SPEED, ARRIVED, EDGE, ZOOM_HOLD_MS, EASE, SCALE_SNAP, START_ZOOM, LOW_ZOOM, HIGH_ZOOM,
} from './space';
import { watchSky } from './sky-client';
import type { RasterBucket } from '../../raster/draw';
import { askRasterEarly, RasterLayer, rasterWanted, useRasterPath } from '../../raster/RasterLayer';
import type { RasterView } from '../../raster/raster-view';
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

/**
 * Whether the sheet's pen work is drawn as bitmaps by the raster worker (where the web view can) rather
 * than as SVG paths, when the page does not say (`?raster=1`, or "ostmere.raster" stored as "1" or "0");
 * the names and the offered marks stay SVG either way.
 */
export const SKY_RASTER_BY_DEFAULT = false;
askRasterEarly(typeof window !== 'undefined' && rasterWanted(SKY_RASTER_BY_DEFAULT));
const SKY_RASTER_BOUNDS = Object.freeze({ x: 0, y: 0, w: SKY_W, h: SKY_H });

/** The lists the bitmaps are drawn from, bottom first, as the sheet's groups show them at this zoom. */
export function skyRasterLists(scene: SkyScene, shown: { mid: boolean; near: ReadonlySet<string>; micro: ReadonlySet<string> }): (readonly RasterBucket[])[] {
  const lists: (readonly RasterBucket[])[] = [scene.far];
  if (shown.mid) lists.push(scene.mid);
  for (const t of scene.nearTiles) if (shown.near.has(t.key)) lists.push(t.buckets);
  for (const t of scene.microTiles) if (shown.micro.has(t.key)) lists.push(t.buckets);
  return lists.filter((l) => l.length > 0);
}

const SKY_WORLD = { width: SKY_W, height: SKY_H };
const SKY_BOUNDS = { x0: EDGE, y0: EDGE, x1: SKY_W - EDGE, y1: SKY_H - EDGE };
export const SKY_HELP_KEYS = 'W A S D to fly · click to travel · scroll to zoom · E to act · Esc to go down';
export const SKY_HELP_TOUCH = 'tap to fly · pinch to zoom · tap what the margin offers';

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

const NO_LISTS: readonly (readonly RasterBucket[])[] = Object.freeze([]);

function sameShown(a: { mid: boolean; near: ReadonlySet<string>; micro: ReadonlySet<string> }, b: typeof a): boolean {
  if (a.mid !== b.mid || a.near.size !== b.near.size || a.micro.size !== b.micro.size) return false;
  for (const k of a.near) if (!b.near.has(k)) return false;
  for (const k of a.micro) if (!b.micro.has(k)) return false;
  return true;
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

  const surface = useRef<HTMLDivElement>(null);
  const svg = useRef<SVGSVGElement>(null);
  const frame = useRef<HTMLDivElement>(null);
  const mid = useRef(new Map<string, SVGGElement>()).current;
  const tiles = useRef(new Map<string, SVGGElement>()).current;
  const micro = useRef(new Map<string, SVGGElement>()).current;
  const latest = useRef(props);
  latest.current = props;
  const rastered = useRasterPath(rasterWanted(SKY_RASTER_BY_DEFAULT));
  const raster = useRef<RasterView | null>(null);

  // Everything the loop moves lives here, across restarts of the loop.
  const v = useRef({
    ...walkState(arriveAt),
    heading: 0,
    zoom: null as number | null,
    follow: newFollowFrame(),
    surface: newSurfaceFrame(),
    vesselText: '',
    shown: { mid: false, near: new Set<string>(), micro: new Set<string>() },
    shownFor: null as SkyScene | null,
    /** The raster view the lists were last handed to, and for which scene and detail. */
    rasterFor: null as { view: RasterView; scene: SkyScene; shown: unknown } | null,
    nearBody: null as CelestialBody | null,
    nearCollectible: null as Offered | null,
    mooring: false,
  }).current;

  const [shown, report] = useReported({ moving: false, action: null as TouchAction | null, prompt: null as string | null });
  const [confirmation, setConfirmation] = useState<{ text: string; at: number } | null>(null);
  const confirm = (text: string) => setConfirmation({ text, at: performance.now() });
  useEffect(() => {
    if (!confirmation) return undefined;
    const timer = setTimeout(() => setConfirmation(null), CONFIRM_MS);
    return () => clearTimeout(timer);
  }, [confirmation]);
  // The surface's size follows the view's, so a resize draws again; nothing else does.
  const [size, setSize] = useState({ width: 0, height: 0 });

  const act = () => {
    const p = latest.current;
    const todo = actOf({ collectible: v.nearCollectible, mooring: v.mooring, body: v.nearBody }, innerSky);
    if (!todo) return;
    if (todo.kind === 'take') {
      p.onTake(todo.collectible);
      confirm(confirmationOf({ took: todo.collectible }));
    } else if (todo.kind === 'board') p.onBoardRocket();
    else p.onEnterBody(todo.placeId);
  };

  const rules: FollowRules = {
    speed: SPEED, arrived: ARRIVED, bounds: SKY_BOUNDS, ease: EASE, snap: SCALE_SNAP, scale: 1, world: SKY_WORLD,
    panHold: 'until-walk',
  };
  const shell = useWalkableView({
    state: v,
    fit: (view) => fitScale(view, SKY_W, SKY_H),
    clampScale: (s, f) => clampScale(s, f, LOW_ZOOM, HIGH_ZOOM),
    zoomHoldMs: ZOOM_HOLD_MS,
    panHold: 'until-walk',
    zoomTo: (next) => { v.zoom = next; },
    act,
    actKeys: ['e', 'enter'],
    keys: { escape: () => latest.current.onLeave() },
    onResize: (m) => setSize(m.view),
    deps: [scene, offered, granted, touch, rastered],
    frame: ({ now, dt }, measure) => {
      const p = latest.current;
      const view = measure.view;
      // 1-3: fly, and the camera as in the Inner Lands.
      const f = fitScale(view, SKY_W, SKY_H);
      rules.scale = clampScale(v.zoom ?? START_ZOOM * f, f, LOW_ZOOM, HIGH_ZOOM);
      const step = stepFollow(v, rules, view, now, dt, v.follow);
      const moving = step.moved;
      const c = step.centre;
      const s = v.cam.scale;
      const measured = view.width > 0 && view.height > 0;
      if (measured) drawSurface(v.surface, { surface: surface.current, svg: svg.current }, view, c.x, c.y, s);
      // 4: heading and the vessel's frame.
      let turning = false;
      if (moving) {
        const d = step.heading.direction;
        const target = (Math.atan2(d.y, d.x) * 180) / Math.PI + 90;
        const turn = 0.18 * ((((target - v.heading + 540) % 360) + 360) % 360 - 180);
        v.heading += turn;
        turning = Math.abs(turn) > 0.05;
      }
      const text = `translate3d(${(v.walker.x * s + v.tx).toFixed(1)}px, ${(v.walker.y * s + v.ty).toFixed(1)}px, 0) `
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
        const rect = { x: c.x - view.width / (2 * s), y: c.y - view.height / (2 * s), w: view.width / s, h: view.height / s };
        const next = shownLayers(s / f, rect, scene.nearTiles, scene.microTiles);
        const midGroup = mid.get('mid');
        if (next.mid !== v.shown.mid && midGroup) midGroup.style.display = next.mid ? '' : 'none';
        for (const [key, el] of tiles) if (next.near.has(key) !== v.shown.near.has(key)) el.style.display = next.near.has(key) ? '' : 'none';
        for (const [key, el] of micro) if (next.micro.has(key) !== v.shown.micro.has(key)) el.style.display = next.micro.has(key) ? '' : 'none';
        v.shown = next;
        // On the raster path the same detail is the bitmaps' lists, drawn again when it changes.
        const rv = raster.current;
        if (rv) {
          const r = v.rasterFor;
          const same = r && r.view === rv && r.scene === scene && sameShown(r.shown as typeof next, next);
          if (!same) {
            rv.setLists(skyRasterLists(scene, next));
            v.rasterFor = { view: rv, scene, shown: next };
          }
          rv.place({ tx: v.tx, ty: v.ty, scale: s }, view);
        }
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
      const body = nearBody(v.walker);
      if ((body?.id ?? null) !== (v.nearBody?.id ?? null)) {
        v.nearBody = body;
        p.onNearBody(body);
        if (body) {
          p.onSight(body);
          confirm(confirmationOf({ sighted: body }));
        }
      }
      v.nearCollectible = nearCollectible(v.walker, offered);
      v.mooring = atMooring(v.walker);
      // 9-10: the button, the prompt line and the moving flag, stored on change.
      const near = { collectible: v.nearCollectible, mooring: v.mooring, body: v.nearBody };
      report({
        moving,
        action: touch ? touchActionOf(near, innerSky, granted) : null,
        prompt: skyPrompt(near, innerSky, granted, touch),
      });
      return !step.settled || turning;
    },
  });

  const vesselMoving = shown.moving;
  return (
    <div
      ref={shell.root}
      class="sv-space sv-walkable"
      role="application"
      aria-label={skyLabel(innerSky)}
      data-inner={innerSky ? 'true' : 'false'}
      style={{ background: paper, '--sv-paper': paper, '--sv-ink': ink }}
      {...shell.rootProps}
    >
      {rastered ? (
        <RasterLayer
          lists={raster.current && v.rasterFor ? skyRasterLists(v.rasterFor.scene, v.rasterFor.shown as typeof v.shown) : NO_LISTS}
          colours={colours}
          bounds={SKY_RASTER_BOUNDS}
          name="sky"
          // Under the surface, in the view's own pixels, beneath the names and the vessel.
          before={() => surface.current}
          onView={(rv) => {
            raster.current = rv;
            v.rasterFor = null;
            if (rv) shell.wake();
          }}
        />
      ) : null}
      <div class="sv-space-surface" ref={surface} style={surfaceStyle(size)}>
        <svg ref={svg} width="100%" height="100%" preserveAspectRatio="xMinYMin meet" viewBox={`0 0 ${SKY_W} ${SKY_H}`} aria-hidden="true">
          {scene && !rastered ? <Sheet key={scene.detail ? 'detail' : 'quick'} scene={scene} ink={ink} paper={paper} mid={mid} tiles={tiles} micro={micro} /> : null}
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
          onClick={() => act()}
        >
          {actionLabels[shown.action]}
        </button>
      ) : null}
      <div class="sv-space-lines">
        {confirmation ? <p key={confirmation.at} class="sv-space-confirm sv-prompt-in" role="status">{confirmation.text}</p> : null}
        {shown.prompt ? <p key={shown.prompt} class="sv-space-prompt sv-prompt-in" role="status">{shown.prompt}</p> : null}
        <p class="sv-space-help">{touch ? SKY_HELP_TOUCH : SKY_HELP_KEYS}</p>
      </div>
    </div>
  );
}
