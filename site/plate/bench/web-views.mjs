// The plate in both web views of our platforms, side by side in one run, with the same in-page probes:
// WebKitGTK (the desktop window's engine on Linux, through WebKitWebDriver and MiniBrowser) and Chromium
// (the Windows web view's engine, through playwright-core). For each it prints walking at the whole plate,
// 3x and 8x fit, zooming in and out with the wheel, the opening (tome click to the first drawn plate frame)
// and the frames while the detailed scene arrives, then WebKitGTK's figures over Chromium's, with the load
// average beside every round, and the processor time the engine's processes spent per frame (less
// sensitive to other work on the machine than the frame gaps). Prints figures; asserts nothing.
//
//   node site/plate/bench/web-views.mjs [--rounds N] [--tier high|medium|low] [--only floor,walk,zoom,opening]
//                                       [--engines webkit,chromium] [--shots DIR]
//     --tier: the pinned quality tier (default high); --shots: screenshots of each zoom from both engines.
//     --hide SELECTOR: an experiment; hides what the selector matches before measuring (which layer costs?).
//     --css TEXT: an experiment; style rules added before measuring.
//     --zooms 1,3,8: the zooms walked at, in times the whole-plate fit.
//     --webkit-args 'A B': more MiniBrowser options (WebKitSettings properties, e.g. '--enable-webgl=false').
//     --variants svg,raster: measures the walk, the zoom and the opening once per drawing path (the plate's
//       pen work as SVG paths or as bitmaps from the raster worker, a layer per zoom quantum, or with
//       raster-canvas composed in one canvas), alternated within each round; prints the
//       raster path's bitmap budget and what it held. A variant written as address options
//       (`raster=1+raster-compose=canvas`) is the page with those options.
//     --out DIR: serves a built site folder (e.g. site/out after `npx vite build`) instead of the host's.
//   Runs itself under xvfb-run when there is no display. OSTMERE_HOST may name another host executable.
//   WebKitGTK draws by the path the desktop host picks (shared memory where there is no GPU render node);
//   WEBKIT_DISABLE_DMABUF_RENDERER=0 measures its default path instead.
//   WEBKIT_LOG=FILE JSC_logGC=Basic: WebKitGTK's own garbage collections written to FILE.
// Needs: apt packages webkit2gtk-driver, xvfb, chromium; playwright-core in site/node_modules.
import { mkdirSync, readFileSync } from 'node:fs';
import { serveOut } from '../../tests/support/serve-out.mjs';
import { startServer } from '../../tests/e2e/harness.mjs';
import { formatFigures, frameHelpers, measureRound, needDisplay, openSessions, option, printRows } from '../../tests/support/web-views.mjs';

const palette = JSON.parse(readFileSync(new URL('../../../world/data/palette.json', import.meta.url), 'utf8'));

const W = 1440;
const H = 900;
needDisplay(W, H);

const rounds = Number(option('--rounds', '1'));
const tier = option('--tier', 'high');
const only = new Set(option('--only', 'floor,walk,zoom,opening').split(','));
const engines = option('--engines', 'webkit,chromium').split(',');
const shots = option('--shots', null);
const hide = option('--hide', '');
const css = option('--css', '');
const siteOut = option('--out', null);
const browserArgs = (option('--webkit-args', '') || '').split(' ').filter(Boolean);
// --css-variants 'RULES||RULES': more variants, each the page with those style rules added (named css1, css2, ...).
const cssVariants = (option('--css-variants', '') || '').split('||').filter(Boolean);
const variants = [...option('--variants', 'page').split(','), ...cssVariants.map((_, i) => `css${i + 1}`)];
const variantCss = (v) => (/^css\d+$/.test(v) ? cssVariants[Number(v.slice(3)) - 1] : '');
// A variant written as address options (`raster-tile=512+x=1`) is the page with those options added.
const variantQuery = (v) => ({ raster: 'raster=1&', 'raster-canvas': 'raster=1&raster-compose=canvas&', svg: 'raster=0&' })[v]
  ?? (v.includes('=') ? `${v.replaceAll('+', '&')}&` : '');

