import { describe, expect, it } from 'vitest';
import { createAdapters, mirrorScrollKey, webScrollKey } from '../adapters';
import { emptyScroll, parseScroll, serializeScroll, type Scroll } from '../scroll';
import { artifactProgress, createScrollStore, importMessages } from '../store';
import { failStorage, fakeBridge, logStorage, testWindow } from '../../tests/support/page';

const flush = () => new Promise((done) => setTimeout(done, 0));
const stored = (fields: Partial<Scroll>) => serializeScroll({ ...emptyScroll(), ...fields });

function setup(options: { web?: string; mirror?: string; host?: () => Promise<unknown> } = {}) {
  const errors: unknown[] = [];
  const win = testWindow();
  const storage = win.localStorage;
  if (options.web !== undefined) storage.setItem(webScrollKey, options.web);
  if (options.mirror !== undefined) storage.setItem(mirrorScrollKey, options.mirror);
  // One log for storage and bridge, so that the order of mirror and file writes shows.
  const log = logStorage(win);
  if (options.host) {
    const host = options.host;
    win.__HOST__ = fakeBridge(async (cmd) => (cmd === 'load_scroll' ? host() : null), log);
  }
  const { currentAdapter, loadFromHost } = createAdapters(() => win);
  let clock = 1_765_780_000_000;
  const store = createScrollStore({ adapter: currentAdapter, loadFromHost, now: () => ++clock, window: win, reportError: (e) => errors.push(e) });
  const seen: string[] = [];
  store.subscribe(() => seen.push('first'));
  store.subscribe(() => seen.push('second'));
  const writes = () => log.filter((l) => l.startsWith('set')).length;
  const calls = () => log.filter((l) => l.startsWith('invoke'));
  return { win, storage, log, store, seen, writes, calls, errors, a: store.actions };
}

describe('initial load', () => {
  it('runs once, on the first read, from the stored text', () => {
    const { store, seen } = setup({ web: stored({ discoveryIds: ['d-watchtower'], updatedAt: 7 }) });
    expect(store.current().discoveryIds).toEqual([]);
    expect(store.read().discoveryIds).toEqual(['d-watchtower']);
    expect(seen).toEqual(['first', 'second']);
    const first = store.current();
    store.read();
    expect(store.current()).toBe(first);
    expect(seen).toHaveLength(2);
  });

  it('reads damaged text, and blocked storage, as the empty record', () => {
    const damaged = setup({ web: '{"version":6,"discoveryIds":["d-watch' });
    expect(damaged.store.read()).toEqual(emptyScroll());
    const blocked = setup({ web: stored({ updatedAt: 3 }) });
    failStorage(blocked.win, 'access');
    expect(blocked.store.read()).toEqual(emptyScroll());
    blocked.a.recordDiscovery('d-watchtower');
    expect(blocked.store.current().discoveryIds).toEqual(['d-watchtower']);
  });

  it('runs the load before an action taken ahead of any read, so the stored scroll is not overwritten', () => {
    const { store, a } = setup({ web: stored({ discoveryIds: ['d-watchtower'], updatedAt: 7 }) });
    a.recordDiscovery('d-standing-stone');
    expect(store.current().discoveryIds).toEqual(['d-watchtower', 'd-standing-stone']);
  });
});

