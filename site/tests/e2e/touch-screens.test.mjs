// What a player on a touch screen meets, through real taps in touch emulation at a phone's and a tablet's
// size: the prompt line stands clear of the plate's action button and fits the phone; the plate's foot
// stacks its lines (a piece's name, the action button, the help) with none over another; the cards' and the
// Scroll's controls are a fingertip tall; the Scroll's handle still rolls it up once it is open (with a
// mouse too); a place's "Take it" stands above its note, never over it; two fingers never zoom the page
// under the game, and one finger still scrolls the Scroll; a realm's and the archive's controls are a
// fingertip tall.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { openPage, useSite } from './harness.mjs';
import { atRest, frames } from './walking.mjs';

const site = useSite();

const SCREENS = [
  { name: 'phone', viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 },
  { name: 'tablet', viewport: { width: 1024, height: 768 }, deviceScaleFactor: 2 },
];
const FINGER = 44;
const findings = JSON.parse(readFileSync(new URL('../../../world/data/findings.json', import.meta.url), 'utf8'));

/** Waits for every finite animation (fades, slides) to finish; the figures' endless breathing runs on. */
const settled = (page) => page.waitForFunction(() => document.getAnimations().every((a) => {
  const timing = a.effect?.getComputedTiming?.();
  return a.playState !== 'running' || !timing || timing.endTime === Infinity;
}));

