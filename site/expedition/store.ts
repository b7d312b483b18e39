// The one owner of the scroll in a script context: loading, the player's actions, writing and notifying.
import { canonicalSlug } from '../content/realms';
import { canTakePiece, completedArtifacts, grantsOf, madeKeys, pieceById } from '../content/artifacts';
import { isCharacter } from '../content/characters';
import { isPortal } from '../content/portals';
import { isInhabitant, isInnerRealm } from '../content/inner';
import { isCelestial } from '../content/sky';
import { isSeaSighting } from '../content/sea';
import { canTakeCollectible, collectibleById, completedInnerArtifacts, innerGrants } from '../content/collectibles';
import {
  emptyScroll, exportScrollText, makeScroll, parseScroll, scrollFromValue, serializeScroll,
  type Scroll, type ScrollListField,
} from './scroll';
import {
  currentAdapter as defaultCurrentAdapter, loadFromHost as defaultLoadFromHost, webScrollKey,
  type Adapter,
} from './adapters';
import { memoByIdentity } from '../lib/memo';
import { useExternalValue, valueStore } from '../lib/value';

export type { Scroll } from './scroll';

/** What the player holds, derived from `heldPieceIds` (and `innerVisited`) of one record. */
export interface Holdings {
  /** Whole outer artifacts in catalogue order, then whole inner, sky and sea artifacts. */
  readonly completed: readonly string[];
  readonly keys: ReturnType<typeof madeKeys>;
  readonly granted: ReadonlySet<string>;
  readonly held: readonly string[];
  readonly innerVisited: readonly string[];
}


export interface ArtifactDescriptor {
  readonly artifactId: string;
  readonly pieceIds: readonly string[];
  readonly piecesRequired: number;
}

export interface ArtifactProgress {
  readonly held: number;
  readonly required: number;
  readonly complete: boolean;
}

export type ImportResult = { ok: true } | { ok: false; message: string };

export interface ScrollActions {
  discoverRealm(slug: string | null | undefined): void;
  meetArtist(slug: string | null | undefined): void;
  recordDiscovery(id: string | null | undefined): void;
  addPiece(id: string | null | undefined): void;
  hearFrom(id: string | null | undefined): void;
  visitInner(id: string | null | undefined): void;
  openPortal(id: string | null | undefined): void;
  sightCelestial(id: string | null | undefined): void;
  sightSea(id: string | null | undefined): void;
  stepWormhole(): void;
  setLastRealm(slug: string | null | undefined): void;
  reset(): void;
  exportScroll(): string;
  importScroll(text: string): ImportResult;
}

/** The parts of the window the store listens to; tests hand in a plain event target. */
export interface StoreWindow {
  addEventListener(type: string, listener: (event: any) => void): void;
  removeEventListener?(type: string, listener: (event: any) => void): void;
}

export interface StoreDeps {
  /** Asked at every read and write, so a bridge that appears late is still used. */
  adapter: () => Adapter;
  loadFromHost: () => Promise<string | undefined>;
  now: () => number;
  /** Null where the page is rendered ahead of time: the store then serves the frozen empty record only. */
  window: StoreWindow | null;
  /** Where a throwing listener's error goes once the other listeners have run. */
  reportError?: (error: unknown) => void;
}

export const importMessages = {
  notJson: 'That is not valid JSON.',
  unreadable: 'That scroll could not be read.',
  emptyOrOld: 'That scroll is empty or from an older world.',
} as const;

function freezeScroll(s: Scroll): Scroll {
  for (const key of Object.keys(s) as (keyof Scroll)[]) {
    const v = s[key];
    if (Array.isArray(v)) Object.freeze(v);
  }
  return Object.freeze(s);
}

/** The record handed out before any window exists; never changed. */
export const prerenderScroll: Scroll = freezeScroll(emptyScroll());

export function computeHoldings(scroll: Scroll): Holdings {
  const held = scroll.heldPieceIds;
  const outer = completedArtifacts(held);
  const granted = new Set<string>(grantsOf(outer));
  for (const id of innerGrants(held)) granted.add(id);
  return {
    completed: [...outer, ...completedInnerArtifacts(held)],
    keys: madeKeys(outer),
    granted,
    held,
    innerVisited: scroll.innerVisited,
  };
}

export function artifactProgress(scroll: Scroll, artifact: ArtifactDescriptor): ArtifactProgress {
  const held = new Set(scroll.heldPieceIds);
  let count = 0;
  for (const id of artifact.pieceIds) if (held.has(id)) count++;
  return {
    held: count,
    required: artifact.piecesRequired,
    complete: scroll.completedArtifactIds.includes(artifact.artifactId),
  };
}

function appended(list: readonly string[], id: string | null | undefined): readonly string[] | undefined {
  if (typeof id !== 'string' || id === '' || list.includes(id)) return undefined;
  return [...list, id];
}

