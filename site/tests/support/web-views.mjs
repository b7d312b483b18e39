// The two web views our platforms ship, driven side by side by the benchmarks with the same in-page probes:
// WebKitGTK (the desktop window's engine on Linux, through WebKitWebDriver and MiniBrowser, drawing by the
// path the host picks) and Chromium (the Windows web view's engine, through playwright-core). A probe is
// the text of an async function body that ends by calling `done` with a JSON text; `frameHelpers` gives it
// frame gaps and their figures. Figures only: nothing here passes or fails.
// Needs: apt packages webkit2gtk-driver, xvfb, chromium; playwright-core in site/node_modules.
// OSTMERE_MINIBROWSER names another MiniBrowser for the WebKitGTK side (another WebKitGTK build or API
// version, driven by the same WebKitWebDriver).
import { spawn, spawnSync } from 'node:child_process';
import { openSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { loadavg } from 'node:os';
import { join } from 'node:path';
import { launchBrowser, webkitEnv } from '../e2e/harness.mjs';

const miniBrowser = process.env.OSTMERE_MINIBROWSER ?? '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

/** Re-runs this script under xvfb-run when there is no display; returns only when there is one. */
export function needDisplay(width, height) {
  if (process.env.DISPLAY) return;
  const r = spawnSync('xvfb-run', ['-a', '-s', `-screen 0 ${width}x${height}x24`, process.execPath, ...process.argv.slice(1)], { stdio: 'inherit' });
  process.exit(r.status ?? 1);
}

/** The value after `name` on the command line, or `fallback`. */
export function option(name, fallback) {
  const args = process.argv.slice(2);
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
}

/** In-page helpers for probes: sleeping, waiting on a test, frame gaps from animation frames, their figures. */
export const frameHelpers = `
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
`;

/**
 * A WebKitGTK session. `run(url, probe, { storage, shots })` loads the page with the local-storage entries
 * in `storage` set first and returns the probe's result; with `shots`, a folder, the probe may await
 * `window.__benchShot(name)` for a screenshot there. `args` are more MiniBrowser options.
 */
export async function webkitSession({ width, height, args = [] }) {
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
        { binary: miniBrowser, args: ['--automation', `--geometry=${width}x${height}`, ...args] } } } });
    } catch { await new Promise((r) => setTimeout(r, 200)); }
  }
  if (!session?.value?.sessionId) { driver.kill(); throw new Error(`no WebKitGTK session: ${JSON.stringify(session)}`); }
  const sid = session.value.sessionId;
  await wd('POST', `/session/${sid}/window/rect`, { width, height });
  await wd('POST', `/session/${sid}/timeouts`, { script: 240_000 });
  return {
    async run(url, body, { storage = {}, shots = null } = {}) {
      await wd('POST', `/session/${sid}/url`, { url });
      if (url !== 'about:blank' && Object.keys(storage).length) {
        await wd('POST', `/session/${sid}/execute/sync`, {
          script: `for (const [k, v] of Object.entries(arguments[0])) localStorage.setItem(k, v);`, args: [storage] });
        await wd('POST', `/session/${sid}/url`, { url });
      }
      if (!shots) {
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
          // WebKitWebDriver takes the screenshot at the page's next rendering update, and a page at rest
          // (nothing moving, no frames asked for) has none: a speck that changes every frame gives it one.
          await wd('POST', `/session/${sid}/execute/sync`, { script: `
            const speck = document.createElement('div');
            speck.style.cssText = 'position:fixed;left:0;top:0;width:1px;height:1px;pointer-events:none;background:#000;opacity:0.002';
            document.documentElement.append(speck);
            let n = 0;
            const tick = () => { if (!speck.isConnected) return; speck.style.opacity = ++n % 2 ? '0.003' : '0.002'; requestAnimationFrame(tick); };
            requestAnimationFrame(tick);
            window.__benchSpeck = speck;`, args: [] });
          const png = (await wd('GET', `/session/${sid}/screenshot`)).value;
          await wd('POST', `/session/${sid}/execute/sync`, { script: 'window.__benchSpeck?.remove();', args: [] });
          writeFileSync(join(shots, `webkitgtk-${s.shot}.png`), Buffer.from(png, 'base64'));
          await wd('POST', `/session/${sid}/execute/sync`, { script: 'window.__benchShots.shift().r();', args: [] });
        } else if (s.result) return JSON.parse(s.result);
      }
    },
    root: driver.pid,
    /** One WebDriver command on this session (`/session/ID` is put before `path`); its `value`. */
    async command(method, path, body) {
      return (await wd(method, `/session/${sid}${path}`, body)).value;
    },
    async close() {
      await wd('DELETE', `/session/${sid}`).catch(() => {});
      driver.kill();
    },
  };
}

