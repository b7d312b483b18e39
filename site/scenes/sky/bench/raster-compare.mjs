// The same pictures by both drawing paths, for the sky: the sheet drawn as SVG paths and as bitmaps from
// the raster worker, at the start, zoomed in twice as far and to the closest, in Chromium, and the pixel
// difference between the two. A pixel differs when any channel is off by more than 32 of 255
// (antialiasing of the same edge differs by less); the tolerance held is 3 % of the pixels differing.
// Screenshots go to /tmp/sky-raster (or the folder given) to look at.
// Run from site/ after a build: node scenes/sky/bench/raster-compare.mjs [OUT_DIR]
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { launchChromium } from '../../../tests/support/chromium.mjs';
import { serveOut } from '../../../tests/support/serve-out.mjs';
import { pixelDifference, SAME_PICTURE } from '../../../tests/support/pixels.mjs';

const outDir = process.argv[2] ?? '/tmp/sky-raster';
const { channel: CHANNEL, held: HELD } = SAME_PICTURE;
mkdirSync(outDir, { recursive: true });
const server = await serveOut();
const browser = await launchChromium();
// Each zoom is reached by the same wheel steps from the start, so both paths show the same camera.
/** @type {[string, number][]} */
const zooms = [['start', 0], ['in', -4], ['close', -12]];

async function shoot(raster) {
  const page = await browser.newPage({ viewport: { width: 1440, height: 900 }, reducedMotion: 'reduce' });
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.addInitScript(() => localStorage.setItem('ostmere.quality', 'high'));
  await page.goto(`${server.url}?space=1&raster=${raster}`);
  await page.waitForFunction(() => window.__svPerf?.().scene?.mapNodes > 0, null, { timeout: 60_000 });
  await page.addStyleTag({ content: '.sv-space-vessel, .sv-space-lines, .sv-space-action { visibility: hidden !important; }' });
  const files = [];
  for (const [name, steps] of zooms) {
    await page.mouse.move(720, 450);
    for (let i = 0; i < Math.abs(steps); i++) await page.mouse.wheel(0, Math.sign(steps) * 400);
    // Still for 30 frames running (the camera at rest), and on the raster path every wanted bitmap drawn.
    await page.evaluate(() => { window.__skyStill = { last: '', n: 0 }; });
    await page.waitForFunction(() => {
      const now = document.querySelector('.sv-space-surface').style.transform + document.querySelector('.sv-space svg').getAttribute('viewBox');
      const s = window.__skyStill;
      const r = window.__svRaster?.();
      s.n = now === s.last && (!r || r.inFlight === 0) ? s.n + 1 : 0;
      s.last = now;
      return s.n >= 30;
    }, null, { polling: 'raf', timeout: 60_000 });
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
  const page = await browser.newPage();
  console.log(`the sky, SVG path against raster path (a pixel differs when a channel is off by more than ${CHANNEL}; held: at most ${HELD * 100} %)`);
  for (let i = 0; i < zooms.length; i++) {
    const r = await pixelDifference(page, svg.files[i], raster.files[i], CHANNEL);
    console.log(`  ${zooms[i][0].padEnd(6)} ${(r.differ * 100).toFixed(2)} % of pixels differ, mean channel difference ${r.mean.toFixed(2)} ${r.differ <= HELD ? '(within)' : '(OVER the tolerance)'}`);
  }
  const st = raster.stats;
  const mib = (n) => (n / 2 ** 20).toFixed(1);
  if (st) console.log(`  raster path: ${st.tiles} tiles, ${mib(st.bytes)} MiB (budget ${mib(st.budgetBytes)} MiB) + overview ${mib(st.overviewBytes)} MiB; ${st.answered} drawn in ${Math.round(st.rasterMs)} ms of the worker; blank frames ${st.blankFrames}`);
  else console.log('  the raster path did not come up');
  console.log(`screenshots in ${outDir}`);
} finally {
  await browser.close();
  await server.stop();
}
