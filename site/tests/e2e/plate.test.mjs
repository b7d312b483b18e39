// The plate view in a real browser: the first showing, taps and drags, walking keys, zooming back to the
// whole plate, and tiles mounting at their thresholds a few at a time.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { openPage, useSite } from './harness.mjs';
import { mountedTiles, plateDrawn } from './plate-state.mjs';
import { frames } from './walking.mjs';

const START = { x: 1434, y: 1549 };
const CENTRE = { x: 2944, y: 1920 };
const W = 1440;
const H = 900;
const FIT = Math.min(W / 5888, H / 3840);

const site = useSite();

async function openPlate() {
  const page = await openPage(site.browser, `${site.server.url}?at=world`);
  const errors = [];
  page.on('pageerror', (err) => errors.push(String(err)));
  await page.waitForSelector('[role="application"].sv-atlas');
  // The first frames have run once the walker's layer has a transform.
  await page.waitForFunction(() => document.querySelector('.sv-atlas-walker')?.style.transform.includes('translate3d'));
  // The camera has been placed once the scene statistics carry the view's fit (1 before the first sized frame).
  await page.waitForFunction(() => window.__svPerf().scene.fit < 1);
  return { page, errors };
}


/** The walker's screen position and the camera scale, read from its layer's transform. */
async function walkerOnScreen(page) {
  const t = await page.evaluate(() => document.querySelector('.sv-atlas-walker').style.transform);
  const m = /translate3d\(([-\d.]+)px, ([-\d.]+)px, 0px?\) scale\(([-\d.]+)\)/.exec(t);
  assert.ok(m, `unexpected transform ${t}`);
  return { x: Number(m[1]), y: Number(m[2]), s: Number(m[3]) };
}

const stats = (page) => page.evaluate(() => window.__svPerf().scene);

/** Camera centre in plate units, given where the walker stands in plate units. */
function centreFrom(screen, walker) {
  const tx = screen.x - walker.x * screen.s;
  const ty = screen.y - walker.y * screen.s;
  return { x: (W / 2 - tx) / screen.s, y: (H / 2 - ty) / screen.s };
}

/** One wheel step that multiplies the scale by `factor`, about the view's middle. */
async function zoomBy(page, factor) {
  await page.mouse.move(W / 2, H / 2);
  await page.mouse.wheel(0, -Math.log(factor) / 0.0016);
}


// A loaded machine delivers few frames and the walker covers less ground per second of wall time, so the
// tests wait for where things get to rather than for how long they take.
async function walkerUntil(page, ok, what, timeout = 20_000) {
  const until = Date.now() + timeout;
  for (;;) {
    const w = await walkerOnScreen(page);
    if (ok(w)) return w;
    assert.ok(Date.now() < until, `${what}: walker at ${w.x}, ${w.y}, scale ${w.s}`);
    await frames(page, 2);
  }
}

/**
 * The walker's screen position once camera and walker have stopped moving: the view marks its root when it
 * rests, which it does only once every hold of the camera has run out.
 */
async function steady(page, timeout = 30_000) {
  await frames(page, 2);
  await page.waitForSelector('.sv-atlas[data-sv-at-rest]', { timeout });
  return walkerOnScreen(page);
}

test('the first showing displays the whole plate, centred', async () => {
  const { page, errors } = await openPlate();
  try {
    const screen = await walkerOnScreen(page);
    assert.ok(Math.abs(screen.s - FIT) < 1e-3, `scale ${screen.s}, fit ${FIT}`);
    const c = centreFrom(screen, START);
    assert.ok(Math.abs(c.x - CENTRE.x) < 1 && Math.abs(c.y - CENTRE.y) < 1, `centre ${c.x}, ${c.y}`);
    const scene = await stats(page);
    assert.ok(Math.abs(scene.fit - FIT) < 1e-9);
    // The plate's loop ran and came to rest: resting, it asks for no frames and is not counted among the
    // running loops (a look for the ship, or the eye cursor catching up, may be running one).
    await page.waitForSelector('.sv-atlas[data-sv-at-rest]');
    assert.ok((await page.evaluate(() => window.__svPerf().counters.loops)) <= 2);
    assert.ok((await page.evaluate(() => window.__svPerf().counters.renders.AtlasMap)) > 0);
    // The plate is drawn once the quick pass arrives from the worker.
    await plateDrawn(page);
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
  }
});

