// The engine's drawings of artifacts, plate overlays, the tome cover, the cursors and the cards:
// typed requests in, decoded drawings out. Every function is synchronous over a loaded `Engine`, so
// it runs the same in the page, in a worker and in Node.
import type { Engine } from './engine';
import type { ResultReader } from './result';
import type { Point, Stroke } from './types';

// One drawn path, ready for an SVG path element: strokes the engine has merged by look (equal
// width, opacity and kind), with the caller's weight and tone already applied. `colour` is present
// only where a drawing is not in ink (the wormhole).
export interface DrawnPath {
  d: string;
  w: number;
  o: number;
  fill: boolean;
  occlude: boolean;
  colour?: string;
}

// Batching weight (width factor) and tone (opacity factor).
export interface Look {
  weight?: number;
  tone?: number;
}

interface ArtifactBase extends Look {
  /** The artifact's `form`; an unknown form draws as "faceted-key". */
  form: string;
  /** The artifact's piece count. */
  count: number;
  /** Size in scene units. */
  size: number;
  /** The seed text, hashed by the engine (for example the piece id, or the artifact id + "-whole"). */
  key: string;
}

export type ArtifactDrawingRequest =
  | (ArtifactBase & { mode: 'piece'; index: number })
  | (ArtifactBase & { mode: 'whole' })
  | (ArtifactBase & { mode: 'partial'; held: readonly number[] });

/** One of the two whole artifacts of a pair. */
export interface PairArtifact {
  /** The artifact's `form`; an unknown form draws as "faceted-key". */
  form: string;
  /** The artifact's piece count. */
  count: number;
}

// Two whole artifacts lying one over the other inside a ring, all drawn from one generator.
export interface PairDrawingRequest extends Look {
  /** The seed text, hashed by the engine (the key id + "-pair"). */
  key: string;
  first: PairArtifact;
  second: PairArtifact;
  /** A closed pair draws its ring twice and adds three spokes and a small centre circle. */
  closed: boolean;
  /** The artifacts' size (0.78 × 64 unless given) and the ring's radius (35.84 unless given). */
  size?: number;
  radius?: number;
}

// The pair picture about (0, 0), in drawing order. The artifacts come already at 0.8 of the
// weighted width and 0.4 of the toned opacity, each about its own centre: the caller shifts them
// apart. The ring, spokes and centre circle are bare paths for the caller to stroke.
export interface PairDrawing {
  first: DrawnPath[];
  second: DrawnPath[];
  /** One pass while open, two once closed. */
  ring: string[];
  /** Three while closed, none while open. */
  spokes: string[];
  /** One while closed, none while open. */
  hub: string[];
}

export interface OverlayFinding {
  id: string;
  kind: string;
  at: Point;
}

export interface OverlayPortal {
  id: string;
  form: string;
  at: Point;
  layer: 'mid' | 'near' | 'opened';
}

export interface OverlayPiece {
  id: string;
  /** Its artifact's form, the artifact's piece count and its own index. */
  form: string;
  count: number;
  index: number;
  /** Plate position. */
  at: Point;
}

// Every section is optional: the engine draws only the sections asked for, so each can be
// recomputed on its own trigger.
export interface OverlayRequest extends Look {
  /** Finding marks, in catalogue order. */
  findings?: readonly OverlayFinding[];
  /** Rings over recorded findings. */
  found?: readonly OverlayFinding[];
  /** All portals of the catalogue and the granted ids. */
  portals?: { portals: readonly OverlayPortal[]; granted: readonly string[] };
  /** Completed artifacts with their realms; ids without a survey correction draw nothing. */
  revealed?: readonly { id: string; realmSlug: string }[];
  /** Pieces to draw on the ground (the caller has already applied the availability rule). */
  pieces?: readonly OverlayPiece[];
  /** The wormhole for this passage count; without `outline` the engine's own land outline is used. */
  wormhole?: { step: number; ladder: Point; outline?: readonly Point[] };
  /** The found pulse's circle. */
  pulse?: boolean;
  /** The ghost ship's mark and full drawing, about (0, 0), bow toward +x. */
  ship?: boolean;
}

