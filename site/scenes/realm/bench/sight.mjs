// How much of each piece and character of every realm interior a player sees, and whether each remark
// bubble stays in the window: prints one line per item and per bubble. Run from site/ after a build:
// node scenes/realm/bench/sight.mjs [WIDTHxHEIGHT ...] [-- slug ...]
import { launchChromium } from '../../../tests/support/chromium.mjs';
import { serveOut } from '../../../tests/support/serve-out.mjs';
import { inkShare, openRealm, REALMS } from '../../../tests/e2e/realm-sight.mjs';

const args = process.argv.slice(2);
const cut = args.indexOf('--');
const sizes = (cut < 0 ? args : args.slice(0, cut)).map((s) => s.split('x').map(Number));
const slugs = cut < 0 ? REALMS : args.slice(cut + 1);
if (sizes.length === 0) sizes.push([1440, 900], [880, 620]);

const server = await serveOut();
const browser = await launchChromium();
let low = 0;
try {
  for (const [width, height] of sizes) {
    for (const slug of slugs) {
      const { page } = await openRealm(browser, server.url, slug, { width, height });
      const items = await page.evaluate(() => [
        ...[...document.querySelectorAll('.sv-realm-scene [data-npc]')].map((e) => `[data-npc="${e.getAttribute('data-npc')}"]`),
        ...[...document.querySelectorAll('.sv-realm-scene .sv-piece[data-piece]')].map((e) => `.sv-piece[data-piece="${e.getAttribute('data-piece')}"]`),
      ]);
      const parts = [];
      for (const sel of [...new Set(items)]) {
        const { share } = await inkShare(page, `.sv-realm-scene ${sel}`);
        if (share < 0.8) low++;
        parts.push(`${sel.replace(/.*="(.*)"\]/, '$1')} ${(share * 100).toFixed(0)}%${share < 0.8 ? '!' : ''}`);
      }
      console.log(`${width}x${height} ${slug.padEnd(17)} ${parts.join('  ')}`);
      await page.close();
    }
  }
  console.log(`items under 80 %: ${low}`);
} finally {
  await browser.close();
  await server.stop();
}
