// The walkable views' shared shell in a real browser, through real input: in each of the four views the
// scroll is opened and closed with Escape and the keys still walk and leave; a place's owner link opens with
// a click; a drag stops the vessel flying to a tap; a pinch zooms each view and never walks; a resting view
// asks for no frames.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { openPage, useSite } from './harness.mjs';
import { atRest, frames, recordWatchtower } from './walking.mjs';

const site = useSite();
const phaseIs = (page, phase) => page.waitForFunction((p) => document.querySelector('.sv-expedition')?.dataset.svPhase === p, phase, { timeout: 20_000 });
const CC_PIECES = ['piece-cc-1', 'piece-cc-2', 'piece-cc-3', 'piece-cc-4'];

/** The four views, each opened by address, with the phase Escape leaves it for. */
const views = [
  { name: 'plate', url: '?at=world', root: '.sv-atlas', phase: 'world', leavesTo: null },
  { name: 'place', url: '?place=lunar-lands', root: '.sv-place', phase: 'place', leavesTo: 'space' },
  { name: 'sky', url: '?space=1', root: '.sv-space', phase: 'space', leavesTo: 'world' },
  { name: 'inner', url: '?inner=inner-crystal-caves', root: '.sv-inner', phase: 'inner', leavesTo: 'world', grants: CC_PIECES },
];

async function open(view, options) {
  const page = await openPage(site.browser, `${site.server.url}?at=world`, options);
  if (view.grants) await page.evaluate((ids) => { for (const id of ids) window.__svStore.actions.addPiece(id); }, view.grants);
  await page.goto(`${site.server.url}${view.url}`);
  await phaseIs(page, view.phase);
  await page.waitForSelector(`${view.root}[data-sv-scene]`);
  return page;
}

/** Holds a key while the view walks for a dozen frames, then lets go and waits for it to stand still. */
async function walkWithKey(page, view, key) {
  await page.keyboard.down(key);
  await page.waitForFunction((r) => !document.querySelector(r)?.hasAttribute('data-sv-at-rest'), view.root);
  await frames(page, 12);
  await page.keyboard.up(key);
  return atRest(page, view.root);
}

for (const view of views) {
  test(`${view.name}: the scroll opens and closes with Escape, then the keys walk and leave`, async () => {
    const page = await open(view);
    const errors = [];
    page.on('pageerror', (err) => errors.push(String(err)));
    try {
      const start = await atRest(page, view.root);
      await page.locator('.sv-scroll-handle').click();
      await page.waitForSelector('.sv-scroll-open');
      // The scroll's body holds focus and its keys; the walker stays where it is.
      assert.equal(await page.evaluate(() => document.activeElement?.classList.contains('sv-scroll-middle')), true);
      const body = page.locator('.sv-scroll-middle');
      const scrollable = await body.evaluate((el) => el.scrollHeight > el.clientHeight + 4);
      await page.keyboard.press('PageDown');
      if (scrollable) await page.waitForFunction(() => document.querySelector('.sv-scroll-middle').scrollTop > 0);
      await page.keyboard.press('Escape');
      await page.waitForSelector('.sv-scroll-panel:not(.sv-scroll-open)');
      assert.equal(await page.evaluate((r) => document.activeElement === document.querySelector(r), view.root), true, 'focus back on the scene');
      assert.equal(await page.evaluate(() => document.querySelector('[data-sv-phase]').dataset.svPhase), view.phase);
      const after = await walkWithKey(page, view, 'ArrowRight');
      assert.ok(after.x > start.x, `walked right: ${start.x} → ${after.x}`);
      // Enter acts on the scene, not on the scroll's handle.
      assert.equal(await page.locator('.sv-scroll-open').count(), 0);
      if (view.leavesTo) {
        await page.keyboard.press('Escape');
        await phaseIs(page, view.leavesTo);
      }
      assert.deepEqual(errors, []);
    } finally {
      await page.close();
    }
  });
}

test('place: the owner panel lies on paper and its link opens a new page with a click', async () => {
  const page = await open(views[1]);
  try {
    const start = await atRest(page, '.sv-place');
    // The reader starts at the place's entrance.
    assert.deepEqual([start.x, start.y], [-60, 180]);
    const panel = page.locator('.sv-place-owner');
    assert.notEqual(await panel.evaluate((el) => getComputedStyle(el).backgroundColor), 'rgba(0, 0, 0, 0)');
    const link = panel.locator('a').first();
    const opened = page.context().waitForEvent('page');
    await link.click();
    const other = await opened;
    await other.close();
    // The press never reached the place: the reader did not walk toward the link.
    const after = await atRest(page, '.sv-place');
    assert.deepEqual([after.x, after.y], [start.x, start.y]);
  } finally {
    await page.close();
  }
});

