// The same pictures by both drawing paths, for the Inner Lands: the map drawn as SVG paths and as bitmaps
// from the raster worker, as the player lands (2.4× fit), zoomed out to the whole map and zoomed in to the
// closest, in Chromium, and the pixel difference between the two. A pixel differs when any channel is off
// by more than 32 of 255 (antialiasing of the same edge differs by less); the tolerance held is 3 % of the
// pixels differing. Screenshots go to /tmp/inner-raster (or the folder given) to look at.
// Run from site/ after a build: node scenes/inner/bench/raster-compare.mjs [OUT_DIR]
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { openInner, prerequisites, settle, startSite } from './open.mjs';
import { pixelDifference, SAME_PICTURE } from '../../../tests/support/pixels.mjs';

const outDir = process.argv[2] ?? '/tmp/inner-raster';
const { channel: CHANNEL, held: HELD } = SAME_PICTURE;
mkdirSync(outDir, { recursive: true });
const site = await startSite();

// Each zoom is reached by the same wheel steps from the arrival, so both paths show the same camera.
/** @type {[string, number][]} */
const zooms = [['arrival', 0], ['whole', 12], ['close', -10]];

async function shoot(raster) {
  const { page, errors } = await openInner(site, 'inner-crystal-caves', { visited: prerequisites, query: `&raster=${raster}` });
  await page.addStyleTag({ content: '.sv-inner-walker, .sv-inner-hint, .sv-inner-status { visibility: hidden !important; }' });
  const files = [];
  for (const [name, steps] of zooms) {
    await page.mouse.move(720, 450);
    for (let i = 0; i < Math.abs(steps); i++) await page.mouse.wheel(0, Math.sign(steps) * 400);
    await settle(page);
    // On the raster path: every wanted bitmap drawn, for a few frames running.
    await page.waitForFunction(() => {
      const r = window.__svRaster?.();
      const s = (window.__innerCalm ??= { n: 0 });
      s.n = !r || r.inFlight === 0 ? s.n + 1 : 0;
      return s.n > 10;
    }, null, { polling: 'raf', timeout: 30_000 });
    const file = join(outDir, `${raster ? 'raster' : 'svg'}-${name}.png`);
    await page.screenshot({ path: file });
    files.push(file);
  }
  const stats = await page.evaluate(() => window.__svRaster?.() ?? null);
  if (errors.length) console.log('page errors:', errors);
  await page.close();
  return { files, stats };
}

try {
  const svg = await shoot(0);
  const raster = await shoot(1);
  const page = await site.browser.newPage();
  console.log(`Inner Lands, SVG path against raster path (a pixel differs when a channel is off by more than ${CHANNEL}; held: at most ${HELD * 100} %)`);
  for (let i = 0; i < zooms.length; i++) {
    const r = await pixelDifference(page, svg.files[i], raster.files[i], CHANNEL);
    console.log(`  ${zooms[i][0].padEnd(8)} ${(r.differ * 100).toFixed(2)} % of pixels differ, mean channel difference ${r.mean.toFixed(2)} ${r.differ <= HELD ? '(within)' : '(OVER the tolerance)'}`);
  }
  const st = raster.stats;
  if (st) console.log(`  raster path: ${st.tiles} tiles held, ${(st.bytes / 2 ** 20).toFixed(1)} MiB of a budget of ${(st.budgetBytes / 2 ** 20).toFixed(1)} MiB, overview ${(st.overviewBytes / 2 ** 20).toFixed(1)} MiB; ${st.answered} drawn in ${Math.round(st.rasterMs)} ms of the worker's time; blank frames ${st.blankFrames}`);
  else console.log('  the raster path did not come up (this web view cannot raster in a worker)');
  console.log(`screenshots in ${outDir}`);
} finally {
  await site.close();
}