describe('the action rule', () => {
  it('writes, stamps and notifies in subscription order on a change, and does nothing when nothing changes', () => {
    const { store, a, seen, writes, storage } = setup();
    store.read();
    seen.length = 0;
    a.recordDiscovery('d-watchtower');
    const after = store.current();
    expect(after.updatedAt).toBeGreaterThan(0);
    expect(writes()).toBe(1);
    expect(storage.getItem(webScrollKey)).toBe(serializeScroll(after));
    expect(seen).toEqual(['first', 'second']);
    for (const noChange of [() => a.recordDiscovery('d-watchtower'), () => a.recordDiscovery(''), () => a.meetArtist(null)]) {
      noChange();
    }
    expect(store.current()).toBe(after);
    expect(writes()).toBe(1);
    expect(seen).toHaveLength(2);
  });

  it('always writes stepWormhole', () => {
    const { store, a, writes } = setup();
    store.read();
    a.stepWormhole();
    a.stepWormhole();
    expect(store.current().wormholeStep).toBe(2);
    expect(writes()).toBe(2);
  });

  it('takes setLastRealm with a legacy slug of the last realm as no change', () => {
    const { store, a, writes } = setup();
    store.read();
    a.setLastRealm('crystal-caves');
    const before = store.current();
    a.setLastRealm('glass-veil');
    expect(store.current()).toBe(before);
    a.setLastRealm(null);
    expect(store.current().lastRealmSlug).toBeNull();
    expect(writes()).toBe(2);
  });

  it('checks the catalogue where the action table says so', () => {
    const { store, a, writes } = setup();
    store.read();
    for (const act of [
      () => a.hearFrom('npc-nobody-1'), () => a.visitInner('inner-nowhere'), () => a.openPortal('portal-none'),
      () => a.sightCelestial('planet-x'), () => a.sightSea('sea-ghost-ship'), () => a.addPiece('piece-zz-1'),
    ]) act();
    expect(writes()).toBe(0);
    a.hearFrom('npc-cry-1');
    a.hearFrom('inn-cry-1');
    a.visitInner('inner-rebirth');
    a.openPortal('portal-cave-mouth');
    a.sightCelestial('planet-eyes');
    a.sightSea('sea-ghost-ship-seen');
    a.discoverRealm('glass-veil');
    a.discoverRealm('crystal-caves');
    expect(store.current()).toMatchObject({
      heardFrom: ['npc-cry-1', 'inn-cry-1'], innerVisited: ['inner-rebirth'], openedPortalIds: ['portal-cave-mouth'],
      celestialSeen: ['planet-eyes'], seaSighted: ['sea-ghost-ship-seen'], discoveredRealms: ['crystal-caves'],
    });
    expect(writes()).toBe(7);
  });

  it('notifies three times for a first realm visit with one performer, and not at all for a second', () => {
    const { store, seen, writes } = setup();
    store.read();
    seen.length = 0;
    store.noteRealmVisit('glass-veil', ['some-performer']);
    expect(seen.filter((s) => s === 'first')).toHaveLength(3);
    expect(writes()).toBe(3);
    expect(store.current()).toMatchObject({
      discoveredRealms: ['crystal-caves'], lastRealmSlug: 'crystal-caves', metArtists: ['some-performer'],
    });
    store.noteRealmVisit('crystal-caves', ['some-performer']);
    expect(seen.filter((s) => s === 'first')).toHaveLength(3);
  });

  it('keeps changes in memory and notifies when every write fails', async () => {
    const failing = setup();
    failStorage(failing.win, 'writes');
    failing.store.read();
    failing.a.recordDiscovery('d-watchtower');
    expect(failing.store.current().discoveryIds).toEqual(['d-watchtower']);
    expect(failing.seen).toHaveLength(4);
    const refused = setup({ host: async () => null });
    refused.win.__HOST__!.core!.invoke = async () => { throw 'cannot write'; };
    refused.store.read();
    refused.a.recordDiscovery('d-watchtower');
    await flush();
    expect(refused.store.current().discoveryIds).toEqual(['d-watchtower']);
  });

  it('lets the other views draw when one listener throws, and stops calling a removed listener', () => {
    const { store, a, seen, errors } = setup();
    store.read();
    const stop = store.subscribe(() => { throw new Error('broken view'); });
    store.subscribe(() => seen.push('third'));
    seen.length = 0;
    a.stepWormhole();
    expect(seen).toEqual(['first', 'second', 'third']);
    expect(errors).toEqual([new Error('broken view')]);
    stop();
    a.stepWormhole();
    expect(seen).toEqual(['first', 'second', 'third', 'first', 'second', 'third']);
  });
});

