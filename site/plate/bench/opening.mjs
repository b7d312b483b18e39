// The opening, as a player meets it, in headless Chromium at the desktop window's size and the high tier:
// from the click on the tome to the first drawn frame of the plate, whether the quick plate was ready before
// the 1650 ms opening ended, the page thread's long tasks on the way, and the frame times while the
// discovery card opens and closes a few times. Prints figures; asserts nothing.
//
//   node site/plate/bench/opening.mjs [--wait MS] [--runs N]
//     --wait: how long the tome is shown before the click (default 1000 ms)
//   OSTMERE_HOST may name another host executable.
import { loadavg } from 'node:os';
import { launchBrowser, startServer } from '../../tests/e2e/harness.mjs';
import { plateDrawn } from '../../tests/e2e/plate-state.mjs';
import { tapPlatePoint, WALKER_START } from '../../tests/e2e/walking.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? Number(args[i + 1]) : fallback;
};
const waitMs = option('--wait', 1000);
const runs = option('--runs', 1);
const OPENING_MS = 1650;

// Installed before any page script: every animation frame's time, long tasks, the click, and the first
// frame in which the world phase and the plate's far layer are in the page.
function instrument() {
  const b = { frames: [], long: [], clickAt: null, worldAt: null, plateSeen: null, plateAt: null };
  window.__bench = b;
  try {
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) b.long.push({ at: e.startTime, ms: e.duration });
    }).observe({ type: 'longtask', buffered: true });
  } catch {
    // No long-task entries in this browser: the list stays empty.
  }
  window.addEventListener('pointerdown', (event) => {
    if (b.clickAt === null && /** @type {Element} */ (event.target)?.closest?.('.sv-tome, [aria-label="Open the tome and enter the Ostmere"]')) {
      b.clickAt = performance.now();
    }
  }, true);
  const frame = (t) => {
    b.frames.push(t);
    if (b.worldAt === null && document.querySelector('[data-sv-phase="world"]')) b.worldAt = t;
    // The frame that first shows the plate (the world phase, with the plate drawn: it may have been drawn
    // beneath the opening before) is presented once its paint is done, which is when the next frame begins.
    if (b.plateSeen && b.plateAt === null) b.plateAt = t;
    if (!b.plateSeen && b.worldAt !== null && document.querySelector('svg[data-plate] [data-layer="far"] path, .sv-raster canvas')) b.plateSeen = t;
    requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
}

const stats = (frames) => {
  const gaps = [];
  for (let i = 1; i < frames.length; i++) gaps.push(frames[i] - frames[i - 1]);
  if (!gaps.length) return null;
  const sorted = [...gaps].sort((a, b) => a - b);
  const q = (p) => sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * p))];
  return { frames: gaps.length, p50: q(0.5), p95: q(0.95), worst: sorted[sorted.length - 1], over50: gaps.filter((g) => g > 50).length };
};
const fmt = (s) => (s ? `${s.frames} frames, p50 ${s.p50.toFixed(1)} ms, p95 ${s.p95.toFixed(1)} ms, worst ${s.worst.toFixed(1)} ms, ${s.over50} over 50 ms` : '–');
const row = (label, value) => console.log(`${label.padEnd(40)} ${value}`);

// Findings within a short walk of the start, each recorded once per run on a fresh scroll.
const FINDINGS = [
  { at: { x: 1626, y: 1254 }, prompt: 'Ring, counted' },
  { at: { x: 1920, y: 1562 }, prompt: 'Trail, unfinished' },
  { at: { x: 1510, y: 2074 }, prompt: 'Standing stone' },
];

