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
//     --out DIR: serves a built site folder (e.g. site/out after `npx vite build`) instead of the host's.
//   Runs itself under xvfb-run when there is no display. OSTMERE_HOST may name another host executable.
//   WebKitGTK draws by the path the desktop host picks (shared memory where there is no GPU render node);
//   WEBKIT_DISABLE_DMABUF_RENDERER=0 measures its default path instead.
//   WEBKIT_LOG=FILE JSC_logGC=Basic: WebKitGTK's own garbage collections written to FILE.
// Needs: apt packages webkit2gtk-driver, xvfb, chromium; playwright-core in site/node_modules.
import { spawn, spawnSync } from 'node:child_process';
import { mkdirSync, openSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { loadavg } from 'node:os';
import { join } from 'node:path';
import { serveOut } from '../../scenes/realm/bench/serve-out.mjs';
import { launchBrowser, startServer, webkitEnv } from '../../tests/e2e/harness.mjs';

if (!process.env.DISPLAY) {
  const r = spawnSync('xvfb-run', ['-a', '-s', '-screen 0 1440x900x24', process.execPath, ...process.argv.slice(1)], { stdio: 'inherit' });
  process.exit(r.status ?? 1);
}

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
};
const rounds = Number(option('--rounds', '1'));
const tier = option('--tier', 'high');
const only = new Set(option('--only', 'floor,walk,zoom,opening').split(','));
const engines = option('--engines', 'webkit,chromium').split(',');
const shots = option('--shots', null);
const hide = option('--hide', '');
const css = option('--css', '');
const siteOut = option('--out', null);
const browserArgs = (option('--webkit-args', '') || '').split(' ').filter(Boolean);
const miniBrowser = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const W = 1440;
const H = 900;

// In-page helpers shared by the probes: frame gaps from animation frames, their figures, the plate's scale
// over its fit from the page's own instruments, and synthetic keys and wheel steps as the view reads them.
const helpers = `
  const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
  const until = async (test, ms) => { const t0 = performance.now(); while (!test() && performance.now() - t0 < ms) await sleep(25); return test(); };
  const figures = (gaps) => {
    const s = [...gaps].sort((a, b) => a - b);
    const q = (p) => s[Math.min(s.length - 1, Math.floor(p * s.length))] || 0;
    const sum = s.reduce((a, b) => a + b, 0);
    return { frames: s.length, fps: +(s.length ? 1000 * s.length / sum : 0).toFixed(1), p50: +q(0.5).toFixed(1),
      p95: +q(0.95).toFixed(1), worst: +(s[s.length - 1] || 0).toFixed(1), over50: s.filter((g) => g > 50).length, wall: gaps.wall };
  };
  const recorder = () => {
    const gaps = []; let last = null, on = true;
    const loop = (t) => { if (last !== null) gaps.push(t - last); last = t; if (on) requestAnimationFrame(loop); };
    requestAnimationFrame(loop);
    const from = Date.now();
    return () => { on = false; gaps.wall = [from, Date.now()]; return gaps; };
  };
  const key = (type, k) => window.dispatchEvent(new KeyboardEvent(type, { key: k, code: 'Key' + k.toUpperCase(), bubbles: true }));
  const root = () => document.querySelector('.sv-atlas');
  const wheel = (factor) => root().dispatchEvent(new WheelEvent('wheel', { deltaY: -Math.log(factor) / 0.0016, deltaMode: 0,
    clientX: innerWidth / 2, clientY: innerHeight / 2, bubbles: true, cancelable: true }));
  const zoom = () => { const s = window.__svPerf().scene; return s.scale / s.fit; };
  const activity = (name) => (window.__svPerf().frames.find((f) => f.activity === name) || null);
  const plateReady = () => until(() => document.querySelector('svg[data-plate] [data-layer="far"] path') && window.__svPerf, 60000)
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
  done(JSON.stringify(out));
})();`;

