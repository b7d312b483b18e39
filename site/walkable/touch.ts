// Touch mode, shared by every walkable view and the prompt line: a narrow window or a coarse pointer shows
// buttons and tap hints instead of key hints.
import { useEffect, useState } from 'preact/hooks';

/** Touch mode: a narrow window or a coarse pointer. */
export const touchQuery = '(max-width: 640px), (pointer: coarse)';

interface MediaQueryLike {
  readonly matches: boolean;
  addEventListener?(type: 'change', listener: () => void): void;
  removeEventListener?(type: 'change', listener: () => void): void;
}

export interface TouchEnv {
  matchMedia?(query: string): MediaQueryLike;
  addEventListener(type: 'resize', listener: () => void): void;
  removeEventListener(type: 'resize', listener: () => void): void;
}

function matchesTouch(env: TouchEnv | undefined): boolean {
  try {
    return !!env?.matchMedia?.(touchQuery).matches;
  } catch {
    return false;
  }
}

/**
 * Follows the touch test: read again on every change of the query and on every resize (a window dragged
 * across the width step does not always report a change in every engine). Returns the function that stops.
 */
export function watchTouch(env: TouchEnv | undefined, onChange: (touch: boolean) => void): () => void {
  if (!env) return () => {};
  const check = () => onChange(matchesTouch(env));
  let list: MediaQueryLike | undefined;
  try {
    list = env.matchMedia?.(touchQuery);
  } catch {
    list = undefined;
  }
  list?.addEventListener?.('change', check);
  env.addEventListener('resize', check);
  check();
  return () => {
    list?.removeEventListener?.('change', check);
    env.removeEventListener('resize', check);
  };
}

const browserEnv = (): TouchEnv | undefined => (typeof window === 'undefined' ? undefined : (window as unknown as TouchEnv));

export function useTouchScreen(): boolean {
  const [touch, setTouch] = useState(() => matchesTouch(browserEnv()));
  useEffect(() => watchTouch(browserEnv(), setTouch), []);
  return touch;
}