const server = await startServer();
const browser = await launchBrowser();
try {
  for (let run = 1; run <= runs; run++) {
    const context = await browser.newContext({ viewport: { width: 1440, height: 900 } });
    await context.addInitScript(instrument);
    await context.addInitScript(() => {
      try {
        localStorage.setItem('ostmere.quality', 'high');
      } catch {
        // Storage refused: the tier is measured instead.
      }
    });
    const page = await context.newPage();
    await page.goto(server.url);
    const tome = page.getByRole('button', { name: 'Open the tome and enter the Ostmere' });
    await tome.waitFor();
    await page.waitForTimeout(waitMs);
    await tome.click();
    await page.waitForSelector('[data-sv-phase="world"]', { timeout: 60_000 });
    await plateDrawn(page);
    await page.waitForTimeout(1500);
    await page.waitForFunction(() => performance.getEntriesByName('sv-plate-detail').length > 0, null, { timeout: 60_000 }).catch(() => {});
    await page.waitForTimeout(500);

    const o = await page.evaluate(() => {
      const b = window.__bench;
      const quick = performance.getEntriesByName('sv-plate-quick')[0];
      return {
        clickAt: b.clickAt,
        worldAt: b.worldAt,
        plateAt: b.plateAt,
        quickEnd: quick ? quick.startTime + quick.duration : null,
        quick: quick?.detail ?? null,
        detail: (() => {
          const d = performance.getEntriesByName('sv-plate-detail')[0];
          return d ? { start: d.startTime, end: d.startTime + d.duration } : null;
        })(),
        long: b.long,
        frames: b.frames,
      };
    });
    const openingEnd = o.clickAt + OPENING_MS;
    const between = (from, to) => o.frames.filter((t) => t >= from && t <= to);
    const longIn = (from, to) => o.long.filter((l) => l.at >= from && l.at < to);
    const longText = (list) => (list.length ? `${list.length}, longest ${Math.max(...list.map((l) => l.ms)).toFixed(0)} ms` : 'none');
    console.log(`run ${run} (tome shown ${waitMs} ms before the click; load average ${loadavg().map((l) => l.toFixed(2)).join(' ')})`);
    row('click to world phase', `${(o.worldAt - o.clickAt).toFixed(0)} ms`);
    row('click to first drawn plate frame', `${(o.plateAt - o.clickAt).toFixed(0)} ms (goal ≤ 1700)`);
    row('quick plate ready before opening ended', o.quickEnd === null ? 'no quick pass seen' : `${o.quickEnd <= openingEnd ? 'yes' : 'no'} (${(o.quickEnd - o.clickAt).toFixed(0)} ms after the click)`);
    if (o.quick) row('quick pass generation / transfer', `${o.quick.generateMs.toFixed(1)} ms / ${o.quick.transferMs.toFixed(1)} ms`);
    row('long tasks, page start to click', longText(longIn(0, o.clickAt)));
    row('long tasks, opening', longText(longIn(o.clickAt, openingEnd)));
    row('long tasks, first 1.5 s of the plate', longText(longIn(openingEnd, openingEnd + 1500)));
    row('frames during the opening', fmt(stats(between(o.clickAt, o.worldAt))));
    row('frames, first 1.5 s of the plate', fmt(stats(between(o.worldAt, o.worldAt + 1500))));
    if (o.detail) {
      row('detail pass asked, ready (after the plate)', `${(o.detail.start - o.worldAt).toFixed(0)} ms, ${(o.detail.end - o.worldAt).toFixed(0)} ms`);
      row('frames while the detail pass is built', fmt(stats(between(o.detail.start, o.detail.end + 500))));
    }

    // The discovery card opening and closing, while the detail pass may still be arriving.
    const cardFrames = [];
    let from = WALKER_START;
    for (const f of FINDINGS) {
      await tapPlatePoint(page, f.at, from);
      await page.getByText(`${f.prompt}. Press E to examine`).waitFor({ timeout: 30_000 });
      // The walker goes on to the tapped point; the next tap is measured from there once it stands.
      await page.waitForFunction(() => {
        const t = document.querySelector('.sv-atlas-walker').style.transform;
        const w = window.__benchWalker ?? (window.__benchWalker = { t: '', since: performance.now() });
        if (t !== w.t) { w.t = t; w.since = performance.now(); }
        return performance.now() - w.since > 400;
      }, null, { polling: 100, timeout: 30_000 });
      from = f.at;
      const start = await page.evaluate(() => performance.now());
      await page.keyboard.press('e');
      const card = page.getByRole('dialog', { name: f.prompt });
      await card.waitFor();
      await page.waitForTimeout(800);
      await page.keyboard.press('Escape');
      await card.waitFor({ state: 'detached' });
      await page.waitForTimeout(500);
      const end = await page.evaluate(() => performance.now());
      cardFrames.push(...(await page.evaluate(([a, z]) => window.__bench.frames.filter((t) => t >= a && t <= z), [start, end])), NaN);
    }
    // Gaps are taken within each open-and-close only.
    const parts = [];
    let cur = [];
    for (const t of cardFrames) {
      if (Number.isNaN(t)) { parts.push(cur); cur = []; } else cur.push(t);
    }
    const all = parts.flatMap((p) => p.slice(1).map((t, i) => t - p[i]));
    const sorted = [...all].sort((a, b) => a - b);
    const q = (p) => sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * p))];
    row(`discovery card open and close ×${FINDINGS.length}`, sorted.length
      ? `${sorted.length} frames, p50 ${q(0.5).toFixed(1)} ms, p95 ${q(0.95).toFixed(1)} ms, worst ${sorted[sorted.length - 1].toFixed(1)} ms, ${all.filter((g) => g > 50).length} over 50 ms`
      : '–');
    await context.close();
  }
} finally {
  await browser.close();
  await server.stop();
}
