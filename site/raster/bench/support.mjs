// Which of our web views raster in a worker: loads the world page with the raster path asked for in
// WebKitGTK (MiniBrowser) and Chromium and prints whether the plate came up as bitmaps from the raster
// worker (which probes OffscreenCanvas with a 2D context and Path2D itself) or as SVG paths. Prints only.
//   node site/raster/bench/support.mjs [--shots DIR]
import { startServer } from '../../tests/e2e/harness.mjs';
import { frameHelpers, needDisplay, openSessions, option } from '../../tests/support/web-views.mjs';

needDisplay(1440, 900);
const engines = option('--engines', 'webkit,chromium').split(',');
const probe = `(async () => {
  ${frameHelpers}
  await until(() => document.querySelector('.sv-raster canvas, svg[data-plate] [data-layer="far"] path'), 60000);
  await sleep(1500);
  done(JSON.stringify({ bitmaps: document.querySelectorAll('.sv-raster canvas').length,
    farPaths: document.querySelectorAll('svg[data-plate] [data-layer="far"] path').length,
    bitmaprenderer: !!document.createElement('canvas').getContext('bitmaprenderer'), raster: window.__svRaster ? window.__svRaster() : null, ua: navigator.userAgent }));
})();`;
const server = await startServer();
const sessions = await openSessions(engines, { width: 1440, height: 900 });
try {
  for (const e of engines) {
    const r = await sessions[e].run(`${server.url}?raster=1&at=world`, probe, { storage: { 'ostmere.quality': 'high' }, shots: option('--shots', null) });
    console.log(`${e.padEnd(9)} rasters in a worker: ${r.bitmaps > 0 ? 'yes' : 'no (the SVG path stands in)'}; plate drawn as ${r.bitmaps} bitmaps, ${r.farPaths} far paths; page bitmaprenderer ${r.bitmaprenderer}`);
    console.log(`          ${r.ua}`);
  }
} finally {
  for (const s of Object.values(sessions)) await s.close();
  await server.stop();
}
