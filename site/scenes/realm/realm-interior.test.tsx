// @vitest-environment happy-dom
// The interior's rules: clicks and Escape, the bubble's line filling, the parallax loop (and its absence
// under reduced motion), and pieces leaving the ground or a hand the moment they are held.
import { isValidElement, type VNode } from 'preact';
import { afterEach, beforeEach, describe, expect, onTestFinished, test, vi } from 'vitest';
import { pieceById } from '../../content/artifacts';
import { characterById } from '../../content/characters';
import type { DrawnPath } from '../../engine/drawings';
import type { RealmDrawing } from './drawing';
import {
  bubbleLayout, bubbleSize, characterLabel, handleReserve, charactersOverPieces, clickCharacter, fillLines, groundPiecesOf, inhabitantsOf, layerNames,
  pressEscape, quietState, reachedTarget, readingOrder,
  type Holding, type Inhabitant, type TalkState,
} from './model';
import { startParallax, type ParallaxHost } from './parallax';
import { pageRealms, type PageRealm } from '../../content/realms';
import { RealmPanel, RealmStage, RemarkBubble } from './RealmInterior';

interface El { tag: string; props: Record<string, unknown>; children: El[] }

function expand(node: unknown): El[] {
  if (node === null || node === undefined || typeof node === 'boolean') return [];
  if (typeof node === 'string' || typeof node === 'number') return [{ tag: '#text', props: { text: String(node) }, children: [] }];
  if (Array.isArray(node)) return node.flatMap(expand);
  if (!isValidElement(node)) throw new Error(`not markup: ${String(node)}`);
  const { type, props } = node as VNode<Record<string, unknown>>;
  if (typeof type === 'function') return expand((type as (p: object) => unknown).call({}, props));
  const { children, ...rest } = props;
  return [{ tag: type as string, props: rest, children: expand(children) }];
}
const all = (trees: El[], match: (el: El) => boolean): El[] =>
  trees.flatMap((c) => [...(match(c) ? [c] : []), ...all(c.children, match)]);
const hasClass = (name: string) => (el: El) => String(el.props.class ?? '').split(' ').includes(name);

const nothing: Holding = { held: [], completed: [], keys: [], innerVisited: [], found: [] };
const holding = (patch: Partial<Holding>): Holding => ({ ...nothing, ...patch });

function who(id: string, h: Holding = nothing): Inhabitant {
  const found = inhabitantsOf(characterById(id)!.realmSlug, h).find((w) => w.character.id === id);
  if (!found) throw new Error(id);
  return found;
}

// Characters made for the rules the catalogue has no example of (every catalogue character has a remark).
const silent: Inhabitant = { ...who('npc-thr-2'), remark: undefined, interactive: false };
const mute: Inhabitant = {
  ...who('npc-drf-1'), remark: undefined, interactive: true,
};

