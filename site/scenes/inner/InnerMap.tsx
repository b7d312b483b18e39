// The Inner Lands: the dark mirror of the plate, walked among lit vignettes and broken rings. A composition
// of the walkable kit with its own drawing (built in the worker), camera limits, ladder and proximity rules.
import { useEffect, useMemo, useRef, useState } from 'preact/hooks';
import type { IdCollection } from '../../content/artifacts';
import { innerRealmOpen, innerRealms, type Inhabitant, type InnerRealm } from '../../content/inner';
import type { DrawnPath } from '../../engine';
import { countRender } from '../../expedition/performance/perf';
import { readQualityTier } from '../../expedition/performance/quality';
import type { SceneContext } from '../../expedition/scene-slots';
import { scrollActions } from '../../expedition/store';
import { plateWandererShapes } from '../../plate/plate-client';
import { Wanderer } from '../../plate/Wanderer';
import type { WandererShapes } from '../../engine';
import { clampScale, fitScale, newPlacedLayer, placeLayer, type Transform } from '../../walkable/camera';
import { useReported } from '../../walkable/reported';
import { drawSurface, newSurfaceFrame, surfaceStyle } from '../../walkable/surface';
import { useTouchScreen } from '../../walkable/touch';
import { newFollowFrame, stepFollow, useWalkableView, walkState, type FollowRules } from '../../walkable/view';
import { facingOf } from '../../walkable/walker';
import { setEyeRegion } from '../../walkable/eye-region';
import { svgOrderRuns, type RasterBucket } from '../../raster/draw';
import { askRasterEarly, RasterLayer, rasterWanted, useRasterPath } from '../../raster/RasterLayer';
import type { RasterView } from '../../raster/raster-view';
import { innerLands, innerLayer, readyInnerLands, readyInnerLayer } from './inner-client';
import type { InnerLandsDrawing, InnerLayerDrawing } from './drawing';
import { drawInnerPaper } from './paper';
import {
  ARRIVED, EASE, EDGE, HIGH_ZOOM, INNER_INK, INNER_PAPER, LOW_ZOOM, MAP_H, MAP_W, SCALE_SNAP, START_ZOOM, WALK_SPEED,
  WHEEL_HOLD_MS, arrivalPoint, inLadderZone, interaction, labelOffset, ladderStep, nearInhabitant, nearLocation, type LadderState,
} from './model';
import '../../styles/inner-map.css';

export const INNER_LABEL = 'The Inner Lands. Move with the arrow keys or W A S D. Press E at a place. Escape returns.';
export const HINT_KEYS = 'w a s d to walk · scroll to zoom · e at a place · esc to go back out';
export const HINT_TOUCH = 'tap to walk · pinch to zoom · tap the mark at a place';
export const NOT_FINISHED = 'the figure is not finished';
const WANDERER_HEIGHT = 30;

/**
 * Whether the map's pen work is drawn as bitmaps by the raster worker (where the web view can) rather than
 * as SVG paths, when the page does not say (`?raster=1`, or "ostmere.raster" stored as "1" or "0"); the
 * lettering stays SVG either way.
 */
export const INNER_RASTER_BY_DEFAULT = false;
askRasterEarly(typeof window !== 'undefined' && rasterWanted(INNER_RASTER_BY_DEFAULT));
const INNER_COLOURS = Object.freeze({ ink: INNER_INK, paper: INNER_PAPER });
const INNER_RASTER_BOUNDS = Object.freeze({ x: 0, y: 0, w: MAP_W, h: MAP_H });

/** The lists the bitmaps are drawn from, bottom first, in the SVG's order; every stroke in the ink. */
export function innerRasterLists(lands: InnerLandsDrawing | undefined, scenery: InnerLayerDrawing | undefined,
  rings: InnerLayerDrawing | undefined): readonly (readonly RasterBucket[])[] {
  const lists: (readonly RasterBucket[])[] = [];
  const add = (paths: readonly DrawnPath[] | undefined) => { if (paths?.length) lists.push(...svgOrderRuns(paths, false)); };
  add(lands?.far);
  add(lands?.ladder);
  add(scenery?.paths);
  add(rings?.paths);
  add(lands?.title);
  return lists;
}

export interface InnerMapProps {
  /** The store's granted set, with the wormhole's destination added by the controller. */
  granted: IdCollection;
  /** The scroll's `innerVisited`. */
  visited: readonly string[];
  /** Where the walker starts; an id that names no location starts it at the map's centre. */
  arriveAt: string | null;
  onArrive(location: InnerRealm): void;
  onLeave(): void;
  onNearLocation(location: InnerRealm | null): void;
  onClimbLadder(): void;
  /** A speaking inhabitant came within earshot; the store's `hearFrom` unless a test hands in another. */
  onHear?(id: string): void;
}

