// The plate view: the walkable kit (keys, wheel, gestures, one frame loop, camera, proximity) composed with
// the plate's drawing and rules. Each frame walks the wanderer, eases the camera, moves the surface, mounts
// tiles and reports what the walker is near. It never changes the scroll: every act is a callback.
import { memo } from 'preact/compat';
import { useCallback, useEffect, useMemo, useRef, useState } from 'preact/hooks';
import type { Finding } from '../content/findings';
import { contains, type Piece } from '../content/artifacts';
import type { Portal } from '../content/portals';
import { realmAccents } from '../content/realms';
import { canBoard, inSightOfShip, shipAt } from '../content/sea';
import { countRender } from '../expedition/performance/perf';
import { readQualityTier } from '../expedition/performance/quality';
import { setEyeRegion } from '../walkable/eye-region';
import { clampScale, fitScale, placeLayer } from '../walkable/camera';
import { noteWalking } from '../walkable/instruments';
import { useReported } from '../walkable/reported';
import { surfaceBox } from '../walkable/surface';
import { useTouchScreen } from '../walkable/touch';
import { useWalkableView } from '../walkable/view';
import { facingOf } from '../walkable/walker';
import { rasterWanted, useRasterPath } from '../raster/RasterLayer';
import { countNodes, NO_HATCH, PlateLayers, RASTER_BY_DEFAULT, type LayerGroups } from './layers';
import { placePlate, placePulse, placeShip, pointRegion, type PlateElements } from './moving';
import { wormholeAt } from './overlays';
import { PaperLight, PAPER_UNDER_LIGHT } from './PaperLight';
import { PlateOverlays, PlateShip, type OverlayPen } from './PlateOverlays';
import { usePlateDrawings, WANDERER_HEIGHT } from './plate-drawings';
import { keep, plateWalk, stepCamera, type PlateWalk } from './plate-walk';
import type { SceneRealm } from './scene';
import { plateStyle } from './style';
import { EMPTY_MOUNT, PLATE_HEIGHT, PLATE_WIDTH, type MountState } from './tiles';
import {
  actionFor, actionLabels, headingInto, HELP_KEYS, HELP_TOUCH, HIGH_ZOOM, inLadderZone,
  ladderPrompt, LOW_ZOOM, nearFinding, nearness, nearPortalAt, nearRealm, nearWormhole, performAction,
  stepWalker, VIEW_LABEL, type ActionKind,
} from './walk';
import { Wanderer } from './Wanderer';
import '../styles/plate.css';