// In-page helpers for the plate's probes: the plate's scale over its fit from the page's own instruments,
// and wheel steps as the view reads them.
const helpers = `
  ${frameHelpers}
  const root = () => document.querySelector('.sv-atlas');
  const wheel = (factor) => root().dispatchEvent(new WheelEvent('wheel', { deltaY: -Math.log(factor) / 0.0016, deltaMode: 0,
    clientX: innerWidth / 2, clientY: innerHeight / 2, bubbles: true, cancelable: true }));
  const zoom = () => { const s = window.__svPerf().scene; return s.scale / s.fit; };
  const activity = (name) => (window.__svPerf().frames.find((f) => f.activity === name) || null);
  const drawn = () => document.querySelector('svg[data-plate] [data-layer="far"] path, .sv-raster canvas');
  const plateReady = () => until(() => drawn() && window.__svPerf, 60000)
    .then(() => until(() => performance.getEntriesByName('sv-plate-detail').length > 0, 90000));
`;

// Walking held a then d (out and back, so every round walks the same ground) at each zoom, then zooming.
const walkProbe = `(async () => {
  ${helpers}
  const out = { walk: {}, zoom: null };
  await plateReady();
  if (HIDE || CSS) { const s = document.createElement('style'); s.textContent = (HIDE ? HIDE + ' { display: none !important; }' : '') + CSS; document.head.append(s); }
  await sleep(1500);
  for (const at of WALK_ZOOMS) {
    wheel(at / zoom());
    await sleep(1800);
    if (SHOTS) { await window.__benchShot('walk-' + at + 'x'); continue; }
    window.__svPerfReset();
    const stop = recorder();
    key('keydown', 'a'); await sleep(2500); key('keyup', 'a');
    key('keydown', 'd'); await sleep(2500); key('keyup', 'd');
    out.walk[at + 'x'] = { ...figures(stop()), zoom: +zoom().toFixed(2), walking: activity('walking') };
  }
  if (DO_ZOOM && !SHOTS) {
    wheel(1 / zoom());
    await sleep(1500);
    window.__svPerfReset();
    const stop = recorder();
    const t0 = performance.now();
    for (let step = 0; performance.now() - t0 < 5000; step++) {
      wheel(Math.floor(step / 10) % 2 === 0 ? 1.25 : 0.8);
      await sleep(60);
    }
    out.zoom = { ...figures(stop()), zooming: activity('zooming') };
  }
  out.raster = window.__svRaster ? window.__svRaster() : null;
  done(JSON.stringify(out));
})();`;

// The opening as a player meets it: the tome is shown a second, clicked, and every frame is kept until the
// detailed scene has arrived and half a second more.
const openingProbe = `(async () => {
  ${helpers}
  const button = () => document.querySelector('[aria-label="Open the tome and enter the Ostmere"]');
  await until(button, 30000);
  if (CSS) { const s = document.createElement('style'); s.textContent = CSS; document.head.append(s); }
  await sleep(1000);
  const frames = []; let plateSeen = null, plateAt = null, on = true;
  const loop = (t) => {
    frames.push(t);
    // The frame that first shows the plate is presented when the next one begins. The plate is drawn
    // beneath the tome before it is shown, so it counts only once the world phase has come.
    if (plateSeen !== null && plateAt === null) plateAt = t;
    if (plateSeen === null && document.querySelector('[data-sv-phase="world"] svg[data-plate] [data-layer="far"] path, [data-sv-phase="world"] .sv-raster canvas')) plateSeen = t;
    if (on) requestAnimationFrame(loop);
  };
  requestAnimationFrame(loop);
  await sleep(50);
  const clickAt = performance.now();
  button().click();
  await until(() => plateAt !== null, 60000);
  await until(() => performance.getEntriesByName('sv-plate-detail').length > 0, 90000);
  await sleep(500);
  on = false;
  const quick = performance.getEntriesByName('sv-plate-quick')[0];
  const detail = performance.getEntriesByName('sv-plate-detail')[0];
  const gaps = (from, to) => { const g = []; for (let i = 1; i < frames.length; i++) if (frames[i - 1] >= from && frames[i] <= to) g.push(frames[i] - frames[i - 1]); return g; };
  const detailEnd = detail ? detail.startTime + detail.duration : null;
  done(JSON.stringify({
    clickToPlate: plateAt === null ? null : Math.round(plateAt - clickAt),
    quickAfterClick: quick ? Math.round(quick.startTime + quick.duration - clickAt) : null,
    detailAfterPlate: detailEnd === null || plateAt === null ? null : Math.round(detailEnd - plateAt),
    opening: figures(gaps(clickAt, plateAt ?? clickAt)),
    handover: detailEnd === null ? null : figures(gaps(plateAt, detailEnd + 500)),
  }));
})();`;