describe('clicks and Escape', () => {
  type Act = { click: Inhabitant } | { escape: true };
  type Expect =
    | { take: string }
    | { overheard: string | null; open: Partial<TalkState['open']>; hear?: string; leave?: false }
    | { leave: true }
    | { none: true };
  const cases: { name: string; acts: [Act, Expect][] }[] = [
    {
      name: 'a carrier whose piece may be taken gives it up and opens nothing',
      acts: [[{ click: who('npc-thr-1') }, { take: 'piece-th-3' }]],
    },
    {
      name: 'a carrier whose piece is out of reach only talks; clicking again closes; Escape clears, then leaves',
      acts: [
        [{ click: who('npc-drf-1') }, { overheard: 'npc-drf-1', open: { mid: 'npc-drf-1' }, hear: 'npc-drf-1' }],
        [{ click: who('npc-drf-1') }, { overheard: 'npc-drf-1', open: { mid: null }, hear: 'npc-drf-1' }],
        [{ escape: true }, { overheard: null, open: { mid: null } }],
        [{ escape: true }, { leave: true }],
      ],
    },
    {
      name: 'the same carrier takes once the inner realm is visited',
      acts: [[{ click: who('npc-drf-1', holding({ innerVisited: ['inner-crystal-caves'] })) }, { take: 'piece-od-3' }]],
    },
    {
      name: 'one bubble per depth: a far and a mid stay open together, Escape leaves bubbles alone',
      acts: [
        [{ click: who('npc-drf-2') }, { overheard: 'npc-drf-2', open: { far: 'npc-drf-2' }, hear: 'npc-drf-2' }],
        [{ click: who('npc-drf-1') }, { overheard: 'npc-drf-1', open: { far: 'npc-drf-2', mid: 'npc-drf-1' }, hear: 'npc-drf-1' }],
        [{ escape: true }, { overheard: null, open: { far: 'npc-drf-2', mid: 'npc-drf-1' } }],
      ],
    },
    {
      name: 'two of one depth: the second replaces the first',
      acts: [
        [{ click: who('npc-thr-3') }, { overheard: 'npc-thr-3', open: { near: 'npc-thr-3' }, hear: 'npc-thr-3' }],
        [{ click: who('npc-thr-4') }, { overheard: 'npc-thr-4', open: { near: 'npc-thr-4' }, hear: 'npc-thr-4' }],
      ],
    },
    {
      name: 'a carrier without a line and out of reach: overheard, nothing heard',
      acts: [[{ click: mute }, { overheard: 'npc-drf-1', open: { mid: 'npc-drf-1' } }]],
    },
    { name: 'a character with neither line nor piece ignores the click', acts: [[{ click: silent }, { none: true }]] },
    { name: 'Escape with nothing overheard leaves at once', acts: [[{ escape: true }, { leave: true }]] },
  ];
  test.each(cases)('$name', ({ acts }) => {
    let state = quietState;
    for (const [act, expected] of acts) {
      if ('escape' in act) {
        const r = pressEscape(state);
        if ('leave' in expected && expected.leave) {
          expect(r.leave).toBe(true);
          expect(r.state).toBe(state);
          continue;
        }
        expect(r.leave).toBe(false);
        state = r.state;
      } else {
        const r = clickCharacter(state, act.click);
        if ('take' in expected) {
          expect(r).toEqual({ kind: 'take', piece: pieceById(expected.take) });
          continue;
        }
        if ('none' in expected) {
          expect(r.kind).toBe('none');
          continue;
        }
        if (r.kind !== 'talk') throw new Error(`expected talk, got ${r.kind}`);
        expect(r.hear).toBe('hear' in expected ? expected.hear : undefined);
        state = r.state;
      }
      if (!('overheard' in expected)) throw new Error('bad case');
      expect(state.overheard).toBe(expected.overheard);
      expect(state.open).toEqual({ ...quietState.open, ...expected.open });
    }
  });
});

describe('the bubble fills lines of 34 characters', () => {
  const exact = 'abcdefghij abcdefghij abcdefghijkl'; // 34
  test.each([
    { text: `${exact} next`, lines: [exact, 'next'] },
    { text: 'abcdefghij abcdefghij abcdefghijklm next', lines: ['abcdefghij abcdefghij', 'abcdefghijklm next'] },
    { text: exact, lines: [exact] },
    // One word longer than a line is cut into line-long pieces, so its bubble still fits the window.
    { text: 'a-single-word-much-longer-than-thirty-four-characters ok', lines: ['a-single-word-much-longer-than-thi', 'rty-four-characters ok'] },
    { text: 'x'.repeat(80), lines: ['x'.repeat(34), 'x'.repeat(34), 'x'.repeat(12)] },
    { text: 'short line', lines: ['short line'] },
  ])('$text', ({ text, lines }) => {
    expect(fillLines(text)).toEqual(lines);
  });

  test('lines stand above the baseline, the last on it, underlined to its length', () => {
    const tree = expand(<RemarkBubble remark={`${exact} next`} height={60} accent="#526A78" />);
    const texts = all(tree, (el) => el.tag === 'text');
    expect(texts.map((t) => [t.props.x, t.props.y, t.children[0].props.text])).toEqual([
      ['10', '-117', exact],
      ['10', '-100', 'next'],
    ]);
    const [leader, underline] = all(tree, (el) => el.tag === 'path').map((p) => p.props.d);
    expect(leader).toBe('M 0 -76 L 0 -94');
    expect(underline).toBe('M 8 -95 L 36 -95');
  });
});

