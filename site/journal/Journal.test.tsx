// @vitest-environment happy-dom
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, test, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/preact';
import { artifactById, keysCatalogue } from '../content/artifacts';
import { characterById, type Character } from '../content/characters';
import { innerRealmById } from '../content/inner';
import { portalById } from '../content/portals';
import { pageRealms } from '../content/realms';
import { createAdapters, webScrollKey } from '../expedition/adapters';
import { perfMarks } from '../expedition/performance/perf';
import { makeScroll, emptyScroll, type Scroll } from '../expedition/scroll';
import { computeHoldings, createScrollStore } from '../expedition/store';
import { testWindow } from '../tests/support/page';
import { Journal } from './Journal';
import { provideJournalDrawings, spokeEnds } from './journal-drawings';
import { hiddenName, journalModel, journalTexts, type ModelOptions } from './journal-model';

// Each test's views are taken down after it.
afterEach(cleanup);

const scrollWith = (fields: Partial<Scroll>): Scroll => makeScroll({ ...emptyScroll(), ...fields });
const model = (fields: Partial<Scroll>, options?: ModelOptions) => {
  const s = scrollWith(fields);
  return journalModel(s, computeHoldings(s), pageRealms, options);
};
const piecesOf = (id: string) => artifactById(id)!.pieces.map((p) => p.id);

