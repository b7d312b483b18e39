// The prompt line: one short line over the plate naming what the walker stands near; on a touch screen it
// carries no key hint.
import type { Finding } from '../content/findings';
import type { PromptProps } from '../expedition/scene-slots';
import { useTouchScreen } from '../walkable/touch';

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

/** The prompt line in the root view's slot; whether it carries key hints follows the touch test. */
export function PromptLine(props: PromptProps) {
  const touch = useTouchScreen();
  const choice = promptText({ ...props, touch });
  return (
    // On a touch screen the line stands above the plate's action button, which takes the place a key hint had.
    <div class={touch ? 'sv-prompt-region sv-prompt-region-touch' : 'sv-prompt-region'} role="status" aria-live="polite">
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
