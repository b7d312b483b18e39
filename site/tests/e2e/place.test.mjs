// Places in a real browser, through real input: boarding the ghost ship from the plate, walking its deck,
// taking what lies there and leaving; and the address opening a place only when it may be entered.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { openPage, useSite } from './harness.mjs';

const W = 1440;
const H = 900;
const site = useSite();

const phase = (page) => page.evaluate(() => document.querySelector('.sv-expedition')?.dataset.svPhase);
const held = (page) =>
  page.evaluate(() => JSON.parse(localStorage.getItem('ostmere.scroll.v1') ?? '{"heldPieceIds":[]}').heldPieceIds);

/** The screen point of the middle of an element's box, or null while it has none. */
const middleOf = (page, selector) =>
  page.evaluate((sel) => {
    const el = document.querySelector(sel);
    if (!el) return null;
    const r = el.getBoundingClientRect();
    return r.width || r.height ? { x: r.x + r.width / 2, y: r.y + r.height / 2 } : null;
  }, selector);

/** The reader's feet on screen and the camera's scale, from its frame's transform. */
async function readerOnScreen(page) {
  const t = await page.evaluate(() => document.querySelector('.sv-place-reader')?.style.transform ?? '');
  const m = /translate3d\(([-\d.e]+)px, ([-\d.e]+)px, 0px?\) scale\(([-\d.]+)\)/.exec(t);
  return m ? { x: Number(m[1]), y: Number(m[2]), s: Number(m[3]) } : null;
}

/** Taps the scene point `to` of the place, mapping units to pixels from where the reader stands. */
async function tapScenePoint(page, to, readerAt) {
  const r = await readerOnScreen(page);
  assert.ok(r, 'the reader frame has a transform');
  await page.mouse.click(r.x + (to.x - readerAt.x) * r.s, r.y + (to.y - readerAt.y) * r.s);
}

/**
 * Chases the ghost ship across the plate with taps, as a player would, and presses E whenever the walker
 * may be close enough to board; resolves once the place view shows the deck.
 */
async function boardTheShip(page) {
  const until = Date.now() + 150_000;
  while (Date.now() < until) {
    if ((await phase(page)) === 'place') return;
    const ship = await page.evaluate(() => {
      const g = document.querySelector('g[data-layer="ship"]');
      if (!g || Number(g.getAttribute('opacity')) < 0.3) return null;
      const r = g.getBoundingClientRect();
      return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
    });
    const walker = await middleOf(page, '.sv-atlas-walker');
    if (ship && walker) {
      const dx = ship.x - walker.x;
      const dy = ship.y - walker.y;
      const d = Math.hypot(dx, dy);
      // Never tap beyond the window or on the corner furniture: a step toward the ship inside the paper.
      const k = Math.min(1, 300 / Math.max(1, d));
      // Close by, tap the ship itself (the walker stops at the plate's edge, which the ship may sail past).
      const x = k === 1 ? ship.x : Math.min(W - 120, Math.max(120, walker.x + dx * k));
      const y = k === 1 ? ship.y : Math.min(H - 120, Math.max(120, walker.y + dy * k));
      await page.mouse.click(x, y);
      // E acts on whatever is nearest; press it only once the ship is within boarding reach (210 units), and
      // put away any card a finding on the way opened.
      const scale = await page.evaluate(() => Number(/scale\(([-\d.]+)\)/.exec(document.querySelector('.sv-atlas-walker').style.transform)?.[1] ?? 1));
      if (await page.locator('[role="dialog"]').count()) await page.keyboard.press('Escape');
      else if (d / scale < 180) await page.keyboard.press('e');
    }
    await page.waitForTimeout(250);
  }
  assert.fail('the ship was not boarded in time');
}

