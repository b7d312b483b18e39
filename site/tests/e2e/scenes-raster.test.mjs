// The raster path in the scenes past the plate, in a real browser: a realm interior's five layers, the
// Inner Lands map and the sky sheet drawn as bitmaps when asked (the lettering and the figures staying
// SVG), within their bitmap budget, and the SVG path where a worker cannot raster.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { useSite } from './harness.mjs';

const site = useSite();
// Every piece held, so that every Inner Lands location is open to its address.
const pieces = JSON.parse(readFileSync(resolve(import.meta.dirname, '../../../world/data/pieces.json'), 'utf8')).map((p) => p.id);
const scroll = JSON.stringify({
  version: 6, discoveredRealms: [], metArtists: [], heldPieceIds: pieces, completedArtifactIds: [], innerVisited: [], heardFrom: [],
  openedPortalIds: [], discoveryIds: [], celestialSeen: [], seaSighted: [], wormholeStep: 0, lastRealmSlug: null, updatedAt: 1,
});

async function open(query, route) {
  const page = await site.browser.newPage({ viewport: { width: 1440, height: 900 }, reducedMotion: 'reduce' });
  await page.addInitScript((held) => {
    localStorage.setItem('ostmere.quality', 'high');
    localStorage.setItem('ostmere.scroll.v1', held);
  }, scroll);
  let asked = 0;
  if (route) await page.route(/raster-worker[^/]*\.js/, (r) => { asked++; return r.fulfill({ status: route.status, contentType: 'text/javascript', body: route.body }); });
  await page.goto(`${site.server.url}${query}`);
  return { page, asked: () => asked };
}

test('asked for, a realm interior draws its five layers as bitmaps at its own scale, its SVG standing in until they cover it', async () => {
  const { page } = await open('?realm=crystal-caves&raster=1');
  try {
    await page.locator('.sv-realm[data-drawn="1"]').waitFor({ timeout: 60_000 });
    await page.waitForFunction(() => {
      const hosts = [...document.querySelectorAll('.sv-realm-layer > .sv-raster')];
      return hosts.length === 5 && hosts.every((h) => h.getAttribute('data-covered') === '1');
    }, null, { timeout: 60_000 });
    // Covered, the layers hold no pen paths of their own; the figures are still drawn as SVG.
    assert.equal(await page.locator('.sv-realm-strokes path').count(), 0);
    assert.ok(await page.locator('.sv-realm-layer canvas').count() > 0);
    assert.ok(await page.locator('.sv-npc-root path').count() > 0);
    const st = await page.evaluate(() => window.__svRaster());
    assert.equal(Object.keys(st.views).length, 1);
    assert.ok(st.bytes > 0 && st.bytes <= st.budgetBytes, `bitmaps ${st.bytes} against the budget ${st.budgetBytes}`);
    assert.equal(st.overviewBytes, 0);
    // A smaller window: the layers draw again for it, and stay covered meanwhile.
    await page.setViewportSize({ width: 900, height: 640 });
    await page.waitForFunction(() => window.__svRaster().inFlight === 0 && window.__svRaster().answered > 0, null, { timeout: 30_000 });
    assert.equal(await page.locator('.sv-realm-layer > .sv-raster[data-covered="0"]').count(), 0);
  } finally {
    await page.close();
  }
});

test('asked for, the Inner Lands map is drawn as bitmaps under its lettering', async () => {
  const { page } = await open('?inner=inner-crystal-caves&raster=1');
  try {
    await page.locator('.sv-inner[data-drawn="1"]').waitFor({ timeout: 60_000 });
    await page.waitForFunction(() => document.querySelectorAll('.sv-inner > .sv-raster[data-raster="inner"] canvas').length > 0, null, { timeout: 60_000 });
    assert.equal(await page.locator('.sv-inner-map .sv-inner-far').count(), 0);
    assert.ok(await page.locator('.sv-inner-map .sv-inner-title text').count() > 0);
    await page.waitForFunction(() => window.__svRaster().inFlight === 0, null, { timeout: 30_000 });
    const st = await page.evaluate(() => window.__svRaster());
    assert.ok(st.views.inner && st.bytes <= st.budgetBytes, `bitmaps ${st.bytes} against the budget ${st.budgetBytes}`);
  } finally {
    await page.close();
  }
});

test('asked for, the sky sheet is drawn as bitmaps under its names, and its detail as the zoom brings it in', async () => {
  const { page } = await open('?space=1&raster=1');
  try {
    await page.waitForFunction(() => document.querySelectorAll('.sv-space > .sv-raster[data-raster="sky"] canvas').length > 0, null, { timeout: 60_000 });
    assert.equal(await page.locator('.sv-space svg [data-layer="far"]').count(), 0);
    assert.ok(await page.locator('.sv-space svg text[data-mark]').count() > 0);
    await page.waitForFunction(() => window.__svRaster().inFlight === 0, null, { timeout: 30_000 });
    const before = await page.evaluate(() => window.__svRaster().answered);
    // Zoomed in, the detailed groups come in as lists of the bitmaps, drawn again.
    await page.mouse.move(720, 450);
    for (let i = 0; i < 12; i++) await page.mouse.wheel(0, -400);
    await page.waitForFunction(() => window.__svPerf().scene.tilesOn > 0, null, { timeout: 30_000 });
    await page.waitForFunction((n) => window.__svRaster().answered > n && window.__svRaster().inFlight === 0, before, { timeout: 30_000 });
    const st = await page.evaluate(() => window.__svRaster());
    assert.ok(st.views.sky && st.bytes <= st.budgetBytes, `bitmaps ${st.bytes} against the budget ${st.budgetBytes}`);
  } finally {
    await page.close();
  }
});

test('with a worker without OffscreenCanvas, the realm, the Inner Lands and the sky are drawn by the SVG path', async () => {
  const body = "onmessage = (e) => { if (e.data.kind === 'probe') postMessage({ kind: 'probe', offscreen: false }); };";
  for (const [query, drawn] of [
    ['?realm=crystal-caves&raster=1', '.sv-realm[data-drawn="1"] .sv-realm-strokes path'],
    ['?inner=inner-crystal-caves&raster=1', '.sv-inner[data-drawn="1"] .sv-inner-far path'],
    ['?space=1&raster=1', '.sv-space svg [data-layer="far"] path'],
  ]) {
    const { page, asked } = await open(query, { status: 200, body });
    try {
      await page.locator(drawn).first().waitFor({ timeout: 60_000 });
      await page.waitForFunction(() => window.__svRaster === undefined && document.readyState === 'complete');
      assert.ok(asked() > 0, 'the raster worker was never asked for');
      assert.equal(await page.locator('.sv-raster').count(), 0);
    } finally {
      await page.close();
    }
  }
});
