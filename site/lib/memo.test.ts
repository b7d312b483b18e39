import { describe, expect, it } from 'vitest';
import { memoByIdentity, memoByKey, memoOnce } from './memo';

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

  it('keeps a falsy or undefined value as made', () => {
    let calls = 0;
    const once = memoOnce(() => { calls++; return undefined; });
    once();
    once();
    expect(calls).toBe(1);
  });

  it.each([
    ['by key', (make: () => Promise<number>) => { const m = memoByKey(make); return () => m('k'); }],
    ['by identity', (make: () => Promise<number>) => { const m = memoByIdentity(make); const key = {}; return () => m(key); }],
    ['once', (make: () => Promise<number>) => memoOnce(make)],
  ])('%s: forgets a rejected promise and keeps a resolved one', async (_name, memo) => {
    let calls = 0;
    const read = memo(() => (++calls === 1 ? Promise.reject(new Error('not yet')) : Promise.resolve(calls)));
    await expect(read()).rejects.toThrow('not yet');
    await Promise.resolve();
    expect(await read()).toBe(2);
    expect(await read()).toBe(2);
    expect(calls).toBe(2);
  });
});
