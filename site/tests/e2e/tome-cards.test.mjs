// The tome screen, the record cards and the drawn cursor in a real browser.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { openPage, useSite } from './harness.mjs';
import { recordWatchtower } from './walking.mjs';

const site = useSite();

const phaseIs = (page, phase) => page.waitForSelector(`[data-sv-phase="${phase}"]`);

// The record number's hash (32-bit FNV-1a over UTF-16 code units), written out here so that the test does
// not take its expectation from the code under test.
function recordNumber(id) {
  let h = 0x811c9dc5;
  for (let i = 0; i < id.length; i++) h = Math.imul(h ^ id.charCodeAt(i), 0x01000193) >>> 0;
  return `SV-${(h % 8999) + 1000}`;
}

async function worldPage(errors, query = 'at=world') {
  const page = await openPage(site.browser, `${site.server.url}?${query}`);
  page.on('pageerror', (err) => errors.push(String(err)));
  return page;
}

test('clicking the tome opens it and shows the plate once the opening has run', async () => {
  const page = await openPage(site.browser, site.server.url);
  const errors = [];
  page.on('pageerror', (err) => errors.push(String(err)));
  try {
    await phaseIs(page, 'tome');
    const root = page.locator('.sv-expedition');
    assert.match(await root.getAttribute('class'), /\bsv-cursor-none\b/);
    const download = page.getByRole('link', { name: 'Download for Windows' });
    assert.equal(await download.getAttribute('href'), '/download');
    assert.equal(await page.locator('canvas.sv-motes').count(), 1);

    await page.mouse.move(400, 300);
    await page.locator('.sv-cursor-eye.sv-cursor-shown').waitFor();

    await page.getByRole('button', { name: 'Open the tome and enter the Ostmere' }).click();
    await phaseIs(page, 'opening');
    assert.equal(await page.locator('.sv-tome.sv-tome-opening').count(), 1);
    await phaseIs(page, 'world');
    assert.equal(await page.locator('.sv-tome-screen').count(), 0);
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
  }
});

test('the page paints the built tome before its script runs, and a click on the book meanwhile opens it once the script is in', async () => {
  const page = await site.browser.newPage({ viewport: { width: 1440, height: 900 } });
  await page.addInitScript(() => localStorage.setItem('ostmere.quality', 'high'));
  const errors = [];
  page.on('pageerror', (err) => errors.push(String(err)));
  // The page's entry is held back until the book has been clicked.
  /** @type {(value?: unknown) => void} */
  let release = () => {};
  const clicked = new Promise((done) => { release = done; });
  await page.route(/\/static\/index-[^/]+\.js$/, async (route) => { await clicked; await route.continue(); });
  try {
    await page.goto(site.server.url, { waitUntil: 'domcontentloaded' });
    const button = page.locator('#sv-root[data-sv-first-frame] .sv-tome-button');
    await button.click();
    assert.equal(await page.evaluate(() => performance.getEntriesByName('first-contentful-paint').length), 1, 'the built frame was painted');
    release();
    await phaseIs(page, 'opening');
    await phaseIs(page, 'world');
    assert.equal(await page.locator('#sv-root[data-sv-first-frame]').count(), 0);
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
  }
});

/** A computed transform as its 16 matrix entries, column by column ("none" is the identity). */
function matrixOf(transform) {
  const m = /^matrix(3d)?\((.*)\)$/.exec(transform);
  if (!m) return [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1];
  const v = m[2].split(',').map(Number);
  return m[1] ? v : [v[0], v[1], 0, 0, v[2], v[3], 0, 0, 0, 0, 1, 0, v[4], v[5], 0, 1];
}

/** The scale of a transform: the length of its matrix's first column. */
const scaleOf = (transform) => Math.hypot(...matrixOf(transform).slice(0, 3));

