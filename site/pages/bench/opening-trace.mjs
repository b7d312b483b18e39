// Where the opening's time goes, in headless Chromium traced through the DevTools protocol: the tome is shown
// for a while, clicked, and kept until the plate's first frame; the page thread's tasks from the tome's last
// seconds to the plate's first frame are then read from the trace, each with its wall time and its thread
// time (the processor time it had; on a busy machine wall time grows with the load, thread time far less)
// and what it spent that on: script, style, layout, paint, commit, the worker's messages. Prints figures and
// the load average; asserts nothing. The web views side by side (WebKitGTK and Chromium, frames only) are
// in site/plate/bench/web-views.mjs --only opening.
//
//   node site/pages/bench/opening-trace.mjs [--wait MS] [--runs N] [--trace FILE]
//     --wait: how long the tome is shown before the click (default 1000 ms; the quick plate may still be
//             on its way then, and is composed beneath the opening)
//     --trace: also writes the last run's trace there (open it in the browser's performance panel)
//   OSTMERE_HOST may name another host executable (e.g. an earlier build, for a before and after).
import { writeFileSync } from 'node:fs';
import { loadavg } from 'node:os';
import { launchBrowser, startServer } from '../../tests/e2e/harness.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
};
const waitMs = Number(option('--wait', '1000'));
const runs = Number(option('--runs', '1'));
const traceFile = option('--trace', null);

const CATEGORIES = ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'blink.user_timing', 'v8.execute', 'toplevel'];
// What a task spent its time on, by the trace events nested in it (the outermost of each kind counts).
const KINDS = {
  message: ['HandlePostMessage'],
  script: ['FunctionCall', 'TimerFire', 'EventDispatch', 'RunMicrotasks', 'EvaluateScript', 'FireAnimationFrame', 'v8.callFunction'],
  style: ['UpdateLayoutTree', 'RecalculateStyles'],
  layout: ['Layout'],
  paint: ['Paint', 'PrePaint', 'Layerize', 'UpdateLayer'],
  commit: ['Commit'],
  gc: ['MinorGC', 'MajorGC', 'V8.GC_SCAVENGER'],
};
const kindOf = new Map(Object.entries(KINDS).flatMap(([k, names]) => names.map((n) => [n, k])));

// The page's phase changes as user timing marks, so the trace itself says when the opening began and ended.
function markPhases() {
  new MutationObserver((list) => {
    for (const m of list) if (m.attributeName === 'data-sv-phase') performance.mark(`sv-bench-phase-${/** @type {Element} */ (m.target).getAttribute('data-sv-phase')}`);
  }).observe(document, { attributes: true, subtree: true, attributeFilter: ['data-sv-phase'] });
}

const clickAndWait = async (wait) => {
  const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
  const until = async (test, ms) => { const t0 = performance.now(); while (!test() && performance.now() - t0 < ms) await sleep(20); return test(); };
  const button = () => document.querySelector('[aria-label="Open the tome and enter the Ostmere"]');
  await until(button, 30000);
  await sleep(wait);
  const frames = [];
  /** @type {number | null} */
  let seen = null, at = null;
  // The frame that first shows the plate is presented when the next one begins.
  const loop = (t) => {
    frames.push(t);
    if (seen !== null && at === null) {
      at = t;
      performance.mark('sv-bench-plate');
    }
    if (seen === null && document.querySelector('[data-sv-phase="world"] svg[data-plate] [data-layer="far"] path')) seen = t;
    if (at === null) requestAnimationFrame(loop);
  };
  requestAnimationFrame(loop);
  await sleep(50);
  const click = performance.now();
  /** @type {HTMLElement} */ (button()).click();
  await until(() => at !== null, 60000);
  let gap = 0;
  for (let i = 1; i < frames.length; i++) if (frames[i] > click) gap = Math.max(gap, frames[i] - Math.max(click, frames[i - 1]));
  const quick = performance.getEntriesByName('sv-plate-quick')[0];
  return { toPlate: /** @type {number} */ (at) - click, gap, quick: quick ? quick.startTime + quick.duration - click : null };
};

