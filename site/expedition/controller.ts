// The Expedition controller: the player's phase and the state laid over it, the acts that move between
// scenes, the delayed steps, history entries and marks. Plain TypeScript; the root view subscribes to it.
import { artifactById, pieceById, type Artifact, type Piece } from '../content/artifacts';
import { findingById, type Finding } from '../content/findings';
import { innerRealmById, innerRealmOpen, wormholeDestination } from '../content/inner';
import { portalById, type Portal } from '../content/portals';
import { canonicalSlug, DEFAULT_ACCENT, realmAccents } from '../content/realms';
import { ghostShipPlaceId, seaSightingId } from '../content/sea';
import { mayEnter, placeById, type PlaceWorld } from '../content/places';
import { memoByIdentity } from '../lib/memo';
import { valueStore } from '../lib/value';
import type { Scroll } from './scroll';
import type { Holdings, ScrollActions } from './store';
import { palette } from '../content/palette';

export const phases = [
  'tome', 'opening', 'world', 'entering', 'realm', 'threshold',
  'inner', 'place', 'ascent', 'space', 'inner-ascent', 'inner-space',
] as const;

export type Phase = (typeof phases)[number];

/** The phase a place opened by address returns to, by the world it lies in. */
const addressReturn: Readonly<Record<PlaceWorld, Phase>> = { inner: 'inner', space: 'space', 'inner-space': 'inner-space', sea: 'world' };

/** Lengths of the delayed steps, in milliseconds. */
export const delays = Object.freeze({ opening: 1650, entering: 1100, threshold: 900, leavingInner: 700 });

export type MarkName =
  | 'discovery' | 'enter realm' | 'leave realm' | 'artifact whole' | 'artifact piece' | 'the wormhole'
  | 'enter place' | 'board the ghost ship' | 'ascent' | 'board the brush' | 'climb the inner ladder';

export interface CurrentPlace {
  readonly id: string;
  readonly returnPhase: Phase;
}

export interface ExpeditionState {
  readonly phase: Phase;
  readonly currentRealm: string | null;
  readonly nearFinding: Finding | null;
  readonly nearRealm: string | null;
  readonly discoveryCard: Finding | null;
  readonly pieceCard: Piece | null;
  readonly wholeCard: Artifact | null;
  readonly journalOpen: boolean;
  /** The inner location the Inner Lands map opens at. */
  readonly innerArrival: string | null;
  /** Kept until the next wormhole replaces it (or the page reloads): it stays granted in the Inner Lands. */
  readonly wormholeDestination: string | null;
  readonly currentPlace: CurrentPlace | null;
}

export const initialState: ExpeditionState = Object.freeze({
  phase: 'tome',
  currentRealm: null,
  nearFinding: null,
  nearRealm: null,
  discoveryCard: null,
  pieceCard: null,
  wholeCard: null,
  journalOpen: false,
  innerArrival: null,
  wormholeDestination: null,
  currentPlace: null,
});

export type EyeState = 'tracking' | 'opening' | 'closing';

/** The ground under the eye cursor, which tints its iris; scenes report it as the pointer moves. */
export type EyeRegion = 'void' | 'sea' | 'land' | 'finding' | 'realm';

export type CursorChoice =
  | { readonly kind: 'quill'; readonly ink: string; readonly accent: string }
  | { readonly kind: 'ghost'; readonly ink: string; readonly accent: string }
  | { readonly kind: 'eye'; readonly ink: string; readonly accent: string; readonly state: EyeState };

export interface Derived {
  readonly accent: string;
  /** "tome" and "opening". */
  readonly dark: boolean;
  /** The store's granted set with the wormhole destination added when one is set. */
  readonly innerGranted: ReadonlySet<string>;
  readonly overlayOpen: boolean;
  readonly aboardGhostShip: boolean;
  readonly journalShown: boolean;
  readonly promptShown: boolean;
  readonly background: string;
  readonly cursor: CursorChoice;
}