// The floors of the same run, so the plate's figures can be read against what the web view, the display
// and the machine's load allow at all: a blank page with one small box moved every frame, and the same
// page with a transparent layer the size of the plate's buffer (1.24 times the window) moved every frame
// over flat paper, the least any walk that moves the camera asks for. A web view that repaints what lies
// under a moving layer (WebKitGTK drawing without a graphics device) pays the whole window here.
const floorProbe = (boxStyle, pageStyle) => `(async () => {
  ${helpers}
  document.body.style.cssText = ${JSON.stringify(pageStyle)};
  const box = document.createElement('div');
  box.style.cssText = ${JSON.stringify(boxStyle)};
  document.body.append(box);
  let i = 0; const move = () => { box.style.transform = 'translate3d(' + (100 + (i++ % 600)) + 'px, 200px, 0)'; if (i > 0) requestAnimationFrame(move); };
  requestAnimationFrame(move);
  await sleep(1000);
  const stop = recorder();
  await sleep(5000);
  done(JSON.stringify(figures(stop())));
})();`;
const boxFloor = floorProbe('position:fixed;left:0;top:0;width:40px;height:40px;background:#333;will-change:transform', '');
const panFloor = floorProbe(`position:fixed;left:-${Math.round(0.12 * W) + 600}px;top:-${Math.round(0.12 * H)}px;width:${Math.round(1.24 * W)}px;height:${Math.round(1.24 * H)}px;will-change:transform`,
  `margin:0;background:${palette.paper}`);

const walkZooms = option('--zooms', '1,3,8').split(',').map(Number);
const openingBody = openingProbe.replaceAll('CSS', JSON.stringify(css));
const openingWith = (v) => (variantCss(v) ? openingProbe.replaceAll('CSS', JSON.stringify(css + variantCss(v))) : openingBody);
const walkWith = (v) => (variantCss(v) ? walkBody.replace('const out = { walk: {}, zoom: null };', `const out = { walk: {}, zoom: null }; { const st = document.createElement('style'); st.textContent = ${JSON.stringify(variantCss(v))}; document.head.append(st); }`) : walkBody);
const walkBody = walkProbe
  .replaceAll('HIDE', JSON.stringify(hide)).replaceAll('CSS', JSON.stringify(css))
  .replace('WALK_ZOOMS', JSON.stringify(only.has('walk') ? walkZooms : []))
  .replace('DO_ZOOM', String(only.has('zoom')))
  .replaceAll('SHOTS', 'false');
// The screenshots are taken in a pass of their own: WebKitGTK's driver is polled while it runs, which
// would disturb the frames measured.
const shotBody = walkProbe.replaceAll('HIDE', JSON.stringify(hide)).replaceAll('CSS', JSON.stringify(css)).replace('WALK_ZOOMS', JSON.stringify(walkZooms)).replace('DO_ZOOM', 'false').replaceAll('SHOTS', 'true');