describe('what the Scroll shows', () => {
  test('a fresh scroll', () => {
    const m = model({});
    expect(m.realms.note).toBe('0 of 13 entered');
    expect(m.realms.rows).toHaveLength(13);
    expect(m.realms.rows.every((r) => !r.entered && r.performer === null)).toBe(true);
    expect(m.carried).toEqual({ note: 'nothing yet', rows: [] });
    expect(m.artifacts).toEqual({ note: '0 of 13 whole', rows: [] });
    expect(m.keys.note).toBe('none made');
    expect(m.keys.rows.map((r) => r.kind)).toEqual(keysCatalogue.map((k) => (k.foretold ? 'foretold' : 'unknown')));
    expect(m.ways).toEqual({ note: '0 found · 0 crossed', rows: [] });
    expect(m.overheard).toEqual({ note: 'nobody yet', rows: [] });
    expect(m.met).toEqual({ note: '0 of 13', rows: [] });
    expect([m.together, m.brought, m.celestial, m.sea]).toEqual([null, null, null, null]);
    expect(m.holding).toBe(false);
  });

  test.each([
    { held: ['piece-cc-1'], note: '1 fragment', against: [null] },
    { held: ['piece-cc-1', 'piece-th-1'], note: '2 fragments', against: [null, null] },
    { held: ['piece-cc-1', 'piece-cc-2'], note: '2 fragments', against: ['lies against 1 other you carry', 'lies against 1 other you carry'] },
    { held: ['piece-cc-3', 'piece-cc-1', 'piece-cc-2'], note: '3 fragments', against: Array(3).fill('lies against 2 others you carry') },
  ])('carrying $held', ({ held, note, against }) => {
    const m = model({ heldPieceIds: held });
    expect(m.carried.note).toBe(note);
    expect(m.carried.rows.map((r) => r.piece.id)).toEqual(held);
    expect(m.carried.rows.map((r) => r.against)).toEqual(against);
    expect(m.holding).toBe(true);
  });

  test('a piece names its artifact and its word', () => {
    const row = model({ heldPieceIds: ['piece-cc-2'] }).carried.rows[0];
    expect(row.artifact.id).toBe('art-crystal-caves');
    expect(row.word).toBe(artifactById('art-crystal-caves')!.inscription[1]);
  });

  test('a sea collectible alone lights the dot but is neither carried nor brought back', () => {
    const m = model({ heldPieceIds: ['sea-piece-wheel'] });
    expect(m.holding).toBe(true);
    expect(m.carried.rows).toEqual([]);
    expect(m.carried.note).toBe('nothing yet');
    expect(m.brought).toBeNull();
  });

  test('three of four pieces: three words and one blank as long as the missing word', () => {
    const caves = artifactById('art-crystal-caves')!;
    const [a, b, , d] = piecesOf(caves.id);
    const row = model({ heldPieceIds: [d, a, b] }).artifacts.rows[0];
    expect(row.whole).toBe(false);
    expect(row.inscription).toEqual([
      { shown: true, word: caves.inscription[0] },
      { shown: true, word: caves.inscription[1] },
      { shown: false, letters: Math.max(2, caves.inscription[2].length) },
      { shown: true, word: caves.inscription[3] },
    ]);
    // "is" is a two-letter word; a one-letter word would still leave two letters' worth.
    expect(row.pieces.map((p) => p.held)).toEqual([true, true, false, true]);
  });

  test('a key with one of its two artifacts whole is not lying together; with both it has closed', () => {
    const one = model({ heldPieceIds: piecesOf('art-crystal-caves') });
    expect(one.artifacts.note).toBe('1 of 13 whole');
    expect(one.together).toBeNull();
    expect(one.artifacts.rows[0]).toMatchObject({ whole: true, survey: expect.any(String) });

    const both = model({ heldPieceIds: [...piecesOf('art-crystal-caves'), ...piecesOf('art-the-archives')] });
    expect(both.together?.note).toBe('something has closed');
    expect(both.together?.rows.map((r) => [r.key.id, r.closed, r.missing])).toEqual([['key-cold-index', true, 0]]);
    expect(both.keys.note).toBe('1 made');
    expect(both.keys.rows.find((r) => r.key.id === 'key-cold-index')).toMatchObject({ kind: 'made', rarity: 'common' });
  });

  test('two of three whole answer each other and count what is missing', () => {
    const m = model({ heldPieceIds: [...piecesOf('art-crystal-caves'), ...piecesOf('art-the-throne')] });
    expect(m.together?.note).toBe('they answer each other');
    expect(m.together?.rows.map((r) => [r.key.id, r.first.id, r.second.id, r.closed, r.missing]))
      .toEqual([['key-weight-of-it', 'art-the-throne', 'art-crystal-caves', false, 1]]);
  });

  test('an overheard character silent now drops out, while it stays heard', () => {
    const real = characterById('npc-aut-1')!;
    const silent: Character = { ...real, remark: null };
    const character = (id: string) => (id === real.id ? silent : characterById(id));
    const fields = { heardFrom: ['npc-aut-1', 'npc-thr-1', 'inn-cry-1'] };
    const speaking = model(fields).overheard;
    expect(speaking.note).toBe('3 kept');
    expect(speaking.rows.map((r) => r.heading)).toEqual(['autumnal realm', 'the throne', innerRealmById('inner-crystal-caves')!.name]);

    const quiet = model(fields, { character }).overheard;
    expect(quiet.rows.map((r) => r.id)).toEqual(['npc-thr-1', 'inn-cry-1']);
    // Once its reaction applies it speaks again, from the present state.
    const holding = model({ ...fields, heldPieceIds: ['piece-au-1'] }, { character }).overheard;
    expect(holding.rows[0]).toEqual({ id: 'npc-aut-1', heading: 'autumnal realm', line: real.reactions![1].line });
  });

  test('ways through follow the order opened, skip unknown ids and name what was crossed', () => {
    const m = model(
      { openedPortalIds: ['portal-cold-case', 'portal-nowhere', 'portal-cave-mouth'], innerVisited: ['inner-crystal-caves'] },
      { stageRecord: (id) => (id === 'inner-crystal-caves' ? 'A record.' : undefined) },
    );
    expect(m.ways.note).toBe('2 found · 1 crossed');
    expect(m.ways.rows.map((r) => [r.name, r.crossedAs, r.record])).toEqual([
      [portalById('portal-cold-case')!.name, null, null],
      [portalById('portal-cave-mouth')!.name, innerRealmById('inner-crystal-caves')!.name, 'A record.'],
    ]);
  });

  test('brought back lists keys before pieces, labelled without their prefix, with the counts', () => {
    const m = model({ heldPieceIds: ['inner-piece-open-face', 'inner-key-the-seam', 'sea-piece-log'] });
    expect(m.brought?.note).toBe('2 recorded');
    const [inner, space] = m.brought!.blocks;
    expect(inner.entries.map((e) => [e.label, e.kind])).toEqual([['⌁ the seam', 'key'], ['open face', 'piece']]);
    expect(inner.counts).toBe('1 of 21 pieces · 1 of 3 keys · 0 of 4 made whole');
    expect([space.title, space.entries]).toEqual(['Beyond the sky', []]);
  });

  test('sightings: every body in order, the unnamed one by its stand-in name; the ship with its crew', () => {
    const m = model({ celestialSeen: ['planet-trembling', 'lunar-lands'], seaSighted: ['sea-ghost-ship-seen'] });
    expect(m.celestial?.note).toMatch(/^2 of \d+ sighted$/);
    const sighted = m.celestial!.rows.filter((r) => r.sighted);
    expect(sighted.map((r) => r.sighted && [r.id, r.name, r.resident !== null])).toEqual([
      ['lunar-lands', 'The Lunar Lands', true],
      ['planet-trembling', 'an unnamed body', false],
    ]);
    expect(m.sea?.note).toBe('1 vessel');
    expect(m.sea?.crew).not.toBeNull();
  });

  test('realms entered and performers met, in realm order', () => {
    const m = model({ discoveredRealms: ['the-archives', 'crystal-caves'], metArtists: ['casimir-wend'] });
    expect(m.realms.note).toBe('2 of 13 entered');
    const caves = m.realms.rows.find((r) => r.slug === 'crystal-caves')!;
    expect(caves).toMatchObject({ entered: true, performer: pageRealms.find((r) => r.slug === 'crystal-caves')!.artists[0].displayName });
    expect(m.met.note).toBe('1 of 13');
    expect(m.met.rows.map((r) => r.slug)).toEqual(['casimir-wend']);
  });
});

