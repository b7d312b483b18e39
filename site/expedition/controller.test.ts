import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { innerRealms } from '../content/inner';
import { pageRealms, realmAccents } from '../content/realms';
import { hashString, seededRandom } from '../content/seeded';
import { findingById } from '../content/findings';
import { createAdapters, webScrollKey } from './adapters';
import { browserTimers, chooseCursor, createExpedition, initialState, type ExpeditionState } from './controller';
import { emptyScroll, serializeScroll, type Scroll } from './scroll';
import { createScrollStore } from './store';
import { logStorage, testWindow } from '../tests/support/page';

// The controller's steps run on the page's own timers, here under a clock that moves when the test says.
beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

const crystalPieces = ['piece-cc-1', 'piece-cc-2', 'piece-cc-3', 'piece-cc-4'];

function setup({ search = '', stored }: { search?: string; stored?: Partial<Scroll> } = {}) {
  const win = testWindow();
  if (stored) win.localStorage.setItem(webScrollKey, serializeScroll({ ...emptyScroll(), updatedAt: 5, ...stored }));
  const { currentAdapter, loadFromHost } = createAdapters(() => win);
  let clock = 1_765_780_000_000;
  const store = createScrollStore({ adapter: currentAdapter, loadFromHost, now: () => ++clock, window: win });
  const marks: string[] = [];
  const pushed: { state: unknown; url: string }[] = [];
  const regions: string[] = [];
  const installed = { on: 0, off: 0 };
  const controller = createExpedition({
    store,
    realms: pageRealms,
    timers: browserTimers(),
    location: () => ({ href: `http://ostmere.test/${search}`, search }),
    history: { pushState: (state, _unused, url) => pushed.push({ state, url }) },
    mark: (name) => marks.push(name),
    install: () => {
      installed.on++;
      return () => { installed.off++; };
    },
    setEyeRegion: (region, accent) => regions.push(accent ? `${region} ${accent}` : region),
  });
  controller.start();
  const log = logStorage(win);
  const writes = () => log.filter((l) => l.startsWith('set')).length;
  return { controller, store, marks, pushed, regions, installed, writes, s: () => controller.state() };
}

describe('the address, read once at start', () => {
  const granted = { heldPieceIds: crystalPieces, completedArtifactIds: ['art-crystal-caves'] };
  it.each([
    { search: '', phase: 'tome' },
    { search: '?realm=glass-veil', phase: 'realm', realm: 'crystal-caves' },
    { search: '?at=world&realm=nowhere', phase: 'world' },
    { search: '?space=', phase: 'tome' },
    { search: '?space=1', phase: 'space' },
    { search: '?place=nowhere', phase: 'tome' },
    { search: '?place=inner-crystal-caves', phase: 'tome' },
    { search: '?place=inner-crystal-caves', stored: granted, phase: 'place', place: { id: 'inner-crystal-caves', returnPhase: 'inner' }, arrival: 'inner-crystal-caves' },
    { search: '?place=lunar-lands', phase: 'place', place: { id: 'lunar-lands', returnPhase: 'space' } },
    { search: '?place=inner-lunar-lands', phase: 'place', place: { id: 'inner-lunar-lands', returnPhase: 'inner-space' } },
    { search: '?place=inner-crystal-caves&inner=inner-crystal-caves', phase: 'tome' },
    { search: '?inner=inner-crystal-caves', stored: granted, phase: 'inner', arrival: 'inner-crystal-caves' },
    { search: '?at=world&inner=inner-the-throne', stored: granted, phase: 'world' },
  ] as { search: string; stored?: Partial<Scroll>; phase: string; realm?: string; place?: object; arrival?: string }[])(
    '$search $stored.completedArtifactIds -> $phase',
    ({ search, stored, phase, realm, place, arrival }) => {
      const t = setup({ search, stored });
      expect(t.s().phase).toBe(phase);
      expect(t.s().currentRealm).toBe(realm ?? null);
      expect(t.s().currentPlace).toEqual(place ?? null);
      expect(t.s().innerArrival).toBe(arrival ?? null);
      // Opening a realm by address notes no visit and makes no history entry.
      expect(t.store.current().discoveredRealms).toEqual([]);
      expect(t.writes()).toBe(0);
      expect(t.pushed).toEqual([]);
      expect(t.installed).toEqual({ on: 1, off: 0 });
    },
  );
});