function Paths({ paths }: { paths: readonly DrawnPath[] }) {
  return (
    <>
      {paths.map((p, i) =>
        p.occlude ? (
          <path key={i} d={p.d} fill={INNER_PAPER} stroke="none" />
        ) : p.fill ? (
          <path key={i} d={p.d} fill={INNER_INK} fill-opacity={p.o} stroke="none" />
        ) : (
          <path key={i} d={p.d} fill="none" stroke={INNER_INK} stroke-width={p.w || undefined} stroke-opacity={p.o} />
        ),
      )}
    </>
  );
}

/** The title block over the map's top: two broken rules, three lines of type and a small ring. */
function Title({ lands, rastered }: { lands: InnerLandsDrawing; rastered: boolean }) {
  const cx = MAP_W / 2;
  return (
    <g class="sv-inner-title" pointer-events="none">
      {rastered ? null : <Paths paths={lands.title} />}
      <text x={cx} y={300} class="sv-inner-title-main" fill={INNER_INK} fill-opacity={0.92}>THE INNER LANDS</text>
      <text x={cx} y={404} class="sv-inner-title-sub" fill={INNER_INK} fill-opacity={0.5}>Not Surveyed</text>
      <text x={cx} y={454} class="sv-inner-title-plate" fill={INNER_INK} fill-opacity={0.3}>NO PLATE NUMBER</text>
      <g opacity={0.45}>
        <path d={lands.titleMark} fill="none" stroke={INNER_INK} stroke-width={1.4} />
      </g>
    </g>
  );
}

function Labels({ scenery, open }: { scenery: InnerLayerDrawing; open: readonly InnerRealm[] }) {
  return (
    <g class="sv-inner-labels">
      {open.map((l) => (
        <text
          key={l.id}
          x={l.at.x}
          y={l.at.y + labelOffset(l.radius, scenery.tops[l.id] ?? 0)}
          class="sv-label sv-inner-label"
          fill={INNER_INK}
          fill-opacity={0.82}
        >
          {l.name}
        </text>
      ))}
    </g>
  );
}

interface Shown {
  moving: boolean;
  facing: number;
  near: InnerRealm | null;
  line: string | null;
  /** The walker stands at the ladder's foot. */
  ladder: boolean;
}

export const INNER_LADDER_PROMPT = 'The ladder goes up into the inner sky. Press E to climb it.';
export const INNER_LADDER_TOUCH = 'The ladder goes up into the inner sky.';
const INNER_WORLD = { width: MAP_W, height: MAP_H };
const INNER_BOUNDS = { x0: EDGE, y0: EDGE, x1: MAP_W - EDGE, y1: MAP_H - EDGE };

