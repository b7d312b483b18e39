// The page's side of the realm worker: each realm's drawing is asked for once, as soon as the player may
// be about to enter it (near its seat on the plate, or entering it), and kept for the life of the page.
import { engine, shareEngine } from '../../engine';
import { arrived, memoByKey } from '../../lib/memo';
import { composeRealm, type RealmDrawing } from './drawing';
import { whenStill } from '../../walkable/instruments';

export interface RealmRequest { id: number; slug: string | null }
export type RealmReply = { id: number; ok: true; drawing: RealmDrawing | null } | { id: number; ok: false; error: string };

let worker: Worker | null | undefined;
let nextId = 1;
const waiting = new Map<number, { resolve: (d: RealmDrawing | null) => void; reject: (e: Error) => void }>();

function failAll(message: string) {
  for (const w of waiting.values()) w.reject(new Error(message));
  waiting.clear();
}

function theWorker(): Worker | null {
  if (worker !== undefined) return worker;
  try {
    worker = shareEngine(new Worker(new URL('./realm-worker.ts', import.meta.url), { type: 'module' }));
  } catch {
    worker = null;
    return worker;
  }
  worker.onmessage = (event: MessageEvent<RealmReply>) => {
    const reply = event.data;
    const w = waiting.get(reply.id);
    if (!w) return;
    waiting.delete(reply.id);
    if (reply.ok) w.resolve(reply.drawing);
    else w.reject(new Error(reply.error));
  };
  worker.onerror = (event) => {
    // A worker that cannot start: every waiting realm is composed on the page instead.
    worker = null;
    failAll(event.message || 'realm worker failed');
  };
  return worker;
}

function onPage(slug: string): Promise<RealmDrawing> {
  return engine().then((eng) => composeRealm(eng, slug));
}

function ask(slug: string | null): Promise<RealmDrawing | null> {
  const w = theWorker();
  if (!w) return Promise.reject(new Error('no realm worker'));
  const id = nextId++;
  return new Promise<RealmDrawing | null>((resolve, reject) => {
    waiting.set(id, { resolve, reject });
    w.postMessage({ id, slug } satisfies RealmRequest);
  });
}

function inWorker(slug: string): Promise<RealmDrawing> {
  return ask(slug).then((d) => d ?? onPage(slug), () => onPage(slug));
}

let warmed = false;

/** Loads the engine in the realm worker ahead of any realm, once per page; nothing waits on it. */
export function warmRealmWorker(): void {
  if (warmed) return;
  warmed = true;
  ask(null).catch(() => {});
}

const drawings = memoByKey(inWorker);

/** The realm's drawing, composed once per realm and kept for the life of the page. */
export const realmDrawing: (slug: string) => Promise<RealmDrawing> = drawings;

/** The drawing if it is already here, for the view's first draw. */
export function readyRealmDrawing(slug: string): RealmDrawing | undefined {
  return arrived(drawings.peek(slug));
}

/** Starts composing a realm the player may be about to enter; nothing waits on it. */
export function prepareRealm(slug: string | null | undefined): void {
  if (typeof slug !== 'string' || slug === '' || drawings.peek(slug)) return;
  realmDrawing(slug).catch(() => {});
}

/**
 * Follows the controller and prepares the realm that is near on the plate or being entered, so that the
 * interior's first frame needs nothing but drawing. Returns the unsubscribe.
 */
export function prepareRealmsAhead(controller: {
  state(): { phase: string; nearRealm: string | null; currentRealm: string | null };
  subscribe(listener: () => void): () => void;
}): () => void {
  let warmTimer: ReturnType<typeof setTimeout> | undefined;
  let cancelWarm = () => {};
  let cancelNear = () => {};
  // A realm merely passed on the way costs the walk a worker composing for a second or more and a large
  // drawing arriving on the page thread mid-stride: the near realm (and the worker's first load) wait until
  // the walker stands still. A realm being entered is composed at once.
  const look = () => {
    const s = controller.state();
    prepareRealm(s.currentRealm);
    if (typeof s.nearRealm === 'string' && s.nearRealm !== '' && !readyRealmDrawing(s.nearRealm)) {
      const near = s.nearRealm;
      cancelNear();
      cancelNear = whenStill(() => { if (controller.state().nearRealm === near) prepareRealm(near); });
    }
    // Once the plate is up and its own first pass has had its time, the realm worker loads its engine.
    if (s.phase === 'world' && !warmed && warmTimer === undefined) {
      warmTimer = setTimeout(() => { cancelWarm = whenStill(warmRealmWorker); }, 4000);
    }
  };
  look();
  const stop = controller.subscribe(look);
  return () => {
    stop();
    clearTimeout(warmTimer);
    cancelWarm();
    cancelNear();
  };
}

