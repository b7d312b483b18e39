// The things on the plate that change with the player's progress: finding marks and rings, portals, the
// revealed survey corrections, pieces on the ground, the wormhole and the ghost ship. Each group is asked of
// the engine only when what it shows would change, and drawn by a memoised list so that the rest of the plate
// never redraws with it. Moving parts (the ship's place, the pulse) stay with the plate view's frame loop.
import type { Ref } from 'preact';
import { memo } from 'preact/compat';
import { useEffect, useMemo, useState } from 'preact/hooks';
import { artifactById, canTakePiece, contains, worldPieces, type IdCollection } from '../content/artifacts';
import type { Point } from '../content/content';
import { findingById, findings, type Finding } from '../content/findings';
import { portalLayer, portals } from '../content/portals';
import { ladderFoot } from '../content/sky';
import { engine, type Engine } from '../engine';
import { plateOverlays, type DrawnPath, type OverlayRequest, type PlateOverlays as Drawn } from '../engine';
import { memoByKey, memoLast, memoOnce } from '../lib/memo';
import { drawBucket } from './bucket';
import { plateStyle } from './style';
import '../styles/plate-overlays.css';

/** Draws the sections a request asks for; the engine in the page, a fake in tests. */
export type OverlaySource = (request: OverlayRequest) => Drawn;

const look = { weight: plateStyle.weight, tone: plateStyle.tone };
const none: readonly DrawnPath[] = Object.freeze([]);
const NO_RINGS: readonly string[] = Object.freeze([]);

/** The pieces lying on the plate now: placed, not held, and available by the pieces' rule. */
export function groundPieceIds(held: IdCollection, found: IdCollection, visited: IdCollection): string[] {
  return worldPieces.filter((p) => !contains(held, p.id) && canTakePiece(p, held, found, visited)).map((p) => p.id);
}

/** The granted portals in catalogue order: all that decides how the portal groups look. */
export function grantedPortalIds(granted: IdCollection): string[] {
  return portals.filter((p) => contains(granted, p.id)).map((p) => p.id);
}

/** Whether the full ship is drawn in place of its mark: visible, and the camera at least 2.6 times fit. */
export function showFullShip(visible: boolean, scale: number, fit: number): boolean {
  return visible && scale >= 2.6 * fit;
}

function ids(list: IdCollection): string[] {
  return Array.isArray(list) ? [...list] : [...(list as ReadonlySet<string>)];
}

/**
 * One cache per source. Every section that follows the player's progress is kept for its latest key, the
 * content that decides it (never the identity of the list it came in, which changes on every write to the
 * scroll), so a recorded finding redraws the rings and, if it makes a piece available, the ground pieces,
 * and nothing else. The sections that do not change are kept once, each revealed artifact by its id, all
 * for as long as the cache.
 */
export function overlayCache(source: OverlaySource) {
  const safe = (request: OverlayRequest): Drawn => {
    try {
      return source({ ...look, ...request });
    } catch {
      return {};
    }
  };
  const asOverlay = (f: Finding) => ({ id: f.id, kind: f.kind, at: f.at });
  const revealedOf = memoByKey((id: string): readonly DrawnPath[] => {
    const artifact = artifactById(id);
    return artifact ? safe({ revealed: [{ id, realmSlug: artifact.realmSlug }] }).revealed ?? none : none;
  });

  return {
    findingMarks: memoOnce((): readonly DrawnPath[] => safe({ findings: findings.map(asOverlay) }).findingMarks ?? none),
    foundRings: memoLast((key: string) => {
      const found = key ? key.split('\n').map((id) => findingById.get(id)).filter((f): f is Finding => !!f) : [];
      return found.length ? safe({ found: found.map(asOverlay) }).foundRings ?? [] : [];
    }),
    portals: memoLast((key: string) => {
      const request = portals.map((p) => ({ id: p.id, form: p.form, at: p.at, layer: portalLayer(p.id) }));
      return safe({ portals: { portals: request, granted: key ? key.split('\n') : [] } }).portals ?? { mid: none, near: none };
    }),
    revealed: memoLast((key: string) => {
      const out: DrawnPath[] = [];
      for (const id of key ? key.split('\n') : []) out.push(...revealedOf(id));
      return out;
    }),
    groundPieces: memoLast((key: string) => {
      const request = (key ? key.split('\n') : []).flatMap((id) => {
        const piece = worldPieces.find((p) => p.id === id);
        const artifact = piece && artifactById(piece.artifactId);
        return piece?.at && artifact
          ? [{ id, form: artifact.form, count: artifact.pieces.length, index: piece.index, at: piece.at }]
          : [];
      });
      return request.length ? safe({ pieces: request }).groundPieces ?? none : none;
    }),
    // The drawing is the same at every position; only where it stands changes, and the plate view knows
    // that. An empty outline keeps the engine from building the coast for a position nobody reads.
    wormhole: memoOnce((): readonly DrawnPath[] =>
      safe({ wormhole: { step: 0, ladder: ladderFoot, outline: [] } }).wormhole?.paths ?? none),
    ship: memoOnce((): { mark: readonly DrawnPath[]; full: readonly DrawnPath[] } => safe({ ship: true }).ship ?? { mark: none, full: none }),
  };
}

