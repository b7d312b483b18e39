// The Inner Lands map's rules: the arrival, the ladder's been-outside rule, what E does, what is near,
// when a location opens, where a label stands above its vignette, and the map's layout: every label
// inside the map, no zone over another or the ladder's, the title over nothing, no drawing on another.
import { beforeAll, describe, expect, test } from 'vitest';
import { builtEngine } from '../../tests/support/engine';
import { inhabitantsOf, innerRealmById, innerRealms, type InnerRealm } from '../../content/inner';
import type { Engine } from '../../engine/engine';
import { innerFigure, innerVignette } from '../../engine/inner-scenes';
import {
  INNER_LADDER, LADDER_ZONE, MAP_CENTRE, MAP_H, MAP_W, TITLE_BOX, arrivalPoint, inLadderZone, interaction, labelOffset,
  ladderStep, layerKey, locationEntries, nearInhabitant, nearLocation, sceneryKey, type Box, type LadderState,
} from './model';

const loc = (id: string) => innerRealmById(id)!;

describe('arrival', () => {
  test.each([
    ['inner-crystal-caves', loc('inner-crystal-caves').at],
    ['inner-nowhere', MAP_CENTRE],
    [null, MAP_CENTRE],
  ])('%s starts at %o', (id, at) => {
    expect(arrivalPoint(id)).toEqual(at);
  });
});

describe('the ladder', () => {
  test('the zone is 200 either side of the base, 280 above and 240 below it', () => {
    const { x, y } = INNER_LADDER;
    expect([x, y]).toEqual([4593, 1229]);
    expect([[x + 200, y], [x - 200, y - 280], [x, y + 240]].every(([a, b]) => inLadderZone({ x: a, y: b }))).toBe(true);
    expect([[x + 200.1, y], [x, y - 280.1], [x, y + 240.1]].some(([a, b]) => inLadderZone({ x: a, y: b }))).toBe(false);
  });

  test('arriving inside the zone does not climb until the walker has left and come back, and climbs once', () => {
    const inside = { x: INNER_LADDER.x, y: INNER_LADDER.y + 100 };
    const outside = { x: INNER_LADDER.x + 260, y: INNER_LADDER.y };
    let state: LadderState = { beenOutside: false, climbed: false };
    const walk = (p: { x: number; y: number }) => {
      const r = ladderStep(state, p);
      state = r.state;
      return r.climb;
    };
    expect([walk(inside), walk(inside)]).toEqual([false, false]);
    expect([walk(outside), walk(inside)]).toEqual([false, true]);
    expect([walk(outside), walk(inside)]).toEqual([false, false]);
  });
});

describe('interact (E, Enter, Space, a double tap)', () => {
  const granted = new Set(['inner-crystal-caves']);
  const caves = loc('inner-crystal-caves');
  const throne = loc('inner-the-throne');
  test.each([
    ['in the ladder zone climbs', INNER_LADDER, null, 'climb'],
    ['away from every location leaves', { x: 300, y: 3600 }, null, 'leave'],
    ['near an open location arrives there', caves.at, caves, 'arrive'],
    ['near a closed location does nothing', throne.at, throne, 'none'],
  ] as const)('%s', (_name, at, near, kind) => {
    const what = interaction(at, near, granted, []);
    expect(what.kind).toBe(kind);
    if (what.kind === 'arrive') expect(what.location).toBe(caves);
  });
});

describe('what is near', () => {
  test('a location counts only strictly inside its radius, the nearest of two', () => {
    const caves = loc('inner-crystal-caves');
    expect(nearLocation(caves.at)).toBe(caves);
    expect(nearLocation({ x: caves.at.x + caves.radius - 0.01, y: caves.at.y })).toBe(caves);
    expect(nearLocation({ x: caves.at.x + caves.radius, y: caves.at.y })).toBeNull();
  });

  test('an inhabitant of a closed location is still heard within 110 units of where it stands', () => {
    const place = loc('inner-the-under-range');
    const [first] = inhabitantsOf(place.id);
    const at = { x: place.at.x + first.at.x, y: place.at.y + first.at.y };
    expect(nearInhabitant({ x: at.x + 110, y: at.y })?.id).toBe(first.id);
    expect(nearInhabitant({ x: at.x + 110.5, y: at.y })?.id).not.toBe(first.id);
  });
});