async function touchPage(screen, url) {
  const context = await site.browser.newContext({ viewport: screen.viewport, deviceScaleFactor: screen.deviceScaleFactor, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  await page.addInitScript(() => localStorage.setItem('ostmere.quality', 'high'));
  await page.goto(`${site.server.url}${url}`);
  return page;
}

/** Taps the plate at plate point `p` (the whole plate is on the screen at the first showing). */
async function tapPlate(page, p) {
  const rest = await atRest(page, '.sv-atlas');
  const t = await page.evaluate(() => document.querySelector('.sv-atlas-walker').style.transform);
  const [, x, y] = /translate3d\(([-\d.]+)px, ([-\d.]+)px/.exec(t).map(Number);
  await page.touchscreen.tap(x + (p.x - rest.x) * rest.s, y + (p.y - rest.y) * rest.s);
}

/** The box of each element, in CSS pixels. */
const boxes = (page, selector) => page.$$eval(selector, (els) => els.map((el) => {
  const r = el.getBoundingClientRect();
  return { text: el.textContent.trim(), left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
}));
const apart = (a, b) => a.bottom <= b.top || b.bottom <= a.top || a.right <= b.left || b.right <= a.left;

/**
 * Where the wormhole lies on the plate, so that a walk can go round it instead of falling in: read once the
 * plate's outline is known (until then its group stands at the ladder's foot, 300, 1980).
 */
const wormholeAt = (page) => page.waitForFunction(() => {
  const g = document.querySelector('[data-layer="wormhole"]');
  const at = g?.dataset.at.split(',').map(Number);
  return at && (at[0] !== 300 || at[1] !== 1980) && at;
}, null, { timeout: 120_000 }).then((h) => h.jsonValue()).then(([x, y]) => ({ x, y }));

/** Walks the plate's walker to `p` by one tap, or two when the straight way passes the wormhole. */
async function walkPlate(page, p) {
  const from = await atRest(page, '.sv-atlas');
  const hole = await wormholeAt(page);
  const d = { x: p.x - from.x, y: p.y - from.y };
  const len = Math.hypot(d.x, d.y) || 1;
  const k = Math.max(0, Math.min(1, ((hole.x - from.x) * d.x + (hole.y - from.y) * d.y) / (len * len)));
  const miss = Math.hypot(from.x + d.x * k - hole.x, from.y + d.y * k - hole.y);
  if (miss < 260) {
    const aside = { x: hole.x - (d.y / len) * 400, y: hole.y + (d.x / len) * 400 };
    await tapPlate(page, aside);
    await page.waitForFunction(() => !document.querySelector('.sv-atlas').hasAttribute('data-sv-at-rest'));
    await page.waitForFunction(([x, y]) => {
      const a = document.querySelector('.sv-atlas').getAttribute('data-sv-at-rest')?.split(' ').map(Number);
      return a && Math.hypot(a[0] - x, a[1] - y) < 10;
    }, [aside.x, aside.y], { timeout: 60_000 });
  }
  await tapPlate(page, p);
}

for (const screen of SCREENS) {
  test(`${screen.name}: by a realm the prompt line stands above the action button, and the longest line fits`, async () => {
    const page = await touchPage(screen, '?at=world');
    try {
      // Every finding already recorded: none opens its card on the way.
      await page.evaluate((ids) => { for (const id of ids) window.__svStore.actions.recordDiscovery(id); }, findings.map((f) => f.id));
      await atRest(page, '.sv-atlas');
      // Thalrose's seat, one of the plate's fixed realm seats.
      await walkPlate(page, { x: 3860, y: 3140 });
      await page.locator('.sv-atlas-action', { hasText: 'Go in' }).waitFor({ timeout: 60_000 });
      await page.locator('.sv-prompt-text').waitFor();
      const [line] = await boxes(page, '.sv-prompt-text');
      const [button] = await boxes(page, '.sv-atlas-action');
      assert.ok(line.bottom <= button.top, `"${line.text}" (${line.top}..${line.bottom}) stands above the button (${button.top}..${button.bottom})`);

      // The longest line a finding gives stays on the screen.
      await walkPlate(page, { x: 4301, y: 2867 });
      await page.getByText('Gate, closed by growth, already recorded').waitFor({ timeout: 60_000 });
      const [longest] = await boxes(page, '.sv-prompt-text');
      assert.ok(longest.left >= 0 && longest.right <= screen.viewport.width, `on the screen: ${longest.left}..${longest.right}`);
    } finally {
      await page.context().close();
    }
  });
}

for (const screen of SCREENS) {
  test(`${screen.name}: by a piece the foot stacks: its name, then the action button, then the help, none over another`, async () => {
    // The walker's first place is beside a piece.
    const page = await touchPage(screen, '?at=world');
    try {
      await page.getByRole('button', { name: 'Pick it up' }).waitFor({ timeout: 60_000 });
      const [name] = await boxes(page, '.sv-atlas-ladder');
      const [button] = await boxes(page, '.sv-atlas-action');
      const [help] = await boxes(page, '.sv-atlas-help');
      assert.ok(name.bottom <= button.top, `"${name.text}" (${name.top}..${name.bottom}) above the button (${button.top}..${button.bottom})`);
      assert.ok(button.bottom <= help.top, `the button (..${button.bottom}) above the help (${help.top}..)`);
      assert.ok(help.bottom <= screen.viewport.height, 'the help on the screen');
      assert.ok(screen.viewport.height - button.bottom >= 48, `the button ${screen.viewport.height - button.bottom} px up`);
      assert.ok(button.height >= 46);
    } finally {
      await page.context().close();
    }
  });
}

test('phone: the discovery card\'s Close is a fingertip tall and its record number stays whole', async () => {
  const page = await touchPage(SCREENS[0], '?at=world');
  try {
    await atRest(page, '.sv-atlas');
    // On a touch screen, coming near a finding records it and opens its card.
    await tapPlate(page, { x: 896, y: 1510 });
    const dialog = page.getByRole('dialog', { name: 'Tower, abandoned' });
    await dialog.waitFor({ timeout: 30_000 });
    const close = dialog.getByRole('button', { name: 'Close' });
    const box = await close.boundingBox();
    assert.ok(box.width >= FINGER && box.height >= FINGER, `Close is ${box.width} × ${box.height}`);
    const serialLines = await dialog.locator('.sv-card-serial').evaluate((el) => el.getClientRects().length);
    assert.equal(serialLines, 1, 'the record number on one line');
    await close.tap();
    await dialog.waitFor({ state: 'detached' });
    assert.equal(await page.evaluate(() => document.activeElement?.classList.contains('sv-atlas')), true, 'focus back on the plate');
  } finally {
    await page.context().close();
  }
});

/** The three ways a player meets the Scroll: a phone and a tablet by touch, a desktop window by mouse. */
const scrollCases = [
  { ...SCREENS[0], touch: true },
  { ...SCREENS[1], touch: true },
  { name: 'desktop', viewport: { width: 1440, height: 900 }, touch: false },
];
for (const screen of scrollCases) {
  test(`${screen.name}: the Scroll's handle still rolls it up once it is open${screen.touch ? ', and its controls are a fingertip tall' : ''}`, async () => {
    const page = screen.touch ? await touchPage(screen, '?at=world') : await openPage(site.browser, `${site.server.url}?at=world`);
    try {
      // A realm entered, so the Scroll has a realm row to jump to.
      await page.evaluate(() => window.__svStore.actions.discoverRealm('warped-woods'));
      const handle = page.locator('.sv-scroll-handle');
      await (screen.touch ? handle.tap() : handle.click());
      await page.waitForSelector('.sv-scroll-open');
      await settled(page);
      const reachable = await page.evaluate(() => {
        const r = document.querySelector('.sv-scroll-handle').getBoundingClientRect();
        return r.left >= 0 && r.right <= innerWidth && document.elementFromPoint(r.x + r.width / 2, r.y + r.height / 2)?.closest('.sv-scroll-handle') !== null;
      });
      assert.equal(reachable, true, 'the handle is on the screen and on top');
      if (screen.touch) {
        const small = (await boxes(page, '.sv-scroll-panel button:not(:disabled), .sv-scroll-panel a[href]'))
          .filter((b) => b.height < FINGER || b.width < FINGER);
        assert.deepEqual(small, [], 'every control of the Scroll is a fingertip tall');
      }
      await (screen.touch ? handle.tap() : handle.click());
      await page.waitForSelector('.sv-scroll-panel:not(.sv-scroll-open)');
      assert.equal(await page.evaluate(() => document.activeElement?.closest('[data-sv-scene]') !== null), true, 'focus back on the scene');
    } finally {
      await (screen.touch ? page.context().close() : page.close());
    }
  });
}

test('phone: in a place, "Take it" stands above the note and the owner\'s links are a fingertip tall', async () => {
  const page = await touchPage(SCREENS[0], '?place=lunar-lands');
  try {
    // The first thing lying here may be off the screen: tap toward it, on the screen, until "Take it" shows.
    const take = page.locator('.sv-place-take');
    for (let tries = 0; tries < 12 && !(await take.count()); tries++) {
      await atRest(page, '.sv-place');
      if (await take.count()) break;
      const aim = await page.$eval('.sv-place-collectibles [data-collectible]', (g) => {
        const r = g.getBoundingClientRect();
        const clamp = (v, lo, hi) => Math.min(hi, Math.max(lo, v));
        return { x: clamp(r.x + r.width / 2, 40, innerWidth - 60), y: clamp(r.y + r.height / 2, 160, innerHeight - 220) };
      });
      await page.touchscreen.tap(aim.x, aim.y);
      await page.waitForFunction(() => !document.querySelector('.sv-place').hasAttribute('data-sv-at-rest') || document.querySelector('.sv-place-take'));
    }
    await take.waitFor({ timeout: 30_000 });
    await settled(page);
    const [button] = await boxes(page, '.sv-place-take');
    const lines = await boxes(page, '.sv-place-bottom p');
    for (const line of lines) assert.ok(apart(button, line), `"Take it" (${button.top}..${button.bottom}) clear of "${line.text}" (${line.top}..${line.bottom})`);
    assert.ok(button.bottom <= Math.min(...lines.map((l) => l.top)), '"Take it" above the lines');
    const links = await boxes(page, '.sv-place-owner a');
    assert.ok(links.length > 0);
    for (const link of links) assert.ok(link.height >= FINGER && link.width >= FINGER, `${link.text}: ${link.width} × ${link.height}`);
    // Still a take: the thing leaves the place.
    await take.tap();
    await take.waitFor({ state: 'detached', timeout: 10_000 });
  } finally {
    await page.context().close();
  }
});

/** Two fingers spread about `mid`, by touch events: the gesture a browser takes for zooming the page. */
async function pinchOut(page, mid) {
  const cdp = await page.context().newCDPSession(page);
  const points = (d) => [{ x: mid.x - d, y: mid.y, id: 0 }, { x: mid.x + d, y: mid.y, id: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points(30) });
  for (let d = 40; d <= 150; d += 10) await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: points(d) });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

const pinchCases = [
  { where: 'the tome', url: '', ready: (page) => page.waitForSelector('.sv-tome-drawing path', { state: 'attached' }) },
  { where: 'a realm\'s tableau', url: '?realm=warped-woods', ready: (page) => page.waitForSelector('.sv-realm-back') },
  {
    where: 'the open Scroll', url: '?at=world', scrolls: true,
    ready: async (page) => {
      await atRest(page, '.sv-atlas');
      await page.locator('.sv-scroll-handle').tap();
      await page.waitForSelector('.sv-scroll-open');
      await settled(page);
    },
  },
];
for (const c of pinchCases) {
  test(`phone: two fingers on ${c.where} leave the page at its own scale${c.scrolls ? ', and one finger scrolls it' : ''}`, async () => {
    const page = await touchPage(SCREENS[0], c.url);
    try {
      await c.ready(page);
      await pinchOut(page, { x: 195, y: 480 });
      await frames(page, 6);
      assert.equal(await page.evaluate(() => visualViewport.scale), 1);
      if (c.scrolls) {
        const body = page.locator('.sv-scroll-middle');
        const box = await body.boundingBox();
        const cdp = await page.context().newCDPSession(page);
        const at = (y) => [{ x: box.x + box.width / 2, y, id: 0 }];
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(box.y + box.height * 0.8) });
        for (let k = 1; k <= 8; k++) await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at(box.y + box.height * (0.8 - 0.075 * k)) });
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
        await page.waitForFunction(() => document.querySelector('.sv-scroll-middle').scrollTop > 0);
      }
    } finally {
      await page.context().close();
    }
  });
}

