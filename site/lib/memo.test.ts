import { describe, expect, it } from 'vitest';
import { arrived, memoByIdentity, memoByKey, memoByKeyOf, memoLast, memoOnce } from './memo';

describe('memo', () => {
  it('makes each value once per key and keeps what was made', () => {
    const made: string[] = [];
    const byKey = memoByKey((k: string) => { made.push(k); return { k }; });
    const a = byKey('a');
    expect(byKey.peek('b')).toBeUndefined();
    expect(byKey('a')).toBe(a);
    byKey('b');
    expect(made).toEqual(['a', 'b']);
    expect(byKey.peek('b')).toEqual({ k: 'b' });
  });

  it('keys by identity, not by equal content', () => {
    let calls = 0;
    const byId = memoByIdentity((o: { n: number }) => ({ twice: o.n * 2, call: ++calls }));
    const one = { n: 1 };
    expect(byId(one)).toBe(byId(one));
    expect(byId({ n: 1 })).not.toBe(byId(one));
    expect(calls).toBe(2);
  });

  it('by a key drawn from the argument: makes from the whole argument, keeps and peeks by the key', () => {
    const made: string[] = [];
    const byKeyOf = memoByKeyOf((r: { key: string; size: number }) => r.key, (r) => { made.push(`${r.key}:${r.size}`); return r.size; });
    expect(byKeyOf({ key: 'a', size: 1 })).toBe(1);
    // The same key is the same entry, whatever else the argument carries.
    expect(byKeyOf({ key: 'a', size: 2 })).toBe(1);
    expect(byKeyOf.peek('a')).toBe(1);
    expect(byKeyOf.peek('b')).toBeUndefined();
    expect(made).toEqual(['a:1']);
  });

  it('for the latest key only: the same key keeps, another key replaces, an earlier key is made again', () => {
    const made: number[] = [];
    const last = memoLast((k: number) => { made.push(k); return { k }; });
    const one = last(1);
    expect(last(1)).toBe(one);
    last(2);
    expect(last(1)).not.toBe(one);
    last(NaN);
    last(NaN);
    expect(made).toEqual([1, 2, 1, NaN]);
  });

  it('keeps a falsy or undefined value as made', () => {
    let calls = 0;
    const once = memoOnce(() => { calls++; return undefined; });
    expect(once.peek()).toBeUndefined();
    once();
    once();
    expect(calls).toBe(1);
    const zero = memoOnce(() => 0);
    expect(zero.peek()).toBeUndefined();
    zero();
    expect(zero.peek()).toBe(0);
  });

  it.each([
    ['by key', (make: () => Promise<number>) => { const m = memoByKey(make); return () => m('k'); }],
    ['by identity', (make: () => Promise<number>) => { const m = memoByIdentity(make); const key = {}; return () => m(key); }],
    ['once', (make: () => Promise<number>) => memoOnce(make)],
    ['by a key drawn', (make: () => Promise<number>) => { const m = memoByKeyOf((a: { k: string }) => a.k, make); return () => m({ k: 'k' }); }],
    ['latest key', (make: () => Promise<number>) => { const m = memoLast(make); return () => m('k'); }],
  ])('%s: forgets a rejected promise and keeps a resolved one', async (_name, memo) => {
    let calls = 0;
    const read = memo(() => (++calls === 1 ? Promise.reject(new Error('not yet')) : Promise.resolve(calls)));
    await expect(read()).rejects.toThrow('not yet');
    await Promise.resolve();
    expect(await read()).toBe(2);
    expect(await read()).toBe(2);
    expect(calls).toBe(2);
  });

  it('hands over what a promise has brought once it arrived, to the callers\' own callbacks too, and nothing of a failure', async () => {
    let settle: { resolve(v: string): void; reject(e: Error): void } | undefined;
    const load = memoByKey((_key: string) => new Promise<string>((resolve, reject) => { settle = { resolve, reject }; }));
    const first = load('a');
    expect(arrived(first)).toBeUndefined();
    const seenInside = first.then(() => arrived(load.peek('a')));
    settle!.resolve('drawn');
    expect(await seenInside).toBe('drawn');
    expect(arrived(load.peek('a'))).toBe('drawn');

    const failing = load('b');
    settle!.reject(new Error('no worker'));
    await expect(failing).rejects.toThrow('no worker');
    expect(arrived(failing)).toBeUndefined();
    expect(load.peek('b')).toBeUndefined();
    expect(arrived(undefined)).toBeUndefined();
    expect(arrived(Promise.resolve(1))).toBeUndefined();
  });
});
