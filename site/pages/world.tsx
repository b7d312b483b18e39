// The world page: the Expedition controller over the page's store, timers and address, and its root view
// with a drawn scene for every phase.
import { render } from 'preact';
import { artifacts } from '../content/artifacts';
import { pageRealms } from '../content/realms';
import { browserTimers, createExpedition } from '../expedition/controller';
import { Expedition } from '../expedition/Expedition';
import type { OverlaySlots, SceneSlots } from '../expedition/scene-slots';
import { markTransition } from '../expedition/performance/perf';
import { quality, tierSettings } from '../expedition/performance/quality';
import { scrollStore } from '../expedition/store';
import { installWorldPage } from '../expedition/world-page';
import { AtlasScene, preparePagePlate } from '../plate/AtlasScene';
import { setEyeRegion } from '../walkable/eye-region';
import { PlaceScene } from '../scenes/place/PlaceScene';
import { engine } from '../engine';
import { cursorDrawings, tomeDrawing } from '../engine';
import { engineCardDrawings, provideCardDrawings } from '../journal/card-kit';
import { DiscoveryCard } from '../journal/DiscoveryCard';
import { Journal } from '../journal/Journal';
import { PieceCard } from '../journal/PieceCard';
import { PromptLine } from '../journal/PromptLine';
import { WholeArtifactCard } from '../journal/WholeArtifactCard';
import { cursors, provideCursorDrawings } from '../scenes/cursors';
import { provideTomeDrawing, TomeScreen } from '../scenes/tome';
import { prepareRealmsAhead, RealmInterior } from '../scenes/realm';
import { AscentScene, SpaceScene } from '../scenes/sky';
import { InnerScene, prepareInnerAhead } from '../scenes/inner';
import { afterFirstPaint } from './after-first-paint';
import '../styles/site.css';

/** One drawn scene per phase; the controller's acts stay as they are. */
const scenes: SceneSlots = {
  tome: TomeScreen,
  opening: TomeScreen,
  // One component for the three phases, so the plate stays mounted through entering and the threshold.
  world: AtlasScene,
  entering: AtlasScene,
  threshold: AtlasScene,
  realm: RealmInterior,
  place: PlaceScene,
  ascent: AscentScene,
  'inner-ascent': AscentScene,
  space: SpaceScene,
  'inner-space': SpaceScene,
  inner: InnerScene,
};

const overlays: OverlaySlots = {
  prompt: PromptLine,
  discoveryCard: DiscoveryCard,
  pieceCard: PieceCard,
  wholeCard: WholeArtifactCard,
  journal: Journal,
  cursors,
};

// The tome, the cursors and the cards are readable before the engine has loaded and take their drawings
// when it has; a drawing it cannot make leaves them as they are.
const attempt = <T,>(make: () => T): T | null => {
  try {
    return make();
  } catch {
    return null;
  }
};
const controller = createExpedition({
  store: scrollStore,
  realms: pageRealms,
  timers: browserTimers(),
  location: () => window.location,
  history: window.history,
  mark: markTransition,
  install: installWorldPage,
  setEyeRegion,
});
// A realm's tableau is composed in a worker as soon as the player nears or enters it.
prepareRealmsAhead(controller);
// The Inner Lands are drawn in their worker before the first crossing.
prepareInnerAhead(controller, () => scrollStore.current().innerVisited);

// Nothing of this is needed for the tome's first paint: the engine's download and compile and the plate
// worker's start wait until it has been painted, so they do not hold it back. A page opened on the plate
// or a realm needs them for its first paint, and starts them at once.
const startEngineAndPlate = (): void => {
  engine().then((loaded) => {
    provideTomeDrawing(attempt(() => tomeDrawing(loaded)));
    provideCursorDrawings(attempt(() => cursorDrawings(loaded)));
    provideCardDrawings(engineCardDrawings(loaded));
  }, () => {});

  // The plate is built in the worker while the tome is shown, at the density of the page's quality tier.
  if (typeof Worker === 'function') {
    preparePagePlate({
      density: () => tierSettings[quality.current().tier].density,
      watchDensity: quality.subscribe,
      progress: () => {
        const { discoveryIds } = scrollStore.read();
        const { granted, held, completed, innerVisited } = scrollStore.holdings();
        return { foundIds: discoveryIds, granted, held, completed, innerVisited };
      },
    });
  }
};
if (controller.state().phase === 'tome') afterFirstPaint(startEngineAndPlate);
else startEngineAndPlate();

render(
  <Expedition
    controller={controller}
    realms={pageRealms}
    artifacts={artifacts}
    scenes={scenes}
    // A phase whose subject is missing (a realm the page does not list) shows the plate beneath it all.
    fallback={AtlasScene}
    overlays={overlays}
  />,
  document.getElementById('sv-root')!,
);
