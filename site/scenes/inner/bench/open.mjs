// Shared by the Inner Lands screenshots and benchmark: a browser over the built site (no host needed) and a
// page that opens the Inner Lands at a location, with every outer artifact whole so that the thirteen
// mirrored locations are open and the eight further ones stand as broken rings.
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { chromium } from 'playwright-core';
import { serveOut } from '../../../tests/support/serve-out.mjs';

const data = resolve(import.meta.dirname, '../../../../world/data');
const rows = (file) => { const j = JSON.parse(readFileSync(resolve(data, file), 'utf8')); return Array.isArray(j) ? j : Object.values(j)[0]; };
/** Every piece of every outer artifact. */
export const outerPieces = rows('pieces.json').filter((p) => p.artifactId.startsWith('art-')).map((p) => p.id);
export const innerRealms = rows('inner-realms.json');

export async function startSite() {
  const server = await serveOut(process.env.OSTMERE_OUT);
  const browser = await chromium.launch({
    executablePath: process.env.OSTMERE_CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--no-first-run'],
  });
  return { server, browser, async close() { await browser.close(); await server.close?.(); } };
}

/** A page holding `pieces`, opened at `?inner=ID` and waited on until its drawing is in. */
export async function openInner(site, id, { viewport = { width: 1440, height: 900 }, pieces = outerPieces, reducedMotion = 'reduce' } = {}) {
  const page = await site.browser.newPage({ viewport, reducedMotion });
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.addInitScript(() => localStorage.setItem('ostmere.quality', 'high'));
  await page.goto(`${site.server.url}?at=world`);
  await page.waitForFunction(() => window.__svStore);
  // Written as the scroll itself: some pieces are only taken where they lie, which no shortcut should fake.
  await page.evaluate((ids) => {
    const scroll = { ...window.__svStore.current(), heldPieceIds: ids, updatedAt: Date.now() };
    localStorage.setItem('ostmere.scroll.v1', JSON.stringify(scroll));
  }, pieces);
  await page.goto(`${site.server.url}?inner=${id}`);
  await page.locator('.sv-inner[data-drawn="1"]').waitFor({ timeout: 60_000 });
  return { page, errors };
}

/** The walker's map point and screen transform. */
export function innerWalker(page) {
  return page.evaluate(() => {
    const t = document.querySelector('.sv-inner-walker').style.transform;
    const [, x, y, s] = /translate3d\(([-\d.]+)px, ([-\d.]+)px, 0px?\) scale\(([-\d.]+)\)/.exec(t).map(Number);
    const [bx, by] = document.querySelector('.sv-inner-map').getAttribute('viewBox').split(' ').map(Number);
    return { x: bx + x / s, y: by + y / s, sx: x, sy: y, s };
  });
}

export async function tapInner(page, to) {
  const w = await innerWalker(page);
  await page.mouse.click(w.sx + (to.x - w.x) * w.s, w.sy + (to.y - w.y) * w.s);
}

/** Waits until the walker's transform has stopped changing. */
export async function settle(page) {
  let last = '';
  for (let still = 0; still < 3;) {
    await page.waitForTimeout(200);
    const now = await page.evaluate(() => document.querySelector('.sv-inner-walker').style.transform + document.querySelector('.sv-inner-map').getAttribute('viewBox'));
    still = now === last ? still + 1 : 0;
    last = now;
  }
}