export interface ScrollStore {
  /** Runs the initial load once; later calls do nothing. */
  start(): void;
  /** Starts the store if needed and returns the current record (the non-subscribing half of `readScroll`). */
  read(): Scroll;
  current(): Scroll;
  subscribe(listener: () => void): () => void;
  /** The derived view of the current record, recomputed only when the record identity changes. */
  holdings(): Holdings;
  actions: ScrollActions;
  takePiece(id: string): boolean;
  noteRealmVisit(slug: string, performerSlugs: readonly string[]): void;
  /** Removes the storage listener; for tests and for tearing a context down. */
  dispose(): void;
}

export function createScrollStore(deps: StoreDeps): ScrollStore {
  // The record is replaced, never changed: every change notifies the listeners once.
  const records = valueStore<Scroll>(deps.window ? emptyScroll() : prerenderScroll, { reportError: deps.reportError });
  const record = records.get;
  let started = false;
  // Kept by the record's identity: every record is frozen, so its holdings never change.
  const holdingsOf = memoByIdentity(computeHoldings);

  function install(next: Scroll): void {
    records.set(next);
  }

  function write(next: Scroll): void {
    try {
      const pending = deps.adapter().save.write(serializeScroll(next));
      if (pending && typeof (pending as Promise<unknown>).catch === 'function') {
        (pending as Promise<unknown>).catch(() => {});
      }
    } catch {
      // A failed write is ignored; the next change carries the whole scroll again.
    }
  }

  function onStorage(event: { key?: string | null; newValue?: string | null }): void {
    if (event.key !== webScrollKey) return;
    install(parseScroll(event.newValue));
  }

  function start(): void {
    if (started || !deps.window) return;
    started = true;
    let stored: unknown;
    try {
      stored = deps.adapter().save.read();
    } catch {
      stored = undefined;
    }
    install(parseScroll(typeof stored === 'string' ? stored : undefined));
    let pending: Promise<string | undefined>;
    try {
      pending = deps.loadFromHost();
    } catch {
      pending = Promise.resolve(undefined);
    }
    pending.then(
      (text) => {
        if (typeof text !== 'string' || text === '') return;
        const hosted = parseScroll(text);
        // A tie goes to the file; an act made while the file was on its way is newer and stays.
        if (hosted.updatedAt >= record().updatedAt) install(hosted);
      },
      () => {},
    );
    deps.window.addEventListener('storage', onStorage);
  }

  /** The end of every action: nothing when nothing changed; else stamp, replace, write, then notify. */
  function commit(next: Scroll | undefined): void {
    if (!next) return;
    const stamped = makeScroll({ ...next, updatedAt: deps.now() });
    write(stamped);
    records.set(stamped);
  }

  function commitUnstamped(next: Scroll): void {
    write(next);
    records.set(next);
  }

  function withList(field: ScrollListField, id: string | null | undefined): Scroll | undefined {
    const list = appended(record()[field], id);
    return list ? makeScroll({ ...record(), [field]: list }) : undefined;
  }

  // Actions never run against the empty placeholder: a change made before the load would overwrite the
  // stored scroll with a record that lacks everything in it.
  function act<A extends unknown[], R>(fn: (...args: A) => R): (...args: A) => R {
    return (...args: A) => {
      start();
      return fn(...args);
    };
  }

  function addPieceNext(id: string | null | undefined): Scroll | undefined {
    const now = record();
    if (typeof id !== 'string' || id === '' || now.heldPieceIds.includes(id)) return undefined;
    const collectible = collectibleById(id);
    if (collectible) {
      const { granted, completed } = holdingsOf(now);
      if (!canTakeCollectible(collectible, granted, completed)) return undefined;
    } else {
      const piece = pieceById(id);
      if (!piece || !canTakePiece(piece, now.heldPieceIds, now.discoveryIds, now.innerVisited)) return undefined;
    }
    const heldPieceIds = [...now.heldPieceIds, id];
    return makeScroll({ ...now, heldPieceIds, completedArtifactIds: completedArtifacts(heldPieceIds) });
  }

  const actions: ScrollActions = Object.freeze({
    discoverRealm: act((slug: string | null | undefined) =>
      commit(withList('discoveredRealms', typeof slug === 'string' ? canonicalSlug(slug) : slug))),
    meetArtist: act((slug: string | null | undefined) => commit(withList('metArtists', slug))),
    recordDiscovery: act((id: string | null | undefined) => commit(withList('discoveryIds', id))),
    addPiece: act((id: string | null | undefined) => commit(addPieceNext(id))),
    hearFrom: act((id: string | null | undefined) =>
      commit(typeof id === 'string' && (isCharacter(id) || isInhabitant(id)) ? withList('heardFrom', id) : undefined)),
    visitInner: act((id: string | null | undefined) =>
      commit(typeof id === 'string' && isInnerRealm(id) ? withList('innerVisited', id) : undefined)),
    openPortal: act((id: string | null | undefined) =>
      commit(typeof id === 'string' && isPortal(id) ? withList('openedPortalIds', id) : undefined)),
    sightCelestial: act((id: string | null | undefined) =>
      commit(typeof id === 'string' && isCelestial(id) ? withList('celestialSeen', id) : undefined)),
    sightSea: act((id: string | null | undefined) =>
      commit(isSeaSighting(id) ? withList('seaSighted', id) : undefined)),
    stepWormhole: act(() => commit(makeScroll({ ...record(), wormholeStep: record().wormholeStep + 1 }))),
    setLastRealm: act((slug: string | null | undefined) => {
      const next = typeof slug === 'string' ? canonicalSlug(slug) : null;
      commit(next === record().lastRealmSlug ? undefined : makeScroll({ ...record(), lastRealmSlug: next }));
    }),
    // Always written, even over an empty record: it also clears a damaged stored copy.
    reset: act(() => commitUnstamped(emptyScroll())),
    exportScroll: act(() => exportScrollText(record())),
    importScroll: act((text: string): ImportResult => {
      let value: unknown;
      try {
        if (typeof text !== 'string') throw new TypeError('not text');
        value = JSON.parse(text);
      } catch {
        return { ok: false, message: importMessages.notJson };
      }
      if (typeof value !== 'object' || value === null || Array.isArray(value)) {
        return { ok: false, message: importMessages.unreadable };
      }
      const next = scrollFromValue(value);
      if (next.updatedAt === 0 && next.discoveredRealms.length === 0) {
        return { ok: false, message: importMessages.emptyOrOld };
      }
      commitUnstamped(next);
      return { ok: true };
    }),
  });

  return {
    start,
    read() {
      start();
      return record();
    },
    current: record,
    subscribe: records.subscribe,
    holdings: () => holdingsOf(record()),
    actions,
    takePiece: act((id: string): boolean => {
      const before = record().heldPieceIds.length;
      actions.addPiece(id);
      return record().heldPieceIds.length > before;
    }),
    noteRealmVisit: act((slug: string, performerSlugs: readonly string[]) => {
      actions.discoverRealm(slug);
      actions.setLastRealm(slug);
      for (const performer of performerSlugs ?? []) actions.meetArtist(performer);
    }),
    dispose() {
      deps.window?.removeEventListener?.('storage', onStorage);
    },
  };
}

