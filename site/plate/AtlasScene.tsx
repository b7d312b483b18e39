// The plate at the page's level: the realm list it is drawn for, its preparation while the tome is still
// shown, and the plate view in the controller's scene slot.
import { pageRealms } from '../content/realms';
import type { SceneContext } from '../expedition/scene-slots';
import { memoByIdentity } from '../lib/memo';
import { prepareOverlays, type OverlayProgress } from './PlateOverlays';
import { plateMarks, plateWandererShapes, prepareScene, workerOverlays } from './plate-client';
import { outerPlate, outerPortals, sceneKey, type SceneRealm } from './scene';
import { plateStyle } from './style';
import { WANDERER_HEIGHT } from './plate-drawings';
import { AtlasMap } from './AtlasMap';

/** The realms as the generator takes them: slug, name and the first performer's display name. */
export function sceneRealms(realms: SceneContext['realms']): SceneRealm[] {
  return realms.map((r) => ({ slug: r.slug, name: r.name, artist: r.artists[0]?.displayName ?? '' }));
}

/** One list per realm catalogue, kept as long as the catalogue lives, so the plate's inputs keep their identity across draws. */
const memoRealms: (realms: SceneContext['realms']) => SceneRealm[] = memoByIdentity(sceneRealms);

export interface PagePlate {
  realms?: SceneContext['realms'];
  /** The plate density the page will show (the quality tier's). */
  density(): number;
  /** Calls back whenever the density may have changed (the tier's measurement settling); returns the stop. */
  watchDensity(onChange: () => void): () => void;
  /** The player's progress when the page starts, whose overlay sections are drawn ahead with the rest. */
  progress?: () => OverlayProgress;
}

/**
 * Starts the page's plate in the worker as soon as the page has started, for the page's density (again if
 * it changes), so that it is built while the tome is shown and opening rather than after. The plate view
 * takes the same build from the client's cache.
 */
export function preparePagePlate({ realms = pageRealms, density, watchDensity, progress }: PagePlate): () => void {
  const list = memoRealms(realms);
  const prepare = () => {
    const d = density();
    prepareScene(sceneKey(d, list, outerPortals), outerPlate(list), d);
    plateMarks(plateStyle.landHatch).catch(() => {});
    plateWandererShapes(WANDERER_HEIGHT).catch(() => {});
  };
  // After the first draw: the root view reads (and so settles) the tier before the plate is asked for.
  // The fixed overlays follow the quick pass in the worker's queue.
  const timer = setTimeout(() => {
    prepare();
    prepareOverlays(workerOverlays, progress?.());
  }, 0);
  const unsubscribe = watchDensity(prepare);
  return () => {
    clearTimeout(timer);
    unsubscribe();
  };
}

/** The plate in the controller's scene slot: the phases "world", "entering" and "threshold" share it. */
export function AtlasScene(ctx: SceneContext) {
  const { controller, scroll, holdings } = ctx;
  const realms = memoRealms(ctx.realms);
  return (
    <AtlasMap
      density={ctx.density}
      covered={ctx.covered}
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
