// Screenshots of every place at the desktop window's size, opened by the address with a scroll that holds
// every outer piece (so every inner location is granted): the entry view, and the same after a short walk.
//   node site/scenes/place/bench/screens.mjs [OUTDIR]     (default /tmp/place-screens)
import { mkdirSync, readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { launchBrowser, startServer } from '../../../tests/e2e/harness.mjs';

const data = (name) => JSON.parse(readFileSync(resolve(import.meta.dirname, '../../../../world/data', name), 'utf8'));
const moods = ['sleeping', 'watchful', 'empty', 'ringed', 'inverted', 'enormous', 'trembling', 'angry'];
const ids = [
  ...data('inner-realms.json').innerRealms.map((r) => r.id),
  'sea-ghost-ship', 'lunar-lands', 'whimsical-castle', 'inner-lunar-lands', 'inner-whimsical-castle',
  ...data('sky.json').bodies.filter((b) => b.kind === 'planet' && moods.includes(b.character)).map((b) => b.id),
];
const only = process.argv.slice(3);
const out = process.argv[2] ?? '/tmp/place-screens';
mkdirSync(out, { recursive: true });
const scroll = JSON.stringify({
  version: 6, discoveredRealms: [], metArtists: [], heldPieceIds: data('pieces.json').map((p) => p.id),
  completedArtifactIds: [], innerVisited: [], heardFrom: [], openedPortalIds: [], discoveryIds: [], celestialSeen: [],
  seaSighted: [], wormholeStep: 0, lastRealmSlug: null, updatedAt: 1,
});

const server = await startServer();
const browser = await launchBrowser();
try {
  for (const id of only.length ? only : ids) {
    const page = await browser.newPage({ viewport: { width: 1440, height: 900 } });
    await page.addInitScript((s) => {
      localStorage.setItem('ostmere.quality', 'high');
      localStorage.setItem('ostmere.scroll.v1', s);
    }, scroll);
    await page.goto(`${server.url}?place=${id}`);
    try {
      await page.waitForSelector('.sv-place-reader', { timeout: 20_000 });
      await page.waitForTimeout(1500);
      await page.screenshot({ path: `${out}/${id}.png` });
      await page.keyboard.down('w');
      await page.waitForTimeout(900);
      await page.keyboard.up('w');
      await page.waitForTimeout(1200);
      await page.screenshot({ path: `${out}/${id}-walked.png` });
      console.log(`${id}: ${out}/${id}.png`);
    } catch (error) {
      console.log(`${id}: not shown (${String(error).split('\n')[0]})`);
    }
    await page.close();
  }
} finally {
  await browser.close();
  await server.stop();
}