/** A Chromium session with the same `run` as `webkitSession`'s; every run gets a fresh context. */
export async function chromiumSession({ width, height }) {
  const browser = await launchBrowser();
  return {
    async run(url, body, { storage = {}, shots = null } = {}) {
      const context = await browser.newContext({ viewport: { width, height } });
      await context.addInitScript((entries) => {
        try { for (const [k, v] of Object.entries(entries)) localStorage.setItem(k, v); } catch { /* a blank page has none */ }
      }, storage);
      const page = await context.newPage();
      try {
        if (shots) {
          await page.exposeFunction('__benchShot', async (name) => {
            await page.screenshot({ path: join(shots, `chromium-${name}.png`) });
          });
        }
        await page.goto(url);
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

/** Sessions for the engines named ("webkit", "chromium"), in that order. */
export async function openSessions(engines, options) {
  const sessions = {};
  for (const e of engines) sessions[e] = e === 'webkit' ? await webkitSession(options) : await chromiumSession(options);
  return sessions;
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
export function cpuSampler(root) {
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
    /**
     * Processor milliseconds per frame over a probe's wall-clock window; none when a process of the tree
     * ended inside the window and took its time with it (the count then went down).
     */
    perFrame: (fig) => {
      if (!fig?.wall || !fig.frames) return null;
      const ticks = at(fig.wall[1]) - at(fig.wall[0]);
      return ticks < 0 ? null : ticks / ticksPerMs / fig.frames;
    },
  };
}

export const load = () => loadavg().map((v) => v.toFixed(2)).join(' ');

/**
 * One round over the engines in order: `measure(session)` runs the probes and returns the engine's results,
 * and `figuresOf(results)` the frame figures among them, which get the processor time per frame the
 * engine's processes spent. Prints the round's header with the load average at each engine's start.
 */
export async function measureRound(round, engines, sessions, measure, figuresOf) {
  const results = {};
  const loads = {};
  for (const e of engines) {
    loads[e] = load();
    const cpu = cpuSampler(sessions[e].root);
    try {
      results[e] = await measure(sessions[e]);
    } finally {
      cpu.stop();
    }
    for (const fig of figuresOf(results[e])) if (fig) fig.cpuPerFrame = cpu.perFrame(fig);
  }
  console.log(`round ${round} (load average at start: ${engines.map((e) => `${e} ${loads[e]}`).join('; ')}; at end ${load()})`);
  return results;
}
export const formatFigures = (x) => (x ? `${String(x.frames).padStart(4)} frames ${String(x.fps).padStart(5)} fps  p50 ${String(x.p50).padStart(5)}  p95 ${String(x.p95).padStart(5)}  worst ${String(x.worst).padStart(6)}  >50ms ${String(x.over50).padStart(3)}${x.cpuPerFrame == null ? '' : `  cpu/frame ${x.cpuPerFrame.toFixed(1)}`}` : '–');
export const ratio = (w, c, k) => (w && c && c[k] > 0 ? `${(w[k] / c[k]).toFixed(2)}x` : '–');

/** Prints each row's figures per engine and, with both engines, WebKitGTK's over Chromium's. */
export function printRows(rows, results, engines) {
  for (const [label, pick] of rows) {
    console.log(`  ${label}`);
    for (const e of engines) console.log(`    ${e.padEnd(9)} ${formatFigures(pick(results[e]))}`);
    if (results.webkit && results.chromium) {
      const w = pick(results.webkit), c = pick(results.chromium);
      console.log(`    webkit / chromium: p50 ${ratio(w, c, 'p50')}, p95 ${ratio(w, c, 'p95')}`);
    }
  }
}
