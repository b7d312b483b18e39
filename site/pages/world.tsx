// The world page: the Expedition controller over the page's store, timers and address, and its root view
// with the scenes that exist so far.
import { render } from 'preact';
import { artifacts } from '../content/artifacts';
import { pageRealms } from '../content/realms';
import { browserTimers, createExpedition } from '../expedition/controller';
import { Expedition, type OverlaySlots, type SceneSlots } from '../expedition/Expedition';
import { markTransition } from '../expedition/perf';
import { scrollStore } from '../expedition/store';
import { installWorldPage } from '../expedition/world-page';
import { setEyeRegion } from '../scenes/eye-region';
import {
  MissingStandIn, placeholderScenes, StandInDiscoveryCard, StandInPieceCard, StandInWholeCard,
} from '../scenes/placeholders';
import '../styles/site.css';

/** One scene per phase. A drawn scene replaces its stand-in here; the controller's acts stay as they are. */
const scenes: SceneSlots = { ...placeholderScenes };

const overlays: OverlaySlots = {
  discoveryCard: StandInDiscoveryCard,
  pieceCard: StandInPieceCard,
  wholeCard: StandInWholeCard,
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

render(
  <Expedition
    controller={controller}
    realms={pageRealms}
    artifacts={artifacts}
    scenes={scenes}
    fallback={MissingStandIn}
    overlays={overlays}
  />,
  document.getElementById('sv-root')!,
);
