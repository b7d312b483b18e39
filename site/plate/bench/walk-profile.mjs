// Where the page spends a walk on the plate, in Chromium through its own protocol: the main thread's share
// in garbage collection (sampled profile), the functions that allocate what the collector then frees
// (sampled heap profile), the busiest functions, and how long each worker thread ran while the walker
// walked, with what it was asked and what it ran (trace). Prints figures; asserts nothing.
//
//   node site/plate/bench/walk-profile.mjs [--zoom 3] [--seconds 6] [--rounds 1] [--tier high]
//     Writes the profiles to /tmp/walk-profile.cpuprofile, /tmp/walk-profile.heapprofile and
//     /tmp/walk-profile.trace.json (open them in Chromium's developer tools). OSTMERE_HOST may name
//     another host executable; --out DIR serves a built site folder instead (a build made with
//     `npx vite build --minify false --outDir DIR` keeps the functions' own names in the profiles).
import { writeFileSync } from 'node:fs';
import { loadavg } from 'node:os';
import { serveOut } from '../../tests/support/serve-out.mjs';
import { launchBrowser, startServer } from '../../tests/e2e/harness.mjs';
import { plateDrawn } from '../../tests/e2e/plate-state.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
};
const zoomAt = Number(option('--zoom', '3'));
const seconds = Number(option('--seconds', '6'));
const rounds = Number(option('--rounds', '1'));
const tier = option('--tier', 'high');
const siteOut = option('--out', null);
const load = () => loadavg().map((v) => v.toFixed(2)).join(' ');

// Messages the page posts to its workers, by kind, so a busy worker can be matched with what asked it.
const recordPosts = () => {
  const posts = [];
  window.__benchPosts = posts;
  const post = Worker.prototype.postMessage;
  Worker.prototype.postMessage = function (message, ...rest) {
    const kind = message && typeof message === 'object'
      ? (message.kind ?? message.type ?? Object.entries(message).filter(([k]) => k !== 'id').map(([k, v]) => `${k}=${typeof v === 'object' && v ? '…' : v}`).join(' '))
      : typeof message;
    posts.push({ at: performance.now(), kind: String(kind) });
    return post.call(this, message, ...rest);
  };
};

const helpers = `
  const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
  const key = (type, k) => window.dispatchEvent(new KeyboardEvent(type, { key: k, code: 'Key' + k.toUpperCase(), bubbles: true }));
  const root = () => document.querySelector('.sv-atlas');
  const wheel = (factor) => root().dispatchEvent(new WheelEvent('wheel', { deltaY: -Math.log(factor) / 0.0016, deltaMode: 0,
    clientX: innerWidth / 2, clientY: innerHeight / 2, bubbles: true, cancelable: true }));
  const zoom = () => { const s = window.__svPerf().scene; return s.scale / s.fit; };
`;

function summariseProfile(profile) {
  const self = new Map();
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const dt = new Map();
  profile.samples.forEach((id, i) => dt.set(id, (dt.get(id) ?? 0) + (profile.timeDeltas[i] ?? 0)));
  let total = 0;
  let idle = 0;
  let gc = 0;
  for (const [id, us] of dt) {
    const n = byId.get(id);
    const name = n.callFrame.functionName || '(anonymous)';
    if (name === '(idle)') { idle += us; continue; }
    total += us;
    if (name === '(garbage collector)') gc += us;
    const where = n.callFrame.url ? `${n.callFrame.url.replace(/^.*\//, '')}:${n.callFrame.lineNumber + 1}` : '';
    const k = `${name} ${where}`.trim();
    self.set(k, (self.get(k) ?? 0) + us);
  }
  const top = [...self].sort((a, b) => b[1] - a[1]).slice(0, 14);
  return { busyMs: total / 1000, idleMs: idle / 1000, gcMs: gc / 1000, top };
}

