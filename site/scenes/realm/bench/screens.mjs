// Screenshots of the realm interiors: every realm at 1440 × 900 and 880 × 620 (and on a phone, 390 × 844),
// each at rest and with a remark bubble open in every depth group and the overheard line showing.
// Written to /tmp/realm-shots (or the folder given as the first argument) as SLUG-WxH.png and
// SLUG-WxH-talk.png. Run from site/ after a build: node scenes/realm/bench/screens.mjs [OUT_DIR] [slug ...]
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { launchChromium } from '../../../tests/support/chromium.mjs';
import { serveOut } from '../../../tests/support/serve-out.mjs';
import { openRealm, REALMS, twoFrames } from '../../../tests/e2e/realm-sight.mjs';

const outDir = process.argv[2] ?? '/tmp/realm-shots';
const only = process.argv.slice(3);
const slugs = only.length ? only : REALMS;
const sizes = [[1440, 900], [880, 620], [390, 844]];
mkdirSync(outDir, { recursive: true });

const server = await serveOut();
const browser = await launchChromium();

try {
  for (const [width, height] of sizes) {
    for (const slug of slugs) {
      // Reduced motion: the figures stand at rest and the ink is in at once, so a shot shows the drawing.
      const { page, errors } = await open(slug, width, height);
      const file = join(outDir, `${slug}-${width}x${height}.png`);
      await page.screenshot({ path: file });
      // One bubble per depth group: the first character of each group that talks rather than gives.
      const opened = await page.evaluate(() => {
        const seen = new Set();
        const out = [];
        for (const root of document.querySelectorAll('.sv-realm-scene .sv-npc-root')) {
          const depth = root.closest('[data-depth]')?.getAttribute('data-depth');
          if (!seen.has(depth)) { seen.add(depth); out.push(root.getAttribute('data-npc')); }
        }
        return out;
      });
      for (const id of opened) {
        const before = await page.locator('.sv-npc-bubble').count();
        await page.locator(`.sv-realm-scene [data-npc="${id}"] .sv-npc-hit`).first().click({ force: true });
        // A carrier gives its piece instead: close the card and ask again.
        if (await page.getByRole('dialog').count()) {
          await page.keyboard.press('Escape');
          await page.getByRole('dialog').waitFor({ state: 'detached' });
          await page.locator(`.sv-realm-scene [data-npc="${id}"] .sv-npc-hit`).first().click({ force: true });
        }
        await page.waitForFunction((n) => document.querySelectorAll('.sv-npc-bubble').length > n, before, { timeout: 5000 }).catch(() => {});
      }
      await twoFrames(page);
      await page.screenshot({ path: join(outDir, `${slug}-${width}x${height}-talk.png`) });
      console.log(`${file}${errors.length ? `  ERRORS ${errors.join(' | ')}` : ''}`);
      await page.close();
    }
  }
} finally {
  await browser.close();
  await server.stop();
}

function open(slug, width, height) {
  return openRealm(browser, server.url, slug, { width, height });
}