if (shots) mkdirSync(shots, { recursive: true });
const server = siteOut ? await serveOut(siteOut) : await startServer();
const sessions = {};
const storage = { 'ostmere.quality': tier };
try {
  Object.assign(sessions, await openSessions(engines, { width: W, height: H, args: browserArgs }));
  if (shots) {
    for (const e of engines) await sessions[e].run(`${server.url}?at=world`, shotBody, { storage, shots });
    console.log(`screenshots in ${shots}`);
  }
  console.log(`quality tier ${tier}; viewport ${W}x${H}; frame figures in ms`);
  for (let round = 1; round <= rounds; round++) {
    const results = await measureRound(round, engines, sessions, async (session) => {
      const res = {};
      if (only.has('floor')) {
        res.floor = await session.run('about:blank', boxFloor);
        res.pan = await session.run('about:blank', panFloor);
      }
      // Variants alternate within the round (this round's order reversed every other round).
      const order = round % 2 === 0 ? [...variants].reverse() : variants;
      for (const v of order) {
        const r = (res[v] = /** @type {any} */ ({}));
        if (only.has('walk') || only.has('zoom')) Object.assign(r, await session.run(`${server.url}?${variantQuery(v)}at=world`, walkWith(v), { storage }));
        if (only.has('opening')) r.opening = await session.run(`${server.url}${variantQuery(v) ? `?${variantQuery(v).slice(0, -1)}` : ''}`, openingWith(v), { storage });
      }
      return res;
    }, (res) => [res.floor, res.pan, ...variants.flatMap((v) => [...Object.values(res[v].walk ?? {}), res[v].zoom, res[v].opening?.handover])]);
    const rows = [];
    if (only.has('floor')) {
      rows.push(['floor: a blank page, one small box moved every frame', (r) => r.floor]);
      rows.push(['pan floor: a blank page, a layer the size of the plate\'s buffer moved every frame', (r) => r.pan]);
    }
    for (const v of variants) {
      const tag = v === 'page' ? '' : ` [${v}]`;
      for (const z of only.has('walk') ? walkZooms : []) rows.push([`walking at ${z}x fit${tag}`, (r) => r[v].walk?.[`${z}x`]]);
      if (only.has('zoom')) rows.push([`zooming in and out (wheel)${tag}`, (r) => r[v].zoom]);
      if (only.has('opening')) rows.push([`frames while the detail arrives${tag}`, (r) => r[v].opening?.handover]);
    }
    printRows(rows, results, engines);
    for (const v of variants) {
      for (const e of engines) {
        const st = results[e][v].raster;
        if (!st) continue;
        const mb = (b) => (b / 1048576).toFixed(1);
        console.log(`  raster bitmaps${v === 'page' ? '' : ` [${v}]`} ${e}: budget ${mb(st.budgetBytes)} MB (3 view-sized buffers) + overview ${mb(st.overviewBytes)} MB; held ${st.tiles} tiles, ${mb(st.bytes)} MB; ${st.answered} drawn, ${(st.rasterMs / Math.max(1, st.answered)).toFixed(1)} ms each in the worker; ${st.standInFrames} frames with stand-ins, ${st.blankFrames} with a blank`);
      }
    }
    if (only.has('opening')) {
      for (const v of variants) {
        console.log(`  the opening${v === 'page' ? '' : ` [${v}]`}`);
        for (const e of engines) {
          const o = results[e][v].opening;
          console.log(`    ${e.padEnd(9)} click → first plate frame ${o.clickToPlate} ms; quick plate ready ${o.quickAfterClick} ms after the click; detail ready ${o.detailAfterPlate} ms after the plate; opening frames: ${formatFigures(o.opening)}`);
        }
        if (results.webkit && results.chromium) {
          console.log(`    webkit / chromium: click → first plate frame ${(results.webkit[v].opening.clickToPlate / results.chromium[v].opening.clickToPlate).toFixed(2)}x`);
        }
      }
    }
    cssVariants.forEach((c, i) => console.log(`  css${i + 1}: ${c}`));
    if (process.env.BENCH_JSON) console.log(JSON.stringify(results));
  }
} finally {
  for (const s of Object.values(sessions)) await s.close();
  await server.stop();
}
