// The page's caches, each with its lifetime in its name: kept as long as a key object lives, or kept by
// key for as long as the memo itself (a module's memo: the life of the page). Nothing here ever expires
// on time or size, so a memo by key is for a small, bounded set of keys (records, tiers, realms).
//
// A made value that is a promise and rejects is forgotten, so the next call asks again: a failed load or
// build is never kept as the answer.

function forgetOnFailure<V>(value: V, forget: () => void): void {
  const then = (value as { then?: unknown } | null)?.then;
  if (typeof then === 'function') (value as unknown as PromiseLike<unknown>).then(undefined, forget);
}

/** Kept for as long as the key object lives: one value per identity, collected with its key. */
export function memoByIdentity<K extends object, V>(make: (key: K) => V): (key: K) => V {
  const kept = new WeakMap<K, V>();
  return (key) => {
    if (kept.has(key)) return kept.get(key)!;
    const value = make(key);
    kept.set(key, value);
    forgetOnFailure(value, () => { if (kept.get(key) === value) kept.delete(key); });
    return value;
  };
}

export interface MemoByKey<K, V> {
  (key: K): V;
  /** The kept value of this key, without making one. */
  peek(key: K): V | undefined;
}

/** Kept by key (compared as a Map compares) for as long as the memo lives. */
export function memoByKey<K, V>(make: (key: K) => V): MemoByKey<K, V> {
  const kept = new Map<K, V>();
  const read = (key: K): V => {
    if (kept.has(key)) return kept.get(key)!;
    const value = make(key);
    kept.set(key, value);
    forgetOnFailure(value, () => { if (kept.get(key) === value) kept.delete(key); });
    return value;
  };
  return Object.assign(read, { peek: (key: K) => kept.get(key) });
}

/** One value for as long as the memo lives, made on first use. */
export function memoOnce<V>(make: () => V): () => V {
  const kept = memoByKey<null, V>(() => make());
  return () => kept(null);
}