/** Every control of a view that is shown, as a box, with the ones less than a fingertip tall picked out. */
const shortControls = async (page, selector) => (await boxes(page, selector)).filter((b) => b.width > 0 && b.height < FINGER);

test('phone: in a realm the way out, the fold and the performer\'s links are a fingertip tall', async () => {
  const page = await touchPage(SCREENS[0], '?realm=warped-woods');
  try {
    await page.waitForSelector('.sv-realm[data-drawn="1"]');
    // A phone starts with the notes folded; the fold opens them by a tap.
    const fold = page.locator('.sv-realm-fold');
    assert.equal(await fold.getAttribute('aria-expanded'), 'false');
    await fold.tap();
    await page.waitForSelector('.sv-realm-links a[href]');
    const controls = '.sv-realm-bar button, .sv-realm-panel button, .sv-realm-panel a[href]';
    assert.equal((await boxes(page, controls)).length, 5, 'the way out, the fold and three links');
    assert.deepEqual(await shortControls(page, controls), []);
  } finally {
    await page.context().close();
  }
});

test('phone: on the archive page the way back, the performers\' links and the copy buttons are a fingertip tall', async () => {
  const context = await site.browser.newContext({ viewport: SCREENS[0].viewport, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
  // Performers met, so that the catalogue has links to follow.
  await context.addInitScript((text) => localStorage.setItem('ostmere.scroll.v1', text),
    JSON.stringify({ version: 6, updatedAt: 1, discoveredRealms: ['warped-woods'], metArtists: ['rosamund-kell', 'hollin-vey', 'mireille-osk'] }));
  const page = await context.newPage();
  try {
    await page.goto(`${site.server.url}archive/`);
    await page.waitForSelector('.sv-archive-link');
    const controls = '.sv-archive a[href], .sv-archive button';
    assert.ok((await boxes(page, '.sv-archive-link')).length >= 3);
    assert.equal(await page.locator('.sv-archive-copy-button').count(), 2);
    assert.deepEqual(await shortControls(page, controls), []);
  } finally {
    await context.close();
  }
});
