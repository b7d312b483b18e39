// The Inner Lands through real input: open a portal on the plate with its key, arrive in the dark mirror
// at the portal's location, walk to an inhabitant and read its line, walk to another open location, press
// E, come back out of its place to a ring that has changed, and leave with Escape for the plate; the
// Scroll lists the way through with its record. Then the bad address and the stray arrival of the rules,
// and a walk to every location with all of them open: each is reached on foot, shows its name, has its
// label inside the map and the window, and lets the player in.
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { openPage, useSite } from './harness.mjs';
import { tapPlatePoint } from './walking.mjs';
import { arrive, innerWalker, tapInner } from './inner-walking.mjs';

const site = useSite();
const data = (file) => JSON.parse(readFileSync(resolve(import.meta.dirname, '../../../world/data', file), 'utf8'));
/** @type {{ id: string, name: string, at: { x: number, y: number }, radius: number, after?: string[] }[]} */
const locations = data('inner-realms.json').innerRealms;
const at = (id) => /** @type {{ x: number, y: number }} */ (locations.find((l) => l.id === id)?.at);
const CAVE_MOUTH = { x: 300, y: 700 };
const OPEN_FACE = at('inner-crystal-caves');
const OCCUPIED_SEAT = at('inner-the-throne');
const FIRST_VOICE = { x: OPEN_FACE.x - 170, y: OPEN_FACE.y + 120 };

const phaseIs = (page, phase) => page.locator(`[data-sv-phase="${phase}"]`).waitFor({ timeout: 30_000 });
const scroll = (page) => page.evaluate(() => window.__svStore.current());