function readTrace(events) {
  const find = (name) => events.find((e) => e.name === name);
  const open = find('sv-bench-phase-opening');
  const world = find('sv-bench-phase-world');
  const plate = find('sv-bench-plate');
  if (!open || !world || !plate) return null;
  const onMain = events.filter((e) => e.pid === open.pid && e.tid === open.tid && e.ph === 'X').sort((a, b) => a.ts - b.ts || b.dur - a.dur);
  const tasks = onMain.filter((e) => e.name === 'ThreadControllerImpl::RunTask' || e.name === 'RunTask');
  // One entry per task (both names may wrap the same task).
  const top = [];
  for (const t of tasks) if (!top.length || t.ts >= top[top.length - 1].ts + top[top.length - 1].dur) top.push(t);
  const spent = (task) => {
    const out = {};
    let coveredTo = task.ts;
    for (const e of onMain) {
      if (e.ts < task.ts || e.ts >= task.ts + task.dur || e === task) continue;
      if (e.ts < coveredTo) continue;
      // A kind not listed goes by its own name, so nothing the task did is left out.
      const kind = kindOf.get(e.name) ?? (e.name.startsWith('ThreadControllerImpl') || e.name === 'RunTask' ? null : e.name);
      if (!kind) continue;
      out[kind] = (out[kind] ?? 0) + (e.tdur ?? e.dur) / 1000;
      coveredTo = e.ts + e.dur;
    }
    return out;
  };
  const summary = (from, to) => {
    const list = top.filter((t) => t.ts >= from && t.ts < to);
    const cpu = list.reduce((a, t) => a + (t.tdur ?? t.dur) / 1000, 0);
    const wall = list.reduce((a, t) => a + t.dur / 1000, 0);
    const longest = [...list].sort((a, b) => (b.tdur ?? b.dur) - (a.tdur ?? a.dur))[0];
    return { cpu, wall, count: list.length, longest: longest && { at: (longest.ts - open.ts) / 1000, cpu: (longest.tdur ?? longest.dur) / 1000, wall: longest.dur / 1000, spent: spent(longest) } };
  };
  return {
    tome: summary(open.ts - 3e6, open.ts),
    opening: summary(open.ts, world.ts),
    reveal: summary(world.ts, plate.ts),
    worldAt: (world.ts - open.ts) / 1000,
  };
}

const ms = (x) => `${x.toFixed(0)} ms`;
const spentText = (s) => Object.entries(s).filter(([, v]) => v >= 1).sort((a, b) => b[1] - a[1]).map(([k, v]) => `${k} ${v.toFixed(0)}`).join(', ');
const row = (label, s) => console.log(`  ${label.padEnd(34)} ${ms(s.cpu)} processor in ${s.count} tasks (${ms(s.wall)} wall)` +
  (s.longest ? `; longest ${ms(s.longest.cpu)} processor / ${ms(s.longest.wall)} wall at ${ms(s.longest.at)} (${spentText(s.longest.spent)})` : ''));

const server = await startServer();
const browser = await launchBrowser();
try {
  for (let run = 1; run <= runs; run++) {
    const page = await browser.newPage({ viewport: { width: 1440, height: 900 } });
    await page.addInitScript(() => localStorage.setItem('ostmere.quality', 'high'));
    await page.addInitScript(markPhases);
    await browser.startTracing(page, { categories: CATEGORIES });
    const load = loadavg().map((l) => l.toFixed(2)).join(' ');
    await page.goto(server.url);
    const o = await page.evaluate(clickAndWait, waitMs);
    await page.waitForTimeout(300);
    const buffer = await browser.stopTracing();
    if (traceFile && run === runs) writeFileSync(traceFile, buffer);
    const t = readTrace(JSON.parse(buffer.toString()).traceEvents);
    console.log(`run ${run}: tome shown ${waitMs} ms before the click; load average ${load} at the start, ${loadavg().map((l) => l.toFixed(2)).join(' ')} at the end`);
    console.log(`  click → first plate frame ${ms(o.toPlate)} (goal ≤ 1700); longest frame gap in it ${ms(o.gap)}; ` +
      `quick plate ${o.quick === null ? 'not seen' : o.quick <= 1650 ? `ready ${ms(o.quick)} after the click` : `ready only ${ms(o.quick)} after the click`}`);
    if (t) {
      console.log(`  page thread (world phase ${ms(t.worldAt)} after the opening began):`);
      row('tome, last 3 s before the click', t.tome);
      row('opening, click → world phase', t.opening);
      row('world phase → first plate frame', t.reveal);
    }
    await page.close();
  }
} finally {
  await browser.close();
  await server.stop();
}
