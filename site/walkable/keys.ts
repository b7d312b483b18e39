// Keys on the window while a walkable view is shown: held movement keys, the act keys, and any keys of the
// view's own (M for the whole plate, Escape to leave). Keys meant for a button, a field or a card are left
// alone.
import { useEffect, useRef } from 'preact/hooks';
import type { Point } from '../content/content';

const movementKeys: Readonly<Record<string, readonly [number, number]>> = {
  a: [-1, 0], arrowleft: [-1, 0],
  d: [1, 0], arrowright: [1, 0],
  w: [0, -1], arrowup: [0, -1],
  s: [0, 1], arrowdown: [0, 1],
};

/** w a s d and the arrows, by lower-cased key name. */
export function isMovementKey(key: string): boolean {
  return key in movementKeys;
}

/** The held keys as a direction; opposite keys cancel (each axis counts a side once). */
export function keyDirection(keys: ReadonlySet<string>): Point {
  return keyDirectionInto(keys, { x: 0, y: 0 });
}

/**
 * The same direction written into `out`, for a frame loop: looking each key up by name walks no iterator and
 * makes nothing for the collector.
 */
export function keyDirectionInto(keys: ReadonlySet<string>, out: Point): Point {
  if (keys.size === 0) {
    out.x = 0;
    out.y = 0;
    return out;
  }
  const left = keys.has('a') || keys.has('arrowleft');
  const right = keys.has('d') || keys.has('arrowright');
  const up = keys.has('w') || keys.has('arrowup');
  const down = keys.has('s') || keys.has('arrowdown');
  out.x = (right ? 1 : 0) - (left ? 1 : 0);
  out.y = (down ? 1 : 0) - (up ? 1 : 0);
  return out;
}

/** The keys E, Enter and Space, which act on what is near in most walkable views. */
export const ACT_KEYS: readonly string[] = ['e', 'enter', ' '];

export interface WalkerKeys {
  /** The set the view's frame loop reads its direction from; the hook keeps it. */
  held: Set<string>;
  /** A movement key went down (a view typically drops its walk target and camera hold). */
  onMovementKey?(): void;
  /** One of `actKeys` went down (not repeated). */
  onAct?(): void;
  /** Which keys act; E, Enter and Space unless given. */
  actKeys?: readonly string[];
  /** Other keys of the view, by lower-cased name, called once per press (not on repeats). */
  keys?: Readonly<Record<string, () => void>>;
}

function ignored(event: KeyboardEvent): boolean {
  if (event.metaKey || event.ctrlKey || event.altKey) return true;
  const t = event.target as Element | null;
  // Keys meant for a button, a field or an open card are not the walker's.
  return !!t?.closest?.('button, input, textarea, select, a[href], [role="dialog"], [contenteditable="true"]');
}

/**
 * Listens on the window while the component is shown. Movement keys are held in `held` until released
 * (or until the window loses focus, which never reports the release) and have their default suppressed,
 * as have the act keys.
 */
export function useWalkerKeys(options: WalkerKeys): void {
  const latest = useRef(options);
  latest.current = options;
  useEffect(() => {
    const held = latest.current.held;
    const down = (event: KeyboardEvent) => {
      if (ignored(event)) return;
      const o = latest.current;
      const k = event.key.toLowerCase();
      if (isMovementKey(k)) {
        held.add(k);
        o.onMovementKey?.();
        event.preventDefault();
      } else if ((o.actKeys ?? ACT_KEYS).includes(k)) {
        event.preventDefault();
        if (!event.repeat) o.onAct?.();
      } else if (o.keys?.[k] && !event.repeat) {
        o.keys[k]();
      }
    };
    const up = (event: KeyboardEvent) => {
      held.delete(event.key.toLowerCase());
    };
    const blur = () => held.clear();
    window.addEventListener('keydown', down);
    window.addEventListener('keyup', up);
    window.addEventListener('blur', blur);
    return () => {
      window.removeEventListener('keydown', down);
      window.removeEventListener('keyup', up);
      window.removeEventListener('blur', blur);
      held.clear();
    };
  }, []);
}
