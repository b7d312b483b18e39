import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { serveChannel, transferring, workerChannel, type ServeScope } from './channel';
import type { Engine } from './engine';

type Echo = {
  double: { body: { n: number }; reply: { n: number } };
  bytes: { body: { size: number }; reply: { buffer: ArrayBuffer } };
  fail: { body: object; reply: object };
};

// The page's worker and the worker's scope joined in-process; messages cross as they do between threads,
// one task later, and the worker's engine loads when the test says so.
let transfers: Transferable[][] = [];
let loaded: () => void = () => {};
let serverSeen: number[] = [];
let crash: ((message: string) => void) | null = null;

class PairedWorker {
  onmessage: ((e: { data: unknown }) => void) | null = null;
  onerror: ((e: { message: string }) => void) | null = null;
  private scope: ServeScope;
  constructor() {
    const page = this;
    this.scope = {
      onmessage: null,
      postMessage(message: unknown, transfer?: Transferable[]) {
        transfers.push(transfer ?? []);
        setTimeout(() => page.onmessage?.({ data: message }), 0);
      },
    };
    const engineLoaded = new Promise<Engine>((resolve) => { loaded = () => resolve({} as Engine); });
    serveChannel<Echo>({
      double: (_eng, { n }) => { serverSeen.push(n); return { n: n * 2 }; },
      bytes: (_eng, { size }) => { const buffer = new ArrayBuffer(size); return transferring({ buffer }, [buffer]); },
      fail: () => { throw new Error('no such drawing'); },
    }, this.scope, () => engineLoaded);
    crash = (message) => this.onerror?.({ message });
  }
  postMessage(message: unknown) {
    // The engine module's handover is the engine loader's business, not the channel's.
    if (message && typeof message === 'object' && 'ostmere-engine-module' in message) return;
    setTimeout(() => this.scope.onmessage?.({ data: message } as MessageEvent), 0);
  }
}

const g = globalThis as Record<string, unknown>;
const tick = () => new Promise((r) => setTimeout(r, 0));

beforeEach(() => {
  transfers = [];
  serverSeen = [];
  g.Worker = PairedWorker;
});
afterEach(() => {
  delete g.Worker;
});

describe('the worker channel', () => {
  it('matches each reply to its request, with the worker\'s timing', async () => {
    const channel = workerChannel<Echo>('test', () => new Worker('x'));
    const a = channel.ask('double', { n: 2 });
    const b = channel.ask('double', { n: 5 });
    await tick();
    loaded();
    const [ra, rb] = await Promise.all([a, b]);
    expect([ra.n, rb.n]).toEqual([4, 10]);
    expect(ra.ms).toBeGreaterThanOrEqual(0);
    expect(ra.sentAt).toBeGreaterThan(0);
  });

  it('moves a reply\'s buffers instead of copying them', async () => {
    const channel = workerChannel<Echo>('test', () => new Worker('x'));
    const asked = channel.ask('bytes', { size: 8 });
    loaded();
    const reply = await asked;
    expect(reply.buffer.byteLength).toBe(8);
    expect(transfers.at(-1)).toEqual([reply.buffer]);
  });

  it('rejects with the worker\'s error and goes on answering', async () => {
    const channel = workerChannel<Echo>('test', () => new Worker('x'));
    const failing = channel.ask('fail', {});
    loaded();
    await expect(failing).rejects.toThrow('Error: no such drawing');
    expect((await channel.ask('double', { n: 1 })).n).toBe(2);
  });

  it('skips a request cancelled before its turn, and rejects it as aborted', async () => {
    const channel = workerChannel<Echo>('test', () => new Worker('x'));
    const stop = new AbortController();
    const cancelled = channel.ask('double', { n: 3 }, stop.signal);
    const kept = channel.ask('double', { n: 4 });
    stop.abort();
    await expect(cancelled).rejects.toMatchObject({ name: 'AbortError' });
    await tick();
    loaded();
    expect((await kept).n).toBe(8);
    expect(serverSeen).toEqual([4]);
    const late = new AbortController();
    late.abort();
    await expect(channel.ask('double', { n: 1 }, late.signal)).rejects.toMatchObject({ name: 'AbortError' });
  });

  it('fails everything waiting when the worker dies; restarts, or stays down when asked to', async () => {
    const restarting = workerChannel<Echo>('test', () => new Worker('x'));
    const waiting = restarting.ask('double', { n: 1 });
    crash!('boom');
    await expect(waiting).rejects.toThrow('boom');
    const again = restarting.ask('double', { n: 2 });
    loaded();
    expect((await again).n).toBe(4);

    const down = workerChannel<Echo>('test', () => new Worker('x'), { afterFailure: 'stay-down' });
    const first = down.ask('double', { n: 1 });
    crash!('');
    await expect(first).rejects.toThrow('test worker failed');
    await expect(down.ask('double', { n: 1 })).rejects.toThrow('no test worker');
  });

  it('rejects at once where no worker can be made', async () => {
    delete g.Worker;
    const none = workerChannel<Echo>('test', () => new Worker('x'));
    await expect(none.ask('double', { n: 1 })).rejects.toThrow('no test worker');
    g.Worker = PairedWorker;
    const throwing = workerChannel<Echo>('test', () => { throw new Error('blocked'); });
    await expect(throwing.ask('double', { n: 1 })).rejects.toThrow('no test worker');
  });
});
