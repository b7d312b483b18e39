// When a page's start-up work that its first paint does not need may begin.

// Should the browser never report a contentful paint (nothing drawn yet, a web view without paint timing),
// the work starts this long after the page's first frame instead.
const FALLBACK_MS = 500;

/**
 * Calls `then` once, after the page's first contentful paint has been presented (the browser's paint
 * timing entry is written then; a frame callback alone runs before its frame reaches the screen, and a
 * request made there still races the paint). In a hidden page, or without frames (Node), a plain task
 * stands in.
 */
export function afterFirstPaint(then: () => void): void {
  let done = false;
  let observer: PerformanceObserver | null = null;
  const run = (): void => {
    if (done) return;
    done = true;
    observer?.disconnect();
    setTimeout(then, 0);
  };
  if (typeof requestAnimationFrame !== 'function' || typeof document === 'undefined' || document.visibilityState === 'hidden') {
    run();
    return;
  }
  if (typeof PerformanceObserver === 'function' && PerformanceObserver.supportedEntryTypes?.includes('paint')) {
    observer = new PerformanceObserver((list) => {
      if (list.getEntries().some((e) => e.name === 'first-contentful-paint')) run();
    });
    observer.observe({ type: 'paint', buffered: true });
    requestAnimationFrame(() => setTimeout(run, FALLBACK_MS));
  } else {
    requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(run, 0)));
  }
}