describe('the location layer', () => {
  test('a location opens only once every location of its after list is visited', () => {
    const granted = new Set(innerRealms.map((r) => r.id));
    const under = (visited: string[]) => locationEntries(granted, visited).find((e) => e.id === 'inner-the-under-range')!;
    expect(under([]).open).toBe(false);
    expect(under(['inner-titan-age']).open).toBe(false);
    expect(under(['inner-titan-age', 'inner-the-throne']).open).toBe(true);
  });

  test('a visit changes the rings but not the scenery; an opening changes both', () => {
    const granted = new Set(['inner-crystal-caves', 'inner-the-throne']);
    const before = locationEntries(granted, []);
    const visited = locationEntries(granted, ['inner-crystal-caves']);
    expect(sceneryKey(visited)).toBe(sceneryKey(before));
    expect(layerKey(visited)).not.toBe(layerKey(before));
    const more = locationEntries(new Set([...granted, 'inner-rebirth']), []);
    expect(sceneryKey(more)).not.toBe(sceneryKey(before));
    expect(before.find((e) => e.id === 'inner-crystal-caves')!.inhabitants.length).toBe(inhabitantsOf('inner-crystal-caves').length);
  });

  test.each([
    // The label stands 44 above the vignette's top, and never lower than 0.72 of the radius above the point.
    [150, -410, -454],
    [150, -30, -108],
    [170, 0, -122.4],
  ])('radius %d with top %d puts the baseline at %d', (radius, top, offset) => {
    expect(labelOffset(radius, top)).toBeCloseTo(offset, 9);
  });
});

// A label in serif italic at 34 units: its box from 34 above the baseline to 10 below (descenders), and
// 0.62 em a letter (Chromium's serif measures 0.56 to 0.6 for these names; a little room for another face).
const LABEL_SIZE = 34;
function labelBox(l: InnerRealm, top: number): Box {
  const baseline = l.at.y + labelOffset(l.radius, top);
  const half = (0.62 * LABEL_SIZE * l.name.length) / 2;
  return { x0: l.at.x - half, y0: baseline - LABEL_SIZE, x1: l.at.x + half, y1: baseline + 10 };
}
const meets = (a: Box, b: Box) => a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;

// Ink as the map shows it: every visible stroke (fainter ones are the haze behind everything) walked in
// steps of half a cell and marked on a grid of 20-unit cells.
const CELL = 20;
const VISIBLE = 0.12;
function inkCells(paths: readonly { d: string; o: number }[]): Set<string> {
  const cells = new Set<string>();
  for (const p of paths) {
    if (p.o < VISIBLE) continue;
    for (const sub of p.d.split('M').slice(1)) {
      const n = (sub.match(/-?\d+(\.\d+)?/g) ?? []).map(Number);
      for (let i = 0; i + 1 < n.length; i += 2) {
        const [x0, y0] = [n[i], n[i + 1]];
        const [x1, y1] = i + 3 < n.length ? [n[i + 2], n[i + 3]] : [x0, y0];
        const k = Math.max(1, Math.ceil(Math.hypot(x1 - x0, y1 - y0) / (CELL / 2)));
        for (let j = 0; j <= k; j++) {
          cells.add(`${Math.floor((x0 + ((x1 - x0) * j) / k) / CELL)},${Math.floor((y0 + ((y1 - y0) * j) / k) / CELL)}`);
        }
      }
    }
  }
  return cells;
}
const boxCells = (b: Box) => {
  const out: string[] = [];
  for (let x = Math.floor(b.x0 / CELL); x <= Math.floor(b.x1 / CELL); x++) {
    for (let y = Math.floor(b.y0 / CELL); y <= Math.floor(b.y1 / CELL); y++) out.push(`${x},${y}`);
  }
  return out;
};
/** The cells within one cell of any of these: what counts as touching. */
function grown(cells: Set<string>): Set<string> {
  const out = new Set<string>();
  for (const c of cells) {
    const [x, y] = c.split(',').map(Number);
    for (let dx = -1; dx <= 1; dx++) for (let dy = -1; dy <= 1; dy++) out.add(`${x + dx},${y + dy}`);
  }
  return out;
}

