// Places in a real browser, through real input: boarding the ghost ship from the plate, walking its deck,
// taking what lies there and leaving; and the address opening a place only when it may be entered.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { openPage, useSite } from './harness.mjs';
import { WALKER_START } from './walking.mjs';

const W = 1440;
const H = 900;
const site = useSite();

const phase = (page) => page.evaluate(() => document.querySelector('.sv-expedition')?.dataset.svPhase);
const held = (page) =>
  page.evaluate(() => JSON.parse(localStorage.getItem('ostmere.scroll.v1') ?? '{"heldPieceIds":[]}').heldPieceIds);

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

/** Where the walker and the ship stand: the walker on screen, the ship in plate units, and whether it shows. */
const onThePlate = (page) =>
  page.evaluate(() => {
    const m = /translate3d\(([-\d.]+)px, ([-\d.]+)px, 0px?\) scale\(([-\d.]+)\)/.exec(document.querySelector('.sv-atlas-walker')?.style.transform ?? '');
    const g = document.querySelector('g[data-layer="ship"]');
    const at = /([-\d.]+) ([-\d.]+)/.exec(g?.dataset.at ?? '');
    return m && at ? { screen: { x: Number(m[1]), y: Number(m[2]), s: Number(m[3]) },
      ship: { x: Number(at[1]), y: Number(at[2]), shows: Number(g.getAttribute('opacity')) > 0.3 } } : null;
  });

/**
 * The screen point nearest `to`, on the way from `from`, where a tap reaches the plate itself: the ship may
 * sail under the journal's handle or the tome's furniture, and a tap there would open them instead.
 */
const openPlateToward = (page, from, to) =>
  page.evaluate(([f, t, w, h]) => {
    for (let k = 1; k > 0.05; k -= 0.05) {
      const x = Math.min(w - 20, Math.max(20, f.x + (t.x - f.x) * k));
      const y = Math.min(h - 20, Math.max(20, f.y + (t.y - f.y) * k));
      if (document.elementFromPoint(x, y)?.closest('.sv-atlas')) return { x, y };
    }
    return null;
  }, [from, to, W, H]);

/**
 * Sails out to meet the ghost ship: the walker is eight times faster than the ship, so tapping where the
 * ship is now, again and again, closes on it; E once it is within boarding reach (210 units). The
 * whole-plate camera stays put, so plate points map to the screen by the scale and place of the start.
 * Resolves once the place view shows the deck.
 */
async function boardTheShip(page) {
  await page.waitForFunction(() => document.querySelector('.sv-atlas-walker')?.style.transform.includes('translate3d')
    && document.querySelector('g[data-layer="ship"]')?.dataset.at, null, { timeout: 30_000 });
  const first = await onThePlate(page);
  assert.ok(first, 'the walker and the ship are on the plate');
  const origin = first.screen;
  const toScreen = (p) => ({ x: origin.x + (p.x - WALKER_START.x) * origin.s, y: origin.y + (p.y - WALKER_START.y) * origin.s });
  const toPlate = (q) => ({ x: WALKER_START.x + (q.x - origin.x) / origin.s, y: WALKER_START.y + (q.y - origin.y) / origin.s });
  const until = Date.now() + 150_000;
  const seen = []; // the last few steps, to tell what went wrong when the chase fails
  while (Date.now() < until) {
    const at = await phase(page);
    if (at === 'place') return;
    // A finding passed on the way may open its card; put it away and sail on.
    if (await page.locator('[role="dialog"]').count()) await page.keyboard.press('Escape');
    const now = await onThePlate(page);
    seen.push(JSON.stringify({ at, ...now }));
    if (seen.length > 16) seen.splice(0, 2);
    if (now?.ship.shows) {
      const walker = toPlate(now.screen);
      if (Math.hypot(walker.x - now.ship.x, walker.y - now.ship.y) < 170) {
        seen.push('E');
        await page.keyboard.press('e');
      }
      else {
        const aim = await openPlateToward(page, now.screen, toScreen(now.ship));
        seen.push(`tap ${JSON.stringify(aim)}`);
        if (aim) await page.mouse.click(aim.x, aim.y);
      }
    }
    // Further apart than a double tap, which would act on whatever the walker stands by (a realm, say).
    await page.waitForTimeout(450);
  }
  assert.fail(`the ship was not boarded in time:\n${seen.join('\n')}`);
}

test('board the ghost ship from the plate, walk the deck, take a piece and leave', {
  timeout: 240_000,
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
  // A transition is marked once it has been painted, two frames after it happened.
  await page.waitForFunction(() => {
    const marks = window.__svPerf().events.map((m) => m.name);
    return marks.includes('board the ghost ship') && marks.includes('take');
  }, null, { timeout: 5_000 });

  // Walk up to the crew member, who speaks while the reader is within reach.
  await tapScenePoint(page, { x: 10, y: 58 }, { x: -190, y: -34 });
  await page.locator('.sv-place-says').waitFor({ timeout: 30_000 });
  assert.match(await page.locator('.sv-place-says').innerText(), /Sign the log/);

  // Walk with the keys: the reader moves and the camera moves the drawing's surface.
  const before = await page.evaluate(() => document.querySelector('.sv-place-surface').style.transform);
  await page.keyboard.down('d');
  await page.waitForTimeout(700);
  await page.keyboard.up('d');
  await page.waitForFunction((b) => document.querySelector('.sv-place-surface').style.transform !== b, before);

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
