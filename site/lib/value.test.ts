import { describe, expect, it } from 'vitest';
import { valueStore } from './value';

describe('value store', () => {
  it('tells its listeners of each new value, not of the same one again', () => {
    const store = valueStore<{ n: number }>({ n: 0 });
    const seen: number[] = [];
    store.subscribe(() => seen.push(store.get().n));
    const one = { n: 1 };
    store.set(one);
    store.set(one);
    store.set({ n: 1 });
    expect(seen).toEqual([1, 1]);
    expect(store.get()).not.toBe(one);
  });

  it('lets every listener run when one throws, reports the error, and removes one subscription at a time', () => {
    const errors: unknown[] = [];
    const store = valueStore(0, { reportError: (e) => errors.push(e) });
    const calls: string[] = [];
    const listener = () => calls.push('twice');
    store.subscribe(() => { throw new Error('broken view'); });
    const stopFirst = store.subscribe(listener);
    store.subscribe(listener);
    store.set(1);
    expect(calls).toEqual(['twice', 'twice']);
    expect(errors).toEqual([new Error('broken view')]);
    stopFirst();
    store.set(2);
    expect(calls).toEqual(['twice', 'twice', 'twice']);
  });

  it('tells nobody once cleared, and keeps its value', () => {
    const store = valueStore(0);
    const calls: number[] = [];
    const stop = store.subscribe(() => calls.push(store.get()));
    store.set(1);
    store.clear();
    store.set(2);
    stop();
    expect(calls).toEqual([1]);
    expect(store.get()).toBe(2);
  });

  it('lets a listener unsubscribe itself or add another during a round without upsetting it', () => {
    const store = valueStore(0);
    const calls: string[] = [];
    const stop = store.subscribe(() => { calls.push('a'); stop(); store.subscribe(() => calls.push('late')); });
    store.subscribe(() => calls.push('b'));
    store.set(1);
    expect(calls).toEqual(['a', 'b']);
    store.set(2);
    expect(calls).toEqual(['a', 'b', 'b', 'late']);
  });
});