export interface PlateOverlays {
  findingMarks?: DrawnPath[];
  /** One-pass ring paths, to be stroked in the accent of the moment (width 1.2). */
  foundRings?: string[];
  /** A circle of radius 34 about (0, 0); the view strokes it in the accent and animates it. */
  foundPulse?: string;
  portals?: { mid: DrawnPath[]; near: DrawnPath[] };
  revealed?: DrawnPath[];
  groundPieces?: DrawnPath[];
  /** Position and coloured drawing about (0, 0). */
  wormhole?: { at: Point; paths: DrawnPath[] };
  ship?: { mark: DrawnPath[]; full: DrawnPath[] };
}

export interface TomeStroke {
  d: string;
  w: number;
  /** Opacity of this stroke inside the group (1 unless the cover says otherwise). */
  o: number;
}

// The cover drawing in its 300 × 420 box: `lines` in paint order (outer frame, inner frame, four
// corner marks, upper and lower lids, iris passes, pupil pass, scuff), and the blot's outline.
export interface TomeDrawing {
  lines: TomeStroke[];
  blot: string;
}

export interface CursorDrawings {
  eye: { almond: string; lid: string; lashes: string };
  quill: { barbs: string[]; shaft: string; nib: string; nibBack: string };
  ghost: { body: string; upperLid: string; lowerLid: string; wisp: string };
}

// The drawn parts of the discovery card for one finding.
export interface FindingCardDrawings {
  /** The stitched left edge in its 16 × 260 box. */
  edge: string;
  /** The finding's mark at (60, 96) in the 120 × 130 picture, widths × 1.9. */
  picture: DrawnPath[];
  /** The seal's outline about (0, 0), radius 13, and the paper lozenge laid on it. */
  seal: string;
  sealMark: string;
}

type SceneEntry = 'artifact' | 'pair' | 'overlays' | 'tome' | 'cursors' | 'cards' | 'furniture';
function call(engine: Engine, entry: SceneEntry, request: object): ResultReader {
  return engine.call(entry, request);
}

/** A result's strokes as drawn paths, each with its colour when the engine gave one. */
export function readPaths(r: ResultReader): DrawnPath[] {
  return r.strokes().map((s: Stroke) => {
    const p: DrawnPath = { d: s.d, w: s.w, o: s.o, fill: s.fill === true, occlude: s.occlude === true };
    if (s.colour !== undefined) p.colour = s.colour;
    return p;
  });
}

const xy = (p: Point) => [p.x, p.y];

/** A piece, the whole artifact or the artifact with only the held pieces drawn fully. */
export function artifactDrawing(engine: Engine, request: ArtifactDrawingRequest): DrawnPath[] {
  return readPaths(call(engine, 'artifact', request));
}

/** Two whole artifacts lying together in their ring, as the Scroll shows a pairing. */
export function pairDrawing(engine: Engine, request: PairDrawingRequest): PairDrawing {
  const r = call(engine, 'pair', request);
  const first = readPaths(r);
  const second = readPaths(r);
  return { first, second, ring: r.strings(), spokes: r.strings(), hub: r.strings() };
}