describe('takePiece', () => {
  it.each([
    { name: 'a piece whose requirement is not met', held: [], id: 'piece-th-5', taken: false },
    { name: 'a held piece', held: ['piece-th-1'], id: 'piece-th-1', taken: false },
    { name: 'an unknown id', held: [], id: 'piece-xx-1', taken: false },
    { name: 'a collectible whose grant is missing', held: [], id: 'inner-piece-unfinished-room', taken: false },
    { name: 'a piece that needs nothing', held: [], id: 'piece-th-1', taken: true },
    { name: 'a piece whose requirement is held', held: ['piece-th-3'], id: 'piece-th-5', taken: true },
    { name: 'a collectible that needs nothing', held: [], id: 'inner-piece-open-face', taken: true },
  ])('$name: $taken', ({ held, id, taken }) => {
    const { store, writes } = setup({ web: stored({ heldPieceIds: held, updatedAt: 1 }) });
    store.read();
    const before = store.current();
    expect(store.takePiece(id)).toBe(taken);
    expect(store.current() === before).toBe(!taken);
    expect(writes()).toBe(taken ? 1 : 0);
  });

  it('completes an artifact and derives the holdings once per record', () => {
    const { store } = setup();
    store.read();
    for (const id of ['piece-rb-1', 'piece-rb-2']) store.takePiece(id);
    const partial = store.holdings();
    expect(store.holdings()).toBe(partial);
    expect(partial.completed).toEqual([]);
    store.takePiece('piece-rb-3');
    const whole = store.holdings();
    expect(whole).not.toBe(partial);
    expect(store.current().completedArtifactIds).toEqual(['art-rebirth']);
    expect(whole.completed).toEqual(['art-rebirth']);
    expect(whole.granted.has('portal-counted-stump')).toBe(true);
    expect(whole.granted.has('inner-rebirth')).toBe(true);
    expect(whole.held).toBe(store.current().heldPieceIds);
    expect(artifactProgress(store.current(), { artifactId: 'art-rebirth', pieceIds: ['piece-rb-1', 'piece-rb-2', 'piece-rb-3'], piecesRequired: 3 }))
      .toEqual({ held: 3, required: 3, complete: true });
    expect(artifactProgress(store.current(), { artifactId: 'art-the-throne', pieceIds: ['piece-th-1', 'piece-th-2'], piecesRequired: 5 }))
      .toEqual({ held: 0, required: 5, complete: false });
  });
});

describe('reset, export and import', () => {
  it('resets to the empty record with updatedAt 0, written', () => {
    const { store, a, storage } = setup({ web: stored({ discoveryIds: ['d-watchtower'], updatedAt: 9 }) });
    store.read();
    a.reset();
    expect(store.current()).toEqual(emptyScroll());
    expect(storage.getItem(webScrollKey)).toBe(serializeScroll(emptyScroll()));
  });

  it('exports the current record indented by two spaces', () => {
    const { store, a } = setup();
    store.read();
    a.recordDiscovery('d-watchtower');
    expect(a.exportScroll()).toBe(JSON.stringify(store.current(), null, 2));
  });

  it.each([
    ['not JSON', 'scroll?', importMessages.notJson],
    ['JSON null', 'null', importMessages.unreadable],
    ['a number', '6', importMessages.unreadable],
    ['an array', '[1]', importMessages.unreadable],
    ['an older scroll', JSON.stringify({ version: 5, discoveredRealms: ['rebirth'], updatedAt: 5 }), importMessages.emptyOrOld],
    ['pieces but no realms and never changed', JSON.stringify({ version: 6, heldPieceIds: ['piece-th-1'], updatedAt: 0 }), importMessages.emptyOrOld],
  ])('refuses %s with its message and changes nothing', (_name, text, message) => {
    const { store, a, writes, seen } = setup();
    store.read();
    const before = store.current();
    seen.length = 0;
    expect(a.importScroll(text)).toEqual({ ok: false, message });
    expect(store.current()).toBe(before);
    expect(writes()).toBe(0);
    expect(seen).toEqual([]);
  });

  it('installs an accepted scroll with its own updatedAt, written and notified', () => {
    const { store, a, storage, seen } = setup();
    store.read();
    seen.length = 0;
    const text = JSON.stringify({ version: 6, discoveredRealms: ['glass-veil'], heldPieceIds: ['piece-th-1'], updatedAt: 1234 }, null, 2);
    expect(a.importScroll(text)).toEqual({ ok: true });
    expect(store.current()).toEqual(parseScroll(text));
    expect(store.current().updatedAt).toBe(1234);
    expect(storage.getItem(webScrollKey)).toBe(serializeScroll(store.current()));
    expect(seen).toEqual(['first', 'second']);
  });
});