describe('the bubble stays in the scene box', () => {
  const long = 'Every shelf is labelled and no label matches what stands on it now.';
  test.each([
    { name: 'in the open: right of the speaker', x: 700, y: 800, h: 60, remark: long, flipped: false },
    { name: 'at the right edge: flipped to its left', x: 1560, y: 820, h: 60, remark: long, flipped: true },
    { name: 'at the very right edge of the box', x: 1600, y: 900, h: 40, remark: long, flipped: true },
    { name: 'at the very left edge', x: 0, y: 900, h: 40, remark: long, flipped: false },
    { name: 'high up: pushed down beside the head', x: 400, y: 60, h: 50, remark: long, flipped: false },
    { name: 'one very long word', x: 1500, y: 700, h: 50, remark: 'w'.repeat(300), flipped: true },
    { name: 'a remark longer than the box is tall', x: 800, y: 880, h: 50, remark: 'word '.repeat(2000).trim(), flipped: false },
  ])('$name', ({ x, y, h, remark, flipped }) => {
    const margin = 8 + 26;
    for (const size of [1, 2.5]) {
      const b = bubbleLayout(remark, { x, y }, h, margin, size);
      expect(b.flipped).toBe(flipped);
      expect(b.box.left).toBeGreaterThanOrEqual(margin);
      expect(b.box.right).toBeLessThanOrEqual(1600 - margin);
      expect(b.box.top).toBeGreaterThanOrEqual(margin);
      expect(b.box.bottom).toBeLessThanOrEqual(900 - margin);
      for (const line of b.lines) expect(line.length).toBeLessThanOrEqual(34);
    }
  });

  test("the Scroll's handle is kept clear only where it stands over the box", () => {
    expect(handleReserve(1440, 900)).toBeCloseTo(44 / 0.9);
    expect(handleReserve(1920, 900)).toBe(0);
    const b = bubbleLayout('word '.repeat(12).trim(), { x: 1500, y: 800 }, 50, 34, 1, 34 + handleReserve(1440, 900));
    expect(b.flipped).toBe(true);
    expect(b.box.right).toBeLessThanOrEqual(1600 - 34 - 44 / 0.9);
  });

  test('letters are enlarged only where the scene is shown small, and never past three times', () => {
    expect([bubbleSize(0.9), bubbleSize(0.55), bubbleSize(0.1), bubbleSize(0)]).toEqual([1, 11 / (14 * 0.55), 3, 1]);
  });

  test('a flipped bubble ends its lines left of the speaker and underlines leftward', () => {
    const tree = expand(<RemarkBubble remark="abc def" height={60} accent="#000" at={{ x: 1595, y: 800 }} />);
    const [text] = all(tree, (el) => el.tag === 'text');
    expect([text.props.x, text.props['text-anchor']]).toEqual(['-10', 'end']);
    const underline = all(tree, (el) => el.tag === 'path').map((p) => p.props.d)[1];
    expect(underline).toBe('M -8 -95 L -57 -95');
  });
});

