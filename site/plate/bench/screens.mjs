// Screenshots of the plate at the desktop window's size: whole, and zoomed in near the start.
//   node site/plate/bench/screens.mjs OUTDIR
import { launchBrowser, openPage, startServer } from '../../tests/e2e/harness.mjs';
import { plateDrawn } from '../../tests/e2e/plate-state.mjs';

const out = process.argv[2] ?? '.';
const server = await startServer();
const browser = await launchBrowser();
try {
  const page = await openPage(browser, `${server.url}?at=world`);
  await plateDrawn(page);
  await page.waitForFunction(() => performance.getEntriesByName('sv-plate-detail').length > 0, null, { timeout: 120_000 });
  await page.mouse.move(1200, 800);
  await page.waitForTimeout(800);
  await page.screenshot({ path: `${out}/plate-whole.png` });
  const wheel = async (f, x = 720, y = 450) => {
    await page.mouse.move(x, y);
    await page.mouse.wheel(0, -Math.log(f) / 0.0016);
  };
  for (const [f, name] of /** @type {[number, string][]} */ ([[1.6, 'mid'], [3, 'near'], [8, 'micro']])) {
    await wheel(f);
    // Let the camera settle and the tiles fill in.
    await page.waitForTimeout(3500);
    await page.screenshot({ path: `${out}/plate-${name}.png` });
    await wheel(1 / f);
    await page.waitForTimeout(1500);
  }
  await page.close();
} finally {
  await browser.close();
  await server.stop();
}