/** The plate's overlay drawings asked for in the request. */
export function plateOverlays(engine: Engine, request: OverlayRequest): PlateOverlays {
  const body: Record<string, unknown> = { weight: request.weight, tone: request.tone };
  if (request.findings) body.findings = request.findings.map((f) => ({ id: f.id, kind: f.kind, at: xy(f.at) }));
  if (request.found) body.found = request.found.map((f) => ({ id: f.id, kind: f.kind, at: xy(f.at) }));
  if (request.portals)
    body.portals = {
      portals: request.portals.portals.map((p) => ({ id: p.id, form: p.form, layer: p.layer, at: xy(p.at) })),
      granted: request.portals.granted,
    };
  if (request.revealed) body.revealed = request.revealed;
  if (request.pieces)
    body.pieces = request.pieces.map((p) => ({ id: p.id, form: p.form, count: p.count, index: p.index, at: xy(p.at) }));
  if (request.wormhole)
    body.wormhole = {
      step: request.wormhole.step,
      ladder: xy(request.wormhole.ladder),
      ...(request.wormhole.outline ? { outline: request.wormhole.outline.map(xy) } : {}),
    };
  if (request.pulse) body.pulse = true;
  if (request.ship) body.ship = true;
  const r = call(engine, 'overlays', body);
  const out: PlateOverlays = {};
  // Sections come back in a fixed order, each behind a presence flag.
  if (r.flag()) out.findingMarks = readPaths(r);
  if (r.flag()) out.foundRings = r.strings();
  if (r.flag()) out.foundPulse = r.string();
  if (r.flag()) out.portals = { mid: readPaths(r), near: readPaths(r) };
  if (r.flag()) out.revealed = readPaths(r);
  if (r.flag()) out.groundPieces = readPaths(r);
  if (r.flag()) {
    const at = { x: r.number(), y: r.number() };
    out.wormhole = { at, paths: readPaths(r) };
  }
  if (r.flag()) out.ship = { mark: readPaths(r), full: readPaths(r) };
  return out;
}

/** The tome's cover drawing (seed "tome-cover"). */
export function tomeDrawing(engine: Engine): TomeDrawing {
  const r = call(engine, 'tome', {});
  const lines: TomeStroke[] = [];
  for (let n = r.number(), i = 0; i < n; i++) {
    const w = r.number();
    const o = r.number();
    lines.push({ d: r.string(), w, o });
  }
  return { lines, blot: r.string() };
}

/** The eye, quill and ghost shapes (seeds "eye-almond", "the-quill", "the-ghost"). */
export function cursorDrawings(engine: Engine): CursorDrawings {
  const r = call(engine, 'cursors', {});
  const eye = { almond: r.string(), lid: r.string(), lashes: r.string() };
  const barbs = r.strings();
  const quill = { barbs, shaft: r.string(), nib: r.string(), nibBack: r.string() };
  const ghost = { body: r.string(), upperLid: r.string(), lowerLid: r.string(), wisp: r.string() };
  return { eye, quill, ghost };
}

/** The stitched edge, the finding picture and the wax seal of a finding's discovery card. */
export function cardDrawings(engine: Engine, finding: { id: string; kind: string }): FindingCardDrawings {
  const r = call(engine, 'cards', { id: finding.id, kind: finding.kind });
  const edge = r.string();
  const picture = readPaths(r);
  return { edge, picture, seal: r.string(), sealMark: r.string() };
}

/** The plate furniture's pen work, merged by look with the plate style's weight and tone. */
export interface FurnitureDrawings {
  /** The three ruled rectangles of the frame. */
  frame: DrawnPath[];
  /** The title block's three rules. */
  titleRules: DrawnPath[];
  /** The little circle between two short rules under the title, drawn at half opacity by the page. */
  titleOrnament: DrawnPath[];
  /** Pencil circles round the territories' anchors, the guide lines and the crossed-out circle. */
  workings: DrawnPath[];
  /** The paper panel behind the title block: its paper first, then its inked rules. */
  titleCartouche: DrawnPath[];
}

export interface FurnitureRequest extends Look {
  /** The territories' anchors in territory order: the workings circle some of them. */
  anchors: readonly Point[];
}

/**
 * The frame, the title's rules and ornament, the workings and the title's cartouche (seeds "plate-frame",
 * "atlas-title", "workings", "atlas-cartouche").
 */
export function furnitureDrawings(engine: Engine, request: FurnitureRequest): FurnitureDrawings {
  const r = call(engine, 'furniture', { weight: request.weight, tone: request.tone, anchors: request.anchors.map(xy) });
  const frame = readPaths(r), titleRules = readPaths(r), titleOrnament = readPaths(r), workings = readPaths(r);
  return { frame, titleRules, titleOrnament, workings, titleCartouche: readPaths(r) };
}
