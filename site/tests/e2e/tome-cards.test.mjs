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
    await page.getByRole('button', { name: 'Take First tooth', exact: true }).click();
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
    await page.getByRole('button', { name: 'Take First tooth', exact: true }).click();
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