describe('reading order and overlapping targets', () => {
  test('the keys run left to right over characters and pieces alike', () => {
    const h = holding({ held: ['piece-eu-2'] });
    const items = readingOrder(inhabitantsOf('eudaimonia-city', h), groundPiecesOf('eudaimonia-city', h));
    expect(items.map((i) => (i.kind === 'character' ? i.who.character.id : i.piece.id))).toEqual([
      'piece-eu-1', 'npc-eud-1', 'npc-eud-2', 'piece-eu-4', 'npc-eud-3', 'npc-eud-4',
    ]);
  });

  test('a character smaller than the piece lying over it gets its own hit above the piece', () => {
    const h = holding({ held: ['piece-eu-2'] });
    const standIns = charactersOverPieces(inhabitantsOf('eudaimonia-city', h), groundPiecesOf('eudaimonia-city', h));
    expect(standIns.map((w) => w.character.id)).toEqual(['npc-eud-2', 'npc-eud-3']);
    // Without the piece on the ground nothing needs one.
    expect(charactersOverPieces(inhabitantsOf('eudaimonia-city', nothing), groundPiecesOf('eudaimonia-city', nothing))
      .map((w) => w.character.id)).not.toContain('npc-eud-3');
  });

  // A phone's scene: a figure's circle 13 px across, a piece's 25 px, 30 px apart (window pixels).
  const small = [{ id: 'figure', x: 100, y: 100, r: 6.5 }, { id: 'piece', x: 130, y: 100, r: 12.5 }];
  const big = [{ id: 'big', x: 140, y: 100, r: 60 }];
  test.each([
    { name: 'within a finger of the small circle', targets: small, at: { x: 100, y: 121 }, got: 'figure' },
    { name: 'past a finger of every circle', targets: small, at: { x: 100, y: 123 }, got: null },
    { name: 'where both grown circles reach, the nearer centre', targets: small, at: { x: 114, y: 100 }, got: 'figure' },
    { name: 'where both grown circles reach, the nearer centre (other side)', targets: small, at: { x: 116, y: 100 }, got: 'piece' },
    { name: 'a circle larger than a finger keeps its own reach', targets: big, at: { x: 199, y: 100 }, got: 'big' },
    { name: 'and no more', targets: big, at: { x: 201, y: 100 }, got: null },
  ])('a click that met no hit circle: $name', ({ targets, at, got }) => {
    expect(reachedTarget(at, targets)).toBe(got);
  });

  test('labels say what a thing is, where, and what acting does', () => {
    expect(characterLabel(who('npc-thr-1'))).toBe('An armoured figure, standing, at the left; it carries The band: take it');
    expect(characterLabel(who('npc-drf-1'))).toBe('A shrouded figure, looking, at the left; listen');
  });
});

