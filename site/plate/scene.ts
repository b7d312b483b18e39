// The plate scene as the view consumes it: bucketed lists and tiles as they arrive from the generator, and
// the key each built scene is kept under (the client keeps them, for the life of the page).
import type { Point } from '../content/content';
import { portals } from '../content/portals';
import { memoByIdentity } from '../lib/memo';
import type { PathBucket } from './bucket';
import type { PlateScene, PlateTerritory, PlateTile } from '../engine';
import type { PlateSubject } from './plate-client';

export type { PlateScene, PlateTerritory, PlateTile } from '../engine';

/** What the layers draw: the detail pass's lists once it has run, the quick pass's before. */
export interface DrawnScene {
  land: PlateScene['land'];
  far: readonly PathBucket[];
  mid: readonly PathBucket[];
  midTiles: readonly PlateTile[];
  nearTiles: readonly PlateTile[];
  microTiles: readonly PlateTile[];
  territories: readonly PlateTerritory[];
  detailed: boolean;
}

/** Kept by the scene's identity so that every list keeps its identity across frames. */
export const drawnScene: (scene: PlateScene) => DrawnScene = memoByIdentity((scene) => {
  const d = scene.detail;
  return {
    land: scene.land,
    far: scene.far,
    mid: d ? d.mid : scene.mid,
    midTiles: d ? d.midTiles : scene.midTiles,
    nearTiles: d ? d.nearTiles : scene.nearTiles,
    microTiles: d ? d.microTiles : scene.microTiles,
    territories: scene.territories,
    detailed: d !== null,
  };
});

export interface SceneRealm {
  slug: string;
  name: string;
  artist: string;
}

/** Density and realm slugs, so that a tier change or another realm list builds its own plate. */
/** What a plate is drawn from: two plates share a cache entry only when all of it is the same. */
export function sceneKey(density: number, realms: readonly { slug: string }[], portals: readonly { x: number; y: number }[] = []): string {
  const base = `${density}|${realms.map((r) => r.slug).join(',')}`;
  return portals.length ? `${base}|${portals.map((p) => `${p.x},${p.y}`).join(';')}` : base;
}

// The catalogue's portals in its order, whose sigils the outer lands' detail pass draws.
export const outerPortals: readonly Point[] = Object.freeze(portals.map((p) => ({ x: p.at.x, y: p.at.y })));

/** The outer lands' plate: these realms and the catalogue's portals. */
export function outerPlate(realms: readonly SceneRealm[]): PlateSubject {
  return { realms, portals: outerPortals };
}