// Skipped until the chase is rewritten: on a quiet machine the ship sails down the east coast faster than
// taps can bring the walker from its start, so the chase never comes within reach in its budget (it only
// passed on a loaded machine, where the plate mounted late and the ship was met elsewhere on its route).
// The rewrite should walk to a shore point of the route and wait there for the ship.
test('board the ghost ship from the plate, walk the deck, take a piece and leave', {
  timeout: 240_000,
  skip: 'the chase cannot reach the ship from the start within its budget; to wait on the route instead',
}, async () => {
  const page = await openPage(site.browser, `${site.server.url}?at=world`);
  const errors = [];
  page.on('pageerror', (err) => errors.push(String(err)));
  await page.waitForSelector('[role="application"].sv-atlas');
  await boardTheShip(page);

  const view = page.getByRole('application', { name: /^The Ghost Ship\. Move with W A S D\./ });
  await view.waitFor();
  assert.equal(await page.evaluate(() => document.querySelector('.sv-place').style.background), 'rgb(246, 243, 236)');
  await page.waitForSelector('.sv-place-drawing path');
  await page.waitForSelector('.sv-place-reader [data-figure="cat"] path');
  assert.match(await page.locator('.sv-place-owner').innerText(), /WHOSE GROUND THIS IS/i);
  assert.equal(await page.getByRole('navigation', { name: / links$/ }).count(), 1);
  assert.equal(await page.locator('.sv-place-says').count(), 0);

  // Walk to the wheel with a tap and take it with E.
  await tapScenePoint(page, { x: -190, y: -34 }, { x: -140, y: 58 });
  await page.getByText('E to take it').waitFor({ timeout: 30_000 });
  assert.equal(await page.locator('[data-collectible="sea-piece-wheel"]').count(), 1);
  await page.keyboard.press('e');
  await page.locator('[data-collectible="sea-piece-wheel"]').waitFor({ state: 'detached' });
  assert.ok((await held(page)).includes('sea-piece-wheel'));
  const marks = await page.evaluate(() => window.__svPerf().events.map((m) => m.name));
  assert.ok(marks.includes('board the ghost ship') && marks.includes('take'), marks.join(', '));

  // Walk up to the crew member, who speaks while the reader is within reach.
  await tapScenePoint(page, { x: 10, y: 58 }, { x: -190, y: -34 });
  await page.locator('.sv-place-says').waitFor({ timeout: 30_000 });
  assert.match(await page.locator('.sv-place-says').innerText(), /Sign the log/);

  // Walk with the keys: the reader moves and the camera writes the view box.
  const before = await page.evaluate(() => document.querySelector('.sv-place-scene').getAttribute('viewBox'));
  await page.keyboard.down('d');
  await page.waitForTimeout(700);
  await page.keyboard.up('d');
  await page.waitForFunction((b) => document.querySelector('.sv-place-scene').getAttribute('viewBox') !== b, before);

  await page.keyboard.press('Escape');
  await page.waitForFunction(() => document.querySelector('.sv-expedition')?.dataset.svPhase === 'world');
  assert.deepEqual(errors, []);
  await page.close();
});

test('the address opens a place that may be entered and leaves the rest on the tome', { timeout: 120_000 }, async () => {
  for (const [param, expected] of [
    ['lunar-lands', 'place'], ['planet-eyes', 'place'], ['inner-crystal-caves', 'tome'], ['nowhere', 'tome'],
  ]) {
    const page = await openPage(site.browser, `${site.server.url}?place=${param}`);
    const errors = [];
    page.on('pageerror', (err) => errors.push(String(err)));
    await page.waitForSelector('.sv-expedition');
    assert.equal(await phase(page), expected, param);
    if (expected === 'place') {
      await page.waitForSelector('.sv-place-drawing path');
      await page.waitForSelector('.sv-place-reader [data-figure="astronaut"] path');
      // A place of the sky returns to the sky.
      await page.keyboard.press('Escape');
      await page.waitForFunction(() => document.querySelector('.sv-expedition')?.dataset.svPhase === 'space');
    }
    assert.deepEqual(errors, [], param);
    await page.close();
  }
});
