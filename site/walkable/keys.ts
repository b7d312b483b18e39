// Keys on the window while a scene is shown: held movement keys, the act keys, and any keys of the view's
// own (M for the whole plate, Escape to leave). The scene's keys work wherever focus is, except in a text
// field or an open dialog; Enter and Space on a focused button or link stay the control's, and Tab is never
// taken, so the controls stay reachable and usable from the keyboard.
// One scene owns the keys at a time, from the commit that mounts it to the commit that removes it: a
// passive effect would hand them over only after the next paint, so a key pressed in between reached the
// scene that had just gone (Escape in a place landed on from the sky left the sky for the plate).
import { useLayoutEffect, useRef } from 'preact/hooks';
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

const TEXT_FIELDS = 'textarea, select, [contenteditable=""], [contenteditable="true"], [role="textbox"]';
const NOT_TEXT_INPUTS = new Set(['button', 'submit', 'reset', 'checkbox', 'radio', 'range', 'color', 'file', 'image']);
// An overlay open over the scene (the scroll) marks itself as holding the keys aimed inside it.
const OPEN_DIALOGS = '[role="dialog"], [role="alertdialog"], dialog[open], [aria-modal="true"], [data-sv-holds-keys]';
const CONTROLS = 'button, a[href], summary, input, [role="button"], [role="link"], [role="menuitem"], [role="tab"]';

/** Whether a key aimed at `target` is the page's rather than the scene's. */
export function keyIsNotTheScenes(key: string, target: EventTarget | null, modifiers = false): boolean {
  if (modifiers) return true;
  const t = target as Element | null;
  if (!t || typeof t.closest !== 'function') return false;
  if (t.closest(OPEN_DIALOGS) || t.closest(TEXT_FIELDS)) return true;
  const input = t.closest('input') as HTMLInputElement | null;
  if (input && !NOT_TEXT_INPUTS.has((input.type || 'text').toLowerCase())) return true;
  // A focused control keeps the keys that press it.
  if ((key === 'enter' || key === ' ') && t.closest(CONTROLS)) return true;
  return false;
}

function ignored(event: KeyboardEvent): boolean {
  return keyIsNotTheScenes(event.key.toLowerCase(), event.target, event.metaKey || event.ctrlKey || event.altKey);
}

/** What a scene does with the window's keys while it owns them. */
export interface SceneKeyOwner {
  down(event: KeyboardEvent): void;
  up?(event: KeyboardEvent): void;
  /** The window lost focus: no release will be reported for keys held now. */
  blur?(): void;
}

/** Where the scene keys are listened for; the window in the page, a plain event target in tests. */
export interface KeySource {
  addEventListener(type: 'keydown' | 'keyup' | 'blur', listener: (event: Event) => void): void;
  removeEventListener(type: 'keydown' | 'keyup' | 'blur', listener: (event: Event) => void): void;
}

/**
 * The scene keys of one source: a single set of listeners, and a stack of claims of which only the newest
 * is told. A scene mounted over another (never more than a moment) takes the keys from it and gives them
 * back when it goes.
 */
export function sceneKeyChannel(source: KeySource) {
  const owners: SceneKeyOwner[] = [];
  const top = () => owners[owners.length - 1];
  const down = (e: Event) => top()?.down(e as KeyboardEvent);
  const up = (e: Event) => top()?.up?.(e as KeyboardEvent);
  const blur = () => top()?.blur?.();
  return {
    claim(owner: SceneKeyOwner): () => void {
      if (owners.length === 0) {
        source.addEventListener('keydown', down);
        source.addEventListener('keyup', up);
        source.addEventListener('blur', blur);
      }
      owners.push(owner);
      let released = false;
      return () => {
        if (released) return;
        released = true;
        owners.splice(owners.indexOf(owner), 1);
        owner.blur?.();
        if (owners.length === 0) {
          source.removeEventListener('keydown', down);
          source.removeEventListener('keyup', up);
          source.removeEventListener('blur', blur);
        }
      };
    },
    /** How many scenes hold a claim (one, or none, between commits). */
    get claims(): number {
      return owners.length;
    },
  };
}

let windowChannel: ReturnType<typeof sceneKeyChannel> | undefined;
function windowKeys() {
  return (windowChannel ??= sceneKeyChannel(window));
}

/**
 * The component owns the window's scene keys for exactly as long as it is mounted. A layout effect, so that
 * the claim and its release land in the same commit as the view itself.
 */
export function useSceneKeys(owner: SceneKeyOwner): void {
  const latest = useRef(owner);
  latest.current = owner;
  useLayoutEffect(
    () =>
      windowKeys().claim({
        down: (e) => latest.current.down(e),
        up: (e) => latest.current.up?.(e),
        blur: () => latest.current.blur?.(),
      }),
    [],
  );
}

/** The walker's reading of a key press: what a walkable view's keys do, given its options. */
export function walkerKeyOwner(latest: { readonly current: WalkerKeys }): SceneKeyOwner {
  return {
    down(event) {
      if (ignored(event)) return;
      const o = latest.current;
      const k = event.key.toLowerCase();
      if (isMovementKey(k)) {
        o.held.add(k);
        o.onMovementKey?.();
        event.preventDefault();
      } else if ((o.actKeys ?? ACT_KEYS).includes(k)) {
        event.preventDefault();
        if (!event.repeat) o.onAct?.();
      } else if (o.keys?.[k] && !event.repeat) {
        o.keys[k]();
      }
    },
    up(event) {
      latest.current.held.delete(event.key.toLowerCase());
    },
    // Neither a lost window focus nor a scene that goes away ever reports the release.
    blur() {
      latest.current.held.clear();
    },
  };
}

/**
 * Owns the window's scene keys while the component is shown. Movement keys are held in `held` until released
 * (or until the window loses focus, which never reports the release) and have their default suppressed,
 * as have the act keys.
 */
export function useWalkerKeys(options: WalkerKeys): void {
  const latest = useRef(options);
  latest.current = options;
  useSceneKeys(walkerKeyOwner(latest));
}
