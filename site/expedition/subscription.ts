// How a Preact view follows a value held outside it: it draws again exactly when the value's identity changes.
import { useLayoutEffect, useState } from 'preact/hooks';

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
