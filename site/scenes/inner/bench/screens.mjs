// Screenshots of the Inner Lands at 1440 × 900: the whole map, three open vignettes up close, a closed
// location, an inhabitant's line and the title. Written to /tmp/inner-shots (or the folder given).
// Run from site/ after a build: node scenes/inner/bench/screens.mjs [OUT_DIR]
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { innerWalker, openInner, settle, startSite, tapInner } from './open.mjs';

const outDir = process.argv[2] ?? '/tmp/inner-shots';
mkdirSync(outDir, { recursive: true });
const site = await startSite();
const shot = async (page, name) => {
  const file = join(outDir, `${name}.png`);
  await page.screenshot({ path: file });
  console.log(file);
};
const wheel = async (page, steps, delta) => {
  await page.mouse.move(720, 450);
  for (let i = 0; i < steps; i++) await page.mouse.wheel(0, delta);
};

try {
  // The whole map: zoomed out to its limit, the walker at the Counted Grove near the middle.
  {
    const { page, errors } = await openInner(site, 'inner-dream-grove');
    await settle(page);
    await shot(page, 'arrival-dream-grove');
    await wheel(page, 12, 400);
    await settle(page);
    await shot(page, 'whole');
    if (errors.length) console.log('page errors:', errors);
    await page.close();
  }
  // Three open vignettes up close, each at its arrival and zoomed in further.
  for (const id of ['inner-crystal-caves', 'inner-the-throne', 'inner-magik-sector', 'inner-titan-age', 'inner-eudaimonia-city']) {
    const { page } = await openInner(site, id);
    await settle(page);
    await shot(page, `open-${id}`);
    await wheel(page, 4, -300);
    await settle(page);
    await shot(page, `close-${id}`);
    await page.close();
  }
  // A closed location: the Unfinished Room waits on three visits, seen from the Occupied Seat.
  {
    const { page } = await openInner(site, 'inner-the-throne');
    await tapInner(page, { x: 2370, y: 470 });
    await page.waitForTimeout(1500);
    await settle(page);
    await shot(page, 'closed-unfinished-room');
    await page.close();
  }
  // An inhabitant's line: the first voice of the Open Face.
  {
    const { page } = await openInner(site, 'inner-crystal-caves');
    await tapInner(page, { x: 1700 - 170, y: 1129 + 120 });
    await page.getByText('it says').waitFor({ timeout: 20_000 });
    await settle(page);
    await shot(page, 'line');
    await page.close();
  }
  // The title at the top of the map: a drag pans the camera there and holds it.
  {
    const { page } = await openInner(site, 'inner-the-throne');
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
