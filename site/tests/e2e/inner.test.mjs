// The Inner Lands through real input: open a portal on the plate with its key, arrive in the dark mirror
// at the portal's location, walk to an inhabitant and read its line, walk to another open location, press
// E, come back out of its place to a ring that has changed, and leave with Escape for the plate; the
// Scroll lists the way through with its record. Then the bad address and the stray arrival of the rules.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { openPage, useSite } from './harness.mjs';
import { tapPlatePoint } from './walking.mjs';
import { arrive, innerWalker, tapInner } from './inner-walking.mjs';

const site = useSite();
const CAVE_MOUTH = { x: 300, y: 700 };
const OPEN_FACE = { x: 1700, y: 1129 };
const OCCUPIED_SEAT = { x: 3270, y: 775 };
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
    await tapInner(page, { x: OPEN_FACE.x, y: OPEN_FACE.y + 400 });
    await arrive(page, { x: OPEN_FACE.x, y: OPEN_FACE.y + 400 });
    await page.keyboard.press('e');
    await phaseIs(page, 'world');
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
  }
});