const ink = palette.ink;
const paleInk = palette.paper;

export function isDarkPhase(phase: Phase): boolean {
  return phase === 'tome' || phase === 'opening';
}

export function accentOf(currentRealm: string | null): string {
  return (currentRealm !== null && realmAccents[currentRealm]) || DEFAULT_ACCENT;
}

export function withWormhole(granted: ReadonlySet<string>, destination: string | null): ReadonlySet<string> {
  if (destination === null || granted.has(destination)) return granted;
  const set = new Set(granted);
  set.add(destination);
  return set;
}

/** Which cursor is drawn, with what ink and state; asked on every draw. */
export function chooseCursor(state: ExpeditionState): CursorChoice {
  const accent = accentOf(state.currentRealm);
  if (overlayOpen(state)) return { kind: 'quill', ink, accent };
  if (aboardGhostShip(state)) return { kind: 'ghost', ink, accent };
  const { phase } = state;
  let eye: EyeState = 'tracking';
  if (phase === 'opening' || phase === 'entering') eye = 'closing';
  else if (state.nearFinding !== null || state.nearRealm !== null) eye = 'opening';
  return { kind: 'eye', ink: isDarkPhase(phase) ? paleInk : ink, accent, state: eye };
}

function overlayOpen(state: ExpeditionState): boolean {
  return state.journalOpen || state.discoveryCard !== null || state.pieceCard !== null || state.wholeCard !== null;
}

function aboardGhostShip(state: ExpeditionState): boolean {
  return state.phase === 'place' && state.currentPlace?.id === ghostShipPlaceId;
}

export function derive(state: ExpeditionState, granted: ReadonlySet<string>): Derived {
  const dark = isDarkPhase(state.phase);
  return {
    accent: accentOf(state.currentRealm),
    dark,
    innerGranted: withWormhole(granted, state.wormholeDestination),
    overlayOpen: overlayOpen(state),
    aboardGhostShip: aboardGhostShip(state),
    journalShown: !dark && state.phase !== 'ascent',
    promptShown: state.phase === 'world' && state.discoveryCard === null,
    background: dark ? palette.tomeGround : palette.paper,
    cursor: chooseCursor(state),
  };
}

/** The parts of the store the controller acts through; the page's one store fits, tests pass a small one. */
export interface ExpeditionStore {
  /** Starts the store if needed; the record the address is judged against. */
  read(): Scroll;
  current(): Scroll;
  holdings(): Holdings;
  subscribe(listener: () => void): () => void;
  readonly actions: ScrollActions;
  takePiece(id: string): boolean;
  noteRealmVisit(slug: string, performerSlugs: readonly string[]): void;
}

export interface ExpeditionRealm {
  readonly slug: string;
  readonly artistSlugs: readonly string[];
}

export interface Timers {
  set(step: () => void, ms: number): unknown;
  clear(handle: unknown): void;
}

export interface HistoryLike {
  pushState(state: unknown, unused: string, url: string): void;
}

export interface ExpeditionDeps {
  store: ExpeditionStore;
  /** The page's realm list; a slug that names none of these is ignored everywhere. */
  realms: readonly ExpeditionRealm[];
  timers: Timers;
  /** Read when needed: the address as it is now. */
  location: () => { readonly href: string; readonly search: string };
  history: HistoryLike | null;
  mark: (name: MarkName) => void;
  /** What the world page switches on while the controller is shown (the outside-link capture among it). */
  install: () => () => void;
  setEyeRegion: (region: EyeRegion, accent?: string) => void;
}

export interface Expedition {
  state(): ExpeditionState;
  /** The derived values of the current state, recomputed when the state or the granted set changes. */
  derived(): Derived;
  subscribe(listener: () => void): () => void;
  /** Installs what the page needs and applies the address; once. */
  start(): void;
  /** Cancels every pending step and undoes what `start` installed. */
  dispose(): void;
  /** Number of delayed steps not yet run. */
  pendingSteps(): number;

