// The detailed plate's arrival, in headless Chromium at the desktop window's size and the high tier: the
// plate is opened at once, zoomed to a multiple of the whole-plate fit while the quick plate is shown (so
// that mid, near and micro tiles are in the page when the detailed plate comes), and every animation
// frame's time is kept from the moment the detailed plate reaches the page until it is mounted. Prints the
// frame gaps of that stretch with the load average; asserts nothing. Chromium only: a side-by-side probe of
// other web views can run the same steps.
//
//   node site/plate/bench/handover.mjs [--zoom F] [--runs N] [--after MS]
//     --zoom: the zoom as a multiple of the whole-plate fit while the detail arrives (default 3; 1 = whole)
//     --after: how long after the arrival frames are kept (default 2000 ms)
//   OSTMERE_HOST may name another host executable.
import { loadavg } from 'node:os';
import { launchBrowser, startServer } from '../../tests/e2e/harness.mjs';
import { plateDrawn } from '../../tests/e2e/plate-state.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? Number(args[i + 1]) : fallback;
};
const zoom = option('--zoom', 3);
const runs = option('--runs', 1);
const afterMs = option('--after', 2000);
const W = 1440;
const H = 900;

function instrument() {
  const b = { frames: [], long: [] };
  window.__handover = b;
  try {
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) b.long.push({ at: e.startTime, ms: e.duration });
    }).observe({ type: 'longtask', buffered: true });
  } catch {
    // No long-task entries in this browser: the list stays empty.
  }
  const frame = (t) => {
    b.frames.push(t);
    requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
}

const load = () => loadavg().map((l) => l.toFixed(2)).join(' ');
const row = (label, value) => console.log(`${label.padEnd(44)} ${value}`);

const server = await startServer();
const browser = await launchBrowser();
try {
  for (let run = 1; run <= runs; run++) {
    const context = await browser.newContext({ viewport: { width: W, height: H } });
    await context.addInitScript(instrument);
    await context.addInitScript(() => {
      try {
        localStorage.setItem('ostmere.quality', 'high');
      } catch {
        // Storage refused: the tier is measured instead.
      }
    });
    const page = await context.newPage();
    await page.goto(`${server.url}?at=world`);
    await page.waitForSelector('[data-sv-phase="world"]', { timeout: 120_000 });
    await plateDrawn(page, 120_000);
    const early = await page.evaluate(() => performance.getEntriesByName('sv-plate-detail').length > 0);
    if (zoom !== 1) {
      await page.mouse.move(W / 2, H / 2);
      await page.mouse.wheel(0, -Math.log(zoom) / 0.0016);
    }
    await page.waitForFunction(() => performance.getEntriesByName('sv-plate-detail').length > 0, null, { timeout: 120_000 });
    await page.waitForTimeout(afterMs + 200);
    const o = await page.evaluate((after) => {
      const d = performance.getEntriesByName('sv-plate-detail')[0];
      const arrived = d.startTime + d.duration;
      // From the moment the worker sent it: taking the message in is part of the handover.
      const sent = arrived - (d.detail?.transferMs ?? 0);
      const b = window.__handover;
      const frames = b.frames.filter((t) => t >= sent && t <= arrived + after);
      // The frame before too: the gap it ends is the first of the handover.
      const before = b.frames.filter((t) => t < sent).at(-1);
      return {
        frames: before === undefined ? frames : [before, ...frames],
        long: b.long.filter((l) => l.at + l.ms >= sent && l.at <= arrived + after),
        transferMs: d.detail?.transferMs ?? null,
        buckets: d.detail?.buckets ?? null,
        // The statistics' count of the mounted paths, whichever path draws them.
        paths: window.__svPerf().scene.mapNodes,
      };
    }, afterMs);
    const gaps = o.frames.slice(1).map((t, i) => t - o.frames[i]);
    const sorted = [...gaps].sort((a, b) => a - b);
    const q = (p) => sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * p))];
    console.log(`run ${run} (zoom ${zoom}× fit; load average ${load()})`);
    if (early) row('note', 'the detailed plate arrived before the zoom');
    row('detail hop, worker to page', o.transferMs === null ? '–' : `${o.transferMs.toFixed(1)} ms`);
    row(`frames, sent to +${afterMs} ms after arrival`, sorted.length
      ? `${sorted.length} frames, p50 ${q(0.5).toFixed(1)} ms, p95 ${q(0.95).toFixed(1)} ms, worst ${sorted.at(-1).toFixed(1)} ms, ${gaps.filter((g) => g > 50).length} over 50 ms`
      : '–');
    row('long tasks in that stretch', o.long.length ? `${o.long.length}, longest ${Math.max(...o.long.map((l) => l.ms)).toFixed(0)} ms` : 'none');
    row('paths in the plate afterwards', String(o.paths));
    await context.close();
  }
} finally {
  await browser.close();
  await server.stop();
}
