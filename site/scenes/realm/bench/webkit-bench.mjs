// Realm interior figures in WebKitGTK (the desktop window's engine on Linux), through WebKitWebDriver and
// MiniBrowser, beside the same probe in Chromium: navigation → first drawn interior frame (cold: engine
// load and composition in the worker), path elements, and the frame times of a 5 s pointer sweep.
// Usage, from site/ after a build: xvfb-run -a -s "-screen 0 1440x900x24" node scenes/realm/bench/webkit-bench.mjs [slug ...]
// Needs the apt packages webkit2gtk-driver and xvfb.
import { spawn } from 'node:child_process';
import { loadavg } from 'node:os';
import { chromium } from 'playwright-core';
import { webkitEnv } from '../../../tests/e2e/harness.mjs';
import { serveOut } from './serve-out.mjs';

const slugs = process.argv.slice(2).length ? process.argv.slice(2) : ['the-throne', 'warped-woods', 'dream-grove'];
const miniBrowser = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

// Runs in the page; `done` receives a JSON text. The sweep's pointer moves are dispatched on the window,
// where the interior listens.
const probeBody = `
  (async () => {
    const t0 = performance.now();
    while (!performance.getEntriesByName('sv-realm-drawn').length && performance.now() - t0 < 60000)
      await new Promise((r) => setTimeout(r, 20));
    const drawn = performance.getEntriesByName('sv-realm-drawn')[0];
    const drawnMs = drawn ? drawn.startTime : -1;
    await new Promise((r) => setTimeout(r, 1000));
    window.__svPerfReset && window.__svPerfReset();
    const gaps = []; let last = null, run = true, i = 0;
    const loop = (t) => {
      if (last !== null) gaps.push(t - last);
      last = t;
      const a = (i++ / 60) * Math.PI;
      window.dispatchEvent(new PointerEvent('pointermove', { clientX: innerWidth / 2 + innerWidth * 0.45 * Math.sin(a), clientY: innerHeight / 2 + innerHeight * 0.42 * Math.sin(a * 0.7) }));
      if (run) requestAnimationFrame(loop);
    };
    requestAnimationFrame(loop);
    await new Promise((r) => setTimeout(r, 5000));
    run = false;
    gaps.sort((a, b) => a - b);
    const q = (p) => gaps[Math.min(gaps.length - 1, Math.floor(p * gaps.length))] || 0;
    const pointer = (window.__svPerf ? window.__svPerf().frames : []).find((f) => f.activity === 'pointer') || null;
    done(JSON.stringify({ drawnMs: Math.round(drawnMs), paths: document.querySelectorAll('.sv-realm-scene path').length,
      frames: gaps.length, p50: +q(0.5).toFixed(1), p95: +q(0.95).toFixed(1), worst: +(gaps[gaps.length - 1] || 0).toFixed(1),
      over33: gaps.filter((g) => g > 33).length, pointer }));
  })();`;

async function inWebKit(url) {
  const port = 20000 + Math.floor(Math.random() * 20000);
  const driver = spawn('WebKitWebDriver', [`--port=${port}`], { stdio: 'ignore', env: webkitEnv() });
  const wd = async (method, p, body) => {
    const res = await fetch(`http://127.0.0.1:${port}${p}`, { method, headers: { 'content-type': 'application/json' }, body: body ? JSON.stringify(body) : undefined });
    return res.json();
  };
  try {
    let session;
    for (let i = 0; i < 50 && !session; i++) {
      try {
        session = await wd('POST', '/session', { capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary: miniBrowser, args: ['--automation', '--geometry=1440x900'] } } } });
      } catch { await new Promise((r) => setTimeout(r, 200)); }
    }
    const sid = session.value.sessionId;
    await wd('POST', `/session/${sid}/window/rect`, { width: 1440, height: 900 });
    await wd('POST', `/session/${sid}/timeouts`, { script: 120000 });
    await wd('POST', `/session/${sid}/url`, { url });
    const r = await wd('POST', `/session/${sid}/execute/async`, { script: `const done = arguments[arguments.length - 1];${probeBody}`, args: [] });
    await wd('DELETE', `/session/${sid}`);
    return JSON.parse(r.value);
  } finally { driver.kill(); }
}

async function inChromium(browser, url) {
  const page = await browser.newPage({ viewport: { width: 1440, height: 900 } });
  try {
    await page.goto(url);
    // eslint-disable-next-line no-new-func
    return JSON.parse(await page.evaluate((body) => new Promise((done) => { new Function('done', body)(done); }), probeBody));
  } finally { await page.close(); }
}

const server = await serveOut(process.env.OSTMERE_OUT);
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox', '--disable-gpu'] });
const row = (engine, slug, r) => {
  const p = r.pointer ? `${r.pointer.frames} p50 ${r.pointer.p50Ms} p95 ${r.pointer.p95Ms} worst ${r.pointer.worstMs}` : '–';
  console.log(`  ${engine.padEnd(9)} ${slug.padEnd(16)} drawn ${String(r.drawnMs).padStart(6)} ms  paths ${String(r.paths).padStart(4)}  frames ${String(r.frames).padStart(4)} p50 ${r.p50} p95 ${r.p95} worst ${r.worst} >33ms ${r.over33}  | pointer ${p}`);
};
try {
  console.log(`load average at start: ${loadavg().map((v) => v.toFixed(2)).join(' ')}`);
  for (const slug of slugs) {
    const url = `${server.url}?realm=${slug}`;
    row('webkitgtk', slug, await inWebKit(url));
    row('chromium', slug, await inChromium(browser, url));
  }
  console.log(`load average at end: ${loadavg().map((v) => v.toFixed(2)).join(' ')}`);
} finally {
  await browser.close();
  await server.stop();
}
