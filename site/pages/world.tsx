// The world page: the Expedition controller and its root view with a drawn scene for every phase. This
// entry holds only what the tome's first paint needs; the other scenes, the overlays, the engine and the
// workers come in one module loaded right after that paint. The built page already holds the tome's first
// frame (the build draws it with these same views), painted before this script runs.
// The shared looks come first, so every page's own rules follow them.
import '../styles/site.css';
import { render } from 'preact';
import { watchPointer } from '../lib/pointer-seen';
import { afterFirstPaint } from './after-first-paint';
import { worldController, worldView, type WorldScenes } from './world-view';

// From the first script on, so the drawn cursor that loads after the paint starts where the pointer is.
watchPointer();

const controller = worldController();

const root = document.getElementById('sv-root')!;
const draw = (world: WorldScenes | null): void => render(worldView(controller, world), root);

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
// The root no longer holds the built first frame once drawn here.
const taken = (): void => { delete root.dataset.svFirstFrame; };
if (controller.state().phase === 'tome') {
  // Drawn afresh in place of the built frame, in one task, so that no frame shows anything between (the
  // float starts again a few frames in, where it has not yet moved a hundredth of a pixel). Drawn over the
  // built elements instead, WebKitGTK spent 80-110 ms on the opening's last frame (tome bench, three runs).
  root.replaceChildren();
  draw(null);
  taken();
  // A click on the book before this script ran (the page's loader kept it) opens the book now, by the
  // book's own way in, which starts the flight from where the float has it.
  if ('svOpenAsked' in root.dataset) {
    delete root.dataset.svOpenAsked;
    root.querySelector<HTMLElement>('.sv-tome-button')?.click();
  }
  // Fetched the moment the tome has been painted, well before an opening can end, so the plate beneath it
  // is drawn by the time it is uncovered.
  afterFirstPaint(() => { loadWorld().then((world) => arrive(world, true), () => {}); });
} else {
  // A page opened on the plate, a realm or a place paints that scene first: it waits for it, showing
  // nothing of the tome meanwhile (the page's loader takes the built frame away for such an address).
  root.replaceChildren();
  taken();
  loadWorld().then((world) => arrive(world, false), () => draw(null));
}
