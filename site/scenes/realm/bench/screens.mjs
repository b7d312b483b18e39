// Screenshots of the realm interiors: all thirteen at 1440 × 900, one at 880 × 620, and one with a bubble,
// the overheard line and the panel. Written to /tmp/realm-shots (or the folder given as the first argument).
// Run from site/ after a build: node scenes/realm/bench/screens.mjs [OUT_DIR] [slug ...]
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import { serveOut } from './serve-out.mjs';

const outDir = process.argv[2] ?? '/tmp/realm-shots';
const only = process.argv.slice(3);
const slugs = only.length ? only : [
  'autumnal-realm', 'the-throne', 'crystal-caves', 'the-archives', 'dead-flora-realm', 'warped-woods', 'outer-drift',
  'magik-sector', 'titan-age', 'eudaimonia-city', 'dream-grove', 'rebirth', 'thalrose',
];
mkdirSync(outDir, { recursive: true });

const server = await serveOut();
const browser = await chromium.launch({
  executablePath: process.env.OSTMERE_CHROMIUM ?? '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--no-first-run'],
});

async function open(slug, viewport) {
  // Reduced motion: the figures stand at rest and the ink is in at once, so a shot shows the drawing itself.
  const page = await browser.newPage({ viewport, reducedMotion: 'reduce' });
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.addInitScript(() => localStorage.setItem('ostmere.quality', 'high'));
  await page.goto(`${server.url}?realm=${slug}`);
  await page.locator(`.sv-realm[data-drawn="1"] .sv-realm-layer path`).first().waitFor({ timeout: 60_000 });
  await page.waitForTimeout(300);
  return { page, errors };
}

try {
  for (const slug of slugs) {
    const { page, errors } = await open(slug, { width: 1440, height: 900 });
    const file = join(outDir, `${slug}.png`);
    await page.screenshot({ path: file });
    const paths = await page.locator('.sv-realm-scene path').count();
    console.log(`${file}  ${paths} path elements${errors.length ? `  ERRORS ${errors.join(' | ')}` : ''}`);
    await page.close();
  }
  {
    const { page } = await open(slugs[0], { width: 880, height: 620 });
    await page.screenshot({ path: join(outDir, `${slugs[0]}-880x620.png`) });
    console.log(join(outDir, `${slugs[0]}-880x620.png`));
    await page.close();
  }
  {
    // A bubble and the overheard line: the first interactive character of the realm, clicked for real.
    const slug = only.length ? slugs[0] : 'outer-drift';
    const { page } = await open(slug, { width: 1440, height: 900 });
    const hits = page.locator('.sv-npc-hit[pointer-events="all"]');
    const n = await hits.count();
    for (let i = 0; i < n; i++) {
      await hits.nth(i).click({ force: true });
      if (await page.locator('.sv-npc-bubble').count()) break;
    }
    await page.waitForTimeout(300);
    await page.screenshot({ path: join(outDir, `${slug}-bubble.png`) });
    console.log(join(outDir, `${slug}-bubble.png`));
    await page.close();
  }
} finally {
  await browser.close();
  await server.stop();
}
