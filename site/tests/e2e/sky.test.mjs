// The ladder, the climb and the sky in a real browser, through real input only: walking into the ladder's
// foot, the climb ignoring every key, then flying the vessel to sight a body, pick up what floats on the
// band, land on a planet, come back and go down again at the mooring.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { openPage, useSite } from './harness.mjs';
import { arrive, tapInner } from './inner-walking.mjs';

const W = 1440;
const H = 900;
const PLATE_CENTRE = { x: 2944, y: 1920 };
const MOORING = { x: 3900, y: 2760 };
const BLANK = { x: 4380, y: 3340 };
const RUNG = { x: 4180, y: 2080 };
const INNER_LADDER = { x: 4593, y: 1229 };

const site = useSite();

const phase = (page) => page.evaluate(() => document.querySelector('[data-sv-phase]')?.getAttribute('data-sv-phase'));
const stored = (page) => page.evaluate(() => JSON.parse(localStorage.getItem('ostmere.scroll.v1') ?? '{}'));

/** The vessel's screen position and the camera scale, read from its frame's transform. */
async function vesselOnScreen(page) {
  await page.waitForFunction(() => document.querySelector('.sv-space-vessel')?.style.transform.includes('translate3d'));
  const t = await page.evaluate(() => document.querySelector('.sv-space-vessel').style.transform);
  const m = /translate3d\(([-\d.]+)px, ([-\d.]+)px, 0px?\) scale\(([-\d.]+)\)/.exec(t);
  assert.ok(m, `unexpected transform ${t}`);
  return { x: Number(m[1]), y: Number(m[2]), s: Number(m[3]) };
}

/** Taps the sky point `to`, the vessel standing at `from`, and waits until it has flown there and stopped. */
async function flyTo(page, from, to) {
  await settled(page);
  const v = await vesselOnScreen(page);
  await page.mouse.click(v.x + (to.x - from.x) * v.s, v.y + (to.y - from.y) * v.s);
  await page.waitForFunction(() => !document.querySelector('.sv-space').hasAttribute('data-sv-at-rest'));
  await settled(page);
  return to;
}

/** Waits until the vessel is at rest and the camera has come to rest on it (the view marks its root). */
async function settled(page) {
  await page.waitForSelector('.sv-space[data-sv-at-rest]', { timeout: 30_000 });
}

test('plate → the ladder → the climb → the sky → sight, pick up, land, back, down at the mooring', async () => {
  const page = await openPage(site.browser, `${site.server.url}?at=world`);
  const errors = [];
  page.on('pageerror', (err) => errors.push(String(err)));
  try {
    await page.waitForSelector('[role="application"].sv-atlas');
    await page.waitForFunction(() => document.querySelector('.sv-atlas-walker')?.style.transform.includes('translate3d'));
    await page.waitForSelector('.sv-atlas[data-sv-at-rest]');
    // Tap the ladder's foot on the whole plate; the walker walks into its zone.
    const t = await page.evaluate(() => document.querySelector('.sv-atlas-walker').style.transform);
    const s = Number(/scale\(([-\d.]+)\)/.exec(t)[1]);
    await page.mouse.click(300 * s + W / 2 - PLATE_CENTRE.x * s, 1980 * s + H / 2 - PLATE_CENTRE.y * s);
    await page.waitForSelector('[data-sv-phase="ascent"] .sv-ascent', { timeout: 20_000 });
    const climbStarted = Date.now();
    // Every stage the climb shows, in order.
    await page.evaluate(() => {
      const el = document.querySelector('.sv-ascent');
      window.__skyStages = [el.getAttribute('data-stage')];
      new MutationObserver(() => {
        const s = el.getAttribute('data-stage');
        if (window.__skyStages.at(-1) !== s) window.__skyStages.push(s);
      }).observe(el, { attributes: true, attributeFilter: ['data-stage'] });
    });

    // Every key the page knows does nothing while the climb plays.
    for (const key of ['Escape', 'e', ' ', 'Enter', 'j']) {
      await page.keyboard.press(key);
      assert.equal(await phase(page), 'ascent', `after ${key}`);
    }
    assert.equal(await page.locator('[role="dialog"]').count(), 0);
    await page.waitForSelector('[data-sv-phase="space"] .sv-space', { timeout: 30_000 });
    const climbMs = Date.now() - climbStarted;
    assert.ok(climbMs >= 12_500, `the climb took ${climbMs} ms`);
    assert.deepEqual(await page.evaluate(() => window.__skyStages), [
      'ladder-triggered', 'orienting', 'climbing', 'reached-top', 'boarding', 'launching', 'space-arrival',
    ]);

    // Fly to The Blank: it is sighted and recorded.
    let at = await flyTo(page, MOORING, BLANK);
    await page.waitForFunction(() => JSON.parse(localStorage.getItem('ostmere.scroll.v1') ?? '{}').celestialSeen?.includes('planet-empty'));

    // To the rung floating on the band: E picks it up.
    at = await flyTo(page, at, RUNG);
    await page.keyboard.press('e');
    await page.waitForFunction(() => JSON.parse(localStorage.getItem('ostmere.scroll.v1') ?? '{}').heldPieceIds?.includes('space-piece-ladder-rung'));
    await page.locator('.sv-space [data-collectible="space-piece-ladder-rung"]').waitFor({ state: 'detached' });

    // Space does nothing in the sky; back to The Blank and set down on it.
    await page.keyboard.press(' ');
    assert.equal(await phase(page), 'space');
    await flyTo(page, at, BLANK);
    await page.keyboard.press('e');
    await page.waitForFunction(() => document.querySelector('[data-sv-phase]')?.getAttribute('data-sv-phase') === 'place');

    // Escape at once, in the task after the place shows: the place alone owns the keys from its first commit,
    // so this goes back into the sky at the mooring and never past it to the plate.
    await page.keyboard.press('Escape');
    await page.waitForSelector('[data-sv-phase="space"] .sv-space', { timeout: 10_000 });
    await vesselOnScreen(page);
    // At the mooring E at once goes back down.
    await page.keyboard.press('e');
    await page.waitForSelector('[data-sv-phase="world"]', { timeout: 10_000 });
    assert.ok((await stored(page)).celestialSeen.includes('planet-empty'));
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
  }
});

