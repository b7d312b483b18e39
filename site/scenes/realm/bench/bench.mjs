// Realm interior figures in Chromium at 1440 × 900, printed:
//   1. E at a realm's seat on the plate → the first frame with the interior drawn (through the 1100 ms veil,
//      and the part after the veil lifts), with whether the worker had the drawing ready before it was asked;
//   2. strokes (sub-paths) and path elements per realm;
//   3. frame times while the pointer sweeps the parallax for 5 s (the instrumentation's "pointer" frames and
//      every animation frame of the window).
// Run from site/ after a build: node scenes/realm/bench/bench.mjs [slug ...]
import { loadavg } from 'node:os';
import { launchChromium } from '../../../tests/support/chromium.mjs';
import { serveOut } from '../../../tests/support/serve-out.mjs';

const only = process.argv.slice(2);
const slugs = only.length ? only : [
  'autumnal-realm', 'the-throne', 'crystal-caves', 'the-archives', 'dead-flora-realm', 'warped-woods', 'outer-drift',
  'magik-sector', 'titan-age', 'eudaimonia-city', 'dream-grove', 'rebirth', 'thalrose',
];
const viewport = { width: 1440, height: 900 };
const load = () => loadavg().map((v) => v.toFixed(2)).join(' ');
const q = (sorted, f) => sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * f))];

const server = await serveOut(process.env.OSTMERE_OUT);
const browser = await launchChromium();
console.log(`load average at start: ${load()}`);

async function newPage(url) {
  const page = await browser.newPage({ viewport });
  await page.addInitScript(() => localStorage.setItem('ostmere.quality', 'high'));
  await page.goto(url);
  return page;
}

try {
  // 1. E → first interior frame, through the player's path on the plate.
  {
    const page = await newPage(`${server.url}?at=world`);
    await page.locator('.sv-atlas-walker').waitFor({ timeout: 60_000 });
    await page.waitForFunction(() => document.querySelector('.sv-atlas-walker')?.style.transform.includes('translate3d'));
    const t = await page.evaluate(() => document.querySelector('.sv-atlas-walker').style.transform);
    const [, x, y, s] = /translate3d\(([-\d.]+)px, ([-\d.]+)px, 0px?\) scale\(([-\d.]+)\)/.exec(t).map(Number);
    await page.mouse.click(x + (1940 - 1434) * s, y + (1780 - 1549) * s);
    await page.getByText('The Warped Woods. Press E to enter').waitFor({ timeout: 60_000 });
    // Near the seat the worker has had the prompt's time to compose the realm.
    await page.waitForTimeout(500);
    await page.evaluate(() => {
      window.__realmBench = {};
      window.addEventListener('keydown', (e) => { if (e.key === 'e') window.__realmBench.key = performance.now(); }, true);
      new MutationObserver(() => {
        const b = window.__realmBench;
        if (b.phase === undefined && document.querySelector('[data-sv-phase="realm"]')) b.phase = performance.now();
        const r = document.querySelector('.sv-realm');
        if (r && b.mounted === undefined) { b.mounted = performance.now(); b.drawnAtMount = r.dataset.drawn === '1'; }
      }).observe(document.body, { subtree: true, childList: true, attributes: true, attributeFilter: ['data-sv-phase'] });
    });
    await page.keyboard.press('e');
    await page.waitForFunction(() => performance.getEntriesByName('sv-realm-drawn').length > 0, null, { timeout: 30_000 });
    const b = await page.evaluate(() => ({ ...window.__realmBench, drawn: performance.getEntriesByName('sv-realm-drawn')[0].startTime }));
    console.log('\nE on the plate → first interior frame (warped-woods)');
    console.log(`  E → phase "realm"           ${(b.phase - b.key).toFixed(1)} ms (the veil's 1100 ms)`);
    console.log(`  phase "realm" → drawn frame ${(b.drawn - b.phase).toFixed(1)} ms   (drawing ready at mount: ${b.drawnAtMount})`);
    console.log(`  E → drawn frame             ${(b.drawn - b.key).toFixed(1)} ms`);
    await page.close();
  }

  // Cold: the address opens a realm directly, nothing prepared ahead.
  {
    const page = await newPage(`${server.url}?realm=the-throne`);
    await page.waitForFunction(() => performance.getEntriesByName('sv-realm-drawn').length > 0, null, { timeout: 60_000 });
    const drawn = await page.evaluate(() => performance.getEntriesByName('sv-realm-drawn')[0].startTime);
    console.log(`  cold address ?realm=the-throne: navigation → drawn frame ${drawn.toFixed(1)} ms (engine load and composition in the worker)`);
    await page.close();
  }

  // 2 and 3, per realm.
  console.log('\nper realm: strokes (sub-paths) and path elements; pointer sweep 5 s');
  console.log('  realm               strokes  paths | back far floor near front | pointer frames p50 p95 worst | all frames p50 p95 worst >33ms');
  for (const slug of slugs) {
    const page = await newPage(`${server.url}?realm=${slug}`);
    await page.waitForFunction(() => performance.getEntriesByName('sv-realm-drawn').length > 0, null, { timeout: 60_000 });
    await page.waitForTimeout(700);
    const counts = await page.evaluate(() => {
      const paths = [...document.querySelectorAll('.sv-realm-scene path')];
      const strokes = paths.reduce((n, p) => n + ((p.getAttribute('d') ?? '').match(/M/g)?.length ?? 0), 0);
      const perLayer = [...document.querySelectorAll('.sv-realm-layer')].map((g) => g.querySelectorAll('path').length);
      return { strokes, paths: paths.length, perLayer };
    });
    await page.evaluate(() => {
      window.__svPerfReset?.();
      const deltas = [];
      let last = -1;
      const tick = (t) => { if (last >= 0) deltas.push(t - last); last = t; if (!window.__sweepDone) requestAnimationFrame(tick); };
      requestAnimationFrame(tick);
      window.__sweepDeltas = deltas;
    });
    const started = Date.now();
    let i = 0;
    while (Date.now() - started < 5000) {
      const a = (i++ / 60) * Math.PI;
      await page.mouse.move(720 + 660 * Math.sin(a), 450 + 380 * Math.sin(a * 0.7));
      await page.waitForTimeout(8);
    }
    const frames = await page.evaluate(() => {
      window.__sweepDone = true;
      return { perf: window.__svPerf?.().frames ?? [], all: window.__sweepDeltas };
    });
    const pointer = frames.perf.find((f) => f.activity === 'pointer');
    const all = [...frames.all].sort((a, b) => a - b);
    const over = all.filter((v) => v > 33).length;
    const p = pointer ? `${String(pointer.frames).padStart(6)} ${pointer.p50Ms.toFixed(1).padStart(5)} ${pointer.p95Ms.toFixed(1).padStart(5)} ${pointer.worstMs.toFixed(1).padStart(6)}` : '     –';
    console.log(`  ${slug.padEnd(18)} ${String(counts.strokes).padStart(7)} ${String(counts.paths).padStart(6)} | ${counts.perLayer.map((n) => String(n).padStart(4)).join(' ')} | ${p} | ${String(all.length).padStart(5)} ${q(all, 0.5).toFixed(1).padStart(5)} ${q(all, 0.95).toFixed(1).padStart(5)} ${all[all.length - 1].toFixed(1).padStart(6)} ${String(over).padStart(4)}`);
    await page.close();
  }
  console.log(`\nload average at end: ${load()}`);
} finally {
  await browser.close();
  await server.stop();
}