describe('acts', () => {
  it('opens the tome, then shows the plate 1650 ms later', () => {
    const t = setup();
    t.controller.openTome();
    expect(t.s().phase).toBe('opening');
    vi.advanceTimersByTime(1649);
    expect(t.s().phase).toBe('opening');
    vi.advanceTimersByTime(1);
    expect(t.s().phase).toBe('world');
    expect(t.controller.pendingSteps()).toBe(0);
  });

  it('records a finding, and opens its card again without writing when it is already recorded', () => {
    const t = setup({ stored: { discoveryIds: ['d-watchtower'] } });
    const before = t.store.current();
    t.controller.recordFinding('d-watchtower');
    expect(t.marks).toEqual(['discovery']);
    expect(t.s().discoveryCard).toBe(findingById.get('d-watchtower'));
    expect(t.writes()).toBe(0);
    expect(t.store.current()).toBe(before);

    t.controller.closeDiscoveryCard();
    t.controller.recordFinding('d-standing-stone');
    expect(t.store.current().discoveryIds).toEqual(['d-watchtower', 'd-standing-stone']);
    expect(t.writes()).toBe(1);
    expect(t.s().discoveryCard?.id).toBe('d-standing-stone');

    t.controller.closeDiscoveryCard();
    t.controller.recordFinding('d-nowhere');
    expect(t.s().discoveryCard).toBeNull();
    expect(t.marks).toEqual(['discovery', 'discovery']);
  });

  it('enters a realm after 1100 ms, notes the visit and pushes an entry; leaving pushes one without it', () => {
    const t = setup({ search: '?at=world' });
    t.controller.enterRealm('glass-veil');
    expect(t.s()).toMatchObject({ phase: 'entering', currentRealm: 'crystal-caves' });
    expect(t.store.current().discoveredRealms).toEqual([]);
    vi.advanceTimersByTime(1100);
    expect(t.s().phase).toBe('realm');
    expect(t.store.current().discoveredRealms).toEqual(['crystal-caves']);
    expect(t.store.current().lastRealmSlug).toBe('crystal-caves');
    expect(t.pushed).toEqual([{ state: { realm: 'crystal-caves' }, url: 'http://ostmere.test/?at=world&realm=crystal-caves' }]);
    expect(t.regions.at(-1)).toBe(`realm ${realmAccents['crystal-caves']}`);

    t.controller.leaveRealm();
    expect(t.s()).toMatchObject({ phase: 'world', currentRealm: null });
    expect(t.pushed[1]).toEqual({ state: { realm: null }, url: 'http://ostmere.test/?at=world' });
    expect(t.marks).toEqual(['enter realm', 'leave realm']);

    t.controller.enterRealm('nowhere');
    expect(t.s().phase).toBe('world');
    expect(t.controller.pendingSteps()).toBe(0);
  });

  it('lets a journal jump during "entering" run a second timer beside the first', () => {
    const t = setup({ search: '?at=world' });
    t.controller.enterRealm('crystal-caves');
    vi.advanceTimersByTime(500);
    t.controller.journalJump('the-throne');
    expect(t.s()).toMatchObject({ phase: 'entering', currentRealm: 'the-throne' });
    expect(t.controller.pendingSteps()).toBe(2);
    vi.advanceTimersByTime(600);
    expect(t.s()).toMatchObject({ phase: 'realm', currentRealm: 'the-throne' });
    expect(t.store.current().discoveredRealms).toEqual(['crystal-caves']);
    // Leaving in between does not stop the pending arrival: it still fires and shows the realm.
    t.controller.leaveRealm();
    vi.advanceTimersByTime(500);
    expect(t.s().phase).toBe('realm');
    expect(t.store.current().discoveredRealms).toEqual(['crystal-caves', 'the-throne']);
    expect(t.pushed.map((p) => p.state)).toEqual([{ realm: 'crystal-caves' }, { realm: null }, { realm: 'the-throne' }]);
  });

  it('walks the wormhole sequence: step 0, then step 1, over all inner realms while none is open', () => {
    const t = setup({ search: '?at=world' });
    const pick = (n: number) =>
      innerRealms[Math.floor(seededRandom(hashString(`wormhole-dest-${n}`))() * innerRealms.length) % innerRealms.length].id;

    t.controller.enterWormhole();
    const first = pick(0);
    expect(t.s()).toMatchObject({ phase: 'threshold', wormholeDestination: first, innerArrival: null });
    expect(t.store.current().wormholeStep).toBe(1);
    vi.advanceTimersByTime(899);
    expect(t.s().phase).toBe('threshold');
    vi.advanceTimersByTime(1);
    expect(t.s()).toMatchObject({ phase: 'inner', innerArrival: first });
    expect(t.store.current().innerVisited).toEqual([first]);

    t.controller.leaveInner();
    vi.advanceTimersByTime(700);
    expect(t.s()).toMatchObject({ phase: 'world', innerArrival: null, wormholeDestination: first });
    // Still granted for the Inner Lands and for places, though the store never granted it.
    expect(t.controller.derived().innerGranted.has(first)).toBe(true);
    expect(t.store.holdings().granted.has(first)).toBe(false);
    t.controller.enterPlace(first, 'inner');
    expect(t.s().currentPlace).toEqual({ id: first, returnPhase: 'inner' });
    t.controller.leavePlace();
    expect(t.s().phase).toBe('inner');

    t.controller.enterWormhole();
    expect(t.s().wormholeDestination).toBe(pick(1));
    expect(t.store.current().wormholeStep).toBe(2);
    expect(t.marks).toEqual(['the wormhole', 'enter place', 'the wormhole']);
  });

  it('opens only the whole-artifact card when a piece completes an artifact, and nothing on a second take', () => {
    const t = setup({ search: '?at=world', stored: { heldPieceIds: crystalPieces.slice(0, 3) } });
    t.controller.takePiece('piece-cc-4');
    expect(t.s().wholeCard?.id).toBe('art-crystal-caves');
    expect(t.s().pieceCard).toBeNull();
    expect(t.marks).toEqual(['artifact whole']);
    t.controller.closeWholeCard();

    const writes = t.writes();
    t.controller.takePiece('piece-cc-4');
    expect(t.s()).toMatchObject({ wholeCard: null, pieceCard: null });
    expect(t.marks).toEqual(['artifact whole']);
    expect(t.writes()).toBe(writes);

    t.controller.takePiece('piece-th-1');
    expect(t.s().pieceCard?.id).toBe('piece-th-1');
    expect(t.s().wholeCard).toBeNull();
    expect(t.marks).toEqual(['artifact whole', 'artifact piece']);
  });

  it('enters a portal without a mark and arrives at the inner realm it leads to', () => {
    const t = setup({ search: '?at=world' });
    t.controller.enterPortal('portal-cave-mouth');
    expect(t.store.current().openedPortalIds).toEqual(['portal-cave-mouth']);
    vi.advanceTimersByTime(900);
    expect(t.s()).toMatchObject({ phase: 'inner', innerArrival: 'inner-crystal-caves' });
    expect(t.marks).toEqual([]);
  });

  it('boards the ghost ship and returns to the plate from it', () => {
    const t = setup({ search: '?at=world' });
    t.controller.boardGhostShip();
    expect(t.s()).toMatchObject({ phase: 'place', currentPlace: { id: 'sea-ghost-ship', returnPhase: 'world' } });
    expect(t.store.current().seaSighted).toEqual(['sea-ghost-ship-seen']);
    expect(t.controller.derived().cursor.kind).toBe('ghost');
    t.controller.leavePlace();
    expect(t.s()).toMatchObject({ phase: 'world', currentPlace: null });
  });

  it('climbs to the sky and back, and to the inner sky and back, with their marks', () => {
    const t = setup({ search: '?at=world' });
    const steps: [string, () => void, string, object?][] = [
      ['climb the ladder', t.controller.climbLadder, 'ascent'],
      ['arrive at the top', t.controller.arriveSky, 'space'],
      ['enter the moon', () => t.controller.enterBody('lunar-lands'), 'place', { currentPlace: { id: 'lunar-lands', returnPhase: 'space' } }],
      ['leave the moon', t.controller.leavePlace, 'space', { currentPlace: null }],
      ['enter a body that names nothing', () => t.controller.enterBody('nowhere'), 'space'],
      ['board the rocket', t.controller.boardRocket, 'world'],
      ['climb again', t.controller.climbLadder, 'ascent'],
      ['arrive again', t.controller.arriveSky, 'space'],
      ['leave the sky', t.controller.leaveSky, 'world'],
      ['arrive at a closed inner location', () => t.controller.arriveInner('inner-crystal-caves'), 'world', { innerArrival: 'inner-crystal-caves' }],
      ['climb the inner ladder', t.controller.climbInnerLadder, 'inner-ascent'],
      ['arrive at the inner top', t.controller.arriveInnerSky, 'inner-space'],
      ['enter the reversed moon', () => t.controller.enterInnerBody('inner-lunar-lands'), 'place', { currentPlace: { id: 'inner-lunar-lands', returnPhase: 'inner-space' } }],
      ['leave it', t.controller.leavePlace, 'inner-space'],
      ['leave the inner sky', t.controller.leaveInnerSky, 'inner'],
      ['climb once more', t.controller.climbInnerLadder, 'inner-ascent'],
      ['board the inner rocket', t.controller.boardInnerRocket, 'inner'],
      ['leave a place when there is none', t.controller.leavePlace, 'world'],
    ];
    for (const [what, act, phase, more] of steps) {
      act();
      expect(t.s(), what).toMatchObject({ phase, ...more });
    }
    // Arriving at a location visits it even when its place stays shut.
    expect(t.store.current().innerVisited).toEqual(['inner-crystal-caves']);
    expect(t.marks).toEqual([
      'ascent', 'enter place', 'board the brush', 'ascent',
      'climb the inner ladder', 'enter place', 'climb the inner ladder', 'board the brush',
    ]);
    expect(t.controller.pendingSteps()).toBe(0);
  });

  it('tells its listeners once per new state, after the eye region, and nobody once it has gone away', () => {
    const t = setup();
    const heard: string[] = [];
    t.controller.subscribe(() => heard.push(`${t.s().phase} ${t.regions.length}`));
    t.controller.openTome();
    vi.advanceTimersByTime(1650);
    // Nothing changes (on the plate, with no place to leave): nobody is told.
    t.controller.leavePlace();
    expect(heard).toEqual(['opening 2', 'world 2']);
    t.controller.dispose();
    t.controller.climbLadder();
    expect(t.s().phase).toBe('ascent');
    expect(heard).toEqual(['opening 2', 'world 2']);
  });

  it('cancels every pending step only when it goes away', () => {
    const t = setup();
    t.controller.openTome();
    t.controller.enterRealm('crystal-caves');
    expect(t.controller.pendingSteps()).toBe(2);
    expect(vi.getTimerCount()).toBe(2);
    t.controller.dispose();
    expect(vi.getTimerCount()).toBe(0);
    vi.advanceTimersByTime(5000);
    expect(t.s().phase).toBe('entering');
    expect(t.store.current().discoveredRealms).toEqual([]);
    expect(t.installed).toEqual({ on: 1, off: 1 });
  });

  it('sets the eye region to the void on the dark ground and to the realm in a realm, and leaves the rest to scenes', () => {
    const t = setup();
    expect(t.regions).toEqual(['void']);
    t.controller.openTome();
    vi.advanceTimersByTime(1650);
    t.controller.enterRealm('the-throne');
    vi.advanceTimersByTime(1100);
    t.controller.leaveRealm();
    // Told again on every phase change among the dark ones; the setter itself skips a repeated colour.
    expect(t.regions).toEqual(['void', 'void', `realm ${realmAccents['the-throne']}`]);
  });
});

