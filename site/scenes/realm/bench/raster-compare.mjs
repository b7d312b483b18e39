// The same pictures by both drawing paths, for the realm interiors: each layer's pen work drawn as SVG
// paths and as bitmaps from the raster worker, at two window sizes, in Chromium, and the pixel difference
// between them. A pixel differs when any channel is off by more than 32 of 255 (antialiasing of the same
// edge differs by less); the tolerance held is 3 % of the pixels differing. Screenshots go to
// /tmp/realm-raster (or the folder given) to look at.
// Run from site/ after a build: node scenes/realm/bench/raster-compare.mjs [OUT_DIR] [slug ...]
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { launchChromium } from '../../../tests/support/chromium.mjs';
import { serveOut } from '../../../tests/support/serve-out.mjs';
import { twoFrames } from '../../../tests/e2e/realm-sight.mjs';
import { pixelDifference, SAME_PICTURE } from '../../../tests/support/pixels.mjs';

const outDir = process.argv[2] ?? '/tmp/realm-raster';
const slugs = process.argv.length > 3 ? process.argv.slice(3) : ['crystal-caves', 'autumnal-realm', 'the-throne'];
/** @type {[number, number][]} */
const sizes = [[1440, 900], [880, 620]];
const { channel: CHANNEL, held: HELD } = SAME_PICTURE;
mkdirSync(outDir, { recursive: true });
const server = await serveOut();
const browser = await launchChromium();

async function shoot(slug, [width, height], raster) {
  // Reduced motion: the figures stand at rest and the layers at their rest, so both shots show the same.
  const page = await browser.newPage({ viewport: { width, height }, reducedMotion: 'reduce' });
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.addInitScript(() => localStorage.setItem('ostmere.quality', 'high'));
  await page.goto(`${server.url}?realm=${slug}&raster=${raster}`);
  await page.locator('.sv-realm[data-drawn="1"]').waitFor({ timeout: 60_000 });
  if (raster) {
    await page.waitForFunction(() => {
      const hosts = [...document.querySelectorAll('.sv-realm-layer > .sv-raster')];
      return hosts.length === 5 && hosts.every((h) => h.getAttribute('data-covered') === '1') && window.__svRaster?.().inFlight === 0;
    }, null, { timeout: 60_000 });
  }
  await page.evaluate(() => document.fonts.ready);
  await twoFrames(page);
  const file = join(outDir, `${slug}-${width}x${height}-${raster ? 'raster' : 'svg'}.png`);
  await page.screenshot({ path: file });
  const stats = await page.evaluate(() => window.__svRaster?.() ?? null);
  if (errors.length) console.log('page errors:', errors);
  await page.close();
  return { file, stats };
}

try {
  const diff = await browser.newPage();
  console.log(`realm interiors, SVG path against raster path (a pixel differs when a channel is off by more than ${CHANNEL}; held: at most ${HELD * 100} %)`);
  for (const slug of slugs) {
    for (const size of sizes) {
      const svg = await shoot(slug, size, 0);
      const raster = await shoot(slug, size, 1);
      const r = await pixelDifference(diff, svg.file, raster.file, CHANNEL);
      const st = raster.stats;
      const mib = (n) => (n / 2 ** 20).toFixed(1);
      console.log(`  ${slug.padEnd(16)} ${size.join('x').padEnd(8)} ${(r.differ * 100).toFixed(2)} % of pixels differ, mean channel difference ${r.mean.toFixed(2)} ${r.differ <= HELD ? '(within)' : '(OVER the tolerance)'}`
        + (st ? `; bitmaps ${st.tiles} tiles, ${mib(st.bytes)} MiB (budget ${mib(st.budgetBytes)} MiB over the five layers)` : '; the raster path did not come up'));
    }
  }
  console.log(`screenshots in ${outDir}`);
} finally {
  await browser.close();
  await server.stop();
}
