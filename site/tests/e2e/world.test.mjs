// The world page in a real browser: the tome opens onto the plate, and a finding recorded there reaches the
// scroll in local storage and the transition marks.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { openPage, useSite } from './harness.mjs';
import { recordWatchtower } from './walking.mjs';

const webKey = 'ostmere.scroll.v1';

const site = useSite();

const phaseIs = (page, phase) => page.waitForSelector(`[data-sv-phase="${phase}"]`);

test('open the tome, record a finding, and find it in the stored scroll', async () => {
  const page = await openPage(site.browser, site.server.url);
  const errors = [];
  page.on('pageerror', (err) => errors.push(String(err)));
  try {
    await phaseIs(page, 'tome');
    assert.equal(await page.evaluate((key) => localStorage.getItem(key), webKey), null);

    // Beneath the tome the plate is mounted but out of reach: hidden, untabbable, deaf to the pointer. While
    // the tome is read or opens it is not painted either; the world phase uncovers it.
    const reach = () => page.evaluate(() => {
      const atlas = document.querySelector('.sv-atlas');
      return atlas && { hidden: atlas.getAttribute('aria-hidden'), tab: /** @type {HTMLElement} */ (atlas).tabIndex, pointer: getComputedStyle(atlas).pointerEvents,
        focused: document.activeElement === atlas, painted: getComputedStyle(atlas).visibility === 'visible' };
    });
    await page.waitForSelector('.sv-atlas', { state: 'attached' });
    assert.deepEqual(await reach(), { hidden: 'true', tab: -1, pointer: 'none', focused: false, painted: false });
    await page.getByRole('button', { name: 'Open the tome and enter the Ostmere' }).click();
    await phaseIs(page, 'opening');
    const during = await reach();
    if (await page.evaluate(() => document.querySelector('[data-sv-phase]').dataset.svPhase === 'opening')) {
      assert.deepEqual(during, { hidden: 'true', tab: -1, pointer: 'none', focused: false, painted: false });
    }
    await phaseIs(page, 'world');
    await page.waitForFunction(() => document.activeElement?.classList.contains('sv-atlas'));
    assert.deepEqual(await reach(), { hidden: null, tab: 0, pointer: 'auto', focused: true, painted: true });

    const card = await recordWatchtower(page);
    await card.waitFor();
    const stored = JSON.parse(await page.evaluate((key) => localStorage.getItem(key), webKey));
    assert.deepEqual(stored.discoveryIds, ['d-watchtower']);
    assert.ok(stored.updatedAt > 0);

    // The mark completes two frames after the act.
    await page.waitForFunction(() => window.__svPerf().events.some((m) => m.name === 'discovery'));
    assert.ok((await page.evaluate(() => window.__svPerf().counters.renders.Expedition)) > 0);

    await page.keyboard.press('Escape');
    await card.waitFor({ state: 'detached' });
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
  }
});

test('an address that names an old realm slug opens that realm at once, without noting a visit', async () => {
  const page = await openPage(site.browser, `${site.server.url}?realm=glass-veil`);
  try {
    await phaseIs(page, 'realm');
    assert.equal(await page.locator('[data-sv-phase="tome"]').count(), 0);
    await page.getByRole('button', { name: 'Back to the plate' }).click();
    await phaseIs(page, 'world');
    assert.equal(new URL(page.url()).searchParams.get('realm'), null);
    assert.equal(await page.evaluate((key) => localStorage.getItem(key), webKey), null);
  } finally {
    await page.close();
  }
});