describe('the map\'s layout, with every location open', () => {
  interface Drawn { l: InnerRealm; top: number; box: Box; ink: Set<string>; near: Set<string>; label: Box }
  let drawn: Drawn[];

  beforeAll(async () => {
    const engine: Engine = await builtEngine();
    drawn = innerRealms.map((l) => {
      const v = innerVignette(engine, { id: l.id, at: l.at });
      const figures = inhabitantsOf(l.id).flatMap((i) => innerFigure(engine, {
        form: i.form, height: i.height, key: `inner-npc-${i.id}`, at: { x: l.at.x + i.at.x, y: l.at.y + i.at.y },
      }));
      const paths = [...v.paths, ...figures];
      const box = { x0: Infinity, y0: Infinity, x1: -Infinity, y1: -Infinity };
      for (const p of paths) {
        const n = (p.d.match(/-?\d+(\.\d+)?/g) ?? []).map(Number);
        for (let i = 0; i + 1 < n.length; i += 2) {
          box.x0 = Math.min(box.x0, n[i]); box.x1 = Math.max(box.x1, n[i]);
          box.y0 = Math.min(box.y0, n[i + 1]); box.y1 = Math.max(box.y1, n[i + 1]);
        }
      }
      const ink = inkCells(paths);
      return { l, top: v.top, box, ink, near: grown(ink), label: labelBox(l, v.top) };
    });
  });

  test('every label stands wholly inside the map', () => {
    const outside = drawn.filter(({ label }) => label.x0 < 0 || label.y0 < 0 || label.x1 > MAP_W || label.y1 > MAP_H);
    expect(outside.map(({ l, label }) => [l.id, label])).toEqual([]);
  });

  test('no location\'s zone overlaps another\'s or the ladder\'s', () => {
    const overlaps: string[] = [];
    innerRealms.forEach((a, i) => {
      for (const b of innerRealms.slice(i + 1)) {
        if (Math.hypot(a.at.x - b.at.x, a.at.y - b.at.y) < a.radius + b.radius) overlaps.push(`${a.id} ${b.id}`);
      }
      // The nearest point of the ladder's zone to the location's point.
      const x = Math.min(Math.max(a.at.x, LADDER_ZONE.x0), LADDER_ZONE.x1);
      const y = Math.min(Math.max(a.at.y, LADDER_ZONE.y0), LADDER_ZONE.y1);
      if (Math.hypot(a.at.x - x, a.at.y - y) < a.radius) overlaps.push(`${a.id} ladder`);
    });
    expect(overlaps).toEqual([]);
  });

  test('the title covers no location\'s drawing and no label', () => {
    const covered = drawn.filter(({ box, label }) => meets(box, TITLE_BOX) || meets(label, TITLE_BOX));
    expect(covered.map(({ l }) => l.id)).toEqual([]);
  });

  test('no drawing touches another\'s, and no label lies on another\'s drawing or label', () => {
    const faults: string[] = [];
    drawn.forEach((a, i) => {
      for (const b of drawn) {
        if (b === a) continue;
        if (drawn.indexOf(b) > i && [...a.ink].some((c) => b.near.has(c))) faults.push(`${a.l.id} drawing on ${b.l.id}`);
        if (boxCells(a.label).some((c) => b.near.has(c))) faults.push(`${a.l.id} label on ${b.l.id}`);
        if (drawn.indexOf(b) > i && meets(a.label, b.label)) faults.push(`${a.l.id} label on ${b.l.id} label`);
      }
    });
    expect(faults).toEqual([]);
  });

  test('the ladder stands clear of every drawing and label', () => {
    // The ladder's rails run up 620 from its base; its zone is where a label would invite a climb.
    const ladder = { x0: INNER_LADDER.x - 40, y0: INNER_LADDER.y - 640, x1: INNER_LADDER.x + 40, y1: INNER_LADDER.y + 20 };
    const cells = boxCells(ladder);
    const near = drawn.filter(({ ink, label }) => cells.some((c) => ink.has(c)) || meets(label, ladder) || meets(label, LADDER_ZONE));
    expect(near.map(({ l }) => l.id)).toEqual([]);
  });
});
