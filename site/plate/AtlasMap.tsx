// The plate view: one animation-frame loop that walks the wanderer, eases the camera, mounts tiles, moves
// the surface and reports what the walker is near. It never changes the scroll: every act is a callback.
import { memo } from 'preact/compat';
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState } from 'preact/hooks';
import type { Point } from '../content/content';
import type { Finding } from '../content/findings';
import type { Piece } from '../content/artifacts';
import { contains, type IdCollection } from '../content/artifacts';
import { portals, type Portal } from '../content/portals';
import { pageRealms, realmAccents } from '../content/realms';
import { canBoard, inSightOfShip, shipAt, type ShipState } from '../content/sea';
import type { FurnitureDrawings } from '../engine/drawings';
import type { PlateScene, WandererShapes } from '../engine/plate';
import type { SceneContext } from '../expedition/Expedition';
import {
  bumpCounter, countRender, loopStarted, loopStopped, recordFrame, setActivity, setSceneStats,
} from '../expedition/perf';
import { quality, tierSettings } from '../expedition/quality';
import { touchQuery } from '../journal/PromptLine';
import { setEyeRegion } from '../scenes/eye-region';
import { clampCentre, clampScale, doubleTap, fitScale, wheelFactor, zoomAbout, type TapState, type ViewSize } from './camera';
import { countNodes, NO_HATCH, PlateLayers, type LayerGroups } from './layers';
import { PlateOverlays, prepareOverlays } from './PlateOverlays';
import { wormholeAt } from './overlays';
import {
  furnitureKey, plateFurniture, plateMarks, plateWandererShapes, prepareScene, watchScene, workerOverlays,
  type PlateMarks, type PlateSubject,
} from './plate-client';
import { drawnScene, sceneKey, type DrawnScene, type SceneRealm } from './scene';
import { plateStyle } from './style';
import { INITIAL_SURFACE, placeSurface, surfaceBox, type SurfaceState } from './surface';
import {
  EMPTY_MOUNT, groupSwitches, PLATE_HEIGHT, PLATE_WIDTH, sceneStats, updateTiles,
  type GroupSwitches, type MountState, type NodeCounts, type SceneTiles,
} from './tiles';
import {
  actionFor, actionLabels, cameraTarget, easeCamera, heading, HELP_KEYS, HELP_TOUCH, HIGH_ZOOM, inLadderZone,
  isMovementKey, ladderPrompt, LOW_ZOOM, nearFinding, nearPiece, nearPortalAt, nearRealm, nearWormhole, regionAt,
  START, VIEW_LABEL, walkStep, type ActionKind,
} from './walk';
import { Wanderer } from './Wanderer';
import '../styles/plate.css';

export interface AtlasMapProps {
  density?: number;
  realms: readonly SceneRealm[];
  foundIds: readonly string[];
  granted: ReadonlySet<string>;
  held: readonly string[];
  completed: readonly string[];
  innerVisited: readonly string[];
  wormholeStep: number;
  onFound(finding: Finding): void;
  onEnterRealm(slug: string): void;
  onNearRealm(slug: string | null): void;
  onNearDiscovery(finding: Finding | null): void;
  onTakePiece(piece: Piece): void;
  onEnterPortal(portal: Portal): void;
  onNearPortal(portal: Portal | null): void;
  onEnterWormhole(): void;
  onClimbLadder(): void;
  onBoardShip(): void;
  onSightShip(): void;
}

const WANDERER_HEIGHT = 30;
const HOLD_AFTER_ZOOM = 2600;
const DRAG_PX = 6;
const PINCH_PX = 12;

/** What the page keeps between showings of the plate. */
const kept: { walker: Point; camera: Point; zoomTarget: number | null } = {
  walker: { ...START },
  camera: { ...START },
  zoomTarget: null,
};

interface Reported {
  moving: boolean;
  facing: number;
  attentive: boolean;
  accent: string;
  ladder: string | null;
  action: ActionKind | null;
}