/** The one store of this script context. */
export const scrollStore: ScrollStore = createScrollStore({
  adapter: defaultCurrentAdapter,
  loadFromHost: defaultLoadFromHost,
  now: () => Date.now(),
  window: typeof window === 'undefined' ? null : window,
});

/** The current record without subscribing, for event handlers and timers. */
export function currentScroll(): Scroll {
  return scrollStore.current();
}

/** The one fixed action table. */
export function scrollActions(): ScrollActions {
  return scrollStore.actions;
}

export function takePiece(id: string): boolean {
  return scrollStore.takePiece(id);
}

export function noteRealmVisit(slug: string, performerSlugs: readonly string[]): void {
  scrollStore.noteRealmVisit(slug, performerSlugs);
}

/**
 * For views: the current record, drawing the view again whenever the record is replaced. The first call in
 * a script context runs the initial load. Event handlers and timers use `currentScroll` instead.
 */
export function readScroll(): Scroll {
  return useExternalValue(scrollStore.subscribe, scrollStore.read);
}

/** For views: the derived holdings of the current record, recomputed only when the record is replaced. */
export function holdings(): Holdings {
  return useExternalValue(scrollStore.subscribe, scrollStore.holdings);
}

/** The holdings reader under the name Preact code expects of hooks. */
export const useHoldings = holdings;

/** What `installStoreProbe` offers on the window for browser tests and the console. */
export interface StoreProbe {
  current(): Scroll;
  readonly actions: ScrollActions;
  takePiece(id: string): boolean;
  noteRealmVisit(slug: string, performerSlugs: readonly string[]): void;
}

/**
 * Offers the store on the window as `__svStore` while the world page is shown, started so that it follows
 * the stored copy at once; the returned function takes it away again.
 */
export function installStoreProbe(
  win: { __svStore?: StoreProbe } | undefined = typeof window === 'undefined' ? undefined : (window as { __svStore?: StoreProbe }),
  store: ScrollStore = scrollStore,
): () => void {
  if (!win) return () => {};
  store.start();
  const probe: StoreProbe = Object.freeze({
    current: store.current,
    actions: store.actions,
    takePiece: store.takePiece,
    noteRealmVisit: store.noteRealmVisit,
  });
  win.__svStore = probe;
  return () => {
    if (win.__svStore === probe) delete win.__svStore;
  };
}
