// The prompt line: one short line over the plate naming what the walker stands near, and the touch test
// that decides whether it carries a key hint.
import { useEffect, useState } from 'preact/hooks';
import type { Finding } from '../content/findings';

/** Touch mode: a narrow window or a coarse pointer. */
export const touchQuery = '(max-width: 640px), (pointer: coarse)';

export interface PromptInput {
  nearFinding: Pick<Finding, 'id' | 'name'> | null | undefined;
  nearRealm: string | null | undefined;
  realms: readonly { slug: string; name: string }[];
  discoveryIds: readonly string[];
  touch: boolean;
}

export interface PromptChoice {
  text: string;
  /** The finding is already in the scroll: the line is drawn faint instead of in the accent. */
  recorded: boolean;
}

/** The line to show, or nothing. A near finding always wins over a near realm. */
export function promptText({ nearFinding, nearRealm, realms, discoveryIds, touch }: PromptInput): PromptChoice | null {
  if (nearFinding) {
    if (discoveryIds.includes(nearFinding.id)) return { text: `${nearFinding.name}, already recorded`, recorded: true };
    return { text: touch ? nearFinding.name : `${nearFinding.name}. Press E to examine`, recorded: false };
  }
  if (nearRealm) {
    const realm = realms.find((r) => r.slug === nearRealm);
    if (realm) return { text: touch ? realm.name : `${realm.name}. Press E to enter`, recorded: false };
  }
  return null;
}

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

export interface PromptLineProps extends PromptInput {
  accent: string;
}

export function PromptLine(props: PromptLineProps) {
  const choice = promptText(props);
  return (
    <div class="sv-prompt-region" role="status" aria-live="polite">
      {choice ? (
        // Keyed by its text, so that each new line is a new element and runs the fade again.
        <p
          key={choice.text}
          class="sv-prompt"
          style={{ color: choice.recorded ? 'rgba(20,18,16,0.4)' : props.accent }}
        >
          <span class="sv-prompt-patch" aria-hidden="true" />
          <span class="sv-prompt-text">{choice.text}</span>
        </p>
      ) : null}
    </div>
  );
}
