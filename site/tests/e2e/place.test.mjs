// Places in a real browser, through real input: boarding the ghost ship from the plate, walking its deck,
// taking what lies there and leaving; and the address opening a place only when it may be entered.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { openPage, useSite } from './harness.mjs';
import { boardTheShip } from './ship.mjs';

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
  await page.waitForFunction(() => !document.querySelector('.sv-place').hasAttribute('data-sv-at-rest'));
  await page.evaluate(() => new Promise((done) => {
    let seen = 0;
    const next = () => (++seen >= 20 ? done() : requestAnimationFrame(next));
    requestAnimationFrame(next);
  }));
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