describe('the parallax loop', () => {
  // The page's own window, 1000 × 800, its frames moved by the fake clock; the five layers are elements in it.
  const page = (window as unknown as { happyDOM: { setViewport(size: { width: number; height: number }): void; settings: { device: { prefersReducedMotion: string } } } }).happyDOM;
  const host = window as unknown as ParallaxHost;
  beforeEach(() => {
    vi.useFakeTimers();
    page.setViewport({ width: 1000, height: 800 });
  });
  afterEach(() => {
    vi.useRealTimers();
    page.settings.device.prefersReducedMotion = 'no-preference';
  });

  function setup() {
    const meter = { recordFrame: vi.fn(), setActivity: vi.fn(), loopStarted: vi.fn(), loopStopped: vi.fn() };
    const layers = Array.from({ length: 5 }, () => document.body.appendChild(document.createElement('div')));
    // Every style write shows as a change of the attribute, whether or not the text is new.
    const watch = new MutationObserver(() => {});
    for (const el of layers) watch.observe(el, { attributes: true, attributeFilter: ['style'] });
    const writes = () => {
      const counts = layers.map(() => 0);
      for (const record of watch.takeRecords()) counts[layers.indexOf(record.target as HTMLDivElement)]++;
      return counts;
    };
    const add = vi.spyOn(window, 'addEventListener');
    const remove = vi.spyOn(window, 'removeEventListener');
    const moveListeners = (spy: { mock: { calls: readonly unknown[][] } }) => spy.mock.calls.filter(([type]) => type === 'pointermove').map((call) => call[1]);
    onTestFinished(() => {
      add.mockRestore();
      remove.mockRestore();
      watch.disconnect();
      for (const el of layers) el.remove();
    });
    const point = (x: number, y: number) => window.dispatchEvent(new PointerEvent('pointermove', { clientX: x, clientY: y }));
    return { meter, layers, writes, point, added: () => moveListeners(add), removed: () => moveListeners(remove) };
  }

  test('reduced motion: no listener, no frame, no loop, and the layers are never written', () => {
    page.settings.device.prefersReducedMotion = 'reduce';
    const { meter, layers, writes, point, added } = setup();
    const stop = startParallax(host, () => layers, meter);
    expect(vi.getTimerCount()).toBe(0);
    expect(added()).toEqual([]);
    expect(meter.loopStarted).not.toHaveBeenCalled();
    point(1000, 800);
    vi.advanceTimersByTime(1000);
    stop();
    expect(writes()).toEqual([0, 0, 0, 0, 0]);
    expect(layers.map((el) => el.style.transform)).toEqual(['', '', '', '', '']);
  });

  test('the layers ease toward the pointer by amplitude, then rest', () => {
    const { meter, layers, writes, point, added, removed } = setup();
    const stop = startParallax(host, () => layers, meter);
    expect(meter.loopStarted).toHaveBeenCalledTimes(1);
    point(1000, 800); // target (0.5, 0.5)
    vi.advanceTimersToNextFrame();
    // 0.06 · 0.5 = 0.03 of each amplitude, the vertical at 0.35 of it, in pixels: a 1000 × 800 window
    // letterboxes the scene at 0.625 pixels a unit.
    expect(layers.map((el) => el.style.transform)).toEqual([
      'translate3d(-0.1px, 0px, 0)', 'translate3d(-0.3px, -0.1px, 0)', 'translate3d(-0.6px, -0.2px, 0)',
      'translate3d(-1px, -0.3px, 0)', 'translate3d(-1.6px, -0.6px, 0)',
    ]);
    expect(meter.setActivity).toHaveBeenLastCalledWith('pointer');
    vi.advanceTimersByTime(400 * 16);
    expect(meter.setActivity).toHaveBeenLastCalledWith('idle');
    writes();
    vi.advanceTimersByTime(5 * 16);
    expect(writes()).toEqual([0, 0, 0, 0, 0]);
    expect(meter.recordFrame).toHaveBeenCalledWith(16);
    stop();
    expect(vi.getTimerCount()).toBe(0);
    expect(added()).toHaveLength(1);
    expect(removed()).toEqual(added());
    expect(meter.loopStopped).toHaveBeenCalledTimes(1);
  });
});

