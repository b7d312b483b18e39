// The whole game played as a newcomer on a touch screen, a phone (390 × 844) and a tablet (1024 × 768), by
// taps, swipes and two-finger pinches only: the tome, the plate, a finding's card, a realm and its
// characters, a piece, the Inner Lands, the sky, a place, the ghost ship, the Scroll and the archive page.
// Every step leaves a screenshot and a few lines on what a touch player meets there: buttons smaller than a
// fingertip, text off the screen or under something else, prompts that speak of keys or a mouse, the page
// itself scrolled or zoomed under the game. For looking at by eye; it writes nothing into the repository.
//   node site/tools/look/touch-play.mjs [OUTDIR] [--only phone|tablet]      (default /tmp/touch-play)
import { mkdirSync, readFileSync } from 'node:fs';
import { launchBrowser, startServer } from '../../tests/e2e/harness.mjs';
import { atRest, frames } from '../../tests/e2e/walking.mjs';

const args = process.argv.slice(2);
const onlyAt = args.indexOf('--only');
const only = onlyAt >= 0 ? args[onlyAt + 1] : null;
const out = args.find((a, i) => !a.startsWith('--') && (onlyAt < 0 || i !== onlyAt + 1)) ?? '/tmp/touch-play';
mkdirSync(out, { recursive: true });

const world = (name) => JSON.parse(readFileSync(new URL(`../../../world/data/${name}`, import.meta.url), 'utf8'));
const findings = world('findings.json');

const screens = [
  { name: 'phone', viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 },
  { name: 'tablet', viewport: { width: 1024, height: 768 }, deviceScaleFactor: 2 },
].filter((s) => !only || s.name === only);

/**
 * What a touch player meets on the screen as it stands, read in the page: controls under 44 px or off the
 * screen or covered where their middle is, text running off the screen, words for keys or a mouse, and the
 * page scrolled or zoomed under the game.
 */
