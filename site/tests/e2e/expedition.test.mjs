// The scroll store in a real browser: pages of one site share the web copy, and blocked storage is harmless.
// The world page offers the store as `window.__svStore` and the instruments as `window.__svPerf`.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useSite } from './harness.mjs';

const webKey = 'ostmere.scroll.v1';
const viewport = { width: 1440, height: 900 };

const site = useSite();

/** Opens the world page and waits until its store is offered; page errors are collected in `errors`. */
async function openWorld(context, errors) {
  const page = await context.newPage();
  page.on('pageerror', (err) => errors.push(String(err)));
  await page.goto(site.server.url);
  await page.waitForFunction(() => typeof window.__svStore?.current === 'function');
  return page;
}

const current = (page) => page.evaluate(() => window.__svStore.current());

test('two pages of the site follow one another through the web copy', async () => {
  const context = await site.browser.newContext({ viewport });
  const errors = [];
  try {
    const a = await openWorld(context, errors);
    const b = await openWorld(context, errors);

    await a.evaluate(() => window.__svStore.actions.recordDiscovery('d-watchtower'));
    const written = await a.evaluate((key) => localStorage.getItem(key), webKey);
    assert.equal(JSON.parse(written).discoveryIds[0], 'd-watchtower');
    await b.waitForFunction(() => window.__svStore.current().discoveryIds.includes('d-watchtower'));
    assert.deepEqual(await current(b), await current(a));

    // Removing the key in one page empties the other at once, and the other writes nothing back.
    await a.evaluate((key) => localStorage.removeItem(key), webKey);
    await b.waitForFunction(() => window.__svStore.current().discoveryIds.length === 0);
    const afterRemoval = await current(b);
    assert.equal(afterRemoval.updatedAt, 0);
    assert.equal(await b.evaluate((key) => localStorage.getItem(key), webKey), null);

    // A fresh load of the page reads what is stored.
    await b.evaluate(() => window.__svStore.actions.stepWormhole());
    await a.reload();
    await a.waitForFunction(() => typeof window.__svStore?.current === 'function');
    assert.equal((await current(a)).wormholeStep, 1);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('with local storage blocked the world runs on an empty scroll and loses its changes without a word', async () => {
  const context = await site.browser.newContext({ viewport });
  // The same refusal Chromium gives when the user blocks site data.
  await context.addInitScript(() => {
    Object.defineProperty(window, 'localStorage', {
      configurable: true,
      get() { throw new DOMException("Failed to read the 'localStorage' property from 'Window': Access is denied for this document.", 'SecurityError'); },
    });
  });
  const errors = [];
  try {
    const page = await openWorld(context, errors);
    const start = await current(page);
    assert.equal(start.version, 6);
    assert.equal(start.updatedAt, 0);
    assert.deepEqual(start.discoveryIds, []);

    await page.evaluate(() => window.__svStore.actions.recordDiscovery('d-watchtower'));
    assert.deepEqual((await current(page)).discoveryIds, ['d-watchtower']);

    await page.reload();
    await page.waitForFunction(() => typeof window.__svStore?.current === 'function');
    assert.deepEqual((await current(page)).discoveryIds, []);
    // The page's own scripts still run: the instruments are offered and answer.
    const perf = await page.evaluate(() => window.__svPerf());
    assert.ok(Array.isArray(perf.frames));
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('the world page offers the instruments to the console', async () => {
  const context = await site.browser.newContext({ viewport });
  const errors = [];
  try {
    const page = await openWorld(context, errors);
    await page.waitForFunction(() => typeof window.__svPerf === 'function' && typeof window.__svPerfReset === 'function');
    const perf = await page.evaluate(() => window.__svPerf());
    assert.deepEqual(Object.keys(perf).sort(), ['animations', 'counters', 'events', 'frames', 'scene']);
    assert.equal(typeof perf.animations, 'number');
    assert.equal(typeof perf.counters.loops, 'number');
    await page.evaluate(() => window.__svPerfReset());
    assert.deepEqual((await page.evaluate(() => window.__svPerf())).events, []);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