  openTome(): void;
  recordFinding(finding: Finding | string): void;
  enterRealm(slug: string): void;
  leaveRealm(): void;
  takePiece(piece: Piece | string): void;
  enterWormhole(): void;
  enterPortal(portal: Portal | string): void;
  leaveInner(): void;
  arriveInner(locationId: string): void;
  enterPlace(placeId: string, returnPhase: Phase): void;
  leavePlace(): void;
  boardGhostShip(): void;
  sightShip(): void;
  climbLadder(): void;
  /** The climb reached the top. */
  arriveSky(): void;
  leaveSky(): void;
  boardRocket(): void;
  sightBody(bodyId: string): void;
  /** A collectible in a place or the sky. */
  take(id: string): void;
  enterBody(bodyId: string): void;
  climbInnerLadder(): void;
  arriveInnerSky(): void;
  leaveInnerSky(): void;
  boardInnerRocket(): void;
  enterInnerBody(bodyId: string): void;
  journalJump(slug: string): void;
  setJournalOpen(open: boolean): void;
  setNearFinding(finding: Finding | null): void;
  setNearRealm(slug: string | null): void;
  /** Near portals, bodies and inner locations are reported too; nothing uses them. */
  noteNear(_thing: unknown): void;
  closeDiscoveryCard(): void;
  closePieceCard(): void;
  closeWholeCard(): void;
}

/** The address without a query parameter, or with it set. */
function addressWith(href: string, realm: string | null): string {
  const url = new URL(href);
  if (realm === null) url.searchParams.delete('realm');
  else url.searchParams.set('realm', realm);
  return url.href;
}

/**
 * What an address opens (`?at=world`, `?realm=`, `?space`, `?place=`, `?inner=`): a realm first, then the
 * sky, then a place that may be entered, then an open inner location; anything else leaves the state as it is.
 */
function addressPatch(
  search: string,
  realmOf: (slug: string | null | undefined) => ExpeditionRealm | undefined,
  holdings: Pick<Holdings, 'granted' | 'innerVisited'>,
): Partial<ExpeditionState> {
  const params = new URLSearchParams(search);
  const patch: { -readonly [K in keyof ExpeditionState]?: ExpeditionState[K] } = {};
  if (params.get('at') === 'world') patch.phase = 'world';
  const realm = realmOf(params.get('realm'));
  const place = placeById(params.get('place'));
  const inner = innerRealmById(params.get('inner') ?? '');
  const space = params.get('space');
  if (realm) {
    patch.currentRealm = realm.slug;
    patch.phase = 'realm';
  } else if (space) {
    patch.phase = 'space';
  } else if (place && mayEnter(place, holdings.granted)) {
    // Leaving goes back to the scene the place lies in: a reversed place to the inner sky, the ship to the plate.
    patch.currentPlace = { id: place.id, returnPhase: addressReturn[place.world] };
    // Leaving an inner place returns to the Inner Lands at that place, as after walking there.
    if (place.world === 'inner') patch.innerArrival = place.id;
    patch.phase = 'place';
  } else if (inner && innerRealmOpen(inner, holdings.granted, holdings.innerVisited)) {
    patch.innerArrival = inner.id;
    patch.phase = 'inner';
  }
  return patch;
}