describe('taking a piece', () => {
  const path = (d: string): DrawnPath => ({ d, w: 1, o: 1, fill: false, occlude: false });
  const drawing: RealmDrawing = {
    slug: 'the-throne',
    weight: 2.5,
    layers: { back: [path('M 0 0')], far: [path('M 1 1')], floor: [path('M 2 2')], near: [path('M 3 3')], front: [path('M 4 4')] },
    figures: {},
    carried: { 'piece-th-3': [path('M 5 5')] },
    ground: Object.fromEntries(['piece-th-1', 'piece-th-2', 'piece-th-5'].map((id) => [id, [path(`M ${id.length} 0`)]])),
    ms: 0,
  };
  const stage = (h: Holding) => expand(
    <RealmStage
      drawing={drawing}
      inhabitants={inhabitantsOf('the-throne', h)}
      ground={groundPiecesOf('the-throne', h)}
      talk={quietState}
      accent="#3E4658"
      onCharacter={() => {}}
      onPiece={() => {}}
    />,
  );
  const nearBand = (tree: El[]) => all(tree, (el) => el.props['data-band'] === 'near')[0];
  const pieceIds = (tree: El[], cls: string) => all(tree, hasClass(cls)).map((el) => el.props['data-piece']);

  test('held pieces leave the ground and the hand on the next draw; a condition met brings one out', () => {
    const before = stage(nothing);
    expect(all(before, (el) => el.props['data-layer'] !== undefined).map((el) => el.props['data-layer'])).toEqual([...layerNames]);
    expect(pieceIds(before, 'sv-piece')).toEqual(['piece-th-1', 'piece-th-2']);
    expect(pieceIds(before, 'sv-npc-carried')).toEqual(['piece-th-3']);

    const groundTaken = stage(holding({ held: ['piece-th-1', 'piece-th-2'] }));
    expect(pieceIds(groundTaken, 'sv-piece')).toEqual([]);
    // With the ground empty, the near band holds the near characters only.
    const figures = (tree: El[]) => all([nearBand(tree)], hasClass('sv-realm-figures'))[0];
    expect(figures(groundTaken).children.filter((c) => c.tag === 'g').map((c) => c.props['data-depth'])).toEqual(['near']);
    expect(figures(before).children.filter((c) => c.tag === 'g').map((c) => c.props.class)).toEqual(['sv-piece', 'sv-piece', 'sv-npc-depth']);

    const carriedTaken = stage(holding({ held: ['piece-th-1', 'piece-th-2', 'piece-th-3'] }));
    expect(pieceIds(carriedTaken, 'sv-npc-carried')).toEqual([]);
    expect(pieceIds(carriedTaken, 'sv-piece')).toEqual(['piece-th-5']);
  });

  test('interactive characters carry a notice and take the pointer; a quiet one does neither', () => {
    const tree = stage(nothing);
    const roots = all(tree, hasClass('sv-npc-root'));
    expect(roots.map((r) => r.props['data-npc'])).toEqual(['npc-thr-1', 'npc-thr-2', 'npc-thr-3', 'npc-thr-4']);
    for (const root of roots) {
      expect(all([root], hasClass('sv-npc-notice'))).toHaveLength(1);
      expect(all([root], hasClass('sv-npc-hit'))[0].props['pointer-events']).toBe('all');
    }
  });
});

describe('the realm panel', () => {
  const base = pageRealms.find((r) => r.slug === 'outer-drift')!;
  const text = (el: El): string => el.tag === '#text' ? String(el.props.text) : el.children.map(text).join('');
  const panel = (realm: PageRealm) => expand(<RealmPanel realm={realm} onLeave={() => {}} />);

  test('the performer heads it, the archetype stands at right, and the links follow the display order', () => {
    const performer = {
      ...base.artists[0],
      displayName: 'Someone',
      archetype: 'The Keeper',
      links: [
        { platform: 'instagram', url: 'https://example.org/i', label: 'Instagram' },
        { platform: 'soundcloud', url: 'https://example.org/s', label: 'SoundCloud' },
        { platform: 'spotify', url: 'https://example.org/p', label: 'Spotify' },
      ],
    } as PageRealm['artists'][number];
    const tree = panel({ ...base, artists: [performer] });
    expect(text(all(tree, (el) => el.tag === 'h1')[0])).toBe('Someone');
    expect(text(all(tree, hasClass('sv-realm-archetype'))[0])).toBe('The Keeper');
    expect(text(all(tree, hasClass('sv-realm-back'))[0])).toBe('← Back to the plate');
    const nav = all(tree, (el) => el.tag === 'nav')[0];
    expect(nav.props['aria-label']).toBe('Someone links');
    const anchors = all([nav], (el) => el.tag === 'a');
    expect(anchors.map((a) => [text(a), a.props.target, a.props.rel])).toEqual([
      ['Spotify', '_blank', 'noopener noreferrer'],
      ['SoundCloud', '_blank', 'noopener noreferrer'],
      ['Instagram', '_blank', 'noopener noreferrer'],
    ]);
  });

  test('without a performer: the realm name heads it, no archetype, no links', () => {
    const tree = panel({ ...base, artists: [] });
    expect(text(all(tree, (el) => el.tag === 'h1')[0])).toBe(base.name);
    expect(text(all(tree, hasClass('sv-realm-archetype'))[0])).toBe('');
    expect(all(tree, (el) => el.tag === 'nav')).toHaveLength(0);
    expect(all(tree, hasClass('sv-realm-lore'))).toHaveLength(base.lore.length);
  });
});
