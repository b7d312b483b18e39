// The place view: the reader walks one small place's drawing, residents speak when approached, collectibles
// are taken with E or a tap, and a corner panel names whose ground it is. It is a composition of the
// walkable kit; what is its own is the place's drawing, its rules and its panels.
import { useEffect, useMemo, useRef, useState } from 'preact/hooks';
import type { Point } from '../../content/content';
import type { Collectible } from '../../content/collectibles';
import type { Place } from '../../content/places';
import { performerFor, residentsOf, type Resident } from '../../content/residents';
import type { WandererShapes } from '../../engine';
import type { PlaceScene } from '../../engine';
import { countRender, markTransition, setSceneStats } from '../../expedition/performance/perf';
import { drawBucket } from '../../plate/bucket';
import { useReported } from '../../walkable/reported';
import { drawSurface, newSurfaceFrame, surfaceStyle } from '../../walkable/surface';
import { useTouchScreen } from '../../walkable/touch';
import { newFollowFrame, stepFollow, useWalkableView, walkState, type FollowRules } from '../../walkable/view';
import { facingOf } from '../../walkable/walker';
import { ReaderFigure, type ReaderKind } from './ReaderFigure';
import { loadPlaceScene, loadWandererShapes } from './scene-cache';
import {
  accessibleLabel, ARRIVED, bottomNote, clampToBounds, collectibleMark, drawingBounds, EASE, hintLine, MAX_ZOOM,
  MIN_ZOOM, nearCollectible, nearResident, offeredCollectibles, READER_SPEED, readerTransform,
} from './rules';
import '../../styles/place-view.css';

export interface PlaceViewProps {
  place: Place;
  /** The store's granted set (without the wormhole's destination). */
  granted: ReadonlySet<string>;
  held: readonly string[];
  /** Whole artifacts, for the collectibles that wait on one. */
  completed: readonly string[];
  onTake(collectible: Collectible): void;
  onLeave(): void;
}

const DEFAULT_ENTER: Point = { x: 0, y: 160 };
/** The camera's scale comes to rest within this of the zoom it eases toward. */
const SCALE_SNAP = 0.0008;
const INITIAL_VIEW_BOX = '-600 -600 1200 1200';

export function readerKindOf(place: Place): ReaderKind {
  if (place.readerForm === 'cat') return 'cat';
  return place.world === 'space' || place.world === 'inner-space' ? 'astronaut' : 'wanderer';
}

function usePlaceScene(place: Place): PlaceScene | null {
  const [scene, setScene] = useState<{ id: string; scene: PlaceScene } | null>(null);
  useEffect(() => {
    let live = true;
    loadPlaceScene(place).then((s) => live && setScene({ id: place.id, scene: s }), () => {});
    return () => {
      live = false;
    };
  }, [place]);
  return scene?.id === place.id ? scene.scene : null;
}