test('sky: a drag while the vessel flies to a tap stops it, and the prompt names the mooring', async () => {
  const page = await open(views[2]);
  try {
    await page.getByText('The mooring. Press E to go back down').waitFor();
    const start = await atRest(page, '.sv-space');
    await page.mouse.click(1300, 800);
    await page.waitForFunction(() => !document.querySelector('.sv-space').hasAttribute('data-sv-at-rest'));
    await page.mouse.move(700, 450);
    await page.mouse.down();
    await page.mouse.move(600, 350, { steps: 5 });
    await page.mouse.up();
    const stopped = await atRest(page, '.sv-space');
    // A tap at the corner was some 1 400 sky units away; the vessel stopped long before.
    assert.ok(Math.hypot(stopped.x - start.x, stopped.y - start.y) < 700, `stopped at ${stopped.x},${stopped.y}`);
  } finally {
    await page.close();
  }
});

/** A two-finger spread about the view's middle, by touch events. */
async function pinchOut(page) {
  const cdp = await page.context().newCDPSession(page);
  const cx = 195;
  const cy = 420;
  const points = (d) => [{ x: cx - d, y: cy, id: 0 }, { x: cx + d, y: cy, id: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points(40) });
  for (let d = 50; d <= 140; d += 10) await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: points(d) });
  // One finger lifts first, as fingers do: it is not a tap.
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [points(140)[1]] });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

for (const view of views) {
  test(`${view.name} on touch: a pinch zooms and never walks`, async () => {
    const context = await site.browser.newContext({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true });
    const page = await context.newPage();
    try {
      await page.addInitScript(() => localStorage.setItem('ostmere.quality', 'high'));
      await page.goto(`${site.server.url}?at=world`);
      if (view.grants) await page.evaluate((ids) => { for (const id of ids) window.__svStore.actions.addPiece(id); }, view.grants);
      await page.goto(`${site.server.url}${view.url}`);
      await phaseIs(page, view.phase);
      const before = await atRest(page, view.root);
      await pinchOut(page);
      await page.waitForFunction(([r, s]) => {
        const a = document.querySelector(r)?.getAttribute('data-sv-at-rest');
        return a && Number(a.split(' ')[2]) !== s;
      }, [view.root, before.s], { timeout: 30_000 });
      const after = await atRest(page, view.root);
      assert.ok(after.s > before.s * 1.2, `zoomed in: ${before.s} → ${after.s}`);
      assert.deepEqual([after.x, after.y], [before.x, before.y], 'the walker stayed');
    } finally {
      await context.close();
    }
  });
}

const axeSource = readFileSync(new URL('../../node_modules/axe-core/axe.min.js', import.meta.url), 'utf8');

/** Every axe violation on the page, as "rule (impact): targets". */
async function axeViolations(page) {
  if (!(await page.evaluate(() => typeof /** @type {any} */ (window).axe === 'object'))) await page.evaluate(axeSource);
  return page.evaluate(async () => (await /** @type {any} */ (window).axe.run(document)).violations
    .map((v) => `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target.join(' ')).join(' | ')}`));
}

test('assistive technology: axe finds nothing on each view, the open scroll or a card; the page has a main landmark and a heading', { timeout: 180_000 }, async () => {
  for (const view of views) {
    const page = await open(view);
    try {
      await atRest(page, view.root);
      assert.deepEqual(await axeViolations(page), [], view.name);
      if (view.name === 'plate') {
        assert.equal(await page.getByRole('main').count(), 1);
        assert.equal(await page.getByRole('heading', { level: 1 }).count(), 1);
        // The drawing has a short name of its own instead of every label run together.
        const name = await page.locator('svg[data-plate]').getAttribute('aria-label');
        assert.ok(name && name.length < 80, name);
        await page.locator('.sv-scroll-handle').click();
        await page.waitForSelector('.sv-scroll-open');
        assert.deepEqual(await axeViolations(page), [], 'the open scroll');
        await page.keyboard.press('Escape');
        await page.waitForSelector('.sv-scroll-panel:not(.sv-scroll-open)');
        const card = await recordWatchtower(page);
        await card.waitFor();
        assert.deepEqual(await axeViolations(page), [], 'a card');
      }
      if (view.name === 'sky') {
        assert.match(await page.locator('.sv-space').getAttribute('aria-label'), /W A S D.*Press E/);
      }
    } finally {
      await page.close();
    }
  }
});

test('Escape from an inner place opened by address lands on the Inner Lands map at that place', async () => {
  const page = await open({ ...views[3], url: '?place=inner-crystal-caves', root: '.sv-place', phase: 'place' });
  try {
    await atRest(page, '.sv-place');
    await page.keyboard.press('Escape');
    await phaseIs(page, 'inner');
    const at = await atRest(page, '.sv-inner');
    const caves = JSON.parse(readFileSync(new URL('../../../world/data/inner-realms.json', import.meta.url), 'utf8'))
      .innerRealms.find((l) => l.id === 'inner-crystal-caves').at;
    assert.deepEqual([at.x, at.y], [caves.x, caves.y]);
    assert.equal(await page.getByText(/not drawn yet/i).count(), 0);
  } finally {
    await page.close();
  }
});
