// Where keyboard focus rests while a scene is shown: on the scene's own root. A scene takes focus when it is
// shown (unless the player put it somewhere else), and an overlay that closes hands it back here rather
// than leaving it on a handle or on the page's body.
import { useLayoutEffect } from 'preact/hooks';

const roots: HTMLElement[] = [];

/** Whether focus is nowhere in particular: the body, nothing, or an element that has left the page. */
export function focusIsLoose(doc: Document): boolean {
  const active = doc.activeElement as HTMLElement | null;
  return !active || active === doc.body || active === doc.documentElement || !active.isConnected;
}

/** Focuses the newest shown scene's root; false when no scene is shown. */
export function focusScene(): boolean {
  const root = roots[roots.length - 1];
  if (!root || !root.isConnected) return false;
  root.focus({ preventScroll: true });
  return true;
}

/**
 * The root is the scene's focus for exactly as long as it is mounted (a layout effect, like the keys), and
 * takes focus at once when focus is loose or was left on a scene that has gone. `active` false (a covered
 * plate) neither registers nor takes focus.
 */
export function useSceneFocus(root: { readonly current: HTMLElement | null }, active = true): void {
  useLayoutEffect(() => {
    const el = root.current;
    if (!el || !active) return undefined;
    roots.push(el);
    if (focusIsLoose(el.ownerDocument)) el.focus({ preventScroll: true });
    return () => {
      const at = roots.indexOf(el);
      if (at >= 0) roots.splice(at, 1);
      // Focus inside the scene that goes would fall to the body: the scene shown next takes it.
      if (el.contains(el.ownerDocument.activeElement)) queueMicrotask(() => { if (focusIsLoose(el.ownerDocument)) focusScene(); });
    };
  }, [active]);
}