export interface AtlasMapProps {
  density?: number;
  /** Drawn beneath a scene that hides it: placed and drawn, but nothing walks, acts or is reported. */
  covered?: boolean;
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

const HOLD_AFTER_ZOOM = 2600;
export const PLATE_DRAWING_LABEL = 'The plate of the Ostmere, drawn by hand';
/** How often a resting plate looks for the ship (ms). */
const SHIP_LOOK_MS = 250;
/** The ship's frame while it glides from one look to the next (its transition lasts one look). */
const SHIP_GLIDE = 'sv-atlas-ship-glide';

/** The line for a piece lying within reach: its name, and off a touch screen the key that takes it. */
export function piecePrompt(name: string, touch: boolean): string {
  return touch ? name : `${name}. Press E to pick it up`;
}
const Layers = memo(PlateLayers);

export function AtlasMap(props: AtlasMapProps) {
  countRender('AtlasMap');
  const { scene, marks, furniture, shapes } = usePlateDrawings(props.realms, props.density ?? plateStyle.density, props.covered);
  const [mount, setMount] = useState<MountState>(EMPTY_MOUNT);
  // On the raster path the overlays are drawn with the pen work's bitmaps.
  const raster = useRasterPath(rasterWanted(RASTER_BY_DEFAULT));
  const [overlayPen, setOverlayPen] = useState<OverlayPen | null>(null);
  const touch = useTouchScreen();
  const tier = readQualityTier().tier;
  const [reported, report, reportedRef] = useReported({
    moving: false, facing: 1, attentive: false, accent: plateStyle.accent, ladder: null as string | null,
    action: null as ActionKind | null, piece: null as string | null,
  });

  const surfaceRef = useRef<HTMLDivElement>(null);
  const svgRef = useRef<SVGSVGElement>(null);
  const walkerRef = useRef<SVGSVGElement>(null);
  const pulseRef = useRef<SVGSVGElement>(null);
  const shipRef = useRef<SVGGElement>(null);
  const shipBoxRef = useRef<SVGSVGElement>(null);
  const midPortalsRef = useRef<SVGGElement>(null);
  const nearPortalsRef = useRef<SVGGElement>(null);

  const propsRef = useRef(props);
  propsRef.current = props;
  const mountRef = useRef<MountState>(mount);
  mountRef.current = mount;
  // Made once, not on every draw: it holds the frame loop's scratch as well as the walk.
  const walk = useRef<(PlateWalk & { panning: boolean }) | null>(null);
  const v = (walk.current ??= Object.assign(plateWalk(), { panning: false }));
  const wormhole = useMemo(() => (scene ? wormholeAt(scene.land.outline, props.wormholeStep) : null), [scene?.land.outline, props.wormholeStep]);

  const act = useCallback(() => !propsRef.current.covered && performAction(actionFor(nearness(v, propsRef.current)), v, propsRef.current), []);

  const onLayers = useCallback((groups: LayerGroups) => {
    v.groups = groups;
    v.counts = countNodes(groups);
    // Newly made groups start from the markup's state; apply the switches to them again.
    v.switches = null;
  }, []);

  // The page elements the plate moves, and the near reports' patch: one each for the view's life, refilled
  // every frame, so that the frame loop makes nothing the collector would have to find.
  const els = useRef<PlateElements>({ svg: null, surface: null, midPortals: null, nearPortals: null }).current;
  const patch = useRef({
    moving: false, facing: 1, attentive: false, accent: plateStyle.accent, ladder: null as string | null,
    action: null as ActionKind | null, piece: null as string | null,
  }).current;
  const onMount = useCallback((m: MountState) => setMount((mountRef.current = m)), []);

  const shell = useWalkableView({
    state: v,
    fit: (view) => fitScale(view, PLATE_WIDTH, PLATE_HEIGHT),
    clampScale: (s, f) => clampScale(s, f, LOW_ZOOM, HIGH_ZOOM),
    zoomHoldMs: HOLD_AFTER_ZOOM,
    panHold: 'until-walk',
    zoomTo: (next) => {
      v.zoomTarget = next;
      v.whole = false;
    },
    act,
    keys: { m: () => { if (propsRef.current.covered) return; v.zoomTarget = null; v.holdUntil = 0; v.whole = !v.whole; } },
    active: !props.covered,
    instrumentPointer: true,
    hover: (p) => { v.pointer = p; },
    // The surface box follows the view's size; the next frame sees the size.
    onResize: ({ view }) => Object.assign(surfaceRef.current!.style, px(surfaceBox(view))),
    frame: ({ now, dt, since, stop }, measure) => {
      const p = propsRef.current;
      const sc = scene;
      if (p.covered) v.keys.clear();
      const h = headingInto(v.keys, v.walker, v.target, v.heading);
      v.target = h.target;
      const moved = stepWalker(v.walker, h.direction, dt);
      if (moved) {
        v.holdUntil = 0;
        noteWalking();
      }
      // Hand-overs stop the loop before anything else is drawn.
      if (!p.covered && !v.wormholeFired && nearWormhole(v.walker, wormhole)) {
        v.wormholeFired = true;
        stop();
        p.onEnterWormhole();
        return false;
      }
      const inLadder = inLadderZone(v.walker);
      if (!p.covered && inLadder && v.armed && !v.fired) {
        v.fired = true;
        stop();
        p.onClimbLadder();
        return false;
      }
      if (!inLadder) v.armed = true;

      const view = measure.view;
      const sized = view.width > 0 && view.height > 0;
      const f = fitScale(view, PLATE_WIDTH, PLATE_HEIGHT);
      const c = stepCamera(v, view, f, now);
      const t = v.t;
      keep(v);

      if (sized) {
        els.svg = svgRef.current;
        els.surface = surfaceRef.current;
        els.midPortals = midPortalsRef.current;
        els.nearPortals = nearPortalsRef.current;
        placePlate(v, els, view, c, t, f, sc, mountRef.current, onMount);
      }

      // What moves over the drawing: the ship, the walker, the pulse. While the walker and the camera stand
      // still the ship is placed only at each look (four a second) and glides between them by a transition
      // the compositor runs, so a resting plate asks for no frames of its own; while they move it is placed
      // every frame, with no transition to lag behind the camera.
      const s = v.cam.scale;
      const camMoving = v.to.scale !== s || Math.abs(v.to.x - v.cam.x) * s > 0.05 || Math.abs(v.to.y - v.cam.y) * s > 0.05
        || (now < v.holdUntil && Number.isFinite(v.holdUntil)) || !v.jumped;
      const busy = moved || camMoving;
      const shipBox = shipBoxRef.current;
      if (shipBox && shipBox.classList.contains(SHIP_GLIDE) === busy) shipBox.classList.toggle(SHIP_GLIDE, !busy);
      const ship = shipAt(since);
      placeShip(shipRef.current, shipBoxRef.current, v.ship, ship, t, f);
      v.boardable = canBoard(v.walker, ship);
      if (!v.sighted && inSightOfShip(v.walker, ship)) {
        v.sighted = true;
        p.onSightShip();
      }
      const walkerEl = walkerRef.current;
      if (walkerEl && placeLayer(v.walkerLayer, t, v.walker.x, v.walker.y, 4)) walkerEl.style.transform = v.walkerLayer.text;
      const finding = nearFinding(v.walker);
      const portal = nearPortalAt(v.walker);
      const realm = sc ? nearRealm(v.walker, sc.territories) : null;
      const unfound = finding !== null && !contains(p.foundIds, finding.id);
      placePulse(pulseRef.current, v.pulse, unfound ? finding.at : null, t);
      if (p.covered) return busy;

      // Near reports, each only when its answer changes.
      if (finding !== v.nearFinding) {
        v.nearFinding = finding;
        p.onNearDiscovery(finding);
        // On a touch screen, coming near a finding records it without an action.
        if (touch && unfound) p.onFound(finding);
      }
      if (portal !== v.nearPortal) p.onNearPortal((v.nearPortal = portal));
      if (realm !== v.nearRealm) p.onNearRealm((v.nearRealm = realm));
      const near = nearness(v, p);
      const kind = actionFor(near);
      patch.moving = moved;
      patch.facing = facingOf(h.direction, moved, reportedRef.current.facing);
      patch.attentive = finding !== null;
      patch.accent = (realm !== null && realmAccents[realm]) || plateStyle.accent;
      patch.ladder = ladderPrompt(inLadder, v.fired, v.armed, touch);
      patch.piece = kind === 'take' && near.piece ? piecePrompt(near.piece.name, touch) : null;
      patch.action = touch ? kind : null;
      report(patch);

      // The eye's iris follows what lies under the pointer.
      if (v.pointer) pointRegion(v.region, v.pointer, t, sc, setEyeRegion);
      return busy;
    },
  });
  const rootRef = shell.root;
  // A resting plate looks again for the ship now and then: where it has sailed, whether it came near.
  useEffect(() => {
    const timer = setInterval(() => shell.wake(), SHIP_LOOK_MS);
    return () => clearInterval(timer);
  }, []);

  // The walker, the camera and the zoom are kept for the next showing.
  useEffect(() => () => keep(v), []);

  return (
    <div
      ref={rootRef}
      class="sv-atlas sv-walkable"
      data-tier={tier}
      role="application"
      aria-label={VIEW_LABEL}
      // Covered, the plate is out of reach: hidden from assistive technology, out of the tab order (the
      // shell's tab stop follows `active`), and (by its style) deaf to the pointer. Not `inert`: the reveal
      // would then restyle every path of the drawing in the frame that uncovers it (≈10 ms of style work in
      // the opening's last frame).
      aria-hidden={props.covered ? 'true' : undefined}
      {...shell.rootProps}
      style={tier === 'low' ? undefined : PAPER_UNDER_LIGHT}
    >
      {tier === 'low' ? null : <PaperLight />}
      {/* With everything drawn as bitmaps, overlays too, the SVG shows nothing: its buffer-sized layer,
          moved every frame and drawn again at every zoom quantum, is then left out (WebKitGTK composites
          even a clear layer at a cost). */}
      <div ref={surfaceRef} class="sv-atlas-surface" hidden={raster && overlayPen !== null}>
        <svg
          ref={svgRef}
          viewBox={`0 0 ${PLATE_WIDTH} ${PLATE_HEIGHT}`}
          preserveAspectRatio="xMinYMin meet"
          data-plate="true"
          // One short name for the whole drawing: its hundreds of labels read one after another say nothing;
          // what the walker is near is told by the prompt lines.
          role="img"
          aria-label={PLATE_DRAWING_LABEL}
        >
          {scene ? (
            <Layers
              scene={scene}
              hatch={marks?.hatch ?? NO_HATCH}
              authored={marks?.authored ?? NO_HATCH}
              style={plateStyle}
              realms={props.realms}
              furniture={furniture}
              overlays={raster ? overlayPen : null}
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
            wormhole={wormhole}
            accent={reported.accent}
            midPortalsRef={midPortalsRef}
            nearPortalsRef={nearPortalsRef}
            onPen={raster ? setOverlayPen : undefined}
          />
        </svg>
      </div>
      <svg ref={shipBoxRef} class="sv-atlas-ship" width={240} height={240} viewBox="-120 -120 240 240" aria-hidden="true">
        <PlateShip shipRef={shipRef} />
      </svg>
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
      {/* On a touch screen the foot stacks its lines, so the action button never covers the help (three
          lines on a phone) nor the ladder's or a piece's line above it. */}
      <div class={touch ? 'sv-atlas-foot sv-atlas-foot-touch' : 'sv-atlas-foot'}>
        {reported.ladder ?? reported.piece ? <p class="sv-atlas-ladder" role="status">{reported.ladder ?? reported.piece}</p> : null}
        {touch && reported.action && !props.covered ? (
          <button type="button" class="sv-atlas-action" onClick={act}>
            {actionLabels[reported.action]}
          </button>
        ) : null}
        <p class="sv-atlas-help">{touch ? HELP_TOUCH : HELP_KEYS}</p>
      </div>
    </div>
  );
}

const px = (box: { left: number; top: number; width: number; height: number }) => ({
  left: `${box.left}px`, top: `${box.top}px`, width: `${box.width}px`, height: `${box.height}px`,
});
