// What the world page switches on while it is shown, and switches off again when it goes away.
import { installLinkCapture } from './adapters';
import { installPerfGlobals } from './performance/perf';
import { installStoreProbe, scrollStore } from './store';

/**
 * Starts the store, captures outside-link clicks on the desktop, and offers `__svPerf`, `__svPerfReset` and
 * `__svStore` on the window. Returns the function that undoes all of it, for the page's teardown.
 */
export function installWorldPage(): () => void {
  scrollStore.start();
  const stops = [installLinkCapture(), installPerfGlobals(), installStoreProbe()];
  return () => {
    for (const stop of stops.reverse()) stop();
  };
}
