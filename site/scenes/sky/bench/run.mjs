// The climb's and the sky's figures in headless Chromium at the desktop window's size: the sky's quick and
// detail passes in the worker (and whether the quick one was ready before the climb ended), the climb's
// frame times, and frame times while flying as the detail pass arrives. Prints figures; asserts nothing.
//
//   node site/scenes/sky/bench/run.mjs       (OSTMERE_HOST may name another host executable)
import { loadavg } from 'node:os';
import { launchBrowser, openPage, startServer } from '../../../tests/e2e/harness.mjs';

const W = 1440;
const H = 900;
const PLATE_CENTRE = { x: 2944, y: 1920 };

const row = (label, value) => console.log(`${label.padEnd(40)} ${value}`);
const ms = (v) => (v == null ? '–' : `${v.toFixed(1)} ms`);

// Frame intervals sampled by the page's own animation frames, from now until `window.__skyBench.stop()`.
const sampleFrames = () => {
  const times = [];
  let last = performance.now();
  let on = true;
  const tick = (now) => {
    times.push(now - last);
    last = now;
    if (on) requestAnimationFrame(tick);
  };
  requestAnimationFrame((now) => {
    last = now;
    requestAnimationFrame(tick);
  });
  window.__skyBench = { stop: () => { on = false; return times; } };
};

function summary(times) {
  if (!times.length) return 'no frames';
  const sorted = [...times].sort((a, b) => a - b);
  const q = (p) => sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * p))];
  const over50 = times.filter((t) => t > 50).length;
  return `${times.length} frames, p50 ${q(0.5).toFixed(1)} ms, p95 ${q(0.95).toFixed(1)} ms, worst ${q(1).toFixed(1)} ms, over 50 ms: ${over50}`;
}

console.log(`load average at start: ${loadavg().map((l) => l.toFixed(2)).join(' ')}`);
const server = await startServer();
const browser = await launchBrowser();
try {
  // The climb from the plate's ladder: the sky's quick pass runs in the worker meanwhile.
  const page = await openPage(browser, `${server.url}?at=world`);
  await page.waitForFunction(() => document.querySelector('.sv-atlas-walker')?.style.transform.includes('translate3d'), null, { timeout: 60_000 });
  await page.waitForTimeout(500);
  const t = await page.evaluate(() => document.querySelector('.sv-atlas-walker').style.transform);
  const s = Number(/scale\(([-\d.]+)\)/.exec(t)[1]);
  await page.mouse.click(300 * s + W / 2 - PLATE_CENTRE.x * s, 1980 * s + H / 2 - PLATE_CENTRE.y * s);
  await page.waitForSelector('.sv-ascent', { timeout: 30_000 });
  const ascentAt = await page.evaluate(() => performance.now());
  await page.evaluate(sampleFrames);
  await page.waitForSelector('.sv-space', { timeout: 30_000 });
  const climbFrames = await page.evaluate(() => window.__skyBench.stop());
  const arrivedAt = await page.evaluate(() => performance.now());
  // Flying as the detail pass arrives (it is asked for when the page is idle after the sky appears).
  await page.evaluate(() => window.__svPerfReset());
  await page.evaluate(sampleFrames);
  await page.keyboard.down('d');
  await page.waitForTimeout(3000);
  await page.keyboard.up('d');
  await page.keyboard.down('w');
  await page.waitForTimeout(3000);
  await page.keyboard.up('w');
  const flyFrames = await page.evaluate(() => window.__skyBench.stop());
  const flying = await page.evaluate(() => window.__svPerf());
  await page.waitForFunction(() => performance.getEntriesByName('sv-sky-detail').length > 0, null, { timeout: 60_000 });
  const passes = await page.evaluate(() => ['sv-sky-quick', 'sv-sky-detail'].map((n) => {
    const e = performance.getEntriesByName(n)[0];
    return e ? { ...e.detail, end: e.startTime + e.duration } : null;
  }));

  for (const p of passes) {
    if (!p) continue;
    row(`${p.pass} pass generation (worker)`, ms(p.generateMs));
    row(`${p.pass} pass inside the engine`, ms(p.engineMs));
    row(`${p.pass} pass transfer`, ms(p.transferMs));
    row(`${p.pass} pass strokes (cost)`, p.cost);
  }
  if (passes[0]) row('quick pass ready, from the climb\'s start', `${(passes[0].end - ascentAt).toFixed(0)} ms (the climb ended at ${(arrivedAt - ascentAt).toFixed(0)} ms)`);
  if (passes[1]) row('detail pass arrived, after the sky showed', `${(passes[1].end - arrivedAt).toFixed(0)} ms`);
  row('climb frames', summary(climbFrames));
  row('flying 6 s, frames (page sampler)', summary(flyFrames));
  for (const f of flying.frames) {
    row(`flying: ${f.activity}`, `${f.frames} frames, ${f.fps} fps, p50 ${f.p50Ms}, p95 ${f.p95Ms}, worst ${f.worstMs}`);
  }
  const scene = flying.scene;
  row('sky nodes', `map ${scene.mapNodes}, visible ${scene.visibleNodes}, tiles ${scene.tilesOn}/${scene.tilesTotal}, z ${(scene.scale / scene.fit).toFixed(2)}`);
  await page.close();
} finally {
  await browser.close();
  await server.stop();
}
console.log(`load average at end: ${loadavg().map((l) => l.toFixed(2)).join(' ')}`);