test('a closed pair crosses its ring with three spokes from outside the ring to past the centre', () => {
  const ends = spokeEnds(10);
  expect(ends).toHaveLength(3);
  expect(Math.hypot(...ends[0][0])).toBeCloseTo(11.8);
  expect(Math.hypot(...ends[0][1])).toBeCloseTo(3.6);
  expect(Math.atan2(ends[0][0][1], ends[0][0][0])).toBeCloseTo(0.4);
});

// The Scroll listens for Escape on the window only while it is open: the listeners it holds there.
let keyListeners = 0;
const keydown = (type: string) => type === 'keydown';
const pressEscape = () => fireEvent.keyDown(document.activeElement ?? document.body, { key: 'Escape' });

beforeAll(() => {
  // The engine's drawings are not needed to read the Scroll; empty ones keep it from loading the engine.
  provideJournalDrawings({ piece: () => [], partial: () => [], pair: () => ({ first: [], second: [], ring: [], spokes: [], hub: [] }) });
  const add = window.addEventListener.bind(window);
  const remove = window.removeEventListener.bind(window);
  vi.spyOn(window, 'addEventListener').mockImplementation((type, listener, options) => {
    if (keydown(type)) keyListeners++;
    add(type, listener, options);
  });
  vi.spyOn(window, 'removeEventListener').mockImplementation((type, listener, options) => {
    if (keydown(type)) keyListeners--;
    remove(type, listener, options);
  });
});
afterAll(() => {
  provideJournalDrawings(null);
  vi.restoreAllMocks();
});
// A mark completes on the second animation frame after it.
beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

function mount(stored?: Partial<Scroll>, answer = true) {
  const win = testWindow();
  if (stored) win.localStorage.setItem(webScrollKey, JSON.stringify(scrollWith({ ...stored, updatedAt: 9 })));
  const { currentAdapter, loadFromHost } = createAdapters(() => win);
  const store = createScrollStore({ adapter: currentAdapter, loadFromHost, now: () => 10, window: win });
  const calls = { open: [] as boolean[], jump: [] as string[], map: 0, asked: [] as string[] };
  const { container, unmount } = render(
    <Journal
      realms={pageRealms}
      artifacts={[]}
      accent="#3E4658"
      onJump={(slug) => void calls.jump.push(slug)}
      onMap={() => void calls.map++}
      onOpenChange={(open) => void calls.open.push(open)}
      store={store}
      confirm={(text) => (calls.asked.push(text), answer)}
    />,
  );
  const handle = container.querySelector<HTMLButtonElement>('.sv-scroll-handle')!;
  const panel = container.querySelector<HTMLElement>('.sv-scroll-panel')!;
  // Rolled up, the panel is hidden from assistive technology, so its buttons are found among the hidden too.
  const button = (name: string) => within(panel).getByRole('button', { name, hidden: true });
  const dot = () => container.querySelector('.sv-scroll-handle-dot');
  return { container, store, calls, handle, panel, button, dot, unmount: () => act(() => unmount()) };
}

