// The sky above the plate: its size, the vessel's mooring, the silky way, the celestial bodies,
// the curiosities and the links drawn between bodies.
import skyData from '../../world/data/sky.json';
import type { Point } from './content';

export type CelestialKind = 'moon' | 'castle' | 'planet' | 'asteroid-field';

export interface CelestialBody {
  id: string;
  kind: CelestialKind;
  /** Null bodies are listed as "an unnamed body" and named "An unnamed world" as places. */
  name: string | null;
  at: Point;
  r: number;
  /** The drawing and surface recipe. */
  character: string;
  note: string | null;
  /** The slug of the performer whose ground it is (two bodies only). */
  domain?: string;
}

export interface SkyCuriosity {
  id: string;
  at: Point;
  form: string;
  note: string;
  layer: 'far' | 'mid' | 'near';
}

export interface SkyLink {
  from: string;
  to: string;
  kind: 'orbit' | 'debris' | 'tether' | 'crossing';
}

export const skyWidth: number = skyData.width;
export const skyHeight: number = skyData.height;

/** Where the vessel waits in the sky, and how near it must be to board it. */
export const mooring: Point = Object.freeze({ ...skyData.mooring });
export const mooringRadius: number = skyData.mooringRadius;

/** The foot of the ladder on the plate, in plate units. */
export const ladderFoot: Point = Object.freeze({ ...skyData.ladderFoot });

const freezePoint = (p: Point): Point => Object.freeze({ x: p.x, y: p.y });

/** The eleven points the band runs through. */
export const silkyWaySpine: readonly Point[] = Object.freeze(skyData.silkyWay.spine.map(freezePoint));

/** The band as a sky entry: things whose place is the silky way are put at its sixth point. */
export const silkyWay: Readonly<{ id: string; name: string; at: Point }> = Object.freeze({
  id: skyData.silkyWay.id,
  name: skyData.silkyWay.name,
  at: silkyWaySpine[5],
});

/** Half-width of the band at fraction t of its length (t is clamped to the band). */
export function silkyWayWidth(t: number): number {
  const u = Number.isNaN(t) ? 0 : Math.min(1, Math.max(0, t));
  return 90 + 330 * Math.sin(Math.PI * u);
}

export const celestialBodies: readonly CelestialBody[] = Object.freeze(
  (skyData.bodies as CelestialBody[]).map((b) => Object.freeze({ ...b, at: freezePoint(b.at) })),
);

const bodyById = new Map(celestialBodies.map((b) => [b.id, b]));

export function celestialById(id: string): CelestialBody | undefined {
  return bodyById.get(id);
}

/** Whether an id names a body (only such ids are ever recorded as sighted). */
export function isCelestial(id: unknown): id is string {
  return typeof id === 'string' && bodyById.has(id);
}

export const skyCuriosities: readonly SkyCuriosity[] = Object.freeze(
  (skyData.curiosities as SkyCuriosity[]).map((c) => Object.freeze({ ...c, at: freezePoint(c.at) })),
);

export const skyLinks: readonly SkyLink[] = Object.freeze(
  (skyData.links as SkyLink[]).map((l) => Object.freeze({ ...l })),
);