describe('cursor choice', () => {
  const finding = findingById.get('d-watchtower')!;
  const at = (patch: Partial<ExpeditionState>) => chooseCursor({ ...initialState, ...patch });
  it.each([
    [{ phase: 'tome' }, { kind: 'eye', ink: '#F1EBDD', state: 'tracking', accent: '#8C1717' }],
    [{ phase: 'opening' }, { kind: 'eye', ink: '#F1EBDD', state: 'closing' }],
    [{ phase: 'entering', nearFinding: finding }, { kind: 'eye', ink: '#141210', state: 'closing' }],
    [{ phase: 'world', nearRealm: 'the-throne' }, { kind: 'eye', ink: '#141210', state: 'opening' }],
    [{ phase: 'world', nearFinding: finding }, { kind: 'eye', state: 'opening' }],
    [{ phase: 'realm', currentRealm: 'the-throne' }, { kind: 'eye', state: 'tracking', accent: realmAccents['the-throne'] }],
    [{ phase: 'world', journalOpen: true, nearFinding: finding }, { kind: 'quill', ink: '#141210' }],
    [{ phase: 'place', currentPlace: { id: 'sea-ghost-ship', returnPhase: 'world' } }, { kind: 'ghost' }],
    [{ phase: 'place', currentPlace: { id: 'sea-ghost-ship', returnPhase: 'world' }, discoveryCard: finding }, { kind: 'quill' }],
    [{ phase: 'place', currentPlace: { id: 'lunar-lands', returnPhase: 'space' } }, { kind: 'eye' }],
  ] as [Partial<ExpeditionState>, object][])('%o', (patch, expected) => {
    expect(at(patch)).toMatchObject(expected);
  });
});