export function PlaceView({ place, granted, held, completed, onTake, onLeave }: PlaceViewProps) {
  countRender('PlaceView');
  const sceneRef = useRef<SVGSVGElement>(null);
  const surfaceRef = useRef<HTMLDivElement>(null);
  const readerRef = useRef<SVGSVGElement>(null);
  const scene = usePlaceScene(place);
  const kind = readerKindOf(place);
  const [shapes, setShapes] = useState<WandererShapes | null>(null);
  useEffect(() => {
    if (kind !== 'wanderer') return undefined;
    let live = true;
    loadWandererShapes().then((s) => live && setShapes(s), () => {});
    return () => {
      live = false;
    };
  }, [kind]);

  const residents = useMemo(() => residentsOf(place.id), [place.id]);
  const owner = performerFor(place.anchorId ?? place.id);
  const offered = useMemo(
    () => offeredCollectibles(place.collectibles, granted, completed, held),
    [place.collectibles, granted, completed, held],
  );
  const bounds = useMemo(() => drawingBounds(scene?.drawing ?? []), [scene]);
  const touch = useTouchScreen();
  const [shown, report, shownRef] = useReported({
    near: null as Collectible | null,
    resident: null as Resident | null,
    moving: false,
    facing: 1,
  });

  const latest = useRef({ offered, onTake, onLeave });
  latest.current = { offered, onTake, onLeave };
  const v = useRef({
    ...walkState(place.enterAt ?? DEFAULT_ENTER),
    zoom: null as number | null,
    follow: newFollowFrame(),
    surface: newSurfaceFrame(),
    readerText: '',
  }).current;

  const take = () => {
    const near = nearCollectible(latest.current.offered, v.walker);
    if (!near) return;
    markTransition('take');
    latest.current.onTake(near);
  };

  // The reader stands where the place lets them in until its drawing has arrived: bounds worked out from no
  // drawing would clamp them away from their entrance.
  const rules: FollowRules = {
    speed: READER_SPEED, arrived: ARRIVED, bounds: null, ease: EASE, snap: SCALE_SNAP, scale: 1, world: null,
    panHold: 'while-pressed',
  };
  const bucketCount = scene ? scene.drawing.length : 0;
  const shell = useWalkableView({
    state: v,
    fit: () => 1,
    clampScale: (s) => Math.min(MAX_ZOOM, Math.max(MIN_ZOOM, s)),
    zoomHoldMs: 0,
    panHold: 'while-pressed',
    zoomTo: (next) => { v.zoom = next; },
    act: take,
    keys: { escape: () => latest.current.onLeave() },
    // The surface follows the view's size without a render; only its view box and transform change after.
    onResize: ({ view }) => { if (surfaceRef.current) Object.assign(surfaceRef.current.style, surfaceStyle(view)); },
    deps: [bounds, scene, offered, residents],
    frame: (clock, measure) => {
      const { width, height } = measure.view;
      if (scene) {
        rules.bounds = { x0: bounds.minX, y0: bounds.minY, x1: bounds.maxX, y1: bounds.maxY };
        const inside = clampToBounds(v.walker, bounds);
        v.walker.x = inside.x;
        v.walker.y = inside.y;
      } else {
        rules.bounds = null;
      }
      rules.scale = v.zoom ?? 1;
      const step = stepFollow(v, rules, measure.view, clock.now, clock.dt, v.follow);
      if (width > 0 && height > 0) {
        // A buffer surface moved by transforms: the drawing is redrawn only on a new zoom quantum or near
        // the buffer's edge, never for an ordinary step of the camera.
        drawSurface(v.surface, { surface: surfaceRef.current, svg: sceneRef.current }, measure.view, v.cam.x, v.cam.y, v.cam.scale);
        const readerText = readerTransform(v.walker, v.cam.x, v.cam.y, v.cam.scale, width, height);
        if (readerText !== v.readerText && readerRef.current) {
          readerRef.current.style.transform = readerText;
          v.readerText = readerText;
        }
      }
      setSceneStats({ mapNodes: bucketCount, visibleNodes: bucketCount, tilesOn: 0, tilesTotal: 0, scale: v.cam.scale, fit: 1 });
      report({
        near: nearCollectible(latest.current.offered, v.walker),
        resident: nearResident(residents, v.walker),
        moving: step.moved,
        facing: facingOf(step.heading.direction, step.moved, shownRef.current.facing),
      });
      return !step.settled;
    },
  });

  const near = shown.near;
  const style = { background: place.paper, color: place.ink, '--sv-paper': place.paper, '--sv-ink': place.ink };
  return (
    <div
      ref={shell.root}
      class="sv-place sv-walkable"
      role="application"
      aria-label={accessibleLabel(place.name)}
      style={style}
      data-place={place.id}
      {...shell.rootProps}
    >
      <div ref={surfaceRef} class="sv-place-surface">
      <svg ref={sceneRef} class="sv-place-scene" viewBox={INITIAL_VIEW_BOX} aria-hidden="true">
        {scene ? <g class="sv-place-drawing">{scene.drawing.map((b, i) => drawBucket({ ...b, key: `d${i}` }, place.ink, place.paper))}</g> : null}
        {scene ? <g class="sv-place-residents">{scene.residents.map((b, i) => drawBucket({ ...b, key: `r${i}` }, place.ink, place.paper))}</g> : null}
        <g class="sv-place-collectibles">
          {offered.map((c) => (
            <g key={c.id} transform={`translate(${c.at.x} ${c.at.y})`} data-collectible={c.id}>
              {collectibleMark(c).map((m, i) => (
                <path key={i} d={m.d} fill="none" stroke={place.ink} stroke-width={m.w} stroke-opacity={m.o} stroke-linecap="round" stroke-linejoin="round" />
              ))}
            </g>
          ))}
        </g>
      </svg>
      </div>
      {place.showsReader === false ? null : (
        <svg ref={readerRef} class="sv-place-reader" width={80} height={80} viewBox="-40 -60 80 80" data-sv="reader" aria-hidden="true">
          <ReaderFigure
            kind={kind}
            moving={shown.moving}
            facing={shown.facing}
            ink={place.ink}
            paper={place.paper}
            strokes={scene?.reader ?? null}
            shapes={shapes}
          />
        </svg>
      )}
      {owner ? (
        <aside class="sv-vellum sv-place-owner" data-sv-panel="">
          <p class="sv-place-owner-label">whose ground this is</p>
          <h2 class="sv-place-owner-name">{owner.name}</h2>
          {owner.record ? <p class="sv-place-owner-record">{owner.record}</p> : null}
          <nav aria-label={`${owner.name} links`}>
            <ul>
              {owner.links.map((link) => (
                <li key={link.url}>
                  <a class="sv-underline" href={link.url} target="_blank" rel="noopener noreferrer">
                    {link.label}
                  </a>
                </li>
              ))}
            </ul>
          </nav>
        </aside>
      ) : null}
      <div class="sv-place-bottom">
        {/* Above the lines in the same column, so a note that wraps on a phone pushes it up, never under it. */}
        {touch && near ? (
          <button type="button" class="sv-place-take sv-ink-in" onClick={take}>
            Take it
          </button>
        ) : null}
        {shown.resident && shown.resident.says ? (
          <p class="sv-prompt-in sv-place-says" role="status">
            <span class="sv-place-says-name">{shown.resident.name}</span>
            {shown.resident.says}
          </p>
        ) : null}
        <p class="sv-place-note">{bottomNote(near, place.note)}</p>
        <p class="sv-place-hint">{hintLine(touch, near !== null)}</p>
      </div>
      {touch ? (
        <button type="button" class="sv-place-leave" onClick={() => onLeave()}>
          ← Back out
        </button>
      ) : null}
    </div>
  );
}
