// The place view: the reader walks one small place's drawing, residents speak when approached, collectibles
// are taken with E or a tap, and a corner panel names whose ground it is. It is a composition of the
// walkable kit; what is its own is the place's drawing, its rules and its panels.
import { useEffect, useMemo, useRef, useState } from 'preact/hooks';
import type { Point } from '../../content/content';
import type { Collectible } from '../../content/collectibles';
import type { Place } from '../../content/places';
import { performerFor, residentsOf, type Resident } from '../../content/residents';
import type { WandererShapes } from '../../engine/plate';
import type { PlaceScene } from '../../engine/place-scenes';
import { countRender, markTransition, setSceneStats } from '../../expedition/performance/perf';
import { drawBucket } from '../../plate/bucket';
import { zoomAbout } from '../../walkable/camera';
import { useFrameLoop } from '../../walkable/frame-loop';
import { usePointerGestures } from '../../walkable/gestures';
import { noteCameraWrite, noteIdle, noteWalking } from '../../walkable/instruments';
import { useWalkerKeys } from '../../walkable/keys';
import { useReported } from '../../walkable/reported';
import { INITIAL_SURFACE, placeSurface, surfaceStyle, type SurfaceState } from '../../walkable/surface';
import { useTouchScreen } from '../../walkable/touch';
import { useViewSize } from '../../walkable/view-size';
import { facingOf, heading, walkStep } from '../../walkable/walker';
import { useWheelZoom } from '../../walkable/wheel';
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
  const rootRef = useRef<HTMLDivElement>(null);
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
    reader: { ...(place.enterAt ?? DEFAULT_ENTER) } as Point,
    target: null as Point | null,
    held: new Set<string>(),
    cx: 0,
    cy: 0,
    scale: 1,
    userZoom: null as number | null,
    placed: false,
    panning: false,
    panFrom: { x: 0, y: 0 },
    surface: INITIAL_SURFACE as SurfaceState,
    readerText: '',
  }).current;

  // The surface follows the view's size without a render; only its view box and transform change after.
  const measure = useViewSize(rootRef, ({ view }) => { if (surfaceRef.current) Object.assign(surfaceRef.current.style, surfaceStyle(view)); });

  const take = () => {
    const near = nearCollectible(latest.current.offered, v.reader);
    if (!near) return;
    markTransition('take');
    latest.current.onTake(near);
  };

  useWalkerKeys({
    held: v.held,
    onMovementKey: () => {
      v.target = null;
    },
    onAct: take,
    keys: { escape: () => latest.current.onLeave() },
  });

  const toScene = (p: Point): Point => {
    const { width, height } = measure.view;
    return { x: v.cx + (p.x - width / 2) / v.scale, y: v.cy + (p.y - height / 2) / v.scale };
  };
  const gestures = usePointerGestures(measure, {
    press: () => {
      v.panFrom = { x: v.cx, y: v.cy };
    },
    panStart: () => {
      v.panning = true;
      v.target = null;
    },
    pan: (dx, dy) => {
      v.cx = v.panFrom.x - dx / v.scale;
      v.cy = v.panFrom.y - dy / v.scale;
    },
    tap: (at, double) => {
      v.target = toScene(at);
      if (double) take();
    },
  });
  // A pan holds the camera only while the pointer is down; then it eases back to the reader.
  const release = (event: PointerEvent) => {
    gestures.onPointerUp(event);
    v.panning = false;
  };
  const cancel = (event: PointerEvent) => {
    gestures.onPointerCancel(event);
    v.panning = false;
  };

  useWheelZoom(rootRef, measure, {
    scale: () => v.scale,
    clamp: (s) => Math.min(MAX_ZOOM, Math.max(MIN_ZOOM, s)),
    onZoom: (next, px, py) => {
      const { width, height } = measure.view;
      const c = zoomAbout({ tx: width / 2 - v.cx * v.scale, ty: height / 2 - v.cy * v.scale, scale: v.scale }, measure.view, px, py, next);
      v.cx = c.x;
      v.cy = c.y;
      v.scale = next;
      v.userZoom = next;
    },
  });

  const bucketCount = scene ? scene.drawing.length : 0;
  useFrameLoop(
    (clock) => {
      const { width, height } = measure.view;
      const h = heading(v.held, v.reader, v.target, ARRIVED);
      v.target = h.target;
      const step = walkStep(v.reader, h.direction, clock.dt, READER_SPEED, {
        x0: bounds.minX, y0: bounds.minY, x1: bounds.maxX, y1: bounds.maxY,
      });
      const moving = step !== null;
      if (step) {
        v.reader = step;
        noteWalking();
      } else {
        v.reader = clampToBounds(v.reader, bounds);
      }
      if (width > 0 && height > 0) {
        const aim = v.userZoom ?? 1;
        if (!v.placed) {
          v.placed = true;
          v.scale = aim;
          v.cx = v.reader.x;
          v.cy = v.reader.y;
        } else {
          v.scale += (aim - v.scale) * EASE;
          if (!v.panning) {
            v.cx += (v.reader.x - v.cx) * EASE;
            v.cy += (v.reader.y - v.cy) * EASE;
          }
        }
        // A buffer surface moved by transforms: the drawing is redrawn only on a new zoom quantum or near
        // the buffer's edge, never for an ordinary step of the camera.
        const placed = placeSurface(v.surface, measure.view, v.cx, v.cy, v.scale);
        v.surface = placed.state;
        if (placed.viewBox !== null && sceneRef.current) {
          sceneRef.current.setAttribute('viewBox', placed.viewBox);
          noteCameraWrite(placed.quantumChanged);
        }
        if (placed.transform !== null && surfaceRef.current) surfaceRef.current.style.transform = placed.transform;
        const readerText = readerTransform(v.reader, v.cx, v.cy, v.scale, width, height);
        if (readerText !== v.readerText && readerRef.current) {
          readerRef.current.style.transform = readerText;
          v.readerText = readerText;
        }
      }
      setSceneStats({ mapNodes: bucketCount, visibleNodes: bucketCount, tilesOn: 0, tilesTotal: 0, scale: v.scale, fit: 1 });
      report({
        near: nearCollectible(latest.current.offered, v.reader),
        resident: nearResident(residents, v.reader),
        moving,
        facing: facingOf(h.direction, moving, shownRef.current.facing),
      });
      noteIdle();
    },
    [bounds, scene, offered, residents],
    { record: true },
  );

  const near = shown.near;
  const style = { background: place.paper, color: place.ink, '--sv-paper': place.paper, '--sv-ink': place.ink };
  return (
    <div
      ref={rootRef}
      class="sv-place"
      role="application"
      aria-label={accessibleLabel(place.name)}
      tabIndex={-1}
      style={style}
      data-place={place.id}
      onPointerDown={gestures.onPointerDown}
      onPointerMove={gestures.onPointerMove}
      onPointerUp={release}
      onPointerCancel={cancel}
      onPointerLeave={gestures.onPointerLeave}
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
        <aside class="sv-vellum sv-place-owner">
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
        <button type="button" class="sv-place-leave" onPointerDown={stop} onClick={() => onLeave()}>
          ← Back out
        </button>
      ) : null}
      {touch && near ? (
        <button type="button" class="sv-place-take sv-ink-in" onPointerDown={stop} onClick={take}>
          Take it
        </button>
      ) : null}
    </div>
  );
}

// The buttons' presses are theirs alone: they neither walk the reader nor start a pan.
function stop(event: PointerEvent): void {
  event.stopPropagation();
}