export function createExpedition(deps: ExpeditionDeps): Expedition {
  const { store } = deps;
  // The state is replaced, never changed: every change tells the listeners once.
  const states = valueStore<ExpeditionState>(initialState);
  const state = states.get;
  const pending = new Set<unknown>();
  let started = false;
  let disposed = false;
  let uninstall: (() => void) | undefined;
  let eyeKey: string | undefined;
  // Kept by the identities of the state and of the granted set: both are replaced, never changed.
  const derivedOf = memoByIdentity((s: ExpeditionState) => memoByIdentity((granted: ReadonlySet<string>) => derive(s, granted)));

  function realmOf(slug: string | null | undefined): ExpeditionRealm | undefined {
    if (typeof slug !== 'string') return undefined;
    const canonical = canonicalSlug(slug);
    return deps.realms.find((r) => r.slug === canonical);
  }

  function updateEyeRegion(s: ExpeditionState): void {
    const dark = isDarkPhase(s.phase);
    const accent = accentOf(s.currentRealm);
    const key = `${dark}|${s.phase}|${accent}`;
    if (key === eyeKey) return;
    eyeKey = key;
    if (dark) deps.setEyeRegion('void');
    else if (s.phase === 'realm') deps.setEyeRegion('realm', accent);
  }

  function set(patch: Partial<ExpeditionState>): void {
    const now = state();
    let changed = false;
    for (const key of Object.keys(patch) as (keyof ExpeditionState)[]) {
      if (now[key] !== patch[key]) { changed = true; break; }
    }
    if (!changed) return;
    const next = Object.freeze({ ...now, ...patch });
    // The eye region is set before any view hears of the new state.
    if (started) updateEyeRegion(next);
    states.set(next);
  }

  // Each delayed step is its own timer: later acts neither cancel nor replace it.
  function later(ms: number, step: () => void): void {
    if (disposed) return;
    const handle = deps.timers.set(() => {
      pending.delete(handle);
      step();
    }, ms);
    pending.add(handle);
  }

  function pushHistory(realm: string | null): void {
    try {
      deps.history?.pushState({ realm }, '', addressWith(deps.location().href, realm));
    } catch {
      // A refused history entry changes nothing the player relies on.
    }
  }

  function applyAddress(): void {
    let search: string;
    try {
      search = deps.location().search;
    } catch {
      search = '';
    }
    set(addressPatch(search, realmOf, store.holdings()));
  }

  function enterPlace(placeId: string, returnPhase: Phase): void {
    const place = placeById(placeId);
    if (!place) return;
    if (!mayEnter(place, withWormhole(store.holdings().granted, state().wormholeDestination))) return;
    deps.mark('enter place');
    set({ currentPlace: { id: place.id, returnPhase }, phase: 'place' });
  }

  function enterRealm(slug: string): void {
    const realm = realmOf(slug);
    if (!realm) return;
    deps.mark('enter realm');
    set({ phase: 'entering', currentRealm: realm.slug });
    later(delays.entering, () => {
      set({ phase: 'realm' });
      store.noteRealmVisit(realm.slug, realm.artistSlugs);
      pushHistory(realm.slug);
    });
  }

  function arriveThroughThreshold(destination: string): void {
    later(delays.threshold, () => {
      set({ innerArrival: destination });
      store.actions.visitInner(destination);
      set({ phase: 'inner' });
    });
  }

  const controller: Expedition = {
    state,
    derived() {
      return derivedOf(state())(store.holdings().granted);
    },
    subscribe: states.subscribe,
    start() {
      if (started || disposed) return;
      uninstall = deps.install();
      store.read();
      applyAddress();
      started = true;
      updateEyeRegion(state());
    },
    dispose() {
      if (disposed) return;
      disposed = true;
      for (const handle of pending) deps.timers.clear(handle);
      pending.clear();
      uninstall?.();
      uninstall = undefined;
      states.clear();
    },
    pendingSteps: () => pending.size,

    openTome() {
      set({ phase: 'opening' });
      later(delays.opening, () => set({ phase: 'world' }));
    },
    recordFinding(finding) {
      const id = typeof finding === 'string' ? finding : finding?.id;
      const known = typeof id === 'string' ? findingById.get(id) : undefined;
      if (!known) return;
      store.actions.recordDiscovery(known.id);
      deps.mark('discovery');
      set({ discoveryCard: known });
    },
    enterRealm,
    leaveRealm() {
      deps.mark('leave realm');
      set({ phase: 'world', currentRealm: null });
      pushHistory(null);
    },
    takePiece(given) {
      const piece = pieceById(typeof given === 'string' ? given : given?.id);
      if (!piece) return;
      const before = new Set(store.holdings().completed);
      if (!store.takePiece(piece.id)) return;
      const added = store.holdings().completed.find((id) => !before.has(id));
      const artifact = added === undefined ? undefined : artifactById(added);
      if (artifact) {
        deps.mark('artifact whole');
        set({ wholeCard: artifact });
        return;
      }
      deps.mark('artifact piece');
      set({ pieceCard: piece });
    },
    enterWormhole() {
      const step = store.current().wormholeStep;
      const { granted, innerVisited } = store.holdings();
      const destination = wormholeDestination(step, granted, innerVisited);
      deps.mark('the wormhole');
      set({ wormholeDestination: destination });
      store.actions.stepWormhole();
      set({ phase: 'threshold' });
      arriveThroughThreshold(destination);
    },
    enterPortal(given) {
      const portal = portalById(typeof given === 'string' ? given : given?.id);
      if (!portal) return;
      store.actions.openPortal(portal.id);
      set({ phase: 'threshold' });
      arriveThroughThreshold(portal.leadsTo);
    },
    leaveInner() {
      set({ phase: 'threshold' });
      later(delays.leavingInner, () => set({ innerArrival: null, phase: 'world' }));
    },
    arriveInner(locationId) {
      if (!innerRealmById(locationId)) return;
      store.actions.visitInner(locationId);
      set({ innerArrival: locationId });
      enterPlace(locationId, 'inner');
    },
    enterPlace,
    leavePlace() {
      set({ phase: state().currentPlace?.returnPhase ?? 'world', currentPlace: null });
    },
    boardGhostShip() {
      deps.mark('board the ghost ship');
      store.actions.sightSea(seaSightingId);
      set({ currentPlace: { id: ghostShipPlaceId, returnPhase: 'world' }, phase: 'place' });
    },
    sightShip() {
      store.actions.sightSea(seaSightingId);
    },
    climbLadder() {
      deps.mark('ascent');
      set({ phase: 'ascent' });
    },
    arriveSky: () => set({ phase: 'space' }),
    leaveSky: () => set({ phase: 'world' }),
    boardRocket() {
      deps.mark('board the brush');
      set({ phase: 'world' });
    },
    sightBody(bodyId) {
      store.actions.sightCelestial(bodyId);
    },
    take(id) {
      store.actions.addPiece(id);
    },
    enterBody: (bodyId) => enterPlace(bodyId, 'space'),
    climbInnerLadder() {
      deps.mark('climb the inner ladder');
      set({ phase: 'inner-ascent' });
    },
    arriveInnerSky: () => set({ phase: 'inner-space' }),
    leaveInnerSky: () => set({ phase: 'inner' }),
    boardInnerRocket() {
      deps.mark('board the brush');
      set({ phase: 'inner' });
    },
    enterInnerBody: (bodyId) => enterPlace(bodyId, 'inner-space'),
    journalJump: (slug) => enterRealm(slug),
    setJournalOpen: (open) => set({ journalOpen: !!open }),
    setNearFinding: (finding) => set({ nearFinding: finding ?? null }),
    setNearRealm: (slug) => set({ nearRealm: typeof slug === 'string' && slug !== '' ? slug : null }),
    noteNear: () => {},
    closeDiscoveryCard: () => set({ discoveryCard: null }),
    closePieceCard: () => set({ pieceCard: null }),
    closeWholeCard: () => set({ wholeCard: null }),
  };
  return controller;
}

/** The page's own timers, history and address. */
export function browserTimers(): Timers {
  return {
    set: (step, ms) => setTimeout(step, ms),
    clear: (handle) => clearTimeout(handle as ReturnType<typeof setTimeout>),
  };
}
