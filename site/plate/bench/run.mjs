// The plate view's figures in headless Chromium at the desktop window's size and the high tier's density:
// the passes' generation and transfer, strokes, buckets, mounted paths whole and zoomed, and frame times
// while walking at 3x fit and while zooming in and out. Prints figures; asserts nothing.
//
//   node site/plate/bench/run.mjs            (OSTMERE_HOST may name another host executable)
import { launchBrowser, openPage, startServer } from '../../tests/e2e/harness.mjs';
import { plateDrawn } from '../../tests/e2e/plate-state.mjs';

const W = 1440;
const H = 900;

const server = await startServer();
const browser = await launchBrowser();
try {
  const page = await openPage(browser, `${server.url}?at=world`);
  await page.evaluate(() => localStorage.setItem('ostmere.quality', 'high'));
  await page.goto(`${server.url}?at=world`);
  await plateDrawn(page);
  await page.waitForFunction(() => performance.getEntriesByName('sv-plate-detail').length > 0, null, { timeout: 120_000 });
  const passes = await page.evaluate(() => ['sv-plate-quick', 'sv-plate-detail'].map((n) => performance.getEntriesByName(n)[0]?.detail ?? null));

  // The statistics' count of the mounted paths (on the raster path, those the bitmaps are drawn from).
  const paths = () => page.evaluate(() => window.__svPerf().scene.mapNodes);
  const wheel = async (factor) => {
    await page.mouse.move(W / 2, H / 2);
    await page.mouse.wheel(0, -Math.log(factor) / 0.0016);
  };
  await page.waitForTimeout(500);
  const whole = await paths();
  const scene = await page.evaluate(() => window.__svPerf().scene);

  // 3x fit, walking for 10 s.
  await wheel(3);
  await page.waitForTimeout(3000);
  const zoomed3 = await paths();
  await page.evaluate(() => window.__svPerfReset());
  await page.keyboard.down('d');
  await page.waitForTimeout(5000);
  await page.keyboard.up('d');
  await page.keyboard.down('s');
  await page.waitForTimeout(5000);
  await page.keyboard.up('s');
  const walking = await page.evaluate(() => window.__svPerf());

  // Zooming in and out for 8 s.
  await page.evaluate(() => window.__svPerfReset());
  const t0 = Date.now();
  let inward = true;
  let steps = 0;
  while (Date.now() - t0 < 8000) {
    await wheel(inward ? 1.25 : 0.8);
    steps++;
    if (steps % 10 === 0) inward = !inward;
    await page.waitForTimeout(60);
  }
  const zooming = await page.evaluate(() => window.__svPerf());

  // Deep in: near and micro tiles.
  await wheel(8 / 3);
  await page.waitForTimeout(4000);
  const zoomed8 = await paths();
  const deep = await page.evaluate(() => window.__svPerf().scene);

  const row = (label, value) => console.log(`${label.padEnd(34)} ${value}`);
  const ms = (v) => (v == null ? '–' : `${v.toFixed(1)} ms`);
  for (const p of passes) {
    if (!p) continue;
    row(`${p.pass} pass generation`, ms(p.generateMs));
    row(`${p.pass} pass transfer`, ms(p.transferMs));
    row(`${p.pass} pass strokes (cost)`, p.cost);
    row(`${p.pass} pass buckets`, p.buckets);
    row(`${p.pass} pass near/micro tiles`, `${p.nearTiles} / ${p.microTiles}`);
    if (p.stages?.length) row(`${p.pass} pass stages`, p.stages.map((s) => `${s.stage} ${s.ms.toFixed(0)}`).join(', '));
  }
  row('mounted paths, whole plate', whole);
  row('mounted paths, 3x fit', zoomed3);
  row('mounted paths, 8x fit', `${zoomed8} (tiles ${deep.tilesTotal}, visible ${deep.visibleNodes})`);
  row('fit', scene.fit.toFixed(5));
  const frames = (label, snap) => {
    for (const f of snap.frames) {
      row(`${label}: ${f.activity}`, `${f.frames} frames, ${f.fps} fps, avg ${f.avgMs} ms, p50 ${f.p50Ms}, p95 ${f.p95Ms}, worst ${f.worstMs}`);
    }
    const c = snap.counters;
    row(`${label}: counters`, `cameraWrites ${c.cameraWrites}, scaleChanges ${c.scaleChanges}, zooms ${c.zooms}, renders AtlasMap ${c.renders.AtlasMap ?? 0}`);
  };
  frames('walking 10 s at 3x fit', walking);
  frames('zooming in and out 8 s', zooming);
  await page.close();
} finally {
  await browser.close();
  await server.stop();
}
