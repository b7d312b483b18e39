// The one request and reply channel between the page and a worker that runs the engine: numbered
// requests, replies matched to them, transferred buffers, failures as rejections, and cancellation.
import { engine as sharedEngine, shareEngine, type Engine } from './engine';

/** A worker's protocol: for each request kind, the body sent and the fields its reply carries. */
export type Protocol = { [kind: string]: { body: object; reply: object } };

/** What every reply carries beside its fields: the worker's time on it and when it was sent (epoch ms). */
export interface Timed {
  ms: number;
  sentAt: number;
}

type Kind<P extends Protocol> = keyof P & string;

/** On the wire a request is flat: `{ id, kind, ...body }`; a cancellation is `{ cancel: id }`. */
export type ChannelRequest<P extends Protocol> = { [K in Kind<P>]: { id: number; kind: K } & P[K]['body'] }[Kind<P>];
/** And a reply `{ id, ok: true, ms, sentAt, ...fields }` or `{ id, ok: false, error }`. */
export type ChannelReply<P extends Protocol> =
  | { [K in Kind<P>]: { id: number; ok: true } & Timed & P[K]['reply'] }[Kind<P>]
  | { id: number; ok: false; error: string };

export interface Channel<P extends Protocol> {
  /**
   * Sends one request. Rejects with the worker's error, when there is no worker or it fails before
   * answering, and (as an `AbortError`) when the signal aborts first; the worker then skips the request if
   * it has not started it.
   */
  ask<K extends Kind<P>>(kind: K, body: P[K]['body'], signal?: AbortSignal): Promise<P[K]['reply'] & Timed>;
}

export interface ChannelOptions {
  /**
   * After the worker fails: start a new one for the next request (the default), or stay without one, for
   * callers that draw on the page instead.
   */
  afterFailure?: 'restart' | 'stay-down';
}

function abortError(): Error {
  const error = new Error('the request was cancelled');
  error.name = 'AbortError';
  return error;
}

/**
 * The page's side: the worker is made by `start` on the first request (and given the page's compiled
 * engine); `start` may throw or return null where there are no workers.
 */
export function workerChannel<P extends Protocol>(name: string, start: () => Worker | null, options: ChannelOptions = {}): Channel<P> {
  type Waiting = { resolve: (reply: never) => void; reject: (error: Error) => void };
  let worker: Worker | null | undefined;
  let nextId = 1;
  const waiting = new Map<number, Waiting>();

  const theWorker = (): Worker | null => {
    if (worker) return worker;
    if (worker === null && options.afterFailure === 'stay-down') return null;
    let made: Worker | null;
    try {
      made = typeof Worker === 'function' ? start() : null;
    } catch {
      made = null;
    }
    worker = made && shareEngine(made);
    if (!worker) return null;
    worker.onmessage = (event: MessageEvent<ChannelReply<P>>) => {
      const reply = event.data;
      const w = waiting.get(reply.id);
      if (!w) return;
      waiting.delete(reply.id);
      if (reply.ok) w.resolve(reply as never);
      else w.reject(new Error(reply.error));
    };
    worker.onerror = (event) => {
      // A worker that cannot start or dies fails everything waiting, so no caller waits for ever.
      worker = null;
      const error = new Error(event.message || `${name} worker failed`);
      for (const w of waiting.values()) w.reject(error);
      waiting.clear();
    };
    return worker;
  };

  return {
    ask(kind, body, signal) {
      if (signal?.aborted) return Promise.reject(abortError());
      const w = theWorker();
      if (!w) return Promise.reject(new Error(`no ${name} worker`));
      const id = nextId++;
      return new Promise((resolve, reject) => {
        const onAbort = () => {
          if (!waiting.delete(id)) return;
          w.postMessage({ cancel: id });
          reject(abortError());
        };
        waiting.set(id, {
          resolve: (reply) => { signal?.removeEventListener('abort', onAbort); resolve(reply); },
          reject: (error) => { signal?.removeEventListener('abort', onAbort); reject(error); },
        });
        signal?.addEventListener('abort', onAbort, { once: true });
        w.postMessage({ ...body, id, kind });
      });
    },
  };
}

const TRANSFER = Symbol('transfer');

/** A reply whose buffers move to the page instead of being copied. */
export interface Transferring<R> {
  [TRANSFER]: Transferable[];
  reply: R;
}

export function transferring<R>(reply: R, transfer: Transferable[]): Transferring<R> {
  return { [TRANSFER]: transfer, reply };
}

/** The worker's side: one handler per request kind, given the worker's engine and the body. */
export type Handlers<P extends Protocol> = {
  [K in Kind<P>]: (engine: Engine, body: P[K]['body']) => P[K]['reply'] | Transferring<P[K]['reply']>;
};

/** Where a worker receives and answers; its global scope unless a test hands in another. */
export interface ServeScope {
  onmessage: ((event: MessageEvent) => void) | null;
  postMessage(message: unknown, transfer?: Transferable[]): void;
}

/**
 * Answers the page's requests in the order they come, each once the engine has loaded; a request cancelled
 * before its turn is skipped.
 */
export function serveChannel<P extends Protocol>(
  handlers: Handlers<P>,
  scope: ServeScope = self as unknown as ServeScope,
  loadEngine: () => Promise<Engine> = sharedEngine,
): void {
  const cancelled = new Set<number>();
  scope.onmessage = async (event: MessageEvent) => {
    const data = event.data as ChannelRequest<P> | { cancel: number };
    if ('cancel' in data) {
      cancelled.add(data.cancel);
      return;
    }
    const { id, kind } = data;
    try {
      const eng = await loadEngine();
      if (cancelled.delete(id)) return;
      const started = performance.now();
      const handler = handlers[kind] as (engine: Engine, body: object) => object | Transferring<object>;
      const out = handler(eng, data);
      const moved = typeof out === 'object' && out !== null && TRANSFER in out;
      const fields = moved ? (out as Transferring<object>).reply : out;
      const timed = { ms: performance.now() - started, sentAt: performance.timeOrigin + performance.now() };
      scope.postMessage({ ...fields, id, ok: true, ...timed }, moved ? (out as Transferring<object>)[TRANSFER] : []);
    } catch (error) {
      scope.postMessage({ id, ok: false, error: String(error) });
    }
  };
}
