// The world page's controller and root view, made the same way by the page and by the build, which writes
// the view's first frame (the tome) into the page so that it is painted before any script has run.
import { artifacts } from '../content/artifacts';
import { pageRealms } from '../content/realms';
import { browserTimers, createExpedition, type Expedition as Controller } from '../expedition/controller';
import { Expedition } from '../expedition/Expedition';
import { arrivingScene, sceneSlots } from '../expedition/scene-slots';
import { markTransition } from '../expedition/performance/perf';
import { scrollStore } from '../expedition/store';
import { installWorldPage } from '../expedition/world-page';
import { setEyeRegion } from '../walkable/eye-region';
import { TomeScreen } from '../scenes/tome';

export type WorldScenes = typeof import('./world-scenes');

/** The Expedition controller over the page's store, timers and address. */
export function worldController(): Controller {
  return createExpedition({
    store: scrollStore,
    realms: pageRealms,
    timers: browserTimers(),
    location: () => window.location,
    history: window.history,
    mark: markTransition,
    install: installWorldPage,
    setEyeRegion,
  });
}

/** The root view: the tome alone until the scenes module is in, then every scene and overlay. */
export function worldView(controller: Controller, world: WorldScenes | null) {
  return (
    <Expedition
      controller={controller}
      realms={pageRealms}
      artifacts={artifacts}
      scenes={sceneSlots(TomeScreen, world?.scenes ?? null)}
      fallback={world?.fallback ?? arrivingScene}
      overlays={world?.overlays}
    />
  );
}
