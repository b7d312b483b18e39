// The Scroll over the plate, and the site's two quiet pages, in a real browser: what a player reaches by the
// handle at the window's edge or by an address.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useSite } from './harness.mjs';

const webKey = 'ostmere.scroll.v1';
const site = useSite();

/** A page of the site, in a context of its own, opened with this scroll already in local storage. */
async function withScroll(path, scroll, viewport = { width: 1440, height: 900 }) {
  const context = await site.browser.newContext({ viewport });
  // Seeded once per context: a later page of the same context finds what the first one left.
  await context.addInitScript(([key, text]) => {
    if (localStorage.getItem(key) === null) localStorage.setItem(key, text);
    localStorage.setItem('ostmere.quality', 'high');
  }, [webKey, JSON.stringify({ version: 6, updatedAt: 1, ...scroll })]);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (err) => errors.push(String(err)));
  page.on('close', () => { context.close().catch(() => {}); });
  await page.goto(`${site.server.url}${path}`);
  return { page, errors };
}

test('the Scroll unrolls from its handle, closes on Escape, and a realm row enters that realm', async () => {
  const { page, errors } = await withScroll('?at=world', { discoveredRealms: ['crystal-caves'], heldPieceIds: ['piece-cc-2'] });
  try {
    await page.waitForSelector('[data-sv-phase="world"]');
    const handle = page.getByRole('button', { name: 'Unroll the Scroll' });
    assert.equal(await handle.getAttribute('aria-expanded'), 'false');
    await handle.click();
    const panel = page.getByRole('region', { name: 'The Scroll' });
    await panel.waitFor();
    assert.equal(await page.getByRole('button', { name: 'Roll up the Scroll' }).getAttribute('aria-expanded'), 'true');
    await panel.getByText('1 of 13 entered').waitFor();
    await panel.getByText('1 fragment', { exact: true }).waitFor();

    await page.keyboard.press('Escape');
    await panel.waitFor({ state: 'hidden' });
    // Escape closed the Scroll only: the plate is still shown.
    assert.equal(await page.locator('[data-sv-phase="world"]').count(), 1);

    await page.getByRole('button', { name: 'Unroll the Scroll' }).click();
    await panel.getByRole('button', { name: /^Crystal Caves/ }).click();
    await page.waitForSelector('[data-sv-phase="realm"]');
    await panel.waitFor({ state: 'hidden' });
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
  }
});

test('the archive shows what the scroll holds, and follows another page that changes it', async () => {
  const { page, errors } = await withScroll('archive/', { discoveryIds: ['d-watchtower', 'no-such-finding'], discoveredRealms: ['thalrose'] });
  try {
    await page.getByRole('heading', { name: 'The Archive' }).waitFor();
    assert.equal(await page.title(), 'Ostmere, the archive');
    await page.getByText('1 of 21', { exact: true }).waitFor();
    await page.getByText('Tower, abandoned').waitFor();
    await page.getByText('1 of 13 entered').waitFor();

    // Another page of the site records a second finding; the archive redraws without a reload.
    const other = await page.context().newPage();
    await other.goto(`${site.server.url}404.html`);
    await other.evaluate((key) => {
      const record = JSON.parse(localStorage.getItem(key));
      record.discoveryIds.push('d-standing-stone');
      record.updatedAt = Date.now();
      localStorage.setItem(key, JSON.stringify(record));
    }, webKey);
    await other.close();
    await page.getByText('2 of 21', { exact: true }).waitFor();
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
  }
});

test('the archive fetches the engine only once it has a card to stitch, and the stitching moves nothing', async () => {
  const visit = async (scroll) => {
    const { page, errors } = await withScroll('archive/', scroll);
    const wasm = [];
    page.on('request', (request) => { if (new URL(request.url()).pathname.endsWith('.wasm')) wasm.push(request.url()); });
    // Chromium's own record of layout shifts since the page began.
    await page.evaluate(() => {
      window.__shifts = [];
      new PerformanceObserver((list) => { window.__shifts.push(...list.getEntries().map((e) => /** @type {PerformanceEntry & { value: number }} */ (e).value)); })
        .observe({ type: 'layout-shift', buffered: true });
    });
    return { page, errors, wasm };
  };

  // A fresh visitor: the page paints, looks for a card, finds none and waits without the engine.
  const fresh = await visit({});
  try {
    await fresh.page.waitForSelector('html[data-sv-stitching="waiting"]');
    await fresh.page.getByText('Nothing recorded yet.', { exact: false }).waitFor();
    assert.equal(await fresh.page.locator('script[src$=".wasm"], link[href$=".wasm"]').count(), 0);
    assert.deepEqual(fresh.wasm, []);
    assert.deepEqual(fresh.errors, []);
  } finally {
    await fresh.page.close();
  }

  // With a finding the engine arrives after the first paint and its stitching is drawn into the card.
  const found = await visit({ discoveryIds: ['d-watchtower'] });
  try {
    await found.page.getByText('Tower, abandoned').waitFor();
    await found.page.waitForSelector('html[data-sv-stitching="drawn"]');
    await found.page.locator('.sv-archive-card .sv-archive-stitch path').first().waitFor({ state: 'attached' });
    assert.equal(found.wasm.length, 1);
    const shifts = await found.page.evaluate(() => window.__shifts);
    assert.deepEqual(shifts.filter((v) => v > 0), []);
    assert.deepEqual(found.errors, []);
  } finally {
    await found.page.close();
  }
});

test('the download page lays each download in one row from 640 px and stacks them below', async () => {
  const columns = async (width) => {
    const { page, errors } = await withScroll('download/', {}, { width, height: 900 });
    try {
      const section = page.locator('section', { has: page.getByText('Portable for Windows') }).first();
      const link = page.getByRole('link', { name: 'Download Portable for Windows, 2.2 MB' });
      assert.equal(await link.getAttribute('href'), '/downloads/Ostmere-Portable.zip');
      assert.equal(await link.getAttribute('download') !== null, true);
      const title = await section.getByText('Portable for Windows', { exact: true }).boundingBox();
      const button = await link.boundingBox();
      assert.deepEqual(errors, []);
      return { title, button };
    } finally {
      await page.close();
    }
  };
  const wide = await columns(1024);
  assert.ok(wide.button.x > wide.title.x + wide.title.width && Math.abs(wide.button.y - wide.title.y) < 40,
    `wide: ${JSON.stringify(wide)}`);
  const narrow = await columns(400);
  assert.ok(narrow.button.y > narrow.title.y + narrow.title.height, `narrow: ${JSON.stringify(narrow)}`);
});
