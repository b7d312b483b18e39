// Shapes that cross the engine boundary.

export interface Point {
  x: number;
  y: number;
}

// One drawn mark: `d` path text with one-decimal coordinates, `w` width (0 for a fill), `o` opacity.
export interface Stroke {
  d: string;
  w: number;
  o: number;
  fill?: boolean;
  occlude?: boolean;
  colour?: string;
}

// A generator is named by a number (taken as unsigned 32-bit) or by a key the engine hashes.
export type SeedChoice = { seed: number } | { key: string };

export interface GlyphRequest {
  name: string;
  x?: number;
  y?: number;
  size?: number;
  width?: number;
  height?: number;
  kind?: string;
  open?: boolean;
  count?: number;
  radius?: number;
  scale?: number;
  points?: Point[];
}

export interface GlyphDrawing {
  sortY: number;
  strokes: Stroke[];
}

export type BuilderOp =
  | 'smoothPath'
  | 'polylinePath'
  | 'curveStroke'
  | 'lineStroke'
  | 'sketchStroke'
  | 'taperedStroke'
  | 'hatchFill'
  | 'scribbleCircle'
  | 'blobPath';
export type PointBuilderOp = 'resample' | 'jitterPoints' | 'scatterInPolygon' | 'blobOutline';

// Arguments of a builder call, named as the engine names them; points as [x, y] pairs or objects.
export interface BuilderRequest {
  op: BuilderOp | PointBuilderOp;
  seed?: number;
  key?: string;
  points?: ReadonlyArray<readonly [number, number] | Point>;
  closed?: boolean;
  jitter?: number;
  step?: number;
  count?: number;
  width?: number;
  opacity?: number;
  startWidth?: number;
  endWidth?: number;
  centre?: readonly [number, number];
  radius?: number;
  passes?: number;
  options?: Record<string, number | boolean>;
}

export interface RealmInfluence {
  slug: string;
  biome: string;
  influence: number;
}

export interface TerrainSample {
  onLand: boolean;
  coastDistance: number;
  ridgeHeight: number;
  riverDistance: number;
  fieldDensity: number;
  inVoid: boolean;
  settlementScore: number;
  biome: string;
  countrysideBiome: string;
  forest: string | null;
  forestDensity: number;
  water: string | null;
  openLand: string | null;
}

export interface Geography {
  seats: { slug: string; seat: Point }[];
  links: { from: string; to: string; linkClass: 'major' | 'secondary' | 'track'; key: string }[];
  voids: { x: number; y: number; r: number }[];
}
