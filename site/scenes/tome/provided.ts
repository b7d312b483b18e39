// A value that arrives after the first draw (an engine drawing) and that any number of views follow: they
// draw without it first and again, once, when it is handed over.
import { useEffect, useState } from 'preact/hooks';

export interface Provided<T> {
  provide(value: T | null): void;
  current(): T | null;
  use(): T | null;
}

export function provided<T>(): Provided<T> {
  let value: T | null = null;
  const listeners = new Set<() => void>();
  return {
    provide(next) {
      value = next;
      for (const listener of [...listeners]) listener();
    },
    current: () => value,
    use() {
      const [seen, setSeen] = useState(value);
      useEffect(() => {
        const update = () => setSeen(() => value);
        listeners.add(update);
        update();
        return () => void listeners.delete(update);
      }, []);
      return seen;
    },
  };
}
