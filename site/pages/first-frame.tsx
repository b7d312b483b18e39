// The world page's first frame as markup, drawn when the site is built: the tome as the page's own first
// draw makes it, by the same views, in a document of happy-dom's. Never part of the page's scripts.
import { Window } from 'happy-dom';

/** The globals the views and their modules read, taken from `window` while the frame is drawn. */
const GLOBALS = ['window', 'document', 'navigator', 'location', 'history', 'localStorage', 'sessionStorage', 'matchMedia',
  'requestAnimationFrame', 'cancelAnimationFrame', 'getComputedStyle', 'devicePixelRatio', 'HTMLElement', 'Element', 'Node',
  'SVGElement', 'Image', 'MutationObserver', 'PerformanceObserver', 'CustomEvent', 'Event'] as const;

/**
 * The markup `#sv-root` holds after the page's first draw at the bare address (the tome), with no stored
 * state. Throws if that address would open anything but the tome.
 */
export async function firstFrameMarkup(): Promise<string> {
  const window = new Window({ url: 'https://ostmere.invalid/', width: 1440, height: 900 });
  const kept = new Map<string, PropertyDescriptor | undefined>();
  for (const name of GLOBALS) {
    kept.set(name, Object.getOwnPropertyDescriptor(globalThis, name));
    const value = (window as unknown as Record<string, unknown>)[name];
    Object.defineProperty(globalThis, name, { value: typeof value === 'function' && !/^[A-Z]/.test(name) ? value.bind(window) : value, configurable: true, writable: true });
  }
  try {
    const { options, render } = await import('preact');
    // The frame is what the first commit drew: the effects that follow it (drawing into canvases, timers)
    // are never run here.
    const schedule = options.requestAnimationFrame;
    options.requestAnimationFrame = () => {};
    const { worldController, worldView } = await import('./world-view');
    const controller = worldController();
    controller.start();
    if (controller.state().phase !== 'tome') throw new Error(`the bare address opens ${controller.state().phase}, not the tome`);
    const root = window.document.createElement('div');
    window.document.body.append(root);
    render(worldView(controller, null), root as unknown as Element);
    const markup = root.innerHTML;
    render(null, root as unknown as Element);
    controller.dispose();
    options.requestAnimationFrame = schedule;
    return markup;
  } finally {
    for (const [name, was] of kept) {
      if (was) Object.defineProperty(globalThis, name, was);
      else delete (globalThis as Record<string, unknown>)[name];
    }
    await window.happyDOM.close();
  }
}
