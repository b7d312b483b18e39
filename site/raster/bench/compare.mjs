// The same pictures by both drawing paths: the world page's plate drawn as SVG paths and as bitmaps from
// the raster worker, at 1x, 3x and 8x the whole-plate fit, in Chromium and WebKitGTK (or the --engines named),
// and the pixel difference between them. A pixel differs when any channel is off by more than 32 of 255
// (antialiasing of the same edge differs by less); the tolerance held is 3 % of the pixels differing.
// Screenshots of both go to --shots DIR (default /tmp/raster-compare) to look at.
//   node site/raster/bench/compare.mjs [--zooms 1,3,8] [--engines chromium,webkit] [--shots DIR]
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { startServer } from '../../tests/e2e/harness.mjs';
import { frameHelpers, needDisplay, openSessions, option } from '../../tests/support/web-views.mjs';
import { pixelDifference, SAME_PICTURE } from '../../tests/support/pixels.mjs';

const W = 1440, H = 900;
needDisplay(W, H);
const zooms = option('--zooms', '1,3,8').split(',').map(Number);
const engines = option('--engines', 'chromium,webkit').split(',');
const shots = option('--shots', '/tmp/raster-compare');
const { channel: CHANNEL, held: HELD } = SAME_PICTURE;
mkdirSync(shots, { recursive: true });

// Walks nowhere: zooms about the view's middle to each zoom and waits until the drawing has settled (the
// detailed scene in, the tiles mounted, and on the raster path every wanted bitmap drawn).
const probe = (tag) => `(async () => { try {
  ${frameHelpers}
  const root = () => document.querySelector('.sv-atlas');
  const wheel = (factor) => root().dispatchEvent(new WheelEvent('wheel', { deltaY: -Math.log(factor) / 0.0016, deltaMode: 0,
    clientX: innerWidth / 2, clientY: innerHeight / 2, bubbles: true, cancelable: true }));
  const zoom = () => { const s = window.__svPerf().scene; return s.scale / s.fit; };
  await until(() => document.querySelector('svg[data-plate] [data-layer="far"] path, .sv-raster canvas') && window.__svPerf, 60000);
  await until(() => performance.getEntriesByName('sv-plate-detail').length > 0, 90000);
  const s = document.createElement('style');
  s.textContent = '.sv-atlas-ship, .sv-atlas-pulse, .sv-atlas-walker, .sv-atlas-help { visibility: hidden !important; } * { animation: none !important; }';
  document.head.append(s);
  for (const at of ${JSON.stringify(zooms)}) {
    wheel(at / zoom());
    await until(() => Math.abs(zoom() / at - 1) < 0.002, 8000);
    const settled = () => { const st = window.__svPerf().scene; const r = window.__svRaster ? window.__svRaster() : null;
      return st.tilesTotal >= st.tilesOn && (!r || r.inFlight === 0); };
    let calm = 0;
    await until(() => { calm = settled() ? calm + 1 : 0; return calm > 8; }, 20000);
    await sleep(300);
    await window.__benchShot('${tag}-' + at + 'x');
  }
  done('{}');
} catch (e) { done(JSON.stringify({ error: String(e && e.stack || e) })); } })();`;

const server = await startServer();
const sessions = await openSessions(engines, { width: W, height: H });
try {
  for (const e of engines) {
    for (const [tag, q] of [['svg', 0], ['raster', 1]]) {
      const r = await sessions[e].run(`${server.url}?raster=${q}&at=world`, probe(tag), { storage: { 'ostmere.quality': 'high' }, shots });
      if (r.error) throw new Error(`${e}, ${tag} path: ${r.error}`);
    }
  }
  // The difference is counted in a page of its own, from the two screenshots.
  const { chromium } = await import('playwright-core');
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] });
  const page = await browser.newPage();
  console.log(`pixel difference, SVG path against raster path (a pixel differs when a channel is off by more than ${CHANNEL}; held: at most ${HELD * 100} %)`);
  for (const e of engines) {
    const name = e === 'webkit' ? 'webkitgtk' : e;
    for (const at of zooms) {
      const shot = (tag) => join(shots, `${name}-${tag}-${at}x.png`);
      const r = await pixelDifference(page, shot('svg'), shot('raster'), CHANNEL);
      console.log(`  ${e.padEnd(9)} ${String(at).padStart(2)}x fit: ${(r.differ * 100).toFixed(2)} % of pixels differ, mean channel difference ${r.mean.toFixed(2)} ${r.differ <= HELD ? '(within)' : '(OVER the tolerance)'}`);
    }
  }
  await browser.close();
  console.log(`screenshots in ${shots}`);
} finally {
  for (const s of Object.values(sessions)) await s.close();
  await server.stop();
}
