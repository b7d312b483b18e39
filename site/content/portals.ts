// The portals: fixed landmarks on the plate, sealed until their realm's artifact is whole, each
// leading into that realm's mirror in the Inner Lands.
import portalData from '../../world/data/portals.json';
import type { Point } from './content';
import { nearestWithin } from './findings';

export type PortalLayer = 'mid' | 'near' | 'opened';

export interface Portal {
  id: string;
  name: string;
  /** The landmark picture that marks it on the plate. */
  form: string;
  at: Point;
  /** The artifact whose power grants this portal. */
  requires: string;
  /** The inner realm it leads to. */
  leadsTo: string;
  radius: number;
  /** One sentence describing it sealed. */
  sealed: string;
  /** One sentence describing it opened. */
  open: string;
}

interface PortalRow extends Portal {
  layer: PortalLayer;
}

const rows = portalData.portals as PortalRow[];

export const portals: readonly Portal[] = Object.freeze(
  rows.map(({ layer: _layer, ...portal }) => Object.freeze({ ...portal, at: Object.freeze({ ...portal.at }) })),
);

const byId = new Map(portals.map((p) => [p.id, p]));
const layerById = new Map(rows.map((r) => [r.id, r.layer]));

/** The portal of an id, or nothing. */
export function portalById(id: string): Portal | undefined {
  return byId.get(id);
}

export function isPortal(id: unknown): id is string {
  return typeof id === 'string' && byId.has(id);
}

/** The plate layer a portal is drawn with; ids outside the table read "near". */
export function portalLayer(id: string): PortalLayer {
  return layerById.get(id) ?? 'near';
}

export interface NearPortal {
  portal: Portal;
  distance: number;
}

/** The nearest portal whose circle holds the point, by the findings' nearness rule. */
export function nearestPortal(point: Point): NearPortal | undefined {
  const near = nearestWithin(portals, point);
  return near && { portal: near.item, distance: near.distance };
}