/** Samples the tome body's computed transform every frame until it leaves the page. */
function sampleTheBook(page) {
  return page.evaluate(() => {
    const body = document.querySelector('.sv-tome-body');
    const samples = [];
    window.__svTomeSamples = samples;
    const tick = () => {
      if (!body.isConnected) return;
      samples.push({ at: performance.now(), opening: body.closest('.sv-tome-opening') !== null, transform: getComputedStyle(body).transform });
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
}

/** Waits until the faces are in, no finite animation or transition runs, and two frames have been drawn since. */
async function drawnAndStill(page) {
  await page.waitForFunction(() => document.fonts.status === 'loaded' && document.getAnimations()
    .every((a) => a.playState !== 'running' || a.effect?.getComputedTiming().iterations === Infinity), null, { timeout: 10_000 });
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
}

for (const reducedMotion of ['no-preference', 'reduce']) {
  test(`the book flies forward over its 1.5 s from where it rests (motion: ${reducedMotion})`, async () => {
    const page = await site.browser.newPage({ viewport: { width: 1440, height: 900 }, reducedMotion });
    await page.addInitScript(() => localStorage.setItem('ostmere.quality', 'high'));
    try {
      await page.goto(site.server.url);
      await phaseIs(page, 'tome');
      await page.locator('.sv-tome-drawing path').first().waitFor({ state: 'attached' });
      await sampleTheBook(page);
      // A few resting frames first, whatever the machine's pace.
      await page.waitForFunction(() => window.__svTomeSamples.length >= 8, null, { timeout: 10_000 });
      // The transition's own clock, not the page's frames (which a busy machine makes sparse): as the
      // opening begins, the fly-forward is paused for a moment, read at its start, half-way and end, then let
      // go where it was. The observer reads it in the same task as the opening, however slow the click.
      await page.evaluate(() => {
        const tome = document.querySelector('.sv-tome');
        const body = tome.querySelector('.sv-tome-body');
        const watch = new MutationObserver(() => {
          if (!tome.classList.contains('sv-tome-opening')) return;
          watch.disconnect();
          const move = body.getAnimations().find((a) => /** @type {CSSTransition} */ (a).transitionProperty === 'transform');
          if (!move) { window.__svTomeFlight = null; return; }
          const was = move.currentTime;
          move.pause();
          const at = (ms) => { move.currentTime = ms; return getComputedStyle(body).transform; };
          window.__svTomeFlight = { duration: move.effect.getComputedTiming().duration, start: at(0), half: at(750), end: at(1500) };
          move.currentTime = was;
          move.play();
        });
        watch.observe(tome, { attributes: true, attributeFilter: ['class'] });
      });
      await page.getByRole('button', { name: 'Open the tome and enter the Ostmere' }).click();
      await phaseIs(page, 'world');
      const course = await page.evaluate(() => window.__svTomeFlight);
      assert.ok(course, 'no transition moves the book');
      assert.equal(course.duration, 1500);
      const [start, half, end] = [course.start, course.half, course.end].map(scaleOf);
      assert.ok(start < 1.05 && half > 1.3 && half < 2.4 && end > 2.49, `scales ${start}, ${half}, ${end}`);

      const samples = await page.evaluate(() => window.__svTomeSamples);
      const resting = samples.filter((s) => !s.opening);
      const opening = samples.filter((s) => s.opening);
      assert.ok(resting.length > 0, 'no frame sampled before the opening');
      for (const s of resting) assert.ok(Math.abs(scaleOf(s.transform) - 1) < 0.01, `resting at ${s.transform}`);

      // It starts where the book was: the transition's start, and the first frame drawn, are the last
      // resting frame, not where the book is going.
      const last = matrixOf(resting.at(-1).transform);
      // (A busy machine may draw no frame at all while the book opens.)
      const drawn = opening.length ? [['first frame', opening[0].transform]] : [];
      for (const [what, transform] of [['start', course.start], ...drawn]) {
        // Turn and scale within a few hundredths, position within 4 px (the float rises 10 px over 3.75 s).
        matrixOf(transform).forEach((v, i) => assert.ok(Math.abs(v - last[i]) < (i >= 12 ? 4 : 0.15),
          `the opening's ${what} ${transform} after ${resting.at(-1).transform}`));
      }
      const scales = opening.map((s) => scaleOf(s.transform));
      scales.slice(1).forEach((k, i) => assert.ok(k >= scales[i] - 1e-6, `the scale went back: ${scales.join(' ')}`));
    } finally {
      await page.close();
    }
  });
}

test('keyboard: the tome shows a focus ring, Enter opens it and focus moves to the plate', async () => {
  const page = await site.browser.newPage({ viewport: { width: 1440, height: 900 }, reducedMotion: 'reduce' });
  await page.addInitScript(() => localStorage.setItem('ostmere.quality', 'high'));
  try {
    await page.goto(site.server.url);
    await phaseIs(page, 'tome');
    await page.locator('.sv-tome-drawing path').first().waitFor({ state: 'attached' });
    const tome = page.locator('.sv-tome');
    const box = await tome.boundingBox();
    const clip = { x: box.x - 60, y: box.y - 60, width: box.width + 120, height: box.height + 120 };
    await drawnAndStill(page);
    const unfocused = await page.screenshot({ clip });
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement?.getAttribute('aria-label')), 'Open the tome and enter the Ostmere');
    await page.waitForFunction(() => Number(getComputedStyle(document.querySelector('.sv-tome-cover'), '::after').opacity) > 0.5, null, { timeout: 10_000 });
    await drawnAndStill(page);
    // Motion is reduced, so the book stands still: only the ring can change what is drawn.
    assert.notDeepEqual(await page.screenshot({ clip }), unfocused, 'the focused tome looks the same as before');
    // The ring is drawn in the cover ink, in the cover's plane.
    const ring = await page.evaluate(() => {
      const s = getComputedStyle(document.querySelector('.sv-tome-cover'), '::after');
      return { style: s.borderTopStyle, width: parseFloat(s.borderTopWidth), colour: s.borderTopColor, opacity: Number(s.opacity) };
    });
    assert.equal(ring.style, 'solid');
    assert.ok(ring.width >= 1 && ring.opacity > 0.5, `ring ${JSON.stringify(ring)}`);
    assert.equal(ring.colour, 'rgb(201, 185, 143)');

    await page.keyboard.press('Enter');
    await phaseIs(page, 'world');
    await page.waitForFunction(() => document.activeElement?.getAttribute('role') === 'application', null, { timeout: 10_000 });
    assert.equal(await page.evaluate(() => document.activeElement?.classList.contains('sv-atlas')), true);

    // Every control of the world page draws its ring in the ink of the plate.
    await page.keyboard.press('Tab');
    const next = await page.evaluate(() => {
      const el = document.activeElement;
      const s = getComputedStyle(el);
      return { tag: el.tagName, style: s.outlineStyle, colour: s.outlineColor, width: parseFloat(s.outlineWidth) };
    });
    assert.match(next.tag, /^(A|BUTTON)$/);
    assert.equal(next.style, 'solid');
    assert.ok(next.width >= 1, `ring width ${next.width}`);
    assert.equal(next.colour, 'rgb(20, 18, 16)');
  } finally {
    await page.close();
  }
});

test('a recorded finding shows its card with its record number; Escape closes it, Space does not', async () => {
  const errors = [];
  const page = await worldPage(errors);
  try {
    await phaseIs(page, 'world');
    const card = await recordWatchtower(page);
    await card.waitFor();
    await card.getByText(`Recorded · ${recordNumber('d-watchtower')}`).waitFor();
    // Focus starts on the card's Close button, and the pointer turns into the quill.
    assert.equal(await page.evaluate(() => document.activeElement?.textContent), 'Close');
    await page.mouse.move(500, 500);
    await page.locator('.sv-cursor-quill.sv-cursor-shown').waitFor();

    // Space is not one of this card's keys (it only activates a focused button).
    await card.focus();
    await page.keyboard.press('Space');
    assert.equal(await card.isVisible(), true);

    await page.keyboard.press('Escape');
    await card.waitFor({ state: 'detached' });
    await page.locator('.sv-cursor-eye').waitFor();
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
  }
});

test('Space closes the piece card', async () => {
  const errors = [];
  const page = await worldPage(errors, 'realm=crystal-caves');
  try {
    await phaseIs(page, 'realm');
    await page.locator('.sv-piece[data-piece="piece-cc-1"] .sv-piece-hit').click({ force: true });
    const card = page.getByRole('dialog', { name: 'First tooth' });
    await card.waitFor();
    await card.getByText('taken up', { exact: true }).waitFor();
    await card.getByText('It is not finished. What is missing is drawn in, faintly, where it should be.').waitFor();
    await page.keyboard.press('Space');
    await card.waitFor({ state: 'detached' });
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
  }
});

test('the last piece opens the whole-artifact card with what has changed', async () => {
  const errors = [];
  const page = await site.browser.newPage({ viewport: { width: 1440, height: 900 } });
  page.on('pageerror', (err) => errors.push(String(err)));
  try {
    await page.goto(site.server.url);
    await page.evaluate(() => localStorage.setItem('ostmere.scroll.v1', JSON.stringify({
      version: 6, heldPieceIds: ['piece-cc-2', 'piece-cc-3', 'piece-cc-4'], completedArtifactIds: [], updatedAt: 1,
    })));
    await page.goto(`${site.server.url}?realm=crystal-caves`);
    await phaseIs(page, 'realm');
    await page.locator('.sv-piece[data-piece="piece-cc-1"] .sv-piece-hit').click({ force: true });
    const card = page.getByRole('dialog', { name: /is whole$/ });
    await card.waitFor();
    await card.getByText('what has changed').waitFor();
    assert.equal(await card.locator('.sv-whole-changed-list li').count(), 4);
    await card.getByText('Its inhabitants have something else to say to you now.').waitFor();
    await page.keyboard.press('Enter');
    await card.waitFor({ state: 'detached' });
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
  }
});

test('the download link leads to the download page in the same window', async () => {
  const page = await openPage(site.browser, site.server.url);
  try {
    await phaseIs(page, 'tome');
    await page.getByRole('link', { name: 'Download for Windows' }).click();
    await page.waitForURL((url) => url.pathname.startsWith('/download'));
    assert.equal(page.context().pages().length, 1);
  } finally {
    await page.close();
  }
});

test('on a touch screen no cursor is drawn and the system pointer stays hidden', async () => {
  const context = await site.browser.newContext({ viewport: { width: 820, height: 1180 }, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  try {
    await page.goto(site.server.url);
    await phaseIs(page, 'tome');
    assert.equal(await page.evaluate(() => matchMedia('(pointer: fine)').matches), false);
    await page.tap('.sv-tome-screen', { position: { x: 40, y: 40 } });
    assert.equal(await page.locator('.sv-cursor').count(), 0);
    assert.match(await page.locator('.sv-expedition').getAttribute('class'), /\bsv-cursor-none\b/);
  } finally {
    await context.close();
  }
});
