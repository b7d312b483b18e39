// Realm interiors composed off the page thread, so entering a realm never waits for the engine.
/// <reference lib="webworker" />
import { serveChannel } from '../../engine';
import { composeRealm } from './drawing';
import type { RealmProtocol } from './realm-client';

serveChannel<RealmProtocol>({
  // Without a slug the request only loads the engine, so the first realm asked for later finds it ready.
  realm: (eng, { slug }) => ({ drawing: slug === null ? null : composeRealm(eng, slug) }),
});