function audit() {
  const notes = [];
  const vw = innerWidth;
  const vh = innerHeight;
  /** The part of an element's box that shows: its box cut by every ancestor that clips (a scrolled list, a card). */
  const visibleRect = (el) => {
    const r = el.getBoundingClientRect();
    let box = { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
    for (let n = el.parentElement; n && n !== document.documentElement; n = n.parentElement) {
      const s = getComputedStyle(n);
      if (s.overflowX === 'visible' && s.overflowY === 'visible') continue;
      const c = n.getBoundingClientRect();
      box = { left: Math.max(box.left, c.left), top: Math.max(box.top, c.top), right: Math.min(box.right, c.right), bottom: Math.min(box.bottom, c.bottom) };
    }
    return box;
  };
  const shown = (el) => {
    const s = getComputedStyle(el);
    if (s.visibility === 'hidden' || s.display === 'none') return false;
    for (let n = el; n; n = n.parentElement) {
      if (n.getAttribute('aria-hidden') === 'true' || n.hasAttribute('inert')) return false;
      if (Number(getComputedStyle(n).opacity) === 0) return false;
    }
    const v = visibleRect(el);
    // A box of a pixel or two is text kept for screen readers only; a box clipped away is scrolled out of sight.
    return v.right - v.left > 2 && v.bottom - v.top > 2;
  };
  const name = (el) => {
    const label = el.getAttribute('aria-label') || el.textContent.trim().replace(/\s+/g, ' ').slice(0, 40);
    return `${el.tagName.toLowerCase()}${el.className && typeof el.className === 'string' ? `.${el.className.split(' ')[0]}` : ''} "${label}"`;
  };
  const hasText = (el) => [...el.childNodes].some((c) => c.nodeType === 3 && c.textContent.trim());
  const controls = [...document.querySelectorAll('button, a[href], [role="button"], input, select, summary')]
    .filter((el) => !el.matches(':disabled') && shown(el));
  const tops = new Map();
  for (const el of controls) {
    const r = el.getBoundingClientRect();
    const box = `${Math.round(r.width)}×${Math.round(r.height)} at ${Math.round(r.x)},${Math.round(r.y)}`;
    if (r.right <= 0 || r.bottom <= 0 || r.left >= vw || r.top >= vh) { notes.push(`off the screen: ${name(el)} ${box}`); continue; }
    if (r.left < -1 || r.top < -1 || r.right > vw + 1 || r.bottom > vh + 1) notes.push(`partly off the screen: ${name(el)} ${box}`);
    if (Math.min(r.width, r.height) < 44) notes.push(`small target: ${name(el)} ${box}`);
    const cx = Math.min(vw - 1, Math.max(0, r.x + r.width / 2));
    const cy = Math.min(vh - 1, Math.max(0, r.y + r.height / 2));
    const top = document.elementFromPoint(cx, cy);
    if (top && !el.contains(top) && !top.contains(el)) notes.push(`a tap on it lands on ${name(top)}: ${name(el)}`);
    tops.set(el, [[0.5, 0.5], [0.25, 0.3], [0.75, 0.3], [0.25, 0.7], [0.75, 0.7]].map(([fx, fy]) => [r.x + r.width * fx, r.y + r.height * fy]));
  }
  // Drawn under text: with every element taking the pointer for a moment, what is topmost where the control is.
  const all = document.createElement('style');
  all.textContent = '* { pointer-events: auto !important; }';
  document.head.append(all);
  for (const [el, points] of tops) {
    for (const [x, y] of points) {
      if (x < 0 || y < 0 || x >= vw || y >= vh) continue;
      const top = document.elementFromPoint(x, y);
      if (top && !el.contains(top) && !top.contains(el) && hasText(top) && shown(top)) { notes.push(`drawn under text: ${name(el)} under ${name(top)}`); break; }
    }
  }
  all.remove();
  const words = /\b(press|click|W A S D|arrow keys|arrows|escape|esc|scroll to|mouse|keyboard)\b|\bE to\b/i;
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  const seen = new Set();
  for (let t = walker.nextNode(); t; t = walker.nextNode()) {
    const text = t.textContent.trim();
    const el = t.parentElement;
    if (!text || !el || seen.has(el) || el.closest('svg, script, style')) continue;
    seen.add(el);
    if (!shown(el)) continue;
    const range = document.createRange();
    range.selectNodeContents(t);
    const r = range.getBoundingClientRect();
    if (r.width === 0) continue;
    const v = visibleRect(el);
    const inside = v.right > 0 && v.bottom > 0 && v.left < vw && v.top < vh;
    if (inside && (Math.max(r.left, v.left) < -1 || Math.min(r.right, v.right) > vw + 1 || Math.min(r.bottom, v.bottom) > vh + 1)) notes.push(`text runs off the screen: "${text.slice(0, 60)}" ${Math.round(r.left)}..${Math.round(r.right)} × ${Math.round(r.top)}..${Math.round(r.bottom)}`);
    if (inside && words.test(text)) notes.push(`speaks of keys or a mouse: "${text.slice(0, 90)}"`);
  }
  for (const el of document.querySelectorAll('[aria-label]')) {
    const label = el.getAttribute('aria-label');
    if (words.test(label) && shown(el)) notes.push(`its label speaks of keys: ${el.tagName.toLowerCase()} "${label.slice(0, 90)}"`);
  }
  const d = document.documentElement;
  if (d.scrollWidth > vw + 1 || d.scrollHeight > vh + 1) notes.push(`the page is larger than the screen: ${d.scrollWidth}×${d.scrollHeight}`);
  if (scrollX || scrollY) notes.push(`the page is scrolled: ${scrollX},${scrollY}`);
  if (visualViewport && Math.abs(visualViewport.scale - 1) > 0.01) notes.push(`the page is zoomed: ${visualViewport.scale}`);
  const active = document.activeElement;
  notes.push(`focus: ${!active || active === document.body ? 'the document body' : name(active)}`);
  return notes;
}

const phaseOf = (page) => page.evaluate(() => document.querySelector('.sv-expedition')?.dataset.svPhase ?? null);
const phaseIs = (page, phase, timeout = 60_000) => page.waitForFunction((p) => document.querySelector('.sv-expedition')?.dataset.svPhase === p, phase, { timeout });

/** One finger, by touch events: down at `from`, through `steps` moves, up at `to`. */
async function swipe(cdp, from, to, steps = 8) {
  const at = (k) => [{ x: from.x + ((to.x - from.x) * k) / steps, y: from.y + ((to.y - from.y) * k) / steps, id: 0 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(0) });
  for (let k = 1; k <= steps; k++) await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at(k) });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

