// The world page: the Expedition controller over the page's store, timers and address, and its root view
// with a drawn scene for every phase. This entry holds only what the tome's first paint needs; the other
// scenes, the overlays, the engine and the workers come in one module loaded right after that paint.
// The shared looks come first, so every page's own rules follow them.
import '../styles/site.css';
import { render } from 'preact';
import { watchPointer } from '../lib/pointer-seen';
import { artifacts } from '../content/artifacts';
import { pageRealms } from '../content/realms';
import { browserTimers, createExpedition } from '../expedition/controller';
import { Expedition } from '../expedition/Expedition';
import { arrivingScene, sceneSlots } from '../expedition/scene-slots';
import { markTransition } from '../expedition/performance/perf';
import { scrollStore } from '../expedition/store';
import { installWorldPage } from '../expedition/world-page';
import { setEyeRegion } from '../walkable/eye-region';
import { TomeScreen } from '../scenes/tome';
import { afterFirstPaint } from './after-first-paint';

// From the first script on, so the drawn cursor that loads after the paint starts where the pointer is.
watchPointer();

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

type WorldScenes = typeof import('./world-scenes');

const root = document.getElementById('sv-root')!;
const draw = (world: WorldScenes | null): void => {
  render(
    <Expedition
      controller={controller}
      realms={pageRealms}
      artifacts={artifacts}
      scenes={sceneSlots(TomeScreen, world?.scenes ?? null)}
      fallback={world?.fallback ?? arrivingScene}
      overlays={world?.overlays}
    />,
    root,
  );
};

// Drawn again with the same root component, so the controller it started stays as it is. Behind the tome
// the scenes are drawn a task after the module has run, so that neither long task holds back a frame of
// the float or a click on the book.
const arrive = (world: WorldScenes, behindTome: boolean): void => {
  world.startWorld(controller);
  if (behindTome) setTimeout(() => draw(world), 0);
  else draw(world);
};
// Should the module not load (a lost connection on the web), the tome stays readable; opening it shows the
// bare ground, as any scene would whose drawing cannot be made.
const loadWorld = (): Promise<WorldScenes> => import('./world-scenes');

// Started before the first draw (the view would start it then too), so that the phase the address opens
// says what the first paint needs.
controller.start();
if (controller.state().phase === 'tome') {
  draw(null);
  // Fetched the moment the tome has been painted, well before an opening can end, so the plate beneath it
  // is drawn by the time it is uncovered.
  afterFirstPaint(() => { loadWorld().then((world) => arrive(world, true), () => {}); });
} else {
  // A page opened on the plate, a realm or a place paints that scene first: it waits for it.
  loadWorld().then((world) => arrive(world, false), () => draw(null));
}