test('the sky from the address: Escape leaves at once, an unknown body is never recorded', async () => {
  const page = await openPage(site.browser, `${site.server.url}?space=1`);
  const errors = [];
  page.on('pageerror', (err) => errors.push(String(err)));
  try {
    await page.waitForSelector('[data-sv-phase="space"] .sv-space');
    await vesselOnScreen(page);
    // The sheet arrives from the worker: the far layer first, then the detailed groups, shown only where the
    // zoom and the view need them. At the opening zoom (1.6 × fit) the mid layer shows and no tile does.
    await page.waitForSelector('.sv-space [data-layer="far"] path', { timeout: 15_000 });
    await page.waitForFunction(() => document.querySelectorAll('.sv-space [data-tile]').length > 0, null, { timeout: 20_000 });
    const shown = (sel) => page.evaluate((s) => [...document.querySelectorAll(s)].filter((g) => g.style.display !== 'none').length, sel);
    await page.waitForFunction(() => document.querySelector('.sv-space [data-layer="mid"]')?.style.display === '');
    assert.equal(await shown('.sv-space [data-tile], .sv-space [data-micro]'), 0, 'no tiles at 1.6 × fit');
    const v = await vesselOnScreen(page);
    await page.mouse.move(v.x, v.y);
    // Out to the whole sky: only the far layer.
    await page.mouse.wheel(0, 300);
    await page.waitForFunction(() => document.querySelector('.sv-space [data-layer="mid"]')?.style.display === 'none', null, { timeout: 5_000 });
    // In past 2.6 × fit about the vessel: the near tiles under the view appear, and not all of them.
    for (let i = 0; i < 4; i++) await page.mouse.wheel(0, -300);
    await page.waitForFunction(() => [...document.querySelectorAll('.sv-space [data-tile]')].some((g) => g.style.display === ''), null, { timeout: 5_000 });
    const tiles = await page.evaluate(() => document.querySelectorAll('.sv-space [data-tile]').length);
    assert.ok((await shown('.sv-space [data-tile]')) < tiles, 'only the tiles the view meets');
    await page.keyboard.press('Escape');
    await page.waitForSelector('[data-sv-phase="world"]', { timeout: 5_000 });
    assert.deepEqual((await stored(page)).celestialSeen ?? [], []);
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
  }
});

test('the inner ladder climbs in the Inner Lands\' colours to the dark inner sky; E at the mooring goes back down', async () => {
  const page = await openPage(site.browser, `${site.server.url}?at=world`);
  const errors = [];
  page.on('pageerror', (err) => errors.push(String(err)));
  try {
    // The crystal caves' artifact made whole opens its inner location; from there the walker goes out to
    // the inner ladder, and walking into its foot climbs it.
    await page.waitForFunction(() => typeof window.__svStore?.takePiece === 'function');
    await page.evaluate(() => ['piece-cc-1', 'piece-cc-2', 'piece-cc-3', 'piece-cc-4'].forEach((id) => window.__svStore.takePiece(id)));
    await page.goto(`${site.server.url}?inner=inner-crystal-caves`);
    await page.waitForSelector('[data-sv-phase="inner"]');
    // The legs stop short of the ladder's zone, so no leg is cut off by the climb; the last tap walks in.
    const short = { x: INNER_LADDER.x - 320, y: INNER_LADDER.y };
    await tapInner(page, short);
    await arrive(page, short, 60);
    await tapInner(page, INNER_LADDER);
    await page.waitForSelector('[data-sv-phase="inner-ascent"] .sv-ascent', { timeout: 90_000 });
    assert.equal(await page.evaluate(() => getComputedStyle(document.querySelector('.sv-ascent')).backgroundColor), 'rgb(11, 10, 9)');
    await page.keyboard.press('Escape');
    assert.equal(await phase(page), 'inner-ascent');
    await page.waitForSelector('[data-sv-phase="inner-space"] .sv-space[data-inner="true"]', { timeout: 30_000 });
    assert.equal(await page.evaluate(() => getComputedStyle(document.querySelector('.sv-space')).backgroundColor), 'rgb(11, 10, 9)');
    await page.waitForSelector('.sv-space .sv-map-label text', { timeout: 15_000 });
    assert.equal(await page.evaluate(() => document.querySelector('.sv-space .sv-map-label').getAttribute('fill')), '#E8E0CE');
    await vesselOnScreen(page);
    await page.keyboard.press('e');
    await page.waitForSelector('[data-sv-phase="inner"]', { timeout: 10_000 });
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
  }
});