// The opening as a player meets it: the tome is shown a second, clicked, and every frame is kept until the
// detailed scene has arrived and half a second more.
const openingProbe = `(async () => {
  ${helpers}
  const button = () => document.querySelector('[aria-label="Open the tome and enter the Ostmere"]');
  await until(button, 30000);
  await sleep(1000);
  const frames = []; let plateSeen = null, plateAt = null, on = true;
  const loop = (t) => {
    frames.push(t);
    // The frame that first shows the plate is presented when the next one begins. The plate is drawn
    // beneath the tome before it is shown, so it counts only once the world phase has come.
    if (plateSeen !== null && plateAt === null) plateAt = t;
    if (plateSeen === null && document.querySelector('[data-sv-phase="world"] svg[data-plate] [data-layer="far"] path')) plateSeen = t;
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
  'margin:0;background:#f1ebdd');

const walkZooms = option('--zooms', '1,3,8').split(',').map(Number);
const walkBody = walkProbe
  .replaceAll('HIDE', JSON.stringify(hide)).replaceAll('CSS', JSON.stringify(css))
  .replace('WALK_ZOOMS', JSON.stringify(only.has('walk') ? walkZooms : []))
  .replace('DO_ZOOM', String(only.has('zoom')))
  .replaceAll('SHOTS', 'false');
// The screenshots are taken in a pass of their own: WebKitGTK's driver is polled while it runs, which
// would disturb the frames measured.
const shotBody = walkProbe.replaceAll('HIDE', JSON.stringify(hide)).replaceAll('CSS', JSON.stringify(css)).replace('WALK_ZOOMS', JSON.stringify(walkZooms)).replace('DO_ZOOM', 'false').replaceAll('SHOTS', 'true');

async function webkitSession() {
  const port = 20000 + Math.floor(Math.random() * 20000);
  // WEBKIT_LOG=FILE keeps what the web process prints (with JSC_logGC=Basic in the environment, its
  // collections), to read WebKitGTK's garbage collection beside the frames.
  const log = process.env.WEBKIT_LOG ? openSync(process.env.WEBKIT_LOG, 'a') : 'ignore';
  const env = webkitEnv();
  const driver = spawn('WebKitWebDriver', [`--port=${port}`], { stdio: ['ignore', log, log], env });
  console.log(`WebKitGTK drawing path: ${env.WEBKIT_DISABLE_DMABUF_RENDERER === '1' ? 'shared memory' : 'default (GPU buffers)'}`);
  const wd = async (method, p, body) => {
    const res = await fetch(`http://127.0.0.1:${port}${p}`, { method, headers: { 'content-type': 'application/json' },
      body: body ? JSON.stringify(body) : undefined });
    return res.json();
  };
  let session;
  for (let i = 0; i < 100 && !session; i++) {
    try {
      session = await wd('POST', '/session', { capabilities: { alwaysMatch: { 'webkitgtk:browserOptions':
        { binary: miniBrowser, args: ['--automation', `--geometry=${W}x${H}`, ...browserArgs] } } } });
    } catch { await new Promise((r) => setTimeout(r, 200)); }
  }
  if (!session?.value?.sessionId) { driver.kill(); throw new Error(`no WebKitGTK session: ${JSON.stringify(session)}`); }
  const sid = session.value.sessionId;
  await wd('POST', `/session/${sid}/window/rect`, { width: W, height: H });
  await wd('POST', `/session/${sid}/timeouts`, { script: 240_000 });
  return {
    async run(url, body, shotPrefix) {
      await wd('POST', `/session/${sid}/url`, { url });
      if (url !== 'about:blank') {
        await wd('POST', `/session/${sid}/execute/sync`, { script: `localStorage.setItem('ostmere.quality', ${JSON.stringify(tier)});`, args: [] });
        await wd('POST', `/session/${sid}/url`, { url });
      }
      if (!shotPrefix) {
        const r = await wd('POST', `/session/${sid}/execute/async`, { script: `const done = arguments[arguments.length - 1];${body}`, args: [] });
        if (typeof r.value !== 'string') throw new Error(`WebKitGTK probe failed: ${JSON.stringify(r.value)}`);
        return JSON.parse(r.value);
      }
      // WebDriver runs one script at a time: the probe pauses at each screenshot point until it is taken.
      const started = await wd('POST', `/session/${sid}/execute/sync`, { script: `
        window.__benchShots = []; window.__benchResult = null;
        window.__benchShot = (name) => new Promise((r) => { window.__benchShots.push({ name, r }); });
        const done = (v) => { window.__benchResult = v; };
        ${body}`, args: [] });
      if (started.value?.error) throw new Error(JSON.stringify(started.value));
      for (;;) {
        await new Promise((r) => setTimeout(r, 200));
        const s = (await wd('POST', `/session/${sid}/execute/sync`, { script: 'return { result: window.__benchResult, shot: (window.__benchShots[0] || {}).name || null };', args: [] })).value;
        if (s.shot) {
          const png = (await wd('GET', `/session/${sid}/screenshot`)).value;
          writeFileSync(join(shotPrefix, `webkitgtk-${s.shot}.png`), Buffer.from(png, 'base64'));
          await wd('POST', `/session/${sid}/execute/sync`, { script: 'window.__benchShots.shift().r();', args: [] });
        } else if (s.result) return JSON.parse(s.result);
      }
    },
    root: driver.pid,
    async close() {
      await wd('DELETE', `/session/${sid}`).catch(() => {});
      driver.kill();
    },
  };
}