function summariseHeap(heap) {
  const bySite = new Map();
  const walk = (node) => {
    const f = node.callFrame;
    const k = `${f.functionName || '(anonymous)'} ${f.url ? `${f.url.replace(/^.*\//, '')}:${f.lineNumber + 1}` : ''}`.trim();
    if (node.selfSize) bySite.set(k, (bySite.get(k) ?? 0) + node.selfSize);
    for (const c of node.children) walk(c);
  };
  walk(heap.head);
  let total = 0;
  for (const v of bySite.values()) total += v;
  return { totalKB: total / 1024, top: [...bySite].sort((a, b) => b[1] - a[1]).slice(0, 14) };
}

// Thread time in the renderer from the trace: top-level tasks per thread, garbage collection per thread,
// and on worker threads the scripts and messages they ran.
function summariseTrace(events, from, to) {
  const names = new Map();
  for (const e of events) if (e.ph === 'M' && e.name === 'thread_name') names.set(`${e.pid}:${e.tid}`, e.args.name);
  const threads = new Map();
  const at = (k) => {
    let t = threads.get(k);
    if (!t) threads.set(k, (t = { tasks: 0, gc: 0, calls: new Map() }));
    return t;
  };
  for (const e of events) {
    if (e.ph !== 'X' || e.ts < from || e.ts > to) continue;
    const k = `${e.pid}:${e.tid}`;
    const name = names.get(k) ?? k;
    if (!/CrRendererMain|DedicatedWorker|Worker/.test(name)) continue;
    const t = at(name + ' ' + k);
    const dur = (e.dur ?? 0) / 1000;
    if (e.name === 'ThreadControllerImpl::RunTask' || e.name === 'RunTask') t.tasks += dur;
    if (/^(MinorGC|MajorGC|V8\.GC_SCAVENGER|V8\.GC_MARK_COMPACTOR|V8\.GCScavenger|V8\.GCFinalizeMC|V8\.GCIncrementalMarking)$/.test(e.name)) t.gc += dur;
    if (e.name === 'FunctionCall' || e.name === 'EvaluateScript' || e.name === 'v8.compile' || e.name === 'HandlePostMessage' || e.name === 'v8.wasm.compileLazy') {
      const d = e.args?.data ?? {};
      const label = `${e.name} ${d.functionName ?? ''} ${(d.url ?? '').replace(/^.*\//, '')}`.trim();
      t.calls.set(label, (t.calls.get(label) ?? 0) + dur);
    }
  }
  return threads;
}

const server = siteOut ? await serveOut(siteOut) : await startServer();
const browser = await launchBrowser();
try {
  for (let round = 1; round <= rounds; round++) {
    const context = await browser.newContext({ viewport: { width: 1440, height: 900 } });
    await context.addInitScript((t) => { try { localStorage.setItem('ostmere.quality', t); } catch { /* none */ } }, tier);
    await context.addInitScript(recordPosts);
    const page = await context.newPage();
    await page.goto(`${server.url}?at=world`);
    await plateDrawn(page);
    await page.waitForFunction(() => performance.getEntriesByName('sv-plate-detail').length > 0, null, { timeout: 120_000 });
    await page.evaluate(`(async () => { ${helpers} wheel(${zoomAt} / zoom()); await sleep(2500); })()`);

    const cdp = await context.newCDPSession(page);
    const browserCdp = await browser.newBrowserCDPSession();
    const traceEvents = [];
    browserCdp.on('Tracing.dataCollected', (m) => traceEvents.push(...m.value));
    const traced = new Promise((done) => browserCdp.once('Tracing.tracingComplete', done));
    await browserCdp.send('Tracing.start', {
      traceConfig: {
        includedCategories: ['toplevel', 'devtools.timeline', 'v8', 'v8.execute', 'disabled-by-default-devtools.timeline',
          'disabled-by-default-v8.gc', '__metadata'],
      },
      transferMode: 'ReportEvents',
    });
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.setSamplingInterval', { interval: 250 });
    await cdp.send('HeapProfiler.enable');
    await cdp.send('HeapProfiler.startSampling', { samplingInterval: 4096, includeObjectsCollectedByMajorGC: true, includeObjectsCollectedByMinorGC: true });
    await cdp.send('Profiler.start');
    const loadAt = load();
    const t0 = Date.now();
    const walked = JSON.parse(await page.evaluate(`(async () => { ${helpers}
      const posted = window.__benchPosts.length;
      const began = performance.now();
      window.__svPerfReset();
      const gaps = []; let last = null, on = true;
      const loop = (t) => { if (last !== null) gaps.push(t - last); last = t; if (on) requestAnimationFrame(loop); };
      requestAnimationFrame(loop);
      const half = ${seconds * 500};
      key('keydown', 'a'); await sleep(half); key('keyup', 'a');
      key('keydown', 'd'); await sleep(half); key('keyup', 'd');
      on = false;
      const s = gaps.sort((a, b) => a - b);
      const q = (p) => s[Math.min(s.length - 1, Math.floor(p * s.length))] || 0;
      return JSON.stringify({ frames: s.length, p50: +q(0.5).toFixed(1), p95: +q(0.95).toFixed(1), worst: +(s.at(-1) || 0).toFixed(1),
        zoom: +zoom().toFixed(2), posts: window.__benchPosts.slice(posted).map((p) => p.kind + ' at ' + Math.round(p.at - began) + ' ms'),
        renders: window.__svPerf().counters.renders, cameraWrites: window.__svPerf().counters.cameraWrites, scaleChanges: window.__svPerf().counters.scaleChanges });
    })()`));
    const wallMs = Date.now() - t0;
    const { profile } = await cdp.send('Profiler.stop');
    const { profile: heap } = await cdp.send('HeapProfiler.stopSampling');
    await browserCdp.send('Tracing.end');
    await traced;
    writeFileSync('/tmp/walk-profile.cpuprofile', JSON.stringify(profile));
    writeFileSync('/tmp/walk-profile.heapprofile', JSON.stringify(heap));
    writeFileSync('/tmp/walk-profile.trace.json', JSON.stringify({ traceEvents }));

    const p = summariseProfile(profile);
    const h = summariseHeap(heap);
    // The walk's window in trace time: the profile's own start and end are on the same clock.
    const threads = summariseTrace(traceEvents, profile.startTime, profile.endTime);
    console.log(`round ${round}: walking at ${walked.zoom}x fit for ${(wallMs / 1000).toFixed(1)} s (load average ${loadAt}; at end ${load()})`);
    console.log(`  frames ${walked.frames}  p50 ${walked.p50} ms  p95 ${walked.p95} ms  worst ${walked.worst} ms`);
    console.log(`  main thread: busy ${p.busyMs.toFixed(0)} ms, garbage collection ${p.gcMs.toFixed(0)} ms = ${(100 * p.gcMs / Math.max(1, p.busyMs)).toFixed(1)}% of busy; ${(p.busyMs / Math.max(1, walked.frames)).toFixed(2)} ms per frame`);
    console.log('  busiest functions (self ms):');
    for (const [k, us] of p.top) console.log(`    ${(us / 1000).toFixed(1).padStart(7)}  ${k}`);
    console.log(`  sampled allocations ${h.totalKB.toFixed(0)} KB (${(h.totalKB / Math.max(1, walked.frames)).toFixed(1)} KB per frame); by site (KB):`);
    for (const [k, b] of h.top) console.log(`    ${(b / 1024).toFixed(1).padStart(7)}  ${k}`);
    console.log(`  renders while walking: ${JSON.stringify(walked.renders)}; view box rewrites ${walked.cameraWrites} (new zoom quantum ${walked.scaleChanges})`);
    console.log(`  messages posted to workers while walking: ${walked.posts.length ? walked.posts.join(', ') : 'none'}`);
    console.log('  renderer threads (ms in tasks, in garbage collection):');
    for (const [name, t] of threads) {
      if (t.tasks < 1 && t.gc < 1) continue;
      console.log(`    ${name}: tasks ${t.tasks.toFixed(0)}, gc ${t.gc.toFixed(0)}`);
      for (const [label, ms] of [...t.calls].sort((a, b) => b[1] - a[1]).slice(0, 5)) console.log(`      ${ms.toFixed(1).padStart(7)}  ${label}`);
    }
    await cdp.detach();
    await browserCdp.detach();
    await context.close();
  }
} finally {
  await browser.close();
  await server.stop();
}
