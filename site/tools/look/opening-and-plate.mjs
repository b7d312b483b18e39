// Screenshots of what a player sees from the tome to the whole plate, at the desktop window's size, with
// the figures behind them: the book part-way through its opening, where focus goes, the title block and
// the help line. For looking at by eye, before and after a change; it writes nothing into the repository.
//   node site/tools/look/opening-and-plate.mjs [OUTDIR]      (default /tmp/ostmere-look)
import { mkdirSync } from 'node:fs';
import { launchBrowser, openPage, startServer } from '../../tests/e2e/harness.mjs';

const out = process.argv[2] ?? '/tmp/ostmere-look';
mkdirSync(out, { recursive: true });
const shot = (page, name, options = {}) => page.screenshot({ path: `${out}/${name}.png`, ...options });

/** What has focus, in a few words. */
const focused = (page) => page.evaluate(() => {
  const el = document.activeElement;
  if (!el || el === document.body) return 'the document body';
  return `${el.tagName.toLowerCase()}${el.getAttribute('role') ? ` role=${el.getAttribute('role')}` : ''}` +
    `${el.getAttribute('aria-label') ? ` "${el.getAttribute('aria-label')}"` : ''}${el.className ? ` .${String(el.className).split(' ')[0]}` : ''}`;
});

const server = await startServer();
const browser = await launchBrowser();
try {
  const page = await openPage(browser, server.url);
  await page.waitForSelector('.sv-tome-drawing path', { state: 'attached' });
  await page.waitForTimeout(600);
  await shot(page, 'tome');
  const box = await page.locator('.sv-tome').boundingBox();
  await shot(page, 'tome-cover', { clip: { x: box.x - 140, y: box.y - 60, width: box.width + 280, height: box.height + 120 } });

  // The keyboard player's way in: Tab to the tome, then Enter.
  await page.keyboard.press('Tab');
  await page.waitForTimeout(300);
  console.log(`after Tab: ${await focused(page)}`);
  await shot(page, 'tome-focus');
  await shot(page, 'tome-focus-cover', { clip: { x: box.x - 140, y: box.y - 60, width: box.width + 280, height: box.height + 120 } });

  await page.keyboard.press('Enter');
  const t0 = Date.now();
  const samples = [];
  for (const at of [80, 250, 500, 800, 1200]) {
    await page.waitForTimeout(Math.max(0, at - (Date.now() - t0)));
    const transform = await page.evaluate(() => {
      const body = document.querySelector('.sv-tome-body');
      return body ? getComputedStyle(body).transform : '(gone)';
    });
    samples.push(`${Date.now() - t0} ms: ${transform}`);
    if (at === 500) await shot(page, 'tome-opening-500ms');
  }
  console.log(`the book's transform while opening:\n  ${samples.join('\n  ')}`);

  await page.waitForSelector('[data-sv-phase="world"]');
  await page.waitForTimeout(200);
  console.log(`once the plate shows: ${await focused(page)}`);
  await page.waitForFunction(() => performance.getEntriesByName('sv-plate-detail').length > 0, null, { timeout: 120_000 });
  await page.mouse.move(1300, 820);
  await page.waitForTimeout(800);
  await shot(page, 'plate-opened');

  // The whole plate: title block, help line, scale bar.
  await page.keyboard.press('m');
  await page.waitForTimeout(2500);
  await shot(page, 'plate-whole');
  await shot(page, 'plate-whole-title', { clip: { x: 420, y: 0, width: 600, height: 140 } });
  await shot(page, 'plate-whole-help', { clip: { x: 0, y: 760, width: 1000, height: 140 } });

  // The title at four times the whole plate's zoom, the wheel turned over its top so the block stays in view.
  const title = await page.evaluate(() => {
    const t = [...document.querySelectorAll('[data-layer="title"] text')].find((n) => n.textContent === 'THE OSTMERE');
    if (t) {
      const r = t.getBoundingClientRect();
      return { x: r.x + r.width / 2, y: Math.max(0, r.y - 4) };
    }
    // Drawn into the bitmaps (no text element): where the whole plate, centred, puts its top line.
    const { fit } = window.__svPerf().scene;
    return { x: innerWidth / 2 + (2944 - 5888 / 2) * fit, y: Math.max(0, innerHeight / 2 + (200 - 92 - 3840 / 2) * fit - 4) };
  });
  await page.mouse.move(title.x, title.y);
  await page.mouse.wheel(0, -Math.log(4) / 0.0016);
  // Shot while the camera is held where the wheel put it (2.6 s; the view counts as at rest only once the
  // camera has gone back to the walker): after the zoom's ease, once the sharp tiles for its scale are in.
  await page.waitForTimeout(1200);
  await page.waitForFunction(() => (window.__svRaster?.().inFlight ?? 0) === 0);
  await shot(page, 'plate-title-4x');

  // Focus on the world page's own controls.
  await page.keyboard.press('Tab');
  await page.waitForTimeout(300);
  console.log(`after Tab on the plate: ${await focused(page)}`);
  await shot(page, 'world-focus');
  await page.close();
  console.log(`screenshots in ${out}`);
} finally {
  await browser.close();
  await server.stop();
}
