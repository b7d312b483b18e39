// How many animation-frame callbacks each walkable view asks for while nothing moves: the page's
// requestAnimationFrame is counted over a few seconds once the view is at rest, with no input.
// Run after scripts/build.sh: node site/walkable/bench/rest-frames.mjs [seconds]
import { launchBrowser, openPage, startServer } from '../../tests/e2e/harness.mjs';

const seconds = Number(process.argv[2] ?? 3);
/** @type {[name: string, url: string, root: string, grants?: string[] | null, zoom?: boolean][]} */
const views = [
  ['plate', '?at=world', '.sv-atlas'],
  ['plate, zoomed in', '?at=world', '.sv-atlas', null, true],
  ['place', '?place=lunar-lands', '.sv-place'],
  ['sky', '?space=1', '.sv-space'],
  ['inner', '?inner=inner-crystal-caves', '.sv-inner', ['piece-cc-1', 'piece-cc-2', 'piece-cc-3', 'piece-cc-4']],
];
const server = await startServer();
const browser = await launchBrowser();
for (const [name, url, root, grants, zoom] of views) {
  const page = await openPage(browser, `${server.url}?at=world`);
  await page.addInitScript(() => {
    const raf = window.requestAnimationFrame.bind(window);
    window.__rafCalls = 0;
    window.requestAnimationFrame = (cb) => { window.__rafCalls++; return raf(cb); };
  });
  if (grants) await page.evaluate((ids) => { for (const id of ids) window.__svStore.actions.addPiece(id); }, grants);
  await page.goto(`${server.url}${url}`);
  await page.waitForSelector(`${root}[data-sv-at-rest]`, { timeout: 60_000 });
  if (zoom) {
    await page.mouse.move(720, 450);
    await page.mouse.wheel(0, -Math.log(4) / 0.0016);
    await page.waitForFunction((r) => !document.querySelector(r).hasAttribute('data-sv-at-rest'), root);
    await page.waitForSelector(`${root}[data-sv-at-rest]`, { timeout: 60_000 });
  }
  const from = await page.evaluate(() => window.__rafCalls);
  await new Promise((done) => setTimeout(done, seconds * 1000));
  const to = await page.evaluate(() => window.__rafCalls);
  console.log(`${name.padEnd(17)} ${((to - from) / seconds).toFixed(1)} frame requests a second at rest`);
  await page.close();
}
await browser.close();
await server.stop();