export type OverlayCache = ReturnType<typeof overlayCache>;

// Sections drawn ahead in the plate worker, by the text of their whole request; the page's cache takes them
// from here, so the first showing of the plate calls the engine on the page thread only for what the
// player's progress adds.
const drawnAhead = new Map<string, Drawn>();
let ahead: Promise<void> = Promise.resolve();

/** The player's progress as the overlay groups read it. */
export type OverlayProgress = Pick<PlateOverlaysProps, 'foundIds' | 'granted' | 'held' | 'completed' | 'innerVisited'>;

/** The keys the overlay cache draws each progress-dependent section by. */
export function overlayKeys(p: OverlayProgress) {
  return {
    found: ids(p.foundIds).join('\n'),
    portals: grantedPortalIds(p.granted).join('\n'),
    completed: ids(p.completed).join('\n'),
    pieces: groundPieceIds(p.held, p.foundIds, p.innerVisited).join('\n'),
  };
}

/**
 * Draws the sections that do not depend on the player's progress (finding marks, the ship, the wormhole,
 * the portals before any is opened) through `draw`, before the plate is shown, and those of `progress` when
 * given (the progress the page starts with), so that uncovering the plate asks the engine on the page
 * thread for nothing. The requests are exactly those the overlay cache will make, so a section found here
 * is the same drawing the engine would give.
 */
export function prepareOverlays(draw: (requests: OverlayRequest[]) => Promise<Drawn[]>, progress?: OverlayProgress): Promise<void> {
  const requests: OverlayRequest[] = [];
  const record = overlayCache((request) => {
    requests.push(request);
    return {};
  });
  record.findingMarks();
  record.ship();
  record.wormhole();
  record.portals('');
  if (progress) {
    const keys = overlayKeys(progress);
    if (keys.portals) record.portals(keys.portals);
    record.foundRings(keys.found);
    record.revealed(keys.completed);
    record.groundPieces(keys.pieces);
  }
  ahead = draw(requests).then(
    (drawn) => {
      requests.forEach((r, i) => { if (drawn[i]) drawnAhead.set(JSON.stringify(r), drawn[i]); });
    },
    () => {},
  );
  return ahead;
}

/** The engine's drawing of a request, taken from the sections drawn ahead when it is one of them. */
export function aheadOr(source: OverlaySource): OverlaySource {
  return (request) => drawnAhead.get(JSON.stringify(request)) ?? source(request);
}

// The page's one cache, made once the engine has loaded and the sections drawn ahead are in, kept for the
// life of the page; a failed engine load is asked again by the next view.
const pageCache = memoOnce(() =>
  Promise.all([engine(), ahead]).then(([e]: [Engine, void]) => overlayCache(aheadOr((request) => plateOverlays(e, request)))));

/** The page's one cache, made once the engine has loaded; null until then. */
function useEngineCache(given?: OverlayCache): OverlayCache | null {
  const [cache, setCache] = useState<OverlayCache | null>(given ?? null);
  useEffect(() => {
    if (given) return;
    let live = true;
    pageCache().then((c) => { if (live) setCache(c); }, () => {});
    return () => { live = false; };
  }, [given]);
  return cache;
}

const Paths = memo(function Paths({ paths, ink }: { paths: readonly DrawnPath[]; ink: string }) {
  // Occluders are not used over the plate; a coloured path (the wormhole) carries its own ink.
  return <>{paths.map((p, i) => drawBucket({ ...p, occlude: false, key: String(i) }, p.colour ?? ink, plateStyle.paper))}</>;
});

const Rings = memo(function Rings({ rings, accent }: { rings: readonly string[]; accent: string }) {
  return <>{rings.map((d) => <path d={d} fill="none" stroke={accent} stroke-width={1.2} stroke-linecap="round" stroke-linejoin="round" />)}</>;
});

// A group the plate view switches by zoom starts hidden: the view shows it from its threshold, so it never
// flashes at the whole-plate zoom before the first frame has run. Re-renders leave the view's switch alone
// because this value never changes.
const switchedOff = Object.freeze({ display: 'none' });