const Layers = memo(PlateLayers);

export function AtlasMap(props: AtlasMapProps) {
  countRender('AtlasMap');
  const density = props.density ?? plateStyle.density;
  const key = sceneKey(density, props.realms, outerPortals);
  const [scene, setScene] = useState<DrawnScene | null>(null);
  const [mount, setMount] = useState<MountState>(EMPTY_MOUNT);
  const [shapes, setShapes] = useState<WandererShapes | null>(null);
  const [furniture, setFurniture] = useState<FurnitureDrawings | null>(null);
  const [marks, setMarks] = useState<PlateMarks | null>(null);
  const [touch, setTouch] = useState(false);
  const [reported, setReported] = useState<Reported>({
    moving: false, facing: 1, attentive: false, accent: plateStyle.accent, ladder: null, action: null,
  });

  const rootRef = useRef<HTMLDivElement>(null);
  const surfaceRef = useRef<HTMLDivElement>(null);
  const svgRef = useRef<SVGSVGElement>(null);
  const walkerRef = useRef<SVGSVGElement>(null);
  const pulseRef = useRef<SVGSVGElement>(null);
  const shipRef = useRef<SVGGElement>(null);
  const midPortalsRef = useRef<SVGGElement>(null);
  const nearPortalsRef = useRef<SVGGElement>(null);

  const propsRef = useRef(props);
  propsRef.current = props;
  const sceneRef = useRef<DrawnScene | null>(null);
  sceneRef.current = scene;
  const mountRef = useRef<MountState>(mount);
  mountRef.current = mount;
  const touchRef = useRef(touch);
  touchRef.current = touch;
  const reportedRef = useRef(reported);
  reportedRef.current = reported;

  const wormhole = useMemo(
    () => (scene ? wormholeAt(scene.land.outline, props.wormholeStep) : null),
    [scene?.land.outline, props.wormholeStep],
  );
  const wormholeRef = useRef(wormhole);
  wormholeRef.current = wormhole;

  // Everything the loop and the input handlers share; never rendered, so changing it draws nothing.
  const v = useRef({
    view: { width: 0, height: 0 } as ViewSize,
    rect: { left: 0, top: 0 },
    walker: { ...kept.walker },
    cam: { scale: 1, x: kept.camera.x, y: kept.camera.y },
    jumped: false,
    tx: 0,
    ty: 0,
    keys: new Set<string>(),
    target: null as Point | null,
    zoomTarget: kept.zoomTarget,
    holdUntil: 0,
    whole: false,
    pinch: null as { dist: number; scale: number } | null,
    pointers: new Map<number, Point>(),
    active: null as number | null,
    drag: null as { x: number; y: number; cx: number; cy: number; panning: boolean } | null,
    tap: { time: -Infinity, x: 0, y: 0 } as TapState,
    pointer: null as Point | null,
    regionKey: '',
    armed: false,
    fired: false,
    wormholeFired: false,
    sighted: false,
    ship: undefined as ShipState | undefined,
    shipText: '',
    shipOpacity: '',
    shipFull: null as boolean | null,
    boardable: false,
    nearFinding: null as Finding | null,
    nearPortal: null as Portal | null,
    nearRealm: null as string | null,
    surface: INITIAL_SURFACE as SurfaceState,
    counts: { far: 0, mid: 0, tiles: new Map() } as NodeCounts,
    groups: null as LayerGroups | null,
    switches: null as GroupSwitches | null,
    walkerText: '',
    pulseText: '',
    pulseOn: false,
    running: false,
  }).current;

  const act = useCallback(() => {
    const p = propsRef.current;
    const kind = actionFor(nearness(v, p));
    switch (kind) {
      case 'climb':
        v.fired = true;
        p.onClimbLadder();
        break;
      case 'board':
        p.onBoardShip();
        break;
      case 'take': {
        const piece = nearPiece(v.walker, p.held, p.foundIds, p.innerVisited);
        if (piece) p.onTakePiece(piece);
        break;
      }
      case 'open':
        p.onEnterPortal(v.nearPortal!);
        break;
      case 'record':
        p.onFound(v.nearFinding!);
        break;
      case 'enter':
        p.onEnterRealm(v.nearRealm!);
        break;
      default:
    }
  }, []);

  // The plate: from the cache at once, else the quick pass, then the detail pass when the page is idle.
  useEffect(() => watchScene(key, outerPlate(props.realms), density, (s: PlateScene) => setScene(drawnScene(s))), [key]);
  // The land hatch and the authored marks, once per page: they depend on neither realms nor density.
  useEffect(() => {
    let live = true;
    plateMarks(plateStyle.landHatch).then((m) => live && setMarks(m), () => {});
    return () => { live = false; };
  }, []);
  // The furniture's pen work, once per set of territories (the workings circle their anchors).
  const territoriesKey = scene ? furnitureKey(scene.territories) : null;
  useEffect(() => {
    if (!scene) return undefined;
    let live = true;
    plateFurniture(scene.territories).then((f) => live && setFurniture(f), () => {});
    return () => { live = false; };
  }, [territoriesKey]);
  useEffect(() => {
    let live = true;
    plateWandererShapes(WANDERER_HEIGHT).then((s) => live && setShapes(s), () => {});
    return () => { live = false; };
  }, []);

  useEffect(() => {
    if (typeof window === 'undefined' || typeof window.matchMedia !== 'function') return undefined;
    const list = window.matchMedia(touchQuery);
    const check = () => setTouch(window.matchMedia(touchQuery).matches);
    check();
    list.addEventListener('change', check);
    window.addEventListener('resize', check);
    return () => {
      list.removeEventListener('change', check);
      window.removeEventListener('resize', check);
    };
  }, []);

  const onLayers = useCallback((groups: LayerGroups) => {
    v.groups = groups;
    v.counts = countNodes(groups);
    // Newly made groups start from the markup's state; apply the switches to them again.
    v.switches = null;
  }, []);

  // View size: the surface box follows it, and the next frame sees it.
  useLayoutEffect(() => {
    const root = rootRef.current!;
    const measure = () => {
      const r = root.getBoundingClientRect();
      v.view = { width: r.width, height: r.height };
      v.rect = { left: r.left, top: r.top };
      const box = surfaceBox(v.view);
      const s = surfaceRef.current!.style;
      s.left = `${box.left}px`;
      s.top = `${box.top}px`;
      s.width = `${box.width}px`;
      s.height = `${box.height}px`;
    };
    measure();
    const ro = typeof ResizeObserver === 'function' ? new ResizeObserver(measure) : null;
    ro?.observe(root);
    window.addEventListener('resize', measure);
    return () => {
      ro?.disconnect();
      window.removeEventListener('resize', measure);
    };
  }, []);

  // Keys, on the window while the view is shown.
  useEffect(() => {
    const ignored = (event: KeyboardEvent) => {
      if (event.metaKey || event.ctrlKey || event.altKey) return true;
      const t = event.target as Element | null;
      // Keys meant for a button, a field or an open card are not the walker's.
      return !!t?.closest?.('button, input, textarea, select, a[href], [role="dialog"], [contenteditable="true"]');
    };
    const down = (event: KeyboardEvent) => {
      if (ignored(event)) return;
      const k = event.key.toLowerCase();
      if (isMovementKey(k)) {
        v.keys.add(k);
        v.target = null;
        v.holdUntil = 0;
        event.preventDefault();
      } else if (k === 'e' || k === 'enter' || k === ' ') {
        event.preventDefault();
        if (!event.repeat) act();
      } else if (k === 'm' && !event.repeat) {
        v.zoomTarget = null;
        v.holdUntil = 0;
        v.whole = !v.whole;
      }
    };
    const up = (event: KeyboardEvent) => {
      v.keys.delete(event.key.toLowerCase());
    };
    // A key released while the window had no focus never reports its release.
    const blur = () => v.keys.clear();
    window.addEventListener('keydown', down);
    window.addEventListener('keyup', up);
    window.addEventListener('blur', blur);
    return () => {
      window.removeEventListener('keydown', down);
      window.removeEventListener('keyup', up);
      window.removeEventListener('blur', blur);
      v.keys.clear();
    };
  }, [act]);

  // The wheel needs a listener that may cancel the page's own scrolling.
  useEffect(() => {
    const root = rootRef.current!;
    const wheel = (event: WheelEvent) => {
      event.preventDefault();
      const fit = fitScale(v.view, PLATE_WIDTH, PLATE_HEIGHT);
      const s = v.cam.scale;
      const next = clampScale(s * wheelFactor(event.deltaY, event.deltaMode), fit, LOW_ZOOM, HIGH_ZOOM);
      if (Math.abs(next - s) < 0.000001) return;
      const px = event.clientX - v.rect.left;
      const py = event.clientY - v.rect.top;
      zoomTo(next, px, py);
      v.whole = false;
      bumpCounter('zooms');
      setActivity('zooming', 400);
    };
    root.addEventListener('wheel', wheel, { passive: false });
    return () => root.removeEventListener('wheel', wheel);
  }, []);

  function zoomTo(next: number, px: number, py: number) {
    const c = zoomAbout({ tx: v.tx, ty: v.ty, scale: v.cam.scale }, v.view, px, py, next);
    v.cam = { scale: next, x: c.x, y: c.y };
    v.zoomTarget = next;
    v.holdUntil = performance.now() + HOLD_AFTER_ZOOM;
  }

  const at = (event: PointerEvent): Point => ({ x: event.clientX - v.rect.left, y: event.clientY - v.rect.top });

  const onPointerDown = (event: PointerEvent) => {
    const p = at(event);
    v.pointers.set(event.pointerId, p);
    if (v.pointers.size >= 2) {
      const [a, b] = [...v.pointers.values()];
      v.target = null;
      v.drag = null;
      v.pinch = { dist: Math.hypot(a.x - b.x, a.y - b.y), scale: v.cam.scale };
    } else {
      v.active = event.pointerId;
      v.drag = { x: p.x, y: p.y, cx: v.cam.x, cy: v.cam.y, panning: false };
      try {
        rootRef.current?.setPointerCapture(event.pointerId);
      } catch {
        // A pointer that is already gone cannot be captured; the drag still works while it stays over the view.
      }
    }
  };

  const onPointerMove = (event: PointerEvent) => {
    bumpCounter('pointerMoves');
    setActivity('pointer');
    const p = at(event);
    v.pointer = p;
    if (v.pointers.has(event.pointerId)) v.pointers.set(event.pointerId, p);
    const d = v.drag;
    if (d && event.pointerId === v.active && v.pointers.size === 1) {
      const dx = p.x - d.x;
      const dy = p.y - d.y;
      if (!d.panning && Math.hypot(dx, dy) > DRAG_PX) {
        d.panning = true;
        v.target = null;
      }
      if (d.panning) {
        v.cam = { ...v.cam, x: d.cx - dx / v.cam.scale, y: d.cy - dy / v.cam.scale };
        v.holdUntil = Infinity;
      }
    } else if (v.pinch && v.pointers.size >= 2) {
      const [a, b] = [...v.pointers.values()];
      const dist = Math.hypot(a.x - b.x, a.y - b.y);
      if (dist > PINCH_PX && v.pinch.dist > 0) {
        const fit = fitScale(v.view, PLATE_WIDTH, PLATE_HEIGHT);
        const next = clampScale((v.pinch.scale * dist) / v.pinch.dist, fit, LOW_ZOOM, HIGH_ZOOM);
        zoomTo(next, (a.x + b.x) / 2, (a.y + b.y) / 2);
        v.whole = false;
        setActivity('zooming', 400);
      }
    }
  };

  const onPointerEnd = (event: PointerEvent) => {
    const d = v.drag;
    if (d && event.pointerId === v.active && !d.panning) {
      const p = at(event);
      const s = v.cam.scale;
      v.target = { x: (p.x - v.tx) / s, y: (p.y - v.ty) / s };
      v.holdUntil = 0;
      if (doubleTap(v.tap, p.x, p.y, event.timeStamp || performance.now())) act();
    }
    v.pointers.delete(event.pointerId);
    if (v.pointers.size < 2) v.pinch = null;
    if (event.pointerId === v.active) {
      v.active = null;
      v.drag = null;
    }
  };

  const onPointerLeave = () => {
    v.pointer = null;
  };

  // The frame loop, one while the view is shown.
  useEffect(() => {
    let handle = 0;
    let last = -1;
    let started = -1;
    v.running = true;
    v.armed = false;
    v.fired = false;
    v.wormholeFired = false;
    v.sighted = false;
    v.jumped = false;
    loopStarted();

    const stop = () => {
      if (!v.running) return;
      v.running = false;
      cancelAnimationFrame(handle);
      loopStopped();
    };

    const report = (patch: Partial<Reported>) => {
      const cur = reportedRef.current;
      let changed = false;
      for (const k of Object.keys(patch) as (keyof Reported)[]) if (cur[k] !== patch[k]) changed = true;
      if (changed) {
        const next = { ...cur, ...patch };
        reportedRef.current = next;
        setReported(next);
      }
    };

    const frame = (now: number) => {
      if (!v.running) return;
      if (started < 0) started = now;
      const elapsed = last < 0 ? 0 : now - last;
      last = now;
      const dt = Math.min(0.05, elapsed / 1000);
      recordFrame(elapsed);
      const p = propsRef.current;
      const sc = sceneRef.current;

      // Walking.
      const h = heading(v.keys, v.walker, v.target);
      v.target = h.target;
      const step = walkStep(v.walker, h.direction, dt);
      if (step) {
        v.walker = step;
        v.holdUntil = 0;
        setActivity('walking');
      }
      kept.walker = v.walker;

      // Hand-overs stop the loop before anything else is drawn.
      if (!v.wormholeFired && nearWormhole(v.walker, wormholeRef.current)) {
        v.wormholeFired = true;
        stop();
        p.onEnterWormhole();
        return;
      }
      const inLadder = inLadderZone(v.walker);
      if (inLadder && v.armed && !v.fired) {
        v.fired = true;
        stop();
        p.onClimbLadder();
        return;
      }
      if (!inLadder) v.armed = true;

      // Camera.
      const view = v.view;
      const fit = fitScale(view, PLATE_WIDTH, PLATE_HEIGHT);
      const held = now < v.holdUntil;
      const to = cameraTarget({ whole: v.whole, zoomTarget: v.zoomTarget, fit, held, camera: v.cam, walker: v.walker });
      if (view.width > 0 && view.height > 0) {
        if (!v.jumped) {
          v.cam = to;
          v.jumped = true;
        } else {
          v.cam = easeCamera(v.cam, to);
        }
      }
      const s = v.cam.scale;
      const c = clampCentre(v.cam.x, v.cam.y, s, view, PLATE_WIDTH, PLATE_HEIGHT);
      if (held) v.cam = { scale: s, x: c.x, y: c.y };
      v.tx = view.width / 2 - c.x * s;
      v.ty = view.height / 2 - c.y * s;
      kept.camera = { x: v.cam.x, y: v.cam.y };
      kept.zoomTarget = v.zoomTarget;

      if (view.width > 0 && view.height > 0) {
        // The surface: a transform most frames, a new view box on a new zoom quantum or near the buffer's edge.
        const placed = placeSurface(v.surface, view, c.x, c.y, s);
        v.surface = placed.state;
        if (placed.viewBox !== null) {
          svgRef.current?.setAttribute('viewBox', placed.viewBox);
          bumpCounter('cameraWrites');
          if (placed.quantumChanged) bumpCounter('scaleChanges');
        }
        if (placed.transform !== null && surfaceRef.current) surfaceRef.current.style.transform = placed.transform;

        // Tiles.
        const tiles: SceneTiles = sc ? { mid: sc.midTiles, near: sc.nearTiles, micro: sc.microTiles } : { mid: [], near: [], micro: [] };
        const tf = updateTiles(mountRef.current, { tx: v.tx, ty: v.ty, scale: s }, view, tiles);
        if (tf.mount !== mountRef.current) {
          mountRef.current = tf.mount;
          setMount(tf.mount);
        }
        setSceneStats(sceneStats(tf, v.counts, tf.mount, s));
        applySwitches(groupSwitches(s, fit));
      }

      // Overlays that move: the ship, the walker, the pulse.
      const ship = shipAt(now - started);
      v.ship = ship;
      const shipText = `translate(${ship.at.x.toFixed(1)} ${ship.at.y.toFixed(1)}) rotate(${((ship.heading * 180) / Math.PI).toFixed(1)})`;
      const shipOpacity = ship.opacity.toFixed(2);
      if (shipRef.current) {
        if (shipText !== v.shipText) shipRef.current.setAttribute('transform', shipText);
        if (shipOpacity !== v.shipOpacity) shipRef.current.setAttribute('opacity', shipOpacity);
        // The full drawing stands in for the mark while the ship is visible from the near zoom.
        const full = ship.visible && s >= 2.6 * fit;
        if (full !== v.shipFull) shipRef.current.dataset.full = String(full);
        v.shipFull = full;
      }
      v.shipText = shipText;
      v.shipOpacity = shipOpacity;
      v.boardable = canBoard(v.walker, ship);
      if (!v.sighted && inSightOfShip(v.walker, ship)) {
        v.sighted = true;
        p.onSightShip();
      }

      const wx = v.walker.x * s + v.tx;
      const wy = v.walker.y * s + v.ty;
      const walkerText = `translate3d(${wx.toFixed(4)}px, ${wy.toFixed(4)}px, 0) scale(${s.toFixed(4)})`;
      if (walkerText !== v.walkerText && walkerRef.current) {
        walkerRef.current.style.transform = walkerText;
        v.walkerText = walkerText;
      }

      // Nearness.
      const finding = nearFinding(v.walker);
      const portal = nearPortalAt(v.walker);
      const realm = sc ? nearRealm(v.walker, sc.territories) : null;
      const unfound = finding !== null && !contains(p.foundIds, finding.id);
      const pulseOn = unfound;
      if (pulseRef.current) {
        if (pulseOn !== v.pulseOn) pulseRef.current.classList.toggle('sv-on', pulseOn);
        if (pulseOn && finding) {
          const t = `translate3d(${(finding.at.x * s + v.tx).toFixed(3)}px, ${(finding.at.y * s + v.ty).toFixed(3)}px, 0) scale(${s.toFixed(3)})`;
          if (t !== v.pulseText) {
            pulseRef.current.style.transform = t;
            v.pulseText = t;
          }
        }
      }
      v.pulseOn = pulseOn;

      const moving = step !== null;
      const facing = moving && h.direction.x !== 0 ? Math.sign(h.direction.x) : reportedRef.current.facing;
      if (finding !== v.nearFinding) {
        v.nearFinding = finding;
        p.onNearDiscovery(finding);
        // On a touch screen, coming near a finding records it without an action.
        if (touchRef.current && finding && !contains(p.foundIds, finding.id)) p.onFound(finding);
      }
      if (portal !== v.nearPortal) {
        v.nearPortal = portal;
        p.onNearPortal(portal);
      }
      if (realm !== v.nearRealm) {
        v.nearRealm = realm;
        p.onNearRealm(realm);
      }

      report({
        moving,
        facing,
        attentive: finding !== null,
        accent: (realm !== null && realmAccents[realm]) || plateStyle.accent,
        ladder: ladderPrompt(inLadder, v.fired, v.armed),
        action: touchRef.current ? actionFor(nearness(v, p)) : null,
      });

      // The eye's iris follows what lies under the pointer.
      if (v.pointer) {
        const rk = `${v.pointer.x + 4096 * v.pointer.y}|${v.tx + 4096 * v.ty + 10000000 * s}`;
        if (rk !== v.regionKey) {
          v.regionKey = rk;
          const q = { x: (v.pointer.x - v.tx) / s, y: (v.pointer.y - v.ty) / s };
          const r = regionAt(q, sc?.land.outline ?? [], sc?.territories ?? [], realmAccents);
          setEyeRegion(r.region, r.accent);
        }
      }

      setActivity('idle');
      handle = requestAnimationFrame(frame);
    };

    const applySwitches = (sw: GroupSwitches) => {
      switchGroups(v.switches, sw, {
        midPortals: midPortalsRef.current,
        nearPortals: nearPortalsRef.current,
        labels: v.groups?.labels,
        hatch: v.groups?.hatch,
      });
      v.switches = sw;
    };

    handle = requestAnimationFrame(frame);
    return () => {
      stop();
      kept.walker = v.walker;
      kept.camera = { x: v.cam.x, y: v.cam.y };
      kept.zoomTarget = v.zoomTarget;
    };
  }, []);

  const help = touch ? HELP_TOUCH : HELP_KEYS;
  return (
    <div
      ref={rootRef}
      class="sv-atlas"
      role="application"
      aria-label={VIEW_LABEL}
      tabIndex={0}
      onPointerDown={onPointerDown}
      onPointerMove={onPointerMove}
      onPointerUp={onPointerEnd}
      onPointerCancel={onPointerEnd}
      onPointerLeave={onPointerLeave}
    >
      <div ref={surfaceRef} class="sv-atlas-surface">
        <svg ref={svgRef} viewBox={`0 0 ${PLATE_WIDTH} ${PLATE_HEIGHT}`} preserveAspectRatio="xMinYMin meet" data-plate="true">
          {scene ? (
            <Layers
              scene={scene}
              hatch={marks?.hatch ?? NO_HATCH}
              authored={marks?.authored ?? NO_HATCH}
              style={plateStyle}
              realms={props.realms}
              furniture={furniture}
              mount={mount}
              onLayers={onLayers}
            />
          ) : null}
          <PlateOverlays
            foundIds={props.foundIds}
            granted={props.granted}
            held={props.held}
            completed={props.completed}
            innerVisited={props.innerVisited}
            wormholeStep={props.wormholeStep}
            outline={scene?.land.outline ?? null}
            accent={reported.accent}
            shipRef={shipRef}
            midPortalsRef={midPortalsRef}
            nearPortalsRef={nearPortalsRef}
          />
        </svg>
      </div>
      <svg ref={pulseRef} class="sv-atlas-pulse" width={80} height={80} viewBox="-40 -40 80 80" aria-hidden="true">
        <circle class="sv-found-pulse" r={34} fill="none" stroke={reported.accent} stroke-width={1.2} />
      </svg>
      <svg ref={walkerRef} class="sv-atlas-walker" width={80} height={80} viewBox="-40 -60 80 80" data-sv="wanderer" aria-hidden="true">
        <Wanderer
          x={0}
          y={0}
          facing={reported.facing}
          moving={reported.moving}
          attentive={reported.attentive}
          accent={reported.accent}
          height={WANDERER_HEIGHT}
          shapes={shapes}
        />
      </svg>
      {reported.ladder ? <p class="sv-atlas-ladder" role="status">{reported.ladder}</p> : null}
      {touch && reported.action ? (
        <button
          type="button"
          class="sv-atlas-action"
          onPointerDown={(event) => event.stopPropagation()}
          onClick={act}
        >
          {actionLabels[reported.action]}
        </button>
      ) : null}
      <p class="sv-atlas-help">{help}</p>
    </div>
  );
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

function nearness(
  v: { walker: Point; fired: boolean; boardable: boolean; nearPortal: Portal | null; nearFinding: Finding | null; nearRealm: string | null },
  p: { held: IdCollection; foundIds: IdCollection; innerVisited: IdCollection; granted: IdCollection },
) {
  return {
    inLadder: inLadderZone(v.walker),
    ladderFired: v.fired,
    canBoard: v.boardable,
    piece: nearPiece(v.walker, p.held, p.foundIds, p.innerVisited),
    portal: v.nearPortal,
    finding: v.nearFinding,
    realm: v.nearRealm,
    granted: p.granted,
    found: p.foundIds,
  };
}

/** The realms as the generator takes them: slug, name and the first performer's display name. */
export function sceneRealms(realms: SceneContext['realms']): SceneRealm[] {
  return realms.map((r) => ({ slug: r.slug, name: r.name, artist: r.artists[0]?.displayName ?? '' }));
}

// The catalogue's portals in its order, whose sigils the outer lands' detail pass draws.
const outerPortals: readonly Point[] = Object.freeze(portals.map((p) => ({ x: p.at.x, y: p.at.y })));

/** The outer lands' plate: these realms and the catalogue's portals. */
export function outerPlate(realms: readonly SceneRealm[]): PlateSubject {
  return { realms, portals: outerPortals };
}

const realmMemo = new WeakMap<object, SceneRealm[]>();

function memoRealms(realms: SceneContext['realms']): SceneRealm[] {
  let list = realmMemo.get(realms);
  if (!list) {
    list = sceneRealms(realms);
    realmMemo.set(realms, list);
  }
  return list;
}

/**
 * Starts the page's plate in the worker as soon as the page has started, for the tier's density (again if
 * the tier's measurement settles on another one), so that it is built while the tome is shown and opening
 * rather than after. The plate view takes the same build from the client's cache.
 */
export function preparePagePlate(realms: SceneContext['realms'] = pageRealms): () => void {
  const list = memoRealms(realms);
  const prepare = () => {
    const density = tierSettings[quality.current().tier].density;
    prepareScene(sceneKey(density, list, outerPortals), outerPlate(list), density);
    plateMarks(plateStyle.landHatch).catch(() => {});
    plateWandererShapes(WANDERER_HEIGHT).catch(() => {});
  };
  // After the first draw: the root view reads (and so settles) the tier before the plate is asked for.
  // The fixed overlays follow the quick pass in the worker's queue.
  const timer = setTimeout(() => {
    prepare();
    prepareOverlays(workerOverlays);
  }, 0);
  const unsubscribe = quality.subscribe(prepare);
  return () => {
    clearTimeout(timer);
    unsubscribe();
  };
}

if (typeof window !== 'undefined' && typeof Worker === 'function') preparePagePlate();

/** The plate in the controller's scene slot: the phases "world", "entering" and "threshold" share it. */
export function AtlasScene(ctx: SceneContext) {
  const { controller, scroll, holdings } = ctx;
  const realms = memoRealms(ctx.realms);
  return (
    <AtlasMap
      density={ctx.density}
      realms={realms}
      foundIds={scroll.discoveryIds}
      granted={holdings.granted}
      held={holdings.held}
      completed={holdings.completed}
      innerVisited={holdings.innerVisited}
      wormholeStep={scroll.wormholeStep}
      onFound={controller.recordFinding}
      onEnterRealm={controller.enterRealm}
      onNearRealm={controller.setNearRealm}
      onNearDiscovery={controller.setNearFinding}
      onTakePiece={controller.takePiece}
      onEnterPortal={controller.enterPortal}
      onNearPortal={controller.noteNear}
      onEnterWormhole={controller.enterWormhole}
      onClimbLadder={controller.climbLadder}
      onBoardShip={controller.boardGhostShip}
      onSightShip={controller.sightShip}
    />
  );
}
