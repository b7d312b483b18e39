// The page's caches, each with its lifetime in its name: kept as long as a key object lives, kept by
// key for as long as the memo itself (a module's memo: the life of the page), or kept for the latest key
// only. Nothing here ever expires on time or size, so a memo by key is for a small, bounded set of keys
// (records, tiers, realms); a value that follows an input which keeps changing wants the latest key only.
//
// A made value that is a promise and rejects is forgotten, so the next call asks again: a failed load or
// build is never kept as the answer. One that resolves is remembered with its value, which `arrived`
// reads without waiting, so a view's first draw can use what is already here.

const arrivals = new WeakMap<object, { value: unknown }>();

function watchSettled<V>(value: V, forget: () => void): void {
  const then = (value as { then?: unknown } | null)?.then;
  if (typeof then !== 'function') return;
  const promise = value as unknown as PromiseLike<unknown>;
  // Attached as the value is made, before any caller's own callbacks: they all see the arrival.
  promise.then((arrived) => { arrivals.set(promise, { value: arrived }); }, forget);
}

/**
 * What a memo's promise has resolved to; undefined while it is pending, after it failed, when there is
 * none, or when the promise was not made by a memo.
 */
export function arrived<V>(promise: PromiseLike<V> | undefined): V | undefined {
  return promise === undefined ? undefined : (arrivals.get(promise)?.value as V | undefined);
}

/** Kept for as long as the key object lives: one value per identity, collected with its key. */
export function memoByIdentity<K extends object, V>(make: (key: K) => V): (key: K) => V {
  const kept = new WeakMap<K, V>();
  return (key) => {
    if (kept.has(key)) return kept.get(key)!;
    const value = make(key);
    kept.set(key, value);
    watchSettled(value, () => { if (kept.get(key) === value) kept.delete(key); });
    return value;
  };
}

export interface MemoByKey<K, V, A = K> {
  (arg: A): V;
  /** The kept value of this key, without making one. */
  peek(key: K): V | undefined;
}

/**
 * Kept by a key drawn from the argument (compared as a Map compares) for as long as the memo lives: for an
 * argument that carries more than its key names, such as a request and the text it is cached under.
 */
export function memoByKeyOf<A, K, V>(keyOf: (arg: A) => K, make: (arg: A) => V): MemoByKey<K, V, A> {
  const kept = new Map<K, V>();
  const read = (arg: A): V => {
    const key = keyOf(arg);
    if (kept.has(key)) return kept.get(key)!;
    const value = make(arg);
    kept.set(key, value);
    watchSettled(value, () => { if (kept.get(key) === value) kept.delete(key); });
    return value;
  };
  return Object.assign(read, { peek: (key: K) => kept.get(key) });
}

/** Kept by key (compared as a Map compares) for as long as the memo lives. */
export function memoByKey<K, V>(make: (key: K) => V): MemoByKey<K, V> {
  return memoByKeyOf((key: K) => key, make);
}

export interface MemoOnce<V> {
  (): V;
  /** The kept value, without making it. */
  peek(): V | undefined;
}

/** One value for as long as the memo lives, made on first use. */
export function memoOnce<V>(make: () => V): MemoOnce<V> {
  const kept = memoByKey<null, V>(() => make());
  return Object.assign(() => kept(null), { peek: () => kept.peek(null) });
}

// As a Map compares keys: identity, except that NaN is NaN.
const sameKey = (a: unknown, b: unknown) => a === b || (Number.isNaN(a) && Number.isNaN(b));

/**
 * Kept for the latest key only: another key (compared as a Map compares) makes its value and lets the last
 * one go. For a value that follows one input as it changes, whose earlier keys seldom come back.
 */
export function memoLast<K, V>(make: (key: K) => V): (key: K) => V {
  let kept: { key: K; value: V } | undefined;
  return (key) => {
    if (kept && sameKey(kept.key, key)) return kept.value;
    const value = make(key);
    const entry = { key, value };
    kept = entry;
    watchSettled(value, () => { if (kept === entry) kept = undefined; });
    return value;
  };
}