describe('opening and closing the Scroll', () => {
  test('the handle names and reports its state; opening marks the activity, takes focus and reports once', () => {
    const { container, handle, panel, dot, calls, unmount } = mount();
    expect(screen.getByRole('button', { name: 'Unroll the Scroll' })).toBe(handle);
    expect(handle.getAttribute('aria-expanded')).toBe('false');
    expect(handle.getAttribute('aria-controls')).toBe(panel.id);
    expect([panel.getAttribute('role'), panel.getAttribute('aria-label'), panel.getAttribute('aria-hidden')]).toEqual(['region', 'The Scroll', 'true']);
    expect(screen.queryByRole('region', { name: 'The Scroll' })).toBeNull();
    expect(dot()).toBeNull();
    expect(keyListeners).toBe(0);
    expect(calls.open).toEqual([]);

    fireEvent.click(handle);
    expect(screen.getByRole('button', { name: 'Roll up the Scroll' })).toBe(handle);
    expect(handle.getAttribute('aria-expanded')).toBe('true');
    expect(screen.getByRole('region', { name: 'The Scroll' })).toBe(panel);
    expect(panel.classList).toContain('sv-scroll-open');
    expect(container.querySelector('.sv-scroll-dim')!.classList).toContain('sv-scroll-dim-open');
    expect(document.activeElement).toBe(panel.querySelector('.sv-scroll-middle'));
    expect(keyListeners).toBe(1);
    expect(calls.open).toEqual([true]);
    vi.advanceTimersToNextFrame();
    expect(perfMarks().at(-1)?.name).not.toBe('open scroll');
    vi.advanceTimersToNextFrame();
    expect(perfMarks().at(-1)?.name).toBe('open scroll');

    fireEvent.click(handle);
    expect(calls.open).toEqual([true, false]);
    expect(keyListeners).toBe(0);
    unmount();
    expect(calls.open).toEqual([true, false, false]);
  });

  test.each([
    { way: 'Roll up', close: (m: ReturnType<typeof mount>) => fireEvent.click(m.button('Roll up')) },
    { way: 'Escape', close: () => expect(pressEscape()).toBe(false) },
    { way: 'the dim layer', close: (m: ReturnType<typeof mount>) => fireEvent.click(m.container.querySelector('.sv-scroll-dim')!) },
    { way: 'The map', close: (m: ReturnType<typeof mount>) => fireEvent.click(m.button('The map')) },
    // The click lands on the name inside the row and bubbles up to it.
    { way: 'a realm row', close: (m: ReturnType<typeof mount>) => fireEvent.click(m.container.querySelector('.sv-scroll-realm-name')!) },
  ])('$way rolls it up', ({ way, close }) => {
    const m = mount({ discoveredRealms: ['crystal-caves'] });
    fireEvent.click(m.handle);
    close(m);
    expect(m.handle.getAttribute('aria-expanded')).toBe('false');
    expect(m.calls.open).toEqual([true, false]);
    expect(keyListeners).toBe(0);
    expect(m.calls.map).toBe(way === 'The map' ? 1 : 0);
    expect(m.calls.jump).toEqual(way === 'a realm row' ? ['crystal-caves'] : []);
    m.unmount();
  });

  test('Escape while closed does nothing and is left to the scene', () => {
    const m = mount();
    expect(pressEscape()).toBe(true);
    expect(m.calls.open).toEqual([]);
    m.unmount();
  });

  test('a hidden realm row is disabled and names nothing', () => {
    const { panel, unmount } = mount({ discoveredRealms: ['crystal-caves'] });
    const rows = [...panel.querySelectorAll<HTMLButtonElement>('button.sv-scroll-realm')];
    const hidden = rows.filter((b) => b.textContent === `${hiddenName}unfound`);
    expect(hidden).toHaveLength(12);
    expect(hidden.every((b) => b.disabled)).toBe(true);
    expect(rows.filter((b) => !b.disabled).map((b) => b.querySelector('.sv-scroll-realm-name')?.textContent))
      .toEqual([pageRealms.find((r) => r.slug === 'crystal-caves')!.name]);
    unmount();
  });

  test.each([
    { answer: false, blanked: false },
    { answer: true, blanked: true },
  ])('Blank it, answered $answer', ({ answer, blanked }) => {
    const m = mount({ heldPieceIds: ['piece-cc-1'], discoveredRealms: ['crystal-caves'] }, answer);
    fireEvent.click(m.handle);
    expect(m.dot()!.getAttribute('fill')).toBe('#3E4658');
    fireEvent.click(m.button('Blank it'));
    expect(m.calls.asked).toEqual([journalTexts.blankConfirm]);
    expect(m.store.current().heldPieceIds).toEqual(blanked ? [] : ['piece-cc-1']);
    expect(m.dot() === null).toBe(blanked);
    // The Scroll stays open and shows what is left.
    expect(m.handle.getAttribute('aria-expanded')).toBe('true');
    expect(m.panel.textContent).toContain(blanked ? journalTexts.carriedEmpty : '1 fragment');
    m.unmount();
  });

  test('the sections come in their order, the optional ones only when they have something', () => {
    const titles = (m: ReturnType<typeof mount>) => [...m.panel.querySelectorAll('h3')].map((n) => n.textContent);
    const fresh = mount();
    expect(titles(fresh)).toEqual(['Realms', 'Carried', 'Artifacts', 'Keys', 'Ways through', 'Overheard', 'Met']);
    fresh.unmount();
    const full = mount({
      heldPieceIds: [...piecesOf('art-crystal-caves'), ...piecesOf('art-the-archives'), 'space-piece-watched'],
      celestialSeen: ['lunar-lands'],
      seaSighted: ['sea-ghost-ship-seen'],
    });
    expect(titles(full)).toEqual([
      'Realms', 'Carried', 'Artifacts', 'Lying together', 'Keys', 'Ways through', 'Brought back', 'Celestial survey',
      'Sighted at sea', 'Overheard', 'Met',
    ]);
    expect(full.panel.querySelectorAll('.sv-scroll-blank')).toHaveLength(0);
    full.unmount();
  });
});