test('keys walk the wanderer; opposite keys cancel', async () => {
  const { page, errors } = await openPlate();
  try {
    const before = await walkerOnScreen(page);
    await page.keyboard.down('d');
    // The whole-plate scale does not follow the walker, so it crosses the screen.
    const walked = await walkerUntil(page, (w) => w.x - before.x > 0.25 * 380 * FIT, 'walking right');
    await page.keyboard.up('d');
    assert.ok(Math.abs(walked.y - before.y) < 0.5);

    await page.keyboard.down('a');
    await page.keyboard.down('d');
    // A frame may fall between the two key presses; measure from when both are held.
    await frames(page, 2);
    const both = await walkerOnScreen(page);
    await frames(page, 20);
    const standing = await walkerOnScreen(page);
    await page.keyboard.up('a');
    await page.keyboard.up('d');
    assert.ok(Math.abs(standing.x - both.x) < 0.5, `moved ${standing.x - both.x}px with both keys`);

    // Facing left mirrors the figure but not its shadow.
    const mirror = () => page.evaluate(() => document.querySelector('[data-figure="wanderer"] > g')?.getAttribute('transform') ?? null);
    const right = await walkerOnScreen(page);
    await page.keyboard.down('d');
    await walkerUntil(page, (w) => w.x > right.x + 1, 'stepping right');
    await page.keyboard.up('d');
    assert.equal(await mirror(), null);
    const left = await walkerOnScreen(page);
    await page.keyboard.down('a');
    await walkerUntil(page, (w) => w.x < left.x - 1, 'stepping left');
    await page.keyboard.up('a');
    await page.waitForFunction(() => document.querySelector('[data-figure="wanderer"] > g')?.getAttribute('transform') === 'scale(-1 1)');
    assert.equal(await page.evaluate(() => document.querySelector('[data-figure="wanderer"] > ellipse').closest('[transform="scale(-1 1)"]')), null);
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
  }
});

test('a short drag is a tap that sets a travel target; a longer one pans and leaves the walker still', async () => {
  const { page, errors } = await openPlate();
  try {
    const start = await walkerOnScreen(page);
    // A 5 px drag ending 60 px right of the walker: the walker sets off toward it.
    await page.mouse.move(start.x + 55, start.y);
    await page.mouse.down();
    await page.mouse.move(start.x + 60, start.y, { steps: 3 });
    await page.mouse.up();
    await walkerUntil(page, (w) => w.x - start.x > 5, 'setting off toward the tap');
    const arrived = await steady(page);
    assert.ok(Math.abs(arrived.x - (start.x + 60)) < 2, `arrived at ${arrived.x}, tapped ${start.x + 60}`);

    // Zoom in so that panning has room, then drag 80 px.
    await zoomBy(page, 3);
    // The camera holds still for 2600 ms after a wheel zoom and then eases to the walker: the view comes to
    // rest only once the hold has run out, so the pan below cannot start as the camera sets off.
    await walkerUntil(page, (w) => w.s > arrived.s * 2, 'zooming in');
    const zoomed = await steady(page);
    await page.mouse.move(700, 400);
    await page.mouse.down();
    await page.mouse.move(780, 440, { steps: 8 });
    await page.mouse.up();
    const panned = await walkerUntil(page, (w) => Math.abs(w.x - zoomed.x - 80) < 3 && Math.abs(w.y - zoomed.y - 40) < 3,
      'panning 80, 40 px');
    // The camera stays where it was put (beyond the wheel's 2600 ms hold), and the walker stays still.
    const later = await steady(page);
    assert.ok(Math.abs(later.x - panned.x) < 2 && Math.abs(later.y - panned.y) < 2, `drifted to ${later.x}, ${later.y}`);
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
  }
});

