// Realm interiors composed off the page thread, so entering a realm never waits for the engine.
/// <reference lib="webworker" />
import { engine } from '../../engine';
import { composeRealm } from './drawing';
import type { RealmReply, RealmRequest } from './realm-client';

const scope = self as unknown as DedicatedWorkerGlobalScope;

scope.onmessage = async (event: MessageEvent<RealmRequest>) => {
  const { id, slug } = event.data;
  try {
    const eng = await engine();
    // Without a slug the request only loads the engine, so the first realm asked for later finds it ready.
    const drawing = slug === null ? null : composeRealm(eng, slug);
    scope.postMessage({ id, ok: true, drawing } satisfies RealmReply);
  } catch (error) {
    scope.postMessage({ id, ok: false, error: String(error) } satisfies RealmReply);
  }
};