async function chromiumSession() {
  const browser = await launchBrowser();
  return {
    async run(url, body, shotPrefix) {
      const context = await browser.newContext({ viewport: { width: W, height: H } });
      await context.addInitScript((t) => { try { localStorage.setItem('ostmere.quality', t); } catch { /* a blank page has none */ } }, tier);
      const page = await context.newPage();
      try {
        if (shotPrefix) {
          await page.exposeFunction('__benchShot', async (name) => {
            await page.screenshot({ path: join(shotPrefix, `chromium-${name}.png`) });
          });
        }
        await page.goto(url);
        // eslint-disable-next-line no-new-func
        return JSON.parse(await page.evaluate((b) => new Promise((done) => { new Function('done', b)(done); }), body));
      } finally { await context.close(); }
    },
    // The browser process is the one child of this process that runs Chromium.
    root: readdirSync('/proc').filter((n) => /^\d+$/.test(n)).map(Number).find((pid) => {
      try {
        const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
        return Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]) === process.pid && readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('chrom');
      } catch { return false; }
    }),
    close: () => browser.close(),
  };
}

// The processor time the web view's processes spend, sampled from /proc while the probes run: on a shared
// machine the frame gaps measure the load as much as the page, but the time spent per frame does not.
const ticksPerMs = 100 / 1000;
function treeTicks(root) {
  const parent = new Map();
  const ticks = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parent.set(Number(name), Number(f[1]));
      ticks.set(Number(name), Number(f[11]) + Number(f[12]));
    } catch { /* gone */ }
  }
  let sum = 0;
  for (const [pid, t] of ticks) {
    for (let p = pid; p > 1; p = parent.get(p) ?? 0) if (p === root) { sum += t; break; }
  }
  return sum;
}
function cpuSampler(root) {
  const samples = [];
  const take = () => samples.push({ at: Date.now(), ticks: treeTicks(root) });
  take();
  const timer = setInterval(take, 250);
  const at = (t) => {
    let best = samples[0];
    for (const x of samples) if (Math.abs(x.at - t) < Math.abs(best.at - t)) best = x;
    return best.ticks;
  };
  return {
    stop: () => clearInterval(timer),
    /** Processor milliseconds per frame over a probe's wall-clock window. */
    perFrame: (fig) => (fig?.wall && fig.frames ? (at(fig.wall[1]) - at(fig.wall[0])) / ticksPerMs / fig.frames : null),
  };
}

