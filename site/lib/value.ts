// One value held outside the views, and the way any number of listeners and Preact views follow it.
import { useLayoutEffect, useState } from 'preact/hooks';

export interface ValueStore<T> {
  get(): T;
  /** Replaces the value and tells every listener, unless it is the same value (by identity). */
  set(next: T): void;
  /** Each call is its own subscription: the same callback subscribed twice is removed one at a time. */
  subscribe(listener: () => void): () => void;
  /** Drops every subscription, for a holder that goes away: nothing it leaves behind is told or kept. */
  clear(): void;
}

export interface ValueStoreOptions {
  /** Where a throwing listener's error goes once the other listeners have run. */
  reportError?: (error: unknown) => void;
}

function reportLater(error: unknown): void {
  const report = (globalThis as { reportError?: (e: unknown) => void }).reportError;
  if (typeof report === 'function') report(error);
  else queueMicrotask(() => { throw error; });
}

export function valueStore<T>(initial: T, options: ValueStoreOptions = {}): ValueStore<T> {
  let value = initial;
  const listeners = new Set<() => void>();
  return {
    get: () => value,
    set(next) {
      if (Object.is(next, value)) return;
      value = next;
      // A snapshot: a listener that unsubscribes or subscribes during the round does not upset the order.
      let failures: unknown[] | undefined;
      for (const listener of [...listeners]) {
        try {
          listener();
        } catch (err) {
          (failures ??= []).push(err);
        }
      }
      // One broken view must not keep the others stale; its error still surfaces.
      if (failures) for (const err of failures) (options.reportError ?? reportLater)(err);
    },
    subscribe(listener) {
      const entry = () => listener();
      listeners.add(entry);
      return () => { listeners.delete(entry); };
    },
    clear() {
      listeners.clear();
    },
  };
}

/** A Preact view follows a value held outside it: it draws again exactly when the value's identity changes. */
export function useExternalValue<T>(subscribe: (listener: () => void) => () => void, read: () => T): T {
  const value = read();
  const [, setSeen] = useState<{ value: T }>(() => ({ value }));
  useLayoutEffect(() => {
    // Handing back the previous box when the identity is unchanged lets Preact skip the redraw.
    const check = () => setSeen((prev) => {
      const now = read();
      return prev.value === now ? prev : { value: now };
    });
    const stop = subscribe(check);
    // A change between this view's draw and its subscription would otherwise go unseen.
    check();
    return stop;
  }, [subscribe, read]);
  return value;
}