test('portal key → the Inner Lands at its location → a line → another location → E → its ring changes → Escape → the plate', async () => {
  const page = await openPage(site.browser, `${site.server.url}?at=world`);
  const errors = [];
  page.on('pageerror', (err) => errors.push(String(err)));
  try {
    await phaseIs(page, 'world');
    // The Faceted Key and the Broken Regalia whole: the cave mouth opens, and the Occupied Seat with it.
    await page.evaluate(() => {
      for (const id of ['piece-cc-1', 'piece-cc-2', 'piece-cc-3', 'piece-cc-4', 'piece-th-1', 'piece-th-2', 'piece-th-3', 'piece-th-4', 'piece-th-5']) {
        window.__svStore.actions.addPiece(id);
      }
    });
    // The whole plate shows at first and its camera stays put, so the mouth's pixel is fixed while walking;
    // a busy machine walks slowly (each frame steps at most 0.05 s), so the walk is waited out, not timed.
    const t = await page.evaluate(() => document.querySelector('.sv-atlas-walker').style.transform);
    const [, wx, wy, ws] = /translate3d\(([-\d.]+)px, ([-\d.]+)px, 0px?\) scale\(([-\d.]+)\)/.exec(t).map(Number);
    const mouth = { x: wx + (CAVE_MOUTH.x - 1434) * ws, y: wy + (CAVE_MOUTH.y - 1549) * ws };
    await tapPlatePoint(page, CAVE_MOUTH);
    await page.waitForFunction(({ x, y }) => {
      const m = /translate3d\(([-\d.]+)px, ([-\d.]+)px/.exec(document.querySelector('.sv-atlas-walker').style.transform);
      return m && Math.hypot(Number(m[1]) - x, Number(m[2]) - y) < 3;
    }, mouth, { timeout: 90_000, polling: 100 });
    await page.keyboard.press('e');
    await phaseIs(page, 'inner');
    const map = page.locator('.sv-inner');
    await map.locator('.sv-inner-locations path').first().waitFor({ timeout: 10_000 });
    assert.equal(await map.getAttribute('aria-label'), 'The Inner Lands. Move with the arrow keys or W A S D. Press E at a place. Escape returns.');
    let s = await scroll(page);
    assert.deepEqual(s.openedPortalIds, ['portal-cave-mouth']);
    assert.deepEqual(s.innerVisited, ['inner-crystal-caves']);
    const start = await innerWalker(page);
    assert.ok(Math.hypot(start.x - OPEN_FACE.x, start.y - OPEN_FACE.y) < 2, `arrived at ${JSON.stringify(start)}`);
    // Both open locations carry their names above their vignettes.
    assert.deepEqual(await map.locator('.sv-inner-label').allTextContents(), ['The Open Face', 'The Occupied Seat']);
    assert.equal(await page.evaluate(() => document.documentElement.style.getPropertyValue('--sv-eye-accent')), '#E8E0CE');

    // The one that speaks: its line shows and is kept.
    await tapInner(page, FIRST_VOICE);
    await map.getByText('I showed you all of it. You were looking at yourself.').waitFor({ timeout: 90_000 });
    await map.getByText('it says').waitFor();
    s = await scroll(page);
    assert.ok(s.heardFrom.includes('inn-cry-1'));

    // The seat: its name and note show while near; E goes in and records the visit.
    const ringsBefore = await map.locator('.sv-inner-locations path').evaluateAll((ps) => ps.map((p) => `${p.getAttribute('stroke-width')}|${p.getAttribute('stroke-opacity')}|${p.getAttribute('d').length}`).join(','));
    await tapInner(page, OCCUPIED_SEAT);
    await map.locator('.sv-inner-name', { hasText: 'The Occupied Seat' }).waitFor({ timeout: 90_000 });
    await page.keyboard.press('e');
    await phaseIs(page, 'place');
    assert.ok((await scroll(page)).innerVisited.includes('inner-the-throne'));
    // At once, in the task after the place shows: the place alone owns the keys from its first commit.
    await page.keyboard.press('Escape');
    await phaseIs(page, 'inner');
    await map.locator('.sv-inner-locations path').first().waitFor();
    await page.waitForFunction((before) => {
      const now = [...document.querySelectorAll('.sv-inner-locations path')]
        .map((p) => `${p.getAttribute('stroke-width')}|${p.getAttribute('stroke-opacity')}|${p.getAttribute('d').length}`).join(',');
      return now !== before;
    }, ringsBefore, { timeout: 10_000 });
    const back = await innerWalker(page);
    assert.ok(Math.hypot(back.x - OCCUPIED_SEAT.x, back.y - OCCUPIED_SEAT.y) < 2, 'starts again at the location it left');

    // Escape goes back out through the threshold to the plate.
    await page.keyboard.press('Escape');
    await phaseIs(page, 'world');

    // The Scroll lists the way through, crossed, with the field note of its inner stage.
    await page.getByRole('button', { name: 'Unroll the Scroll' }).click();
    const panel = page.getByRole('region', { name: 'The Scroll' });
    await panel.getByText('1 found · 2 crossed').waitFor();
    await panel.getByText('The mouth with no floor', { exact: true }).waitFor();
    await panel.getByText(/^The ground is cloud/).waitFor();
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
  }
});

test('E far from everything leaves; a stray arrival starts at the centre; no page error', async () => {
  const page = await openPage(site.browser, `${site.server.url}?at=world`);
  const errors = [];
  page.on('pageerror', (err) => errors.push(String(err)));
  try {
    await phaseIs(page, 'world');
    // The address opens the Inner Lands only where the grants allow; a name of nothing shows the tome.
    await page.goto(`${site.server.url}?inner=inner-nowhere`);
    await phaseIs(page, 'tome');
    await page.evaluate(() => {
      for (const id of ['piece-cc-1', 'piece-cc-2', 'piece-cc-3', 'piece-cc-4']) window.__svStore.actions.addPiece(id);
    });
    await page.goto(`${site.server.url}?inner=inner-crystal-caves`);
    await phaseIs(page, 'inner');
    await page.locator('.sv-inner-locations path').first().waitFor({ timeout: 10_000 });
    // A broken ring: every location that is not open is drawn, none of them labelled.
    assert.equal(await page.locator('.sv-inner-label').count(), 1);
    // The lit paper is a bitmap of the view's size: warm at the top's middle, shaded at the foot.
    await page.locator('.sv-inner[data-paper="bitmap"]').waitFor();
    const glow = await page.evaluate(() => {
      const c = /** @type {HTMLCanvasElement} */ (document.querySelector('.sv-inner-glow'));
      const x = c.getContext('2d');
      const at = (fx, fy) => Array.from(x.getImageData(Math.floor(c.width * fx), Math.floor(c.height * fy), 1, 1).data);
      return { size: [c.width, c.height], view: [innerWidth * devicePixelRatio, innerHeight * devicePixelRatio], top: at(0.5, 0), foot: at(0.5, 0.999) };
    });
    assert.deepEqual(glow.size, glow.view.map(Math.round));
    assert.ok(glow.top[0] > 0x0b && glow.top[0] > glow.top[2], `warm at the top: ${glow.top}`);
    assert.ok(glow.foot[0] < 0x0b && glow.foot[3] === 255, `shaded at the foot: ${glow.foot}`);
    await tapInner(page, { x: OPEN_FACE.x, y: OPEN_FACE.y + 400 });
    await arrive(page, { x: OPEN_FACE.x, y: OPEN_FACE.y + 400 });
    await page.keyboard.press('e');
    await phaseIs(page, 'world');
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
  }
});

// The inner ladder's zone (base (4593, 1229): 200 either side, 280 above, 240 below), widened by the
// walker's easing so that no leg of the walk climbs by the way.
const LADDER = { x0: 4393 - 40, y0: 949 - 40, x1: 4793 + 40, y1: 1469 + 40 };
function crossesLadder(a, b) {
  for (let i = 0; i <= 200; i++) {
    const x = a.x + ((b.x - a.x) * i) / 200, y = a.y + ((b.y - a.y) * i) / 200;
    if (x >= LADDER.x0 && x <= LADDER.x1 && y >= LADDER.y0 && y <= LADDER.y1) return true;
  }
  return false;
}

test('with every location open, each is reached on foot, named, labelled inside the map and entered', async () => {
  const page = await openPage(site.browser, `${site.server.url}?at=world`);
  const errors = [];
  page.on('pageerror', (err) => errors.push(String(err)));
  try {
    await phaseIs(page, 'world');
    // Every outer artifact whole (so every location is granted) and the visits that the four later ones
    // wait on, written as the stored scroll a returning player would have.
    const pieces = data('pieces.json').filter((p) => p.artifactId.startsWith('art-')).map((p) => p.id);
    const visited = [...new Set(locations.flatMap((l) => l.after ?? []))];
    await page.evaluate(({ pieces, visited }) => {
      const stored = { ...window.__svStore.current(), heldPieceIds: pieces, innerVisited: visited, updatedAt: Date.now() };
      localStorage.setItem('ostmere.scroll.v1', JSON.stringify(stored));
    }, { pieces, visited });
    await page.goto(`${site.server.url}?inner=inner-dream-grove`);
    await phaseIs(page, 'inner');
    const map = page.locator('.sv-inner');
    await page.locator('.sv-inner[data-drawn="1"]').waitFor({ timeout: 60_000 });
    assert.equal(await map.locator('.sv-inner-label').count(), locations.length, 'every location is open and labelled');

    // A round of the map from the Counted Grove and back; the First Light is come at from the north, from
    // the south-west just under the ladder's foot, and from the south.
    const route = [
      'inner-the-under-range', 'inner-the-unfinished-room', 'inner-the-shelf', 'inner-crystal-caves', 'inner-magik-sector',
      'inner-the-throne', 'inner-the-archives', 'inner-long-wood', 'inner-autumnal-realm', { x: 4830, y: 1560 },
      'inner-autumnal-realm', 'inner-dead-flora-realm', 'inner-autumnal-realm', 'inner-dead-flora-realm',
      'inner-the-turned-wood', 'inner-rebirth', 'inner-the-lit-street', 'inner-eudaimonia-city', 'inner-warped-woods',
      'inner-titan-age', 'inner-the-hedge-court', 'inner-thalrose', 'inner-outer-drift', 'inner-the-still-water',
      'inner-dream-grove',
    ];
    const reached = new Set();
    let from = at('inner-dream-grove');
    for (const stop of route) {
      const to = typeof stop === 'string' ? at(stop) : stop;
      assert.ok(!crossesLadder(from, to), `the leg to ${JSON.stringify(stop)} keeps off the ladder`);
      await tapInner(page, to);
      await arrive(page, to);
      from = to;
      if (typeof stop !== 'string') continue;
      const location = locations.find((l) => l.id === stop);
      // Still in the Inner Lands (nothing climbed on the way), with the location's name in the prompt.
      assert.equal(await page.locator('[data-sv-phase="inner"]').count(), 1, `${stop}: still in the Inner Lands`);
      await map.locator('.sv-inner-status .sv-inner-name', { hasText: location.name }).waitFor({ timeout: 10_000 });
      // Its label: inside the map's box, and wholly on screen at the arrival zoom.
      const label = await page.evaluate((name) => {
        const text = [...document.querySelectorAll('.sv-inner-label')].find((t) => t.textContent === name);
        if (!text) return null;
        const b = /** @type {SVGTextElement} */ (text).getBBox();
        const r = text.getBoundingClientRect();
        const view = document.querySelector('.sv-inner').getBoundingClientRect();
        return { map: [b.x, b.y, b.x + b.width, b.y + b.height], screen: [r.left - view.left, r.top - view.top, r.right - view.left, r.bottom - view.top], view: [view.width, view.height] };
      }, location.name);
      assert.ok(label, `${stop}: labelled`);
      const [x0, y0, x1, y1] = label.map;
      assert.ok(x0 >= 0 && y0 >= 0 && x1 <= 5888 && y1 <= 3840, `${stop}: label inside the map ${JSON.stringify(label.map)}`);
      const [sx0, sy0, sx1, sy1] = label.screen;
      assert.ok(sx0 >= 0 && sy0 >= 0 && sx1 <= label.view[0] && sy1 <= label.view[1], `${stop}: label on screen ${JSON.stringify(label)}`);
      if (reached.has(stop)) continue;
      reached.add(stop);
      // E lets the player in; Escape brings them back to the same spot.
      await page.keyboard.press('e');
      await phaseIs(page, 'place');
      await page.keyboard.press('Escape');
      await phaseIs(page, 'inner');
      const back = await innerWalker(page);
      assert.ok(Math.hypot(back.x - to.x, back.y - to.y) < 2, `${stop}: back where it was entered`);
    }
    assert.deepEqual([...reached].sort(), locations.map((l) => l.id).sort());
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
  }
});