export interface PlateOverlaysProps {
  foundIds: IdCollection;
  granted: IdCollection;
  held: IdCollection;
  completed: IdCollection;
  innerVisited: IdCollection;
  /** Where the wormhole stands for this passage; not drawn until known, so it never shows in a wrong place. */
  wormhole?: Point | null;
  /** The accent of the moment: the near realm's, else the plate's. */
  accent?: string;
  ink?: string;
  /** The plate view's own handles on the groups its frame loop switches. */
  midPortalsRef?: Ref<SVGGElement>;
  nearPortalsRef?: Ref<SVGGElement>;
  /** For tests: a cache over a fake source instead of the page's engine. */
  cache?: OverlayCache;
  /**
   * On the raster path: the groups are drawn into the pen work's bitmaps, their paths handed over here
   * whenever they change (with the player's progress; the found rings also with the accent of the moment),
   * and left empty in the SVG.
   */
  onPen?: (pen: OverlayPen) => void;
}

/** The overlay groups as the pen work's bitmaps draw them on the raster path, in their order. */
export interface OverlayPen {
  midPortals: readonly DrawnPath[];
  nearPortals: readonly DrawnPath[];
  revealed: readonly DrawnPath[];
  pieces: readonly DrawnPath[];
  /** The wormhole about its own origin, and where it stands. */
  wormhole: readonly DrawnPath[];
  at: Point;
  marks: readonly DrawnPath[];
  /** The found rings, and the accent of the moment they are drawn in. */
  rings: readonly string[];
  accent: string;
}

/**
 * The ghost ship, drawn about its own origin for an SVG of its own: it moves every frame, and inside the
 * plate's drawing every move would paint the whole drawing again in web views that repaint a layer's
 * dirty area from its full display list.
 */
export function PlateShip({ shipRef, ink = plateStyle.ink, cache: given }: { shipRef?: Ref<SVGGElement>; ink?: string; cache?: OverlayCache }) {
  const cache = useEngineCache(given);
  const ship = cache?.ship();
  return (
    <g data-layer="ship" ref={shipRef} opacity={0} class="sv-ship">
      <g class="sv-ship-mark"><Paths paths={ship?.mark ?? none} ink={ink} /></g>
      <g class="sv-ship-full"><Paths paths={ship?.full ?? none} ink={ink} /></g>
    </g>
  );
}

/**
 * The overlay groups, in their order inside the plate SVG: mid portals, near portals, revealed artifacts,
 * pieces on the ground, wormhole, finding marks, found rings.
 */
export function PlateOverlays(props: PlateOverlaysProps) {
  const { accent = plateStyle.accent, ink = plateStyle.ink, onPen } = props;
  const cache = useEngineCache(props.cache);
  const { found: foundKey, portals: portalKey, completed: completedKey, pieces: piecesKey } = overlayKeys(props);
  const at = props.wormhole ?? ladderFoot;
  const portalPaths = cache?.portals(portalKey);
  // Each section keeps its identity while what decides it does (the cache's), so the handed-over paths
  // change only with the player's progress.
  const midPortals = portalPaths?.mid ?? none;
  const nearPortals = portalPaths?.near ?? none;
  const revealed = cache?.revealed(completedKey) ?? none;
  const pieces = cache?.groundPieces(piecesKey) ?? none;
  const wormhole = props.wormhole ? cache?.wormhole() ?? none : none;
  const marks = cache?.findingMarks() ?? none;
  const rings = cache?.foundRings(foundKey) ?? NO_RINGS;
  const pen = useMemo<OverlayPen>(() => ({ midPortals, nearPortals, revealed, pieces, wormhole, at, marks, rings, accent }),
    [midPortals, nearPortals, revealed, pieces, wormhole, at.x, at.y, marks, rings, accent]);
  useEffect(() => { onPen?.(pen); }, [onPen, pen]);
  const here = !onPen;
  return (
    <>
      <g data-layer="portals-mid" ref={props.midPortalsRef} style={props.midPortalsRef ? switchedOff : undefined}>
        {here ? <Paths paths={midPortals} ink={ink} /> : null}
      </g>
      <g data-layer="portals-near" ref={props.nearPortalsRef} style={props.nearPortalsRef ? switchedOff : undefined}>
        {here ? <Paths paths={nearPortals} ink={ink} /> : null}
      </g>
      <g data-layer="revealed">{here ? <Paths paths={revealed} ink={ink} /> : null}</g>
      <g data-layer="pieces">{here ? <Paths paths={pieces} ink={ink} /> : null}</g>
      <g
        data-layer="wormhole"
        pointer-events="none"
        transform={`translate(${at.x.toFixed(1)} ${at.y.toFixed(1)})`}
        data-at={`${at.x.toFixed(1)},${at.y.toFixed(1)}`}
      >
        {here ? <Paths paths={wormhole} ink={ink} /> : null}
      </g>
      <g data-layer="finding-marks">{here ? <Paths paths={marks} ink={ink} /> : null}</g>
      <g data-layer="found-rings" opacity={0.75}>{here ? <Rings rings={rings} accent={accent} /> : null}</g>
    </>
  );
}
