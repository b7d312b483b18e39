// The tome with its boards as bitmaps against the stylesheet's own boards (gradients, blurred box shadows,
// page edges, bands and the inline cover drawing), resting and part-way through the opening, in Chromium:
// prints the pixel difference and leaves both pictures in --shots DIR (default /tmp/tome-boards) to look at.
//   node site/scenes/tome/boards-compare.mjs
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { launchBrowser, startServer } from '../../tests/e2e/harness.mjs';
import { option } from '../../tests/support/web-views.mjs';
import { pixelDifference } from '../../tests/support/pixels.mjs';

const shots = option('--shots', '/tmp/tome-boards');
mkdirSync(shots, { recursive: true });
// The stylesheet's boards: the cover drawing never loads as an image, so no bitmap is made.
const unbaked = () => { HTMLImageElement.prototype.decode = () => Promise.reject(new Error('no bitmaps')); };
const server = await startServer();
const browser = await launchBrowser();
try {
  const pictures = {};
  for (const [name, before] of [['bitmaps', null], ['stylesheet', unbaked]]) {
    const page = await browser.newPage({ viewport: { width: 1440, height: 900 }, reducedMotion: 'reduce' });
    await page.addInitScript(() => localStorage.setItem('ostmere.quality', 'low'));
    if (before) await page.addInitScript(before);
    await page.goto(server.url);
    await page.waitForSelector(before ? '.sv-tome-drawing path' : '.sv-tome-baked .sv-tome-drawing path', { state: 'attached' });
    await page.addStyleTag({ content: '* { cursor: none !important; } .sv-cursor-eye { display: none !important; }' });
    await page.evaluate(() => document.fonts.ready);
    pictures[name] = [await page.screenshot({ path: join(shots, `${name}-resting.png`) })];
    // Part-way through the opening: the transitions paused at 900 ms.
    await page.evaluate(() => /** @type {HTMLElement} */ (document.querySelector('.sv-tome-button')).click());
    await page.waitForSelector('.sv-tome-opening');
    await page.evaluate(() => { for (const a of document.getAnimations()) { a.pause(); a.currentTime = 900; } });
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    pictures[name].push(await page.screenshot({ path: join(shots, `${name}-opening.png`) }));
    await page.close();
  }
  const page = await browser.newPage();
  for (const [i, when] of [[0, 'resting'], [1, 'opening at 900 ms']]) {
    const r = await pixelDifference(page, pictures.bitmaps[i], pictures.stylesheet[i], 8);
    console.log(`${when}: ${(r.differ * 100).toFixed(2)} % of pixels differ by more than 8 of 255; largest channel difference ${r.largest}`);
  }
  console.log(`pictures in ${shots}`);
} finally {
  await browser.close();
  await server.stop();
}
