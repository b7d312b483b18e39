// One store action on the fullest possible scroll: serialise, write to local storage, notify ten views.
import { listArtists, realmSlugs } from '../../content/realms';
import { findings } from '../../content/findings';
import { pieces } from '../../content/artifacts';
import { characters } from '../../content/characters';
import { inhabitants, innerRealms } from '../../content/inner';
import { portals } from '../../content/portals';
import { celestialBodies } from '../../content/sky';
import { collectibles } from '../../content/collectibles';
import { seaSightingId } from '../../content/sea';
import { createAdapters } from '../adapters';
import { createScrollStore } from '../store';
import { serializeScroll } from '../scroll';

const warmup = 300;
const runs = 3000;

function quantile(sorted: number[], q: number): number {
  return sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * q))];
}

function measure(label: string, act: () => void) {
  for (let i = 0; i < warmup; i++) act();
  const times = new Float64Array(runs);
  for (let i = 0; i < runs; i++) {
    const t0 = performance.now();
    act();
    times[i] = performance.now() - t0;
  }
  const sorted = Array.from(times).sort((a, b) => a - b);
  return { label, runs, medianMs: quantile(sorted, 0.5), p95Ms: quantile(sorted, 0.95), worstMs: sorted[sorted.length - 1] };
}

function run() {
  localStorage.clear();
  const adapters = createAdapters(() => window as never);
  const store = createScrollStore({ adapter: adapters.currentAdapter, loadFromHost: adapters.loadFromHost, now: () => Date.now(), window });
  store.start();
  const full = {
    version: 6,
    discoveredRealms: realmSlugs(),
    metArtists: listArtists().map((a) => a.slug),
    heldPieceIds: [...pieces.map((p) => p.id), ...collectibles.map((c) => c.id)],
    completedArtifactIds: [],
    innerVisited: innerRealms.map((r) => r.id),
    heardFrom: [...characters.map((c) => c.id), ...inhabitants.map((i) => i.id)],
    openedPortalIds: portals.map((p) => p.id),
    discoveryIds: findings.map((f) => f.id),
    celestialSeen: celestialBodies.map((b) => b.id),
    seaSighted: [seaSightingId],
    wormholeStep: 0,
    lastRealmSlug: 'crystal-caves',
    updatedAt: Date.now(),
  };
  const result = store.actions.importScroll(JSON.stringify(full));
  if (!result.ok) throw new Error(result.message);
  // Ten views that each read the record, as a subscribed view does when it is told of a change.
  let seen = 0;
  for (let i = 0; i < 10; i++) store.subscribe(() => { if (store.current().wormholeStep >= 0) seen++; });
  const text = serializeScroll(store.current());
  const ids = Object.values(store.current()).reduce((n: number, v) => n + (Array.isArray(v) ? v.length : 0), 0);

  const action = measure('stepWormhole (serialise, write, notify 10)', () => store.actions.stepWormhole());
  const serialiseOnly = measure('serialise only', () => { serializeScroll(store.current()); });
  const result2 = {
    scrollChars: text.length,
    ids,
    notifications: seen,
    results: [action, serialiseOnly],
    userAgent: navigator.userAgent,
    isolated: window.crossOriginIsolated,
  };
  (window as unknown as { __benchResult: unknown }).__benchResult = result2;
  document.getElementById('out')!.textContent = JSON.stringify(result2, null, 2);
}

try {
  run();
} catch (err) {
  (window as unknown as { __benchResult: unknown }).__benchResult = { error: String(err) };
}
