import { describe, expect, it } from 'vitest';
import { findingById } from '../content/findings';
import { pageRealms } from '../content/realms';
import { promptText } from './PromptLine';
import { touchQuery, watchTouch, type TouchEnv } from '../walkable/touch';

const tower = findingById.get('d-watchtower')!;
const throne = pageRealms.find((r) => r.slug === 'the-throne')!;

describe('prompt text', () => {
  it.each([
    { finding: tower, realm: null, recorded: false, touch: false, text: `${tower.name}. Press E to examine` },
    { finding: tower, realm: null, recorded: false, touch: true, text: tower.name },
    { finding: tower, realm: null, recorded: true, touch: true, text: `${tower.name}, already recorded` },
    // A recorded finding and a realm at once: the finding's line.
    { finding: tower, realm: 'the-throne', recorded: true, touch: false, text: `${tower.name}, already recorded` },
    { finding: null, realm: 'the-throne', recorded: false, touch: false, text: `${throne.name}. Press E to enter` },
    { finding: null, realm: 'the-throne', recorded: false, touch: true, text: throne.name },
    { finding: null, realm: 'nowhere', recorded: false, touch: false, text: null },
    { finding: null, realm: null, recorded: false, touch: false, text: null },
  ])('$finding.id $realm recorded=$recorded touch=$touch', ({ finding, realm, recorded, touch, text }) => {
    const choice = promptText({
      nearFinding: finding, nearRealm: realm, realms: pageRealms, touch,
      discoveryIds: recorded ? ['d-standing-stone', tower.id] : ['d-standing-stone'],
    });
    expect(choice?.text ?? null).toBe(text);
    if (choice) expect(choice.recorded).toBe(recorded);
  });
});

describe('touch mode', () => {
  it('is read again on every change of the query and every resize, and stops listening when asked', () => {
    let matches = false;
    const queryListeners = new Set<() => void>();
    const resizeListeners = new Set<() => void>();
    const asked: string[] = [];
    const env: TouchEnv = {
      matchMedia: (q) => {
        asked.push(q);
        return {
          get matches() { return matches; },
          addEventListener: (_t, l) => queryListeners.add(l),
          removeEventListener: (_t, l) => queryListeners.delete(l),
        };
      },
      addEventListener: (_t, l) => resizeListeners.add(l),
      removeEventListener: (_t, l) => resizeListeners.delete(l),
    };
    const seen: boolean[] = [];
    const stop = watchTouch(env, (touch) => seen.push(touch));
    expect(seen).toEqual([false]);
    matches = true;
    for (const l of queryListeners) l();
    matches = false;
    for (const l of resizeListeners) l();
    expect(seen).toEqual([false, true, false]);
    expect(new Set(asked)).toEqual(new Set([touchQuery]));
    stop();
    expect(queryListeners.size + resizeListeners.size).toBe(0);
  });
});
