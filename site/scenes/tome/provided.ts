// A value that arrives after the first draw (an engine drawing) and that any number of views follow: they
// draw without it first and again, once, when it is handed over.
import { useExternalValue, valueStore } from '../../lib/value';

export interface Provided<T> {
  provide(value: T | null): void;
  current(): T | null;
  use(): T | null;
}

export function provided<T>(): Provided<T> {
  const held = valueStore<T | null>(null);
  return {
    provide: held.set,
    current: held.get,
    use: () => useExternalValue(held.subscribe, held.get),
  };
}
