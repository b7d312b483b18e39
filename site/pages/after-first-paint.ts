// When a page's start-up work that its first paint does not need may begin.

/**
 * Calls `then` once the page's first frame has been painted: the frame callback runs just before that
 * frame's paint, so a task posted from it runs after the paint. Without frames (a hidden tab, Node) a
 * plain task stands in.
 */
export function afterFirstPaint(then: () => void): void {
  if (typeof requestAnimationFrame !== 'function' || document.visibilityState === 'hidden') {
    setTimeout(then, 0);
    return;
  }
  requestAnimationFrame(() => setTimeout(then, 0));
}