/** Two fingers about `mid`, from `d0` to `d1` pixels either side; one finger lifts first, as fingers do. */
async function pinch(cdp, mid, d0, d1, steps = 10) {
  const points = (d) => [{ x: mid.x - d, y: mid.y, id: 0 }, { x: mid.x + d, y: mid.y, id: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points(d0) });
  for (let k = 1; k <= steps; k++) await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: points(d0 + ((d1 - d0) * k) / steps) });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [points(d1)[1]] });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

/** A finger held still for `ms` at `at` (the page's own clock counts it), then lifted. */
async function longPress(page, cdp, at, ms = 700) {
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ ...at, id: 0 }] });
  await page.evaluate((t) => new Promise((done) => setTimeout(done, t)), ms);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

/** The walkable views: their root and the figure the player moves. */
const VIEWS = {
  plate: { root: '.sv-atlas', figure: '.sv-atlas-walker', phases: ['world'] },
  inner: { root: '.sv-inner', figure: '.sv-inner-walker', phases: ['inner'] },
  place: { root: '.sv-place', figure: '.sv-place-reader', phases: ['place'] },
  sky: { root: '.sv-space', figure: '.sv-space-vessel', phases: ['space', 'inner-space'] },
};

/** The screen point of scene point `p`, from where the figure stands on the screen and the camera's scale. */
async function sceneToScreen(page, view, p) {
  const rest = await atRest(page, view.root);
  const t = await page.evaluate((f) => document.querySelector(f)?.style.transform ?? '', view.figure);
  const m = /translate3d\(([-\d.]+)px, ([-\d.]+)px/.exec(t);
  if (!m) throw new Error(`no figure at ${view.figure}`);
  return { x: Number(m[1]) + (p.x - rest.x) * rest.s, y: Number(m[2]) + (p.y - rest.y) * rest.s, rest };
}

/** A tap on the view toward `p`: on the point itself when it is on the screen and the view's own, else short of it. */
async function tapToward(page, view, p) {
  const to = await sceneToScreen(page, view, p);
  const from = await sceneToScreen(page, view, to.rest);
  const aim = await page.evaluate(([f, t, root]) => {
    for (let k = 1; k > 0.05; k -= 0.05) {
      const x = Math.min(innerWidth - 30, Math.max(30, f.x + (t.x - f.x) * k));
      const y = Math.min(innerHeight - 110, Math.max(110, f.y + (t.y - f.y) * k));
      const hit = document.elementFromPoint(x, y);
      if (hit?.closest(root) && !hit.closest('button, a, [data-sv-panel], [role="dialog"]')) return { x, y };
    }
    return null;
  }, [from, to, view.root]);
  if (!aim) throw new Error(`no open ground toward ${p.x},${p.y}`);
  await page.touchscreen.tap(aim.x, aim.y);
  return aim;
}

/**
 * Walks the view's figure to `p` by taps, until it stands within `within` units or `done` holds; a card
 * met on the way is put away. Returns where it stands.
 */
async function walkTo(page, view, p, within = 30, done = async () => false) {
  for (let tries = 0; tries < 60; tries++) {
    if (await done()) return null;
    if (await page.locator('[role="dialog"]').count()) await closeCard(page);
    // At rest, or gone elsewhere (a ladder climbed, a card opened) while it walked.
    await page.waitForFunction(({ root, phases }) => document.querySelector(root)?.hasAttribute('data-sv-at-rest')
      || document.querySelector('[role="dialog"]') || !phases.includes(document.querySelector('.sv-expedition')?.dataset.svPhase),
    view, { timeout: 60_000 });
    if (await done()) return null;
    if (!view.phases.includes(await phaseOf(page))) return null;
    if (await page.locator('[role="dialog"]').count()) continue;
    const here = await atRest(page, view.root);
    if (Math.hypot(here.x - p.x, here.y - p.y) <= within) return here;
    await tapToward(page, view, p);
    await page.waitForFunction(({ root, phases }) => !document.querySelector(root)?.hasAttribute('data-sv-at-rest')
      || document.querySelector('[role="dialog"]') || !phases.includes(document.querySelector('.sv-expedition')?.dataset.svPhase),
    view, { timeout: 10_000 }).catch(() => {});
    // Further apart than a double tap, which would act on whatever the figure stands by.
    await page.evaluate(() => new Promise((r) => setTimeout(r, 350)));
  }
  throw new Error(`did not reach ${p.x},${p.y}`);
}

/** Waits for every finite animation and transition on the page to finish (fades, veils), so a screenshot shows the settled look. */
const settled = (page) => page.waitForFunction(() => document.getAnimations().every((a) => {
  const timing = a.effect?.getComputedTiming?.();
  return a.playState !== 'running' || !timing || timing.endTime === Infinity || timing.iterations === Infinity;
}), null, { timeout: 20_000 }).catch(() => {});

/** The plate's fixed realm seats, of the realms this play enters. */
const SEATS = { 'warped-woods': { x: 1940, y: 1780 }, thalrose: { x: 3860, y: 3140 } };

/** Closes the open card by its own button, as a finger would. */
async function closeCard(page) {
  const dialog = page.locator('[role="dialog"]').first();
  const close = dialog.locator('button').filter({ hasText: /close|put it away|back|done|carry on|×/i }).first();
  if (await close.count()) await close.tap();
  else await dialog.locator('button').first().tap();
  await page.waitForFunction(() => !document.querySelector('[role="dialog"]'), null, { timeout: 10_000 });
}

async function play(browser, server, screen) {
  const context = await browser.newContext({ viewport: screen.viewport, deviceScaleFactor: screen.deviceScaleFactor, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  const errors = [];
  page.on('pageerror', (err) => errors.push(String(err)));
  let n = 0;
  const told = new Set();
  const step = async (label, options = {}) => {
    n += 1;
    await settled(page);
    const file = `${out}/${screen.name}-${String(n).padStart(2, '0')}-${label}.png`;
    await page.screenshot({ path: file, ...options });
    const notes = await page.evaluate(audit);
    console.log(`\n[${screen.name}] ${label} (${await phaseOf(page)}) → ${file}`);
    // Each note once per screen: what the previous steps already showed is only counted.
    const fresh = notes.filter((line) => !told.has(line));
    for (const line of fresh) { told.add(line); console.log(`  ${line}`); }
    if (fresh.length < notes.length) console.log(`  (${notes.length - fresh.length} as before)`);
  };
  /** One part of the game: a failure is told and the play goes on with the next part. */
  const section = async (label, fn) => {
    try {
      await fn();
    } catch (err) {
      console.log(`\n[${screen.name}] ${label}: stopped: ${String(err.message).split('\n')[0]}`);
      await page.screenshot({ path: `${out}/${screen.name}-stopped-${label.replace(/\W+/g, '-')}.png` }).catch(() => {});
    }
  };
  /** In a place: walk to each thing lying there and take it with the button the place offers. */
  const playPlace = async (label) => {
    const things = await page.evaluate(() => [...document.querySelectorAll('.sv-place-collectibles [data-collectible]')].map((g) => {
      const m = /translate\(([-\d.]+) ([-\d.]+)\)/.exec(g.getAttribute('transform'));
      return { id: g.dataset.collectible, x: Number(m[1]), y: Number(m[2]) };
    }));
    console.log(`  ${label}: ${things.length} things lie here`);
    for (const thing of things.slice(0, 2)) {
      await walkTo(page, VIEWS.place, thing, 30, () => page.locator('.sv-place-take').count());
      const take = page.locator('.sv-place-take');
      if (!(await take.count())) { console.log(`  no "Take it" by ${thing.id}`); continue; }
      await step(`${label}-by-a-thing`);
      await take.tap();
      await page.waitForFunction((id) => !document.querySelector(`[data-collectible="${id}"]`), thing.id, { timeout: 10_000 })
        .catch(() => console.log(`  ${thing.id} still lies there after "Take it"`));
      await step(`${label}-taken`);
    }
  };
  const vw = screen.viewport.width;
  const vh = screen.viewport.height;
  const mid = { x: vw / 2, y: vh / 2 };
  try {
    await page.addInitScript(() => localStorage.setItem('ostmere.quality', 'high'));
    // The tome: a tap opens it.
    await page.goto(server.url);
    await page.waitForSelector('.sv-tome-drawing path', { state: 'attached' });
    await step('tome');
    await pinch(cdp, mid, 30, 150);
    await frames(page, 6);
    console.log(`  two fingers on the tome: the page's scale is ${await page.evaluate(() => visualViewport.scale)}`);
    const tome = await page.locator('.sv-tome').boundingBox();
    await page.touchscreen.tap(tome.x + tome.width / 2, tome.y + tome.height / 2);
    await phaseIs(page, 'world');
    await atRest(page, '.sv-atlas');
    await step('plate-whole');

    // Pinch in about the middle, swipe the plate about, pinch back out.
    const before = await atRest(page, '.sv-atlas');
    await pinch(cdp, mid, 30, Math.min(vw, vh) * 0.4);
    const zoomed = await page.waitForFunction((s) => {
      const a = document.querySelector('.sv-atlas')?.getAttribute('data-sv-at-rest');
      return a && Number(a.split(' ')[2]) > s * 1.5 && a;
    }, before.s, { timeout: 30_000 }).then((h) => h.jsonValue()).catch(() => null);
    console.log(`  pinch: scale ${before.s} → ${zoomed ?? 'unchanged'}`);
    await step('plate-pinched-in');
    await swipe(cdp, { x: vw * 0.7, y: vh * 0.6 }, { x: vw * 0.3, y: vh * 0.4 });
    await atRest(page, '.sv-atlas');
    await step('plate-swiped');
    await pinch(cdp, mid, Math.min(vw, vh) * 0.4, 30);
    await atRest(page, '.sv-atlas');
    await step('plate-pinched-out');
    // A long press on the plate: no menu, no selection, no walk.
    const held = await atRest(page, '.sv-atlas');
    await longPress(page, cdp, { x: vw * 0.3, y: vh * 0.45 });
    await frames(page, 4);
    const afterHold = await atRest(page, '.sv-atlas');
    console.log(`  long press: walker ${held.x},${held.y} → ${afterHold.x},${afterHold.y}; selection "${await page.evaluate(() => String(getSelection()))}"`);

    // The first finding: the abandoned tower; on a touch screen coming near records it and opens its card.
    const tower = findings.find((f) => f.id === 'd-watchtower');
    await walkTo(page, VIEWS.plate, tower.at, 80, () => page.locator('[role="dialog"]').count()).catch((e) => console.log(`  ${e.message}`));
    await page.waitForSelector('[role="dialog"]', { timeout: 20_000 }).catch(() => console.log('  no card opened at the tower'));
    await step('finding-card');
    if (await page.locator('[role="dialog"]').count()) await closeCard(page);
    await step('finding-card-closed');

    // A realm: walk to its seat and take the button the margin offers.
    const seat = SEATS['warped-woods'];
    await walkTo(page, VIEWS.plate, seat, 60);
    const goIn = page.locator('.sv-atlas-action');
    await goIn.waitFor({ timeout: 20_000 });
    await step('realm-near');
    await goIn.tap();
    await phaseIs(page, 'realm');
    await page.waitForSelector('.sv-realm-back');
    await page.waitForSelector('.sv-npc-hit', { state: 'attached' });
    await step('realm');
    // Overhear the characters: tap each one that shows.
    const hits = await page.$$('.sv-npc-hit');
    let heard = 0;
    for (const hit of hits) {
      const box = await hit.boundingBox();
      if (!box || box.x + box.width < 0 || box.x > vw || box.y > vh) continue;
      const at = await page.evaluate(([x, y]) => document.elementFromPoint(x, y)?.closest('.sv-npc-hit') !== null, [box.x + box.width / 2, box.y + box.height / 2]);
      if (!at) { console.log(`  a character's hit area is under something else at ${Math.round(box.x)},${Math.round(box.y)}`); continue; }
      await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
      const line = await page.waitForSelector('.sv-npc-line, [role="dialog"]', { timeout: 5_000 }).catch(() => null);
      if (await page.locator('[role="dialog"]').count()) {
        await step('realm-given-a-piece');
        await closeCard(page);
      } else if (line) {
        heard += 1;
        if (heard === 1) await step('realm-overheard');
      }
    }
    console.log(`  characters tapped: ${hits.length}, lines heard: ${heard}`);
    // The realm's panel, folded open.
    const fold = page.locator('.sv-realm-fold');
    if (await fold.count()) { await fold.tap(); await step('realm-notes'); await fold.tap(); }
    // Pieces on the ground: tap one.
    const piece = page.locator('.sv-piece-hit').first();
    if (await piece.count()) {
      const box = await piece.boundingBox();
      await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
      await page.waitForSelector('[role="dialog"]', { timeout: 10_000 }).catch(() => console.log('  no card after tapping a piece'));
      await step('piece-card');
      if (await page.locator('[role="dialog"]').count()) await closeCard(page);
    } else console.log('  no piece lies in this realm');
    await page.locator('.sv-realm-back').tap();
    await phaseIs(page, 'world');
    await atRest(page, '.sv-atlas');
    await step('back-on-the-plate');

    // The third strip lies out on the plate; then the fourth turns up in the realm and makes the route whole.
    await section('the route made whole', async () => {
      await walkTo(page, VIEWS.plate, { x: 1820, y: 2580 }, 40, () => page.locator('.sv-atlas-action', { hasText: 'Pick it up' }).count());
      const pick = page.locator('.sv-atlas-action', { hasText: 'Pick it up' });
      await pick.waitFor({ timeout: 20_000 });
      await step('plate-piece-near');
      await pick.tap();
      await page.waitForSelector('[role="dialog"]');
      await step('plate-piece-card');
      await closeCard(page);
      await walkTo(page, VIEWS.plate, seat, 60, () => page.locator('.sv-atlas-action', { hasText: 'Go in' }).count());
      await page.locator('.sv-atlas-action', { hasText: 'Go in' }).tap();
      await phaseIs(page, 'realm');
      const last = page.locator('.sv-piece-hit').first();
      await last.waitFor({ state: 'attached', timeout: 20_000 });
      const box = await last.boundingBox();
      await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
      await page.waitForSelector('[role="dialog"]');
      await step('whole-artifact-card');
      await closeCard(page);
      await page.locator('.sv-realm-back').tap();
      await phaseIs(page, 'world');
    });

    // Through the opened portal into the Inner Lands.
    await section('the Inner Lands', async () => {
      await walkTo(page, VIEWS.plate, { x: 1420, y: 2780 }, 40, () => page.locator('.sv-atlas-action', { hasText: 'Go through' }).count());
      const through = page.locator('.sv-atlas-action', { hasText: 'Go through' });
      await through.waitFor({ timeout: 20_000 });
      await step('portal-near');
      await through.tap();
      await phaseIs(page, 'inner');
      await page.waitForSelector('.sv-inner[data-drawn="1"]', { timeout: 60_000 });
      await atRest(page, VIEWS.inner.root);
      await step('inner-arrival');
      const before = await atRest(page, VIEWS.inner.root);
      await pinch(cdp, mid, Math.min(vw, vh) * 0.35, 30);
      const after = await page.waitForFunction((s) => {
        const a = document.querySelector('.sv-inner')?.getAttribute('data-sv-at-rest');
        return a && Number(a.split(' ')[2]) < s * 0.8 && a;
      }, before.s, { timeout: 20_000 }).then((h) => h.jsonValue()).catch(() => null);
      console.log(`  pinch out in the Inner Lands: scale ${before.s} → ${after ?? 'unchanged'}`);
      await step('inner-pinched-out');
      const goTo = page.locator('.sv-inner-go, button', { hasText: /^Go to / }).first();
      if (!(await goTo.count())) await walkTo(page, VIEWS.inner, { x: 3794, y: 1719 }, 60);
      await goTo.waitFor({ timeout: 20_000 });
      await step('inner-at-a-place');
      await goTo.tap();
      await phaseIs(page, 'place');
      await atRest(page, VIEWS.place.root);
      await step('inner-place');
      await playPlace('inner-place');
      await page.locator('.sv-place-leave').tap();
      await phaseIs(page, 'inner');
      await atRest(page, VIEWS.inner.root);
      await step('inner-again');
      // The inner ladder: up into the inner sky, and straight back down from its mooring.
      await walkTo(page, VIEWS.inner, { x: 4593, y: 1229 }, 40, async () => (await phaseOf(page)) === 'inner-ascent');
      await phaseIs(page, 'inner-ascent');
      await phaseIs(page, 'inner-space', 30_000);
      await atRest(page, VIEWS.sky.root);
      await step('inner-sky');
      const down = page.locator('.sv-space button', { hasText: 'Go back down' });
      await down.waitFor({ timeout: 20_000 });
      await down.tap();
      await phaseIs(page, 'inner');
      await atRest(page, VIEWS.inner.root);
      await step('inner-from-its-sky');
      await page.locator('.sv-inner-back').tap();
      await phaseIs(page, 'world');
      await atRest(page, VIEWS.plate.root);
      await step('plate-from-the-inner-lands');
    });

    // Up the ladder into the sky, down onto the moon country, and back down to the plate.
    await section('the sky', async () => {
      await walkTo(page, VIEWS.plate, { x: 300, y: 1980 }, 20, async () => (await phaseOf(page)) === 'ascent');
      await phaseIs(page, 'ascent');
      await step('ascent');
      await phaseIs(page, 'space', 30_000);
      await atRest(page, VIEWS.sky.root);
      await step('sky-arrival');
      await walkTo(page, VIEWS.sky, { x: 2180, y: 1380 }, 400, () => page.locator('.sv-space button', { hasText: 'Set down here' }).count());
      const land = page.locator('.sv-space button', { hasText: 'Set down here' });
      await land.waitFor({ timeout: 20_000 });
      await step('sky-over-the-moon');
      await land.tap();
      await phaseIs(page, 'place');
      await atRest(page, VIEWS.place.root);
      await step('moon-place');
      await playPlace('moon-place');
      await page.locator('.sv-place-leave').tap();
      await phaseIs(page, 'space');
      await walkTo(page, VIEWS.sky, { x: 3900, y: 2760 }, 200, () => page.locator('.sv-space button', { hasText: 'Go back down' }).count());
      const down = page.locator('.sv-space button', { hasText: 'Go back down' });
      await down.waitFor({ timeout: 20_000 });
      await step('sky-at-the-mooring');
      await down.tap();
      await phaseIs(page, 'world');
      await atRest(page, VIEWS.plate.root);
      await step('plate-from-the-sky');
    });

    // The ghost ship: sail out to meet her tap by tap, board her by the margin's button, walk her deck.
    await section('the ghost ship', async () => {
      const until = Date.now() + 180_000;
      let sighted = false;
      while (Date.now() < until && (await phaseOf(page)) !== 'place') {
        if (await page.locator('[role="dialog"]').count()) await closeCard(page);
        const board = page.locator('.sv-atlas-action', { hasText: 'Board her' });
        if (await board.count()) {
          await step('ship-alongside');
          await board.tap();
          await phaseIs(page, 'place');
          break;
        }
        const ship = await page.evaluate(() => {
          const g = document.querySelector('g[data-layer="ship"]');
          const at = /([-\d.]+)[ ,]([-\d.]+)/.exec(g?.dataset.at ?? '');
          return at && Number(g.getAttribute('opacity')) > 0.3 ? { x: Number(at[1]), y: Number(at[2]) } : null;
        });
        if (ship && !sighted) { sighted = true; await step('ship-in-sight'); }
        if (ship) await tapToward(page, VIEWS.plate, ship).catch(() => {});
        // Further apart than a double tap, which would act on whatever the walker stands by.
        await page.evaluate(() => new Promise((r) => setTimeout(r, 450)));
      }
      if ((await phaseOf(page)) !== 'place') throw new Error('the ship was not boarded in three minutes');
      await atRest(page, VIEWS.place.root);
      await step('ship-deck');
      await playPlace('ship-deck');
      await page.locator('.sv-place-leave').tap();
      await phaseIs(page, 'world');
      await atRest(page, VIEWS.plate.root);
      await step('plate-from-the-ship');
    });

    // Two taps close together act: by a realm, they go in.
    await section('a double tap', async () => {
      await walkTo(page, VIEWS.plate, seat, 60, () => page.locator('.sv-atlas-action', { hasText: 'Go in' }).count());
      const here = await sceneToScreen(page, VIEWS.plate, await atRest(page, VIEWS.plate.root));
      await page.touchscreen.tap(here.x + 8, here.y - 40);
      await page.touchscreen.tap(here.x + 8, here.y - 40);
      const went = await phaseIs(page, 'realm', 10_000).then(() => true).catch(() => false);
      console.log(`  a double tap by the realm went in: ${went}`);
      if (went) {
        await page.waitForSelector('.sv-realm-back');
        // The first tap walked the walker on while the second went in: a finding met on that step opens its card here.
        if (await page.locator('[role="dialog"]').count()) {
          await step('realm-with-a-plate-card');
          await closeCard(page);
        }
        await pinch(cdp, mid, 30, 150);
        await frames(page, 6);
        console.log(`  two fingers on the realm's tableau: the page's scale is ${await page.evaluate(() => visualViewport.scale)}`);
        await step('realm-after-a-pinch');
        await page.locator('.sv-realm-back').tap();
        await phaseIs(page, 'world');
      }
    });

    // The Scroll: unrolled by its handle, read by swiping, rolled up again.
    await section('the Scroll', async () => {
      if (await page.locator('[role="dialog"]').count()) await closeCard(page);
      if ((await phaseOf(page)) !== 'world') await page.goto(`${server.url}?at=world`);
      await atRest(page, VIEWS.plate.root);
      await page.locator('.sv-scroll-handle').tap();
      await page.waitForSelector('.sv-scroll-open');
      await step('scroll-open');
      const body = await page.locator('.sv-scroll-middle').boundingBox();
      const top = await page.locator('.sv-scroll-middle').evaluate((el) => el.scrollTop);
      await swipe(cdp, { x: body.x + body.width / 2, y: body.y + body.height * 0.8 }, { x: body.x + body.width / 2, y: body.y + body.height * 0.2 });
      await frames(page, 10);
      const after = await page.locator('.sv-scroll-middle').evaluate((el) => el.scrollTop);
      console.log(`  a swipe up on the Scroll scrolled it ${top} → ${after}`);
      await step('scroll-swiped');
      const handleFree = await page.evaluate(() => {
        const h = document.querySelector('.sv-scroll-handle').getBoundingClientRect();
        return document.elementFromPoint(h.x + h.width / 2, h.y + h.height / 2)?.closest('.sv-scroll-handle') !== null;
      });
      console.log(`  the handle can be reached while the Scroll is open: ${handleFree}`);
      await (handleFree ? page.locator('.sv-scroll-handle') : page.locator('.sv-scroll-button', { hasText: 'Roll up' })).tap();
      await page.waitForSelector('.sv-scroll-panel:not(.sv-scroll-open)');
      await step('scroll-closed');
    });

    // The archive page: what the scroll holds, read by a finger.
    await section('the archive', async () => {
      await page.goto(`${server.url}archive/`);
      await page.waitForLoadState('load');
      await page.waitForSelector('main');
      await step('archive');
      await swipe(cdp, { x: vw / 2, y: vh * 0.8 }, { x: vw / 2, y: vh * 0.2 });
      await frames(page, 10);
      await step('archive-swiped');
    });
  } finally {
    console.log(errors.length ? `\n[${screen.name}] page errors:\n  ${errors.join('\n  ')}` : `\n[${screen.name}] no page errors`);
    await context.close();
  }
}

const server = await startServer();
const browser = await launchBrowser();
try {
  for (const screen of screens) await play(browser, server, screen);
  console.log(`\nscreenshots in ${out}`);
} finally {
  await browser.close();
  await server.stop();
}