test('zooming back out to the whole plate re-centres on its middle, not on the walker', async () => {
  const { page, errors } = await openPlate();
  try {
    // Walk away from the middle first (some 200 units), then zoom in: the camera follows the walker once
    // the hold ends.
    const from = await walkerOnScreen(page);
    await page.keyboard.down('a');
    await page.waitForFunction((x) => {
      const m = /translate3d\(([-\d.]+)px/.exec(document.querySelector('.sv-atlas-walker').style.transform);
      return Number(m[1]) < x;
    }, from.x - 200 * from.s);
    await page.keyboard.up('a');
    await zoomBy(page, 3);
    await walkerUntil(page, (w) => w.s / FIT > 2.5, 'zooming in');
    // Past the wheel's hold, when the camera follows the walker again.
    await steady(page);

    await zoomBy(page, 1 / 3.05);
    await walkerUntil(page, (w) => w.s / FIT <= 1.02, 'zooming out');
    await steady(page);
    const out = await stats(page);
    assert.ok(out.scale / out.fit <= 1.02, `scale ${out.scale / out.fit} fit`);
    // Where the walker stands is read back from its screen position at a known camera: the middle.
    const screen = await walkerOnScreen(page);
    const tx = W / 2 - CENTRE.x * screen.s;
    const walkerX = (screen.x - tx) / screen.s;
    assert.ok(walkerX < START.x - 100, `walker at ${walkerX}`);
    const ty = H / 2 - CENTRE.y * screen.s;
    const walkerY = (screen.y - ty) / screen.s;
    assert.ok(Math.abs(walkerY - START.y) < 2, `camera not centred on the middle (walker y ${walkerY})`);
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
  }
});

test('mid and near tiles mount at their thresholds, at most three near tiles a frame', async (t) => {
  const { page, errors } = await openPlate();
  try {
    // The detailed plate (near tiles) arrives from the worker when the page is idle.
    await plateDrawn(page);
    const counts = () => mountedTiles(page);
    await zoomBy(page, 1.3);
    await steady(page);
    let c = await counts();
    assert.equal(c.mid, 0, 'no mid tiles below 1.35 fit');
    assert.equal(c.near, 0);

    await zoomBy(page, 1.4 / 1.3);
    await steady(page);
    const mid = await stats(page);
    assert.ok(mid.scale / mid.fit >= 1.35 && mid.scale / mid.fit < 2.6, `at ${mid.scale / mid.fit} fit`);
    await page.waitForFunction(() => Number(document.querySelector('[data-layer="mid"]')?.getAttribute('data-tiles')) > 0);
    c = await counts();
    assert.equal(c.near, 0, 'no near tiles below 2.6 fit');

    await page.waitForFunction(() => performance.getEntriesByName('sv-plate-detail').length > 0, null, { timeout: 120_000 });
    const detail = await page.evaluate(() => performance.getEntriesByName('sv-plate-detail')[0].detail);
    if (!detail.nearTiles) {
      t.skip('the detailed plate has no near tiles yet');
      return;
    }
    // Record the mounted near tiles on every frame while zooming past 2.6 fit (the statistics' count of
    // near and micro tiles in the page; micro tiles come only from 6.5 fit).
    await page.evaluate(() => {
      const seen = [];
      window.__plateTest = seen;
      const tick = () => {
        seen.push(window.__svPerf().scene.tilesTotal);
        if (seen.length < 240) requestAnimationFrame(tick);
      };
      requestAnimationFrame(tick);
    });
    await page.waitForFunction(() => window.__plateTest.length > 5);
    await zoomBy(page, 3.2 / 1.4);
    await page.waitForFunction(() => window.__plateTest.length >= 240, null, { timeout: 20_000 });
    const seen = await page.evaluate(() => window.__plateTest);
    const near = await stats(page);
    assert.ok(near.scale / near.fit >= 2.6, `at ${near.scale / near.fit} fit`);
    assert.ok(seen[seen.length - 1] > 0, 'near tiles from 2.6 fit');
    for (let i = 1; i < seen.length; i++) assert.ok(seen[i] - seen[i - 1] <= 3, `frame ${i}: ${seen[i - 1]} -> ${seen[i]}`);
    assert.ok(near.tilesTotal > 0 && near.mapNodes > 0);
    // The near group carries the count of the tiles mounted, once the page has caught up with the statistics.
    await page.waitForFunction(() => Number(document.querySelector('[data-layer="near"]')?.getAttribute('data-tiles'))
      === window.__svPerf().scene.tilesTotal);
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
  }
});

test('walking into the ladder zone climbs; back on the plate, the ladder asks for E', async () => {
  const { page, errors } = await openPlate();
  try {
    const screen = await walkerOnScreen(page);
    // The ladder's foot, tapped on the whole plate.
    const tx = W / 2 - CENTRE.x * screen.s;
    const ty = H / 2 - CENTRE.y * screen.s;
    await page.mouse.click(300 * screen.s + tx, 1980 * screen.s + ty);
    await page.waitForSelector('[data-sv-phase="ascent"]', { timeout: 15_000 });

    // The climb plays for 13.3 s and then reaches the sky.
    await page.waitForSelector('[data-sv-phase="space"] .sv-space', { timeout: 30_000 });
    // Escape leaves the sky at once.
    await page.keyboard.press('Escape');
    await page.waitForSelector('[data-sv-phase="world"]');
    // The walker was kept where it stood, inside the zone: no climb, a prompt instead.
    await page.getByText('The ladder goes up past the end of the survey. Press E to climb it.').waitFor();
    await frames(page, 20);
    assert.equal(await page.locator('[data-sv-phase="world"]').count(), 1);
    await page.keyboard.press('e');
    await page.waitForSelector('[data-sv-phase="ascent"]');
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
  }
});

test('on a narrow screen the margin offers the action; the walker starts beside a piece', async () => {
  const page = await site.browser.newPage({ viewport: { width: 600, height: 800 }, hasTouch: true });
  const errors = [];
  page.on('pageerror', (err) => errors.push(String(err)));
  try {
    await page.goto(`${site.server.url}?at=world`);
    await page.getByText('tap the plate to travel · pinch to zoom · walk to a thing, then tap what the margin offers').waitFor();
    const button = page.getByRole('button', { name: 'Pick it up' });
    await button.click();
    await page.getByRole('dialog').waitFor();
    const stored = await page.evaluate(() => JSON.parse(localStorage.getItem('ostmere.scroll.v1')));
    assert.deepEqual(stored.heldPieceIds, ['piece-ar-3']);
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
  }
});

test('the walker figure stands still when the user asks for reduced motion', async () => {
  const page = await site.browser.newPage({ viewport: { width: W, height: H }, reducedMotion: 'reduce' });
  try {
    await page.goto(`${site.server.url}?at=world`);
    await page.waitForSelector('.sv-wander-idle path');
    assert.equal(await page.evaluate(() => getComputedStyle(document.querySelector('.sv-wander-idle')).animationName), 'none');
    const moving = await site.browser.newPage({ viewport: { width: W, height: H } });
    await moving.goto(`${site.server.url}?at=world`);
    await moving.waitForSelector('.sv-wander-idle path');
    assert.equal(await moving.evaluate(() => getComputedStyle(document.querySelector('.sv-wander-idle')).animationName), 'sv-wander-idle');
    await moving.close();
  } finally {
    await page.close();
  }
});
