// Lighthouse (pinned 12.2.3, mobile, Debian's Chromium) against the loopback web edition: prints the
// performance score of each page with the timings and bytes behind it, the median of RUNS runs.
//   node host/bench/lighthouse.mjs [BINARY] [RUNS] [PATH...]
//   (defaults build/native/host/ostmere, 3, / /archive/ /download/)
// Lighthouse comes through npx (`npx -y lighthouse@12.2.3`); CHROME_PATH defaults to /usr/bin/chromium.
// LIGHTHOUSE_BLOCK=PATTERN (for example '*.wasm') blocks those requests, to see what a page costs
// without them; each line also says when the page's WebAssembly, if it loads any, had arrived.
// LIGHTHOUSE_SHOTS=DIR writes each page's final screenshot there (keep it outside the repository).
// Each page also names its largest contentful paint's element and that paint's phases (first run), when
// Lighthouse can tell (with Debian's Chromium its element gatherer may fail);
// LIGHTHOUSE_KEEP=DIR keeps each run's full report there, for the rest of the diagnostics.
import { spawn, execFile } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';

const run = promisify(execFile);
const binary = process.argv[2] ?? 'build/native/host/ostmere';
const runs = Number(process.argv[3] ?? 3);
const pages = process.argv.length > 4 ? process.argv.slice(4) : ['/', '/archive/', '/download/'];
const chrome = process.env.CHROME_PATH ?? '/usr/bin/chromium';

const server = spawn(binary, ['--serve', '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
const base = await new Promise((resolve, reject) => {
  let text = '';
  server.stdout.on('data', (d) => {
    text += d;
    const m = /Serving on (http:\/\/\S+\/)/.exec(text);
    if (m) resolve(m[1]);
  });
  server.on('exit', (code) => reject(new Error(`server exited ${code}`)));
});

const work = mkdtempSync(path.join(os.tmpdir(), 'ostmere-lighthouse-'));
const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];

async function audit(url, n) {
  const out = path.join(work, `run-${n}.json`);
  const block = process.env.LIGHTHOUSE_BLOCK ? [`--blocked-url-patterns=${process.env.LIGHTHOUSE_BLOCK}`] : [];
  await run('npx', ['-y', 'lighthouse@12.2.3', url, '--quiet', '--only-categories=performance', '--output=json',
    `--output-path=${out}`, '--chrome-flags=--headless=new --no-sandbox --disable-gpu', ...block],
  { env: { ...process.env, CHROME_PATH: chrome }, maxBuffer: 64 << 20 });
  const report = JSON.parse(readFileSync(out, 'utf8'));
  if (process.env.LIGHTHOUSE_KEEP) {
    writeFileSync(path.join(process.env.LIGHTHOUSE_KEEP, `${new URL(url).pathname.replaceAll('/', '_') || '_'}-${n}.json`), JSON.stringify(report));
  }
  const a = report.audits;
  const shot = a['final-screenshot']?.details?.data;
  if (process.env.LIGHTHOUSE_SHOTS && shot && n === 0) {
    const name = `${new URL(url).pathname.replaceAll('/', '_') || '_'}${process.env.LIGHTHOUSE_BLOCK ? '-blocked' : ''}.jpg`;
    writeFileSync(path.join(process.env.LIGHTHOUSE_SHOTS, name), Buffer.from(shot.split(',')[1], 'base64'));
  }
  const wasm = (a['network-requests']?.details?.items ?? []).filter((r) => r.url.endsWith('.wasm') && r.transferSize > 0);
  const lcpTables = a['largest-contentful-paint-element']?.details?.items ?? [];
  const node = lcpTables[0]?.items?.[0]?.node;
  const phases = (lcpTables[1]?.items ?? []).map((p) => `${p.phase} ${Math.round(p.timing)} ms`).join(', ');
  return {
    lcpElement: node ? `${node.nodeLabel ?? ''} (${node.selector ?? ''})${phases ? `: ${phases}` : ''}` : '',
    wasmBytes: wasm.reduce((sum, r) => sum + r.transferSize, 0),
    wasmEnd: wasm.length ? Math.max(...wasm.map((r) => r.networkEndTime)) : 0,
    score: Math.round(report.categories.performance.score * 100),
    fcp: a['first-contentful-paint'].numericValue,
    lcp: a['largest-contentful-paint'].numericValue,
    tbt: a['total-blocking-time'].numericValue,
    si: a['speed-index'].numericValue,
    bytes: a['total-byte-weight'].numericValue,
  };
}

console.log(`lighthouse 12.2.3 mobile${process.env.LIGHTHOUSE_BLOCK ? `, blocking ${process.env.LIGHTHOUSE_BLOCK}` : ''}, ${binary} (${new Date().toISOString()}, ${os.cpus().length} cores, ` +
  `load ${os.loadavg().map((v) => v.toFixed(2)).join(' ')}); median of ${runs}`);
try {
  for (const page of pages) {
    const results = [];
    for (let i = 0; i < runs; i += 1) results.push(await audit(new URL(page, base).href, i));
    const m = (key) => median(results.map((r) => r[key]));
    console.log(`  ${page.padEnd(12)} performance ${String(m('score')).padStart(3)} ` +
      `(runs ${results.map((r) => r.score).join(' ')}); FCP ${(m('fcp') / 1000).toFixed(1)} s, ` +
      `LCP ${(m('lcp') / 1000).toFixed(1)} s, TBT ${m('tbt').toFixed(0)} ms, SI ${(m('si') / 1000).toFixed(1)} s, ` +
      `${(m('bytes') / 1024).toFixed(0)} KiB transferred` +
      (m('wasmBytes') ? `; WebAssembly ${(m('wasmBytes') / 1024).toFixed(0)} KiB, in by ${(m('wasmEnd') / 1000).toFixed(1)} s` : ''));
    if (results[0].lcpElement) console.log(`    largest paint: ${results[0].lcpElement.slice(0, 240)}`);
  }
} finally {
  server.kill('SIGTERM');
  rmSync(work, { recursive: true, force: true });
}
