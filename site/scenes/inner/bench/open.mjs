// Shared by the Inner Lands screenshots and benchmark: a browser over the built site (no host needed) and a
// page that opens the Inner Lands at a location, with every outer artifact whole (so every location is
// granted) and, when asked, the visits that open the four that come after others.
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { launchChromium } from '../../../tests/support/chromium.mjs';
import { serveOut } from '../../../tests/support/serve-out.mjs';

const data = resolve(import.meta.dirname, '../../../../world/data');
const rows = (file) => { const j = JSON.parse(readFileSync(resolve(data, file), 'utf8')); return Array.isArray(j) ? j : Object.values(j)[0]; };
/** Every piece of every outer artifact. */
export const outerPieces = rows('pieces.json').filter((p) => p.artifactId.startsWith('art-')).map((p) => p.id);
export const innerRealms = rows('inner-realms.json');
/** Every location named in another's after list: visited, they leave no location closed. */
export const prerequisites = [...new Set(innerRealms.flatMap((r) => r.after ?? []))];

export async function startSite() {
  const server = await serveOut(process.env.OSTMERE_OUT);
  const browser = await launchChromium();
  return { server, browser, async close() { await browser.close(); await server.stop(); } };
}

/** A page holding `pieces` with `visited` in its scroll, opened at `?inner=ID` and waited on until its drawing is in. */
export async function openInner(site, id, { viewport = { width: 1440, height: 900 }, pieces = outerPieces, visited = [], reducedMotion = 'reduce', query = '' } = {}) {
  const page = await site.browser.newPage({ viewport, reducedMotion });
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.addInitScript(() => localStorage.setItem('ostmere.quality', 'high'));
  await page.goto(`${site.server.url}?at=world`);
  await page.waitForFunction(() => window.__svStore);
  // Written as the scroll itself: some pieces are only taken where they lie, which no shortcut should fake.
  await page.evaluate(({ ids, visited }) => {
    const scroll = { ...window.__svStore.current(), heldPieceIds: ids, innerVisited: visited, updatedAt: Date.now() };
    localStorage.setItem('ostmere.scroll.v1', JSON.stringify(scroll));
  }, { ids: pieces, visited });
  await page.goto(`${site.server.url}?inner=${id}${query}`);
  await page.locator('.sv-inner[data-drawn="1"]').waitFor({ timeout: 60_000 });
  return { page, errors };
}

/** The walker's map point (read back through the map's own screen matrix) and its screen transform. */
export async function innerWalker(page) {
  await page.waitForFunction(() => /translate3d/.test(document.querySelector('.sv-inner-walker')?.style.transform ?? ''));
  return page.evaluate(() => {
    const t = document.querySelector('.sv-inner-walker').style.transform;
    const [, x, y, s] = /translate3d\(([-\d.]+)px, ([-\d.]+)px, 0px?\) scale\(([-\d.]+)\)/.exec(t).map(Number);
    const root = document.querySelector('.sv-inner').getBoundingClientRect();
    const at = new DOMPoint(root.left + x, root.top + y).matrixTransform(/** @type {SVGGraphicsElement} */ (document.querySelector('.sv-inner-map')).getScreenCTM().inverse());
    return { x: at.x, y: at.y, sx: x, sy: y, s };
  });
}

/** Waits until the walker stands within `reach` map units of `to`. */
export async function arriveInner(page, to, reach = 8) {
  await page.waitForFunction(({ to, reach }) => {
    const t = document.querySelector('.sv-inner-walker')?.style.transform ?? '';
    const m = /translate3d\(([-\d.]+)px, ([-\d.]+)px/.exec(t);
    if (!m) return false;
    const root = document.querySelector('.sv-inner').getBoundingClientRect();
    const at = new DOMPoint(root.left + Number(m[1]), root.top + Number(m[2])).matrixTransform(/** @type {SVGGraphicsElement} */ (document.querySelector('.sv-inner-map')).getScreenCTM().inverse());
    return Math.hypot(at.x - to.x, at.y - to.y) < reach;
  }, { to, reach }, { polling: 100, timeout: 90_000 });
}

export async function tapInner(page, to) {
  const w = await innerWalker(page);
  await page.mouse.click(w.sx + (to.x - w.x) * w.s, w.sy + (to.y - w.y) * w.s);
}

/** Waits until neither the walker nor the camera has moved for 30 animation frames. */
export async function settle(page) {
  await page.evaluate(() => { window.__innerStill = { last: '', frames: 0 }; });
  await page.waitForFunction(() => {
    const now = document.querySelector('.sv-inner-walker').style.transform
      + document.querySelector('.sv-inner-map').getAttribute('viewBox')
      + document.querySelector('.sv-inner-surface').style.transform;
    const s = window.__innerStill;
    s.frames = now === s.last ? s.frames + 1 : 0;
    s.last = now;
    return s.frames >= 30;
  }, null, { polling: 'raf', timeout: 60_000 });
}
