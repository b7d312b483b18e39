// The page's side of the realm worker: each realm's drawing is asked for once, as soon as the player may
// be about to enter it (near its seat on the plate, or entering it), and kept for the life of the page.
import { engine, workerChannel } from '../../engine';
import { arrived, memoByKey } from '../../lib/memo';
import { composeRealm, type RealmDrawing } from './drawing';
import { whenStill } from '../../walkable/instruments';

/** What the realm worker answers: a realm's drawing, or (for no slug) only a loaded engine. */
export type RealmProtocol = { realm: { body: { slug: string | null }; reply: { drawing: RealmDrawing | null } } };

// A worker that cannot start leaves every realm to be composed on the page.
const channel = workerChannel<RealmProtocol>(
  'realm', () => new Worker(new URL('./realm-worker.ts', import.meta.url), { type: 'module' }), { afterFailure: 'stay-down' },
);

function onPage(slug: string): Promise<RealmDrawing> {
  return engine().then((eng) => composeRealm(eng, slug));
}

function ask(slug: string | null): Promise<RealmDrawing | null> {
  return channel.ask('realm', { slug }).then((r) => r.drawing);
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

