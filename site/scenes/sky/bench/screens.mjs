// Screenshots of the climb and the sky at the desktop window's size, to look at:
//   the climb at five moments, the whole sky, a planet face close up, the Silky Way with its figures, and
//   the inner climb and inner sky (reached through an inner location opened by a whole artifact).
//   node site/scenes/sky/bench/screens.mjs OUTDIR        (OSTMERE_HOST may name another host executable)
import { launchBrowser, openPage, startServer } from '../../../tests/e2e/harness.mjs';

const out = process.argv[2] ?? '/tmp';
const W = 1440;
const H = 900;
const PLATE_CENTRE = { x: 2944, y: 1920 };
const MOORING = { x: 3900, y: 2760 };

async function vessel(page) {
  await page.waitForFunction(() => document.querySelector('.sv-space-vessel')?.style.transform.includes('translate3d'));
  const t = await page.evaluate(() => document.querySelector('.sv-space-vessel').style.transform);
  const m = /translate3d\(([-\d.]+)px, ([-\d.]+)px, 0px?\) scale\(([-\d.]+)\)/.exec(t);
  return { x: Number(m[1]), y: Number(m[2]), s: Number(m[3]) };
}

/** Zooms by `factor` about the sky point `p`, the vessel standing at the mooring. */
async function zoomAbout(page, p, factor) {
  const v = await vessel(page);
  await page.mouse.move(v.x + (p.x - MOORING.x) * v.s, v.y + (p.y - MOORING.y) * v.s);
  const steps = 6;
  for (let i = 0; i < steps; i++) await page.mouse.wheel(0, -Math.log(factor) / 0.0016 / steps);
  await page.waitForTimeout(1500);
}

const server = await startServer();
const browser = await launchBrowser();
try {
  // The climb, from the plate's ladder.
  {
    const page = await openPage(browser, `${server.url}?at=world`);
    await page.waitForFunction(() => document.querySelector('.sv-atlas-walker')?.style.transform.includes('translate3d'), null, { timeout: 60_000 });
    await page.waitForTimeout(300);
    const t = await page.evaluate(() => document.querySelector('.sv-atlas-walker').style.transform);
    const s = Number(/scale\(([-\d.]+)\)/.exec(t)[1]);
    await page.mouse.click(300 * s + W / 2 - PLATE_CENTRE.x * s, 1980 * s + H / 2 - PLATE_CENTRE.y * s);
    await page.waitForSelector('.sv-ascent', { timeout: 30_000 });
    const started = Date.now();
    for (const [ms, name] of /** @type {[number, string][]} */ ([[600, 'walk'], [4500, 'climb'], [8200, 'top'], [9800, 'board'], [11600, 'launch']])) {
      await page.waitForTimeout(Math.max(0, ms - (Date.now() - started)));
      await page.screenshot({ path: `${out}/sky-ascent-${name}.png` });
    }
    await page.waitForSelector('.sv-space', { timeout: 15_000 });
    await page.close();
  }
  // The sky: whole, a planet face close up, the band with its figures.
  {
    const page = await openPage(browser, `${server.url}?space=1`);
    await page.waitForFunction(() => performance.getEntriesByName('sv-sky-detail').length > 0, null, { timeout: 60_000 });
    await vessel(page);
    await page.waitForTimeout(1200);
    await page.screenshot({ path: `${out}/sky-whole.png` });
    await zoomAbout(page, { x: 4380, y: 3340 }, 3.4);
    await page.screenshot({ path: `${out}/sky-planet.png` });
    await page.close();
  }
  {
    const page = await openPage(browser, `${server.url}?space=1`);
    await page.waitForFunction(() => performance.getEntriesByName('sv-sky-detail').length > 0, null, { timeout: 60_000 });
    await vessel(page);
    await page.waitForTimeout(1200);
    await zoomAbout(page, { x: 3200, y: 2520 }, 2.2);
    await page.screenshot({ path: `${out}/sky-band.png` });
    await zoomAbout(page, { x: 3200, y: 2520 }, 2.6);
    await page.screenshot({ path: `${out}/sky-band-figures.png` });
    await page.close();
  }
  // The inner climb and sky: an inner location opened by the crystal caves' artifact made whole.
  {
    const page = await openPage(browser, `${server.url}`);
    const pieces = await page.evaluate(async () => {
      const store = window.__svStore;
      return store ? 'store' : null;
    });
    await page.evaluate(() => {
      const ids = ['piece-cc-1', 'piece-cc-2', 'piece-cc-3', 'piece-cc-4', 'piece-cc-5', 'piece-cc-6'];
      for (const id of ids) window.__svStore?.takePiece?.(id);
    });
    await page.goto(`${server.url}?inner=inner-crystal-caves`);
    const climb = page.getByRole('button', { name: 'Climb the inner ladder' });
    if (pieces && (await climb.count().catch(() => 0)) > 0) {
      await climb.click();
      await page.waitForSelector('.sv-ascent', { timeout: 10_000 });
      await page.waitForTimeout(4500);
      await page.screenshot({ path: `${out}/sky-inner-ascent.png` });
      await page.waitForSelector('.sv-space', { timeout: 20_000 });
      await page.waitForFunction(() => performance.getEntriesByName('sv-sky-detail').length > 0, null, { timeout: 60_000 });
      await page.waitForTimeout(1200);
      await page.screenshot({ path: `${out}/sky-inner.png` });
    } else {
      console.log('inner sky: no inner ladder button on this page (the Inner Lands map has its own ladder); skipped');
    }
    await page.close();
  }
  console.log(`screenshots in ${out}`);
} finally {
  await browser.close();
  await server.stop();
}