export function InnerMap({ granted, visited, arriveAt, onArrive, onLeave, onNearLocation, onClimbLadder, onHear }: InnerMapProps) {
  countRender('InnerMap');
  const tier = readQualityTier().tier;
  const svg = useRef<SVGSVGElement>(null);
  const surface = useRef<HTMLDivElement>(null);
  const figure = useRef<SVGSVGElement>(null);
  const glow = useRef<HTMLCanvasElement>(null);
  // The low tier lays flat paper, without the glow.
  const lit = tier !== 'low';
  const touch = useTouchScreen();
  const v = useRef({
    ...walkState(arrivalPoint(arriveAt)),
    zoom: null as number | null,
    follow: newFollowFrame(),
    ladder: { beenOutside: false, climbed: false } as LadderState,
    inLadder: false,
    surface: newSurfaceFrame(),
    figure: newPlacedLayer(),
    t: { tx: 0, ty: 0, scale: 1 } as Transform,
    near: null as InnerRealm | null,
    speaker: null as Inhabitant | null,
    /** The static drawing and the scenery are in the page; the next frame is the first drawn one. */
    ready: false,
    drawnMarked: false,
  }).current;
  const [shown, report, shownNow] = useReported<Shown>({ moving: false, facing: 1, near: null, line: null, ladder: false });
  const patch = useRef<Shown>({ ...shownNow.current }).current;

  // What the callbacks reach is always the latest props, so the loop never restarts for a new closure.
  const latest = useRef({ granted, visited, onArrive, onLeave, onNearLocation, onClimbLadder, onHear });
  latest.current = { granted, visited, onArrive, onLeave, onNearLocation, onClimbLadder, onHear };

  const [lands, setLands] = useState<InnerLandsDrawing | undefined>(readyInnerLands);
  const [scenery, setScenery] = useState<InnerLayerDrawing | undefined>(() => readyInnerLayer('scenery', granted, visited));
  const [rings, setRings] = useState<InnerLayerDrawing | undefined>(() => readyInnerLayer('rings', granted, visited));
  const [shapes, setShapes] = useState<WandererShapes | null>(null);
  useEffect(() => {
    setEyeRegion('void');
    let live = true;
    if (!lands) innerLands().then((d) => live && setLands(d), () => {});
    plateWandererShapes(WANDERER_HEIGHT).then((s) => live && setShapes(s), () => {});
    return () => { live = false; };
  }, []);
  useEffect(() => {
    let live = true;
    innerLayer('scenery', granted, visited).then((d) => live && setScenery((cur) => (cur?.key === d.key ? cur : d)), () => {});
    innerLayer('rings', granted, visited).then((d) => live && setRings((cur) => (cur?.key === d.key ? cur : d)), () => {});
    return () => { live = false; };
  }, [granted, visited]);
  v.ready = !!(lands && scenery);
  const rastered = useRasterPath(rasterWanted(INNER_RASTER_BY_DEFAULT));
  const raster = useRef<RasterView | null>(null);

  const act = () => {
    const p = latest.current;
    const what = interaction(v.walker, v.near, p.granted, p.visited);
    if (what.kind === 'climb') {
      v.ladder = { ...v.ladder, climbed: true };
      p.onClimbLadder();
    } else if (what.kind === 'leave') p.onLeave();
    else if (what.kind === 'arrive') p.onArrive(what.location);
  };

  const rules: FollowRules = {
    speed: WALK_SPEED, arrived: ARRIVED, bounds: INNER_BOUNDS, ease: EASE, snap: SCALE_SNAP, scale: 1,
    world: INNER_WORLD, panHold: 'until-walk',
  };
  const shell = useWalkableView({
    state: v,
    fit: (view) => fitScale(view, MAP_W, MAP_H),
    clampScale: (s, f) => clampScale(s, f, LOW_ZOOM, HIGH_ZOOM),
    zoomHoldMs: WHEEL_HOLD_MS,
    panHold: 'until-walk',
    zoomTo: (next) => { v.zoom = next; },
    act,
    keys: { escape: () => latest.current.onLeave() },
    // The surface follows the view's size without a render; only its view box and transform change after.
    // The glow is drawn again only for a new size, never as the camera moves.
    onResize: ({ view }) => {
      if (surface.current) Object.assign(surface.current.style, surfaceStyle(view));
      const c = glow.current;
      if (c && drawInnerPaper(c, view.width, view.height, window.devicePixelRatio || 1, INNER_PAPER)) {
        shell.root.current?.setAttribute('data-paper', 'bitmap');
      }
    },
    deps: [lands, scenery, rings, rastered],
    frame: ({ now, dt, stop }, measure) => {
      const p = latest.current;
      const view = measure.view;
      const f = fitScale(view, MAP_W, MAP_H);
      rules.scale = clampScale(v.zoom ?? START_ZOOM * f, f, LOW_ZOOM, HIGH_ZOOM);
      const step = stepFollow(v, rules, view, now, dt, v.follow);

      const ladder = ladderStep(v.ladder, v.walker);
      v.ladder = ladder.state;
      if (ladder.climb) {
        stop();
        p.onClimbLadder();
        return false;
      }
      const s = v.cam.scale;
      if (view.width > 0 && view.height > 0) {
        // A buffer surface moved by transforms: the view box, and with it every path, is redrawn only on a new
        // zoom quantum or near the buffer's edge, never for an ordinary step of the camera.
        drawSurface(v.surface, { surface: surface.current, svg: svg.current }, view, step.centre.x, step.centre.y, s);
      }
      v.t.tx = v.tx;
      v.t.ty = v.ty;
      v.t.scale = s;
      // The raster path's bitmaps: each quantum's tiles moved by one transform; new tiles asked for.
      raster.current?.place(v.t, view);
      if (placeLayer(v.figure, v.t, v.walker.x, v.walker.y, 4) && figure.current) figure.current.style.transform = v.figure.text;

      const near = nearLocation(v.walker);
      if (near !== v.near) {
        v.near = near;
        p.onNearLocation(near);
      }
      const speaker = nearInhabitant(v.walker);
      let line = shownNow.current.line;
      if (speaker !== v.speaker) {
        v.speaker = speaker;
        line = speaker?.says ?? null;
        if (speaker?.says) (p.onHear ?? ((id: string) => scrollActions().hearFrom(id)))(speaker.id);
      }
      if (v.ready && !v.drawnMarked) {
        v.drawnMarked = true;
        shell.root.current?.setAttribute('data-drawn', '1');
        try {
          performance.mark('sv-inner-drawn');
        } catch {
          // Marks are a measure only.
        }
      }
      patch.moving = step.moved;
      patch.facing = facingOf(step.heading.direction, step.moved, shownNow.current.facing);
      patch.near = near;
      patch.line = line;
      patch.ladder = inLadderZone(v.walker) && !v.ladder.climbed;
      report(patch);
      return !step.settled;
    },
  });

  const staticLayers = useMemo(
    () => (lands && !rastered ? (
      <>
        <g class="sv-inner-far"><Paths paths={lands.far} /></g>
        <g class="sv-inner-ladder"><Paths paths={lands.ladder} /></g>
      </>
    ) : null),
    [lands, rastered],
  );
  const open = useMemo(() => innerRealms.filter((l) => innerRealmOpen(l, granted, visited)), [granted, visited]);
  const locationLayer = useMemo(
    () => (
      <g class="sv-inner-locations" data-raster={rastered ? 'true' : undefined}>
        {scenery && !rastered ? <Paths paths={scenery.paths} /> : null}
        {rings && !rastered ? <Paths paths={rings.paths} /> : null}
      </g>
    ),
    [scenery, rings, rastered],
  );
  const title = useMemo(() => (lands ? <Title lands={lands} rastered={rastered} /> : null), [lands, rastered]);
  const rasterLists = useMemo(() => innerRasterLists(lands, scenery, rings), [lands, scenery, rings]);
  const labels = useMemo(() => (scenery ? <Labels scenery={scenery} open={open} /> : null), [scenery, open]);

  const near = shown.near;
  const nearOpen = near ? innerRealmOpen(near, granted, visited) : false;
  return (
    <div
      ref={shell.root}
      class="sv-inner sv-cursor-none sv-walkable"
      data-tier={tier}
      role="application"
      aria-label={INNER_LABEL}
      {...shell.rootProps}
    >
      {lit ? <canvas ref={glow} class="sv-inner-glow" aria-hidden="true" /> : null}
      {rastered ? (
        <RasterLayer
          lists={rasterLists}
          colours={INNER_COLOURS}
          bounds={INNER_RASTER_BOUNDS}
          name="inner"
          // Under the surface, in the view's own pixels, beneath the lettering and the walker.
          before={() => surface.current}
          onView={(view) => {
            raster.current = view;
            if (view) shell.wake();
          }}
        />
      ) : null}
      <div ref={surface} class="sv-inner-surface">
        <svg ref={svg} class="sv-inner-map" data-sv="inner-map" aria-hidden="true">
          {staticLayers}
          {locationLayer}
          {title}
          {labels}
        </svg>
      </div>
      <svg ref={figure} class="sv-inner-walker" width={80} height={80} viewBox="-40 -60 80 80" data-sv="wanderer" aria-hidden="true">
        <Wanderer
          x={0}
          y={0}
          facing={shown.facing}
          moving={shown.moving}
          attentive={near !== null}
          ink={INNER_INK}
          accent={INNER_INK}
          height={WANDERER_HEIGHT}
          shapes={shapes}
        />
      </svg>
      {shown.ladder ? (
        <p class="sv-inner-status sv-inner-ladder-prompt sv-prompt-in" role="status">{touch ? INNER_LADDER_TOUCH : INNER_LADDER_PROMPT}</p>
      ) : shown.line ? (
        <div class="sv-inner-status sv-prompt-in" role="status" key={`line-${shown.line}`}>
          <span class="sv-inner-says">it says</span>
          <p class="sv-inner-line">{shown.line}</p>
        </div>
      ) : near ? (
        <div class="sv-inner-status sv-prompt-in" role="status" key={`near-${near.id}`}>
          {nearOpen ? (
            <>
              <span class="sv-inner-name">{near.name}</span>
              <p class="sv-inner-note">{near.note}</p>
            </>
          ) : (
            <span class="sv-inner-name sv-inner-closed">{NOT_FINISHED}</span>
          )}
        </div>
      ) : null}
      {touch ? (
        <button type="button" class="sv-inner-back" onClick={() => onLeave()}>
          ← Back out
        </button>
      ) : null}
      {touch && shown.ladder ? (
        <button type="button" class="sv-inner-go sv-ink-in" onClick={() => act()}>
          Climb the ladder
        </button>
      ) : touch && near && nearOpen ? (
        <button type="button" class="sv-inner-go sv-ink-in" onClick={() => onArrive(near)}>
          Go to {near.name}
        </button>
      ) : null}
      <p class="sv-inner-hint">{touch ? HINT_TOUCH : HINT_KEYS}</p>
    </div>
  );
}

/** The scene of phase "inner": the Inner Lands at the controller's arrival, with the store's grants and visits. */
export function InnerScene(ctx: SceneContext) {
  const c = ctx.controller;
  return (
    <InnerMap
      granted={ctx.derived.innerGranted}
      visited={ctx.scroll.innerVisited}
      arriveAt={ctx.state.innerArrival}
      onArrive={(l) => c.arriveInner(l.id)}
      onLeave={c.leaveInner}
      onNearLocation={c.noteNear}
      onClimbLadder={c.climbInnerLadder}
    />
  );
}
