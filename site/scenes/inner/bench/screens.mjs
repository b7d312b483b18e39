// Screenshots of the Inner Lands at 1440 × 900 with every location open: the whole map, every location at
// its arrival zoom, a closed location, an inhabitant's line and the title. Written to /tmp/inner-shots (or
// the folder given). Run from site/ after a build: node scenes/inner/bench/screens.mjs [OUT_DIR]
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { arriveInner, innerRealms, innerWalker, openInner, prerequisites, settle, startSite, tapInner } from './open.mjs';

const outDir = process.argv[2] ?? '/tmp/inner-shots';
mkdirSync(outDir, { recursive: true });
const site = await startSite();
const shot = async (page, name) => {
  const file = join(outDir, `${name}.png`);
  await page.screenshot({ path: file });
  console.log(file);
};
const open = (id, options = {}) => openInner(site, id, { visited: prerequisites, ...options });

try {
  // The whole map, zoomed out to its limit from the Counted Grove near the middle.
  {
    const { page, errors } = await open('inner-dream-grove');
    await page.mouse.move(720, 450);
    for (let i = 0; i < 12; i++) await page.mouse.wheel(0, 400);
    await settle(page);
    await shot(page, 'whole');
    if (errors.length) console.log('page errors:', errors);
    await page.close();
  }
  // Every location as the player lands on it: the camera at 2.4 × fit on the walker, clamped to the map.
  for (const { id } of innerRealms) {
    const { page, errors } = await open(id);
    await settle(page);
    await shot(page, `arrive-${id.slice('inner-'.length)}`);
    if (errors.length) console.log(id, 'page errors:', errors);
    await page.close();
  }
  // A closed location: without the visits it waits on, the Unfinished Room is a broken ring.
  {
    const { page } = await open('inner-the-shelf', { visited: [] });
    const room = innerRealms.find((r) => r.id === 'inner-the-unfinished-room').at;
    await tapInner(page, room);
    await arriveInner(page, room, 60);
    await settle(page);
    await shot(page, 'closed-unfinished-room');
    await page.close();
  }
  // An inhabitant's line: the first voice of the Open Face.
  {
    const { page } = await open('inner-crystal-caves');
    const caves = innerRealms.find((r) => r.id === 'inner-crystal-caves').at;
    await tapInner(page, { x: caves.x - 170, y: caves.y + 120 });
    await page.getByText('it says').waitFor({ timeout: 20_000 });
    await settle(page);
    await shot(page, 'line');
    await page.close();
  }
  // The title at the top of the map: a drag pans the camera there and holds it.
  {
    const { page } = await open('inner-the-throne');
    await settle(page);
    const w = await innerWalker(page);
    await page.mouse.move(720, 450);
    await page.mouse.down();
    const dx = (w.x - 2944) * w.s, dy = (w.y - 330) * w.s;
    for (let i = 1; i <= 10; i++) await page.mouse.move(720 + (dx * i) / 10, 450 + (dy * i) / 10);
    await page.mouse.up();
    await settle(page);
    await shot(page, 'title');
    await page.close();
  }
} finally {
  await site.close();
}