describe('other copies', () => {
  it.each([
    { name: 'an equal host copy wins', local: 100, host: 100, wins: true },
    { name: 'a newer host copy wins', local: 100, host: 101, wins: true },
    { name: 'an older host copy loses', local: 100, host: 99, wins: false },
  ])('$name', async ({ local, host, wins }) => {
    const hostText = stored({ discoveryIds: ['d-standing-stone'], updatedAt: host });
    const { store, seen, calls, storage } = setup({ mirror: stored({ discoveryIds: ['d-watchtower'], updatedAt: local }), host: async () => hostText });
    store.read();
    expect(store.current().discoveryIds).toEqual(['d-watchtower']);
    await flush();
    expect(store.current().discoveryIds).toEqual(wins ? ['d-standing-stone'] : ['d-watchtower']);
    expect(seen).toHaveLength(wins ? 4 : 2);
    // The host's copy is never written back; the mirror follows the file.
    expect(calls()).toEqual(['invoke load_scroll']);
    expect(storage.getItem(mirrorScrollKey)).toBe(hostText);
  });

  it('keeps an act made while the host copy was on its way', async () => {
    const { store, a } = setup({ host: async () => stored({ discoveryIds: ['d-standing-stone'], updatedAt: 5 }) });
    store.read();
    a.recordDiscovery('d-watchtower');
    await flush();
    expect(store.current().discoveryIds).toEqual(['d-watchtower']);
  });

  it('starts empty with no file and no mirror, and the first change writes the mirror then the file', async () => {
    const { store, a, log, storage } = setup({ host: async () => null });
    expect(store.read()).toEqual(emptyScroll());
    await flush();
    a.recordDiscovery('d-watchtower');
    const text = serializeScroll(store.current());
    expect(log).toEqual(['invoke load_scroll', `set ${mirrorScrollKey}`, 'invoke save_scroll']);
    expect(storage.getItem(mirrorScrollKey)).toBe(text);
    expect(storage.getItem(webScrollKey)).toBeNull();
  });

  it('treats a failed host load as no host copy', async () => {
    const { store, seen } = setup({ mirror: stored({ updatedAt: 4, discoveryIds: ['d-watchtower'] }), host: async () => { throw 'stream did not contain valid UTF-8'; } });
    store.read();
    await flush();
    expect(store.current().discoveryIds).toEqual(['d-watchtower']);
    expect(seen).toHaveLength(2);
  });

  it('follows the web key when another page changes or removes it, without writing', () => {
    const { store, win, seen, writes } = setup({ web: stored({ discoveryIds: ['d-watchtower'], updatedAt: 3 }) });
    store.read();
    seen.length = 0;
    // What the browser tells this page when another page of the site changes its storage.
    const otherPage = (key: string, newValue: string | null) => win.dispatchEvent(new win.StorageEvent('storage', { key, newValue, storageArea: win.localStorage }));
    otherPage('ostmere.quality', 'low');
    expect(seen).toEqual([]);
    otherPage(webScrollKey, stored({ discoveryIds: ['d-watchtower', 'd-standing-stone'], updatedAt: 4 }));
    expect(store.current().discoveryIds).toEqual(['d-watchtower', 'd-standing-stone']);
    otherPage(webScrollKey, null);
    expect(store.current()).toEqual(emptyScroll());
    expect(seen).toHaveLength(4);
    expect(writes()).toBe(0);
  });
});

describe('ahead-of-time rendering', () => {
  it('hands out the frozen empty record and loads nothing without a window', () => {
    const store = createScrollStore({ adapter: () => { throw new Error('no adapter'); }, loadFromHost: async () => undefined, now: () => 1, window: null });
    const first = store.read();
    expect(first).toEqual(emptyScroll());
    expect(Object.isFrozen(first)).toBe(true);
    expect(Object.isFrozen(first.heldPieceIds)).toBe(true);
  });
});
