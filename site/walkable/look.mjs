// Screenshots of the walkable views as a player meets them, to look at after a change (written to /tmp):
// the Inner Lands with every location open (whole and at the arrival zoom), the sky with its prompt, a
// place's owner panel, the plate by a piece. Run: node site/walkable/look.mjs (after scripts/build.sh).
import { readFileSync } from 'node:fs';
import { launchBrowser, openPage, startServer } from '../tests/e2e/harness.mjs';

const world = (name) => JSON.parse(readFileSync(new URL(`../../world/data/${name}`, import.meta.url), 'utf8'));
const out = process.env.OSTMERE_SHOTS ?? '/tmp';
const server = await startServer();
const browser = await launchBrowser();
const atRest = (page, root) => page.waitForSelector(`${root}[data-sv-at-rest]`, { timeout: 60_000 });

async function shot(name, url, prepare, root, act, touch = false) {
  const page = touch
    ? await (await browser.newContext({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true })).newPage()
    : await openPage(browser, `${server.url}?at=world`);
  if (touch) await page.goto(`${server.url}?at=world`);
  await page.waitForSelector('.sv-atlas[data-sv-scene]');
  if (prepare) await page.evaluate(prepare.fn, prepare.arg);
  await page.goto(`${server.url}${url}`);
  await page.waitForSelector(`${root}[data-sv-scene]`);
  if (root === '.sv-inner') await page.waitForSelector('.sv-inner[data-drawn="1"]', { timeout: 60_000 });
  await atRest(page, root);
  if (act) await act(page);
  const file = `${out}/ostmere-${name}.png`;
  await page.screenshot({ path: file });
  console.log(file);
  await page.close();
  if (touch) await page.context().close();
}

// Every outer artifact whole and the visits the later locations wait on: every inner location open.
const pieces = world('pieces.json').filter((p) => p.artifactId.startsWith('art-')).map((p) => p.id);
const realms = world('inner-realms.json');
const list = Array.isArray(realms) ? realms : Object.values(realms).find(Array.isArray);
const visited = [...new Set(list.flatMap((l) => l.after ?? []))];
const allOpen = {
  fn: ({ pieces, visited }) => localStorage.setItem('ostmere.scroll.v1', JSON.stringify({
    ...window.__svStore.current(), heldPieceIds: pieces, innerVisited: visited, updatedAt: Date.now(),
  })),
  arg: { pieces, visited },
};
const only = process.argv[2];
if (!only || only === 'inner') await shot('inner-arrival', '?inner=inner-dream-grove', allOpen, '.sv-inner');
if (!only || only === 'inner') await shot('inner-whole', '?inner=inner-dream-grove', allOpen, '.sv-inner', async (page) => {
  await page.mouse.move(720, 450);
  for (let i = 0; i < 6; i++) await page.mouse.wheel(0, 400);
  await page.waitForFunction(() => !document.querySelector('.sv-inner').hasAttribute('data-sv-at-rest'));
  await atRest(page, '.sv-inner');
});
// On a touch screen the "Go to …" button stands below the note, never over its last line.
if (!only || only === 'inner') await shot('inner-touch', '?inner=inner-dream-grove', allOpen, '.sv-inner', null, true);
if (!only || only === 'sky') await shot('sky-prompt', '?space=1', null, '.sv-space');
if (!only || only === 'place') await shot('place-owner', '?place=lunar-lands', null, '.sv-place');
// The plate by a piece: the walker taken to the first piece lying on the plate, in a stored scroll.
const piece = (world('pieces.json').pieces ?? world('pieces.json')).find((p) => p.at && p.at.x > 1);
if (piece && (!only || only === 'plate')) {
  await shot('plate-piece', '?at=world', { fn: () => {}, arg: null }, '.sv-atlas', async (page) => {
    await page.evaluate(() => localStorage.setItem('ostmere.quality', 'high'));
    const t = await page.evaluate(() => document.querySelector('.sv-atlas-walker').style.transform);
    const [, x, y, s] = /translate3d\(([-\d.]+)px, ([-\d.]+)px, 0px?\) scale\(([-\d.]+)\)/.exec(t).map(Number);
    await page.mouse.click(x + (piece.at.x - 1434) * s, y + (piece.at.y - 1549) * s);
    await page.waitForSelector('.sv-atlas-ladder', { timeout: 60_000 });
    await atRest(page, '.sv-atlas');
  });
}
await browser.close();
await server.stop();