const load = () => loadavg().map((v) => v.toFixed(2)).join(' ');
const f = (x) => (x ? `${String(x.frames).padStart(4)} frames ${String(x.fps).padStart(5)} fps  p50 ${String(x.p50).padStart(5)}  p95 ${String(x.p95).padStart(5)}  worst ${String(x.worst).padStart(6)}  >50ms ${String(x.over50).padStart(3)}${x.cpuPerFrame == null ? '' : `  cpu/frame ${x.cpuPerFrame.toFixed(1)}`}` : '–');
const ratio = (w, c, k) => (w && c && c[k] > 0 ? `${(w[k] / c[k]).toFixed(2)}x` : '–');

if (shots) mkdirSync(shots, { recursive: true });
const server = siteOut ? await serveOut(siteOut) : await startServer();
const sessions = {};
try {
  for (const e of engines) sessions[e] = e === 'webkit' ? await webkitSession() : await chromiumSession();
  if (shots) {
    for (const e of engines) await sessions[e].run(`${server.url}?at=world`, shotBody, shots);
    console.log(`screenshots in ${shots}`);
  }
  console.log(`quality tier ${tier}; viewport ${W}x${H}; frame figures in ms`);
  for (let round = 1; round <= rounds; round++) {
    const results = {};
    const loads = {};
    for (const e of engines) {
      loads[e] = load();
      const cpu = cpuSampler(sessions[e].root);
      const res = {};
      if (only.has('floor')) {
        res.floor = await sessions[e].run('about:blank', boxFloor, null);
        res.pan = await sessions[e].run('about:blank', panFloor, null);
      }
      if (only.has('walk') || only.has('zoom')) Object.assign(res, await sessions[e].run(`${server.url}?at=world`, walkBody, null));
      if (only.has('opening')) res.opening = await sessions[e].run(server.url, openingProbe, null);
      cpu.stop();
      for (const fig of [res.floor, res.pan, ...Object.values(res.walk ?? {}), res.zoom, res.opening?.handover]) {
        if (fig) fig.cpuPerFrame = cpu.perFrame(fig);
      }
      results[e] = res;
    }
    console.log(`round ${round} (load average at start: ${engines.map((e) => `${e} ${loads[e]}`).join('; ')}; at end ${load()})`);
    const rows = [];
    if (only.has('floor')) {
      rows.push(['floor: a blank page, one small box moved every frame', (r) => r.floor]);
      rows.push(['pan floor: a blank page, a layer the size of the plate\'s buffer moved every frame', (r) => r.pan]);
    }
    for (const z of only.has('walk') ? walkZooms : []) rows.push([`walking at ${z}x fit`, (r) => r.walk?.[`${z}x`]]);
    if (only.has('zoom')) rows.push(['zooming in and out (wheel)', (r) => r.zoom]);
    if (only.has('opening')) rows.push(['frames while the detail arrives', (r) => r.opening?.handover]);
    for (const [label, pick] of rows) {
      console.log(`  ${label}`);
      for (const e of engines) console.log(`    ${e.padEnd(9)} ${f(pick(results[e]))}`);
      if (results.webkit && results.chromium) {
        const w = pick(results.webkit), c = pick(results.chromium);
        console.log(`    webkit / chromium: p50 ${ratio(w, c, 'p50')}, p95 ${ratio(w, c, 'p95')}`);
      }
    }
    if (only.has('opening')) {
      console.log('  the opening');
      for (const e of engines) {
        const o = results[e].opening;
        console.log(`    ${e.padEnd(9)} click → first plate frame ${o.clickToPlate} ms; quick plate ready ${o.quickAfterClick} ms after the click; detail ready ${o.detailAfterPlate} ms after the plate; opening frames: ${f(o.opening)}`);
      }
      if (results.webkit && results.chromium) {
        console.log(`    webkit / chromium: click → first plate frame ${(results.webkit.opening.clickToPlate / results.chromium.opening.clickToPlate).toFixed(2)}x`);
      }
    }
    if (process.env.BENCH_JSON) console.log(JSON.stringify(results));
  }
} finally {
  for (const s of Object.values(sessions)) await s.close();
  await server.stop();
}
