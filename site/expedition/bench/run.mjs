// Builds the action bench page, serves it on loopback and prints its figures from Debian's Chromium.
// Usage: cd site && node expedition/bench/run.mjs
import { createServer } from 'node:http';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';
import { build } from 'vite';
import { launchChromium } from '../../tests/support/chromium.mjs';

const benchDir = import.meta.dirname;
const outDir = mkdtempSync(join(tmpdir(), 'ostmere-bench-'));

await build({
  configFile: false,
  root: benchDir,
  base: '/',
  logLevel: 'warn',
  build: { outDir, emptyOutDir: true, modulePreload: { polyfill: false } },
});

const types = { '.html': 'text/html', '.js': 'text/javascript', '.json': 'application/json' };
const server = createServer((req, res) => {
  const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)).replace(/^\/+/, '');
  try {
    const body = readFileSync(join(outDir, path || 'index.html'));
    res.writeHead(200, {
      'content-type': types[extname(path || 'index.html')] ?? 'application/octet-stream',
      // Cross-origin isolation gives the page a 5 µs clock instead of a 100 µs one.
      'cross-origin-opener-policy': 'same-origin',
      'cross-origin-embedder-policy': 'require-corp',
    });
    res.end(body);
  } catch {
    res.writeHead(404);
    res.end();
  }
});
await new Promise((done) => server.listen(0, '127.0.0.1', () => done(null)));
const url = `http://127.0.0.1:${/** @type {import('node:net').AddressInfo} */ (server.address()).port}/`;

const browser = await launchChromium();
try {
  const page = await browser.newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.__benchResult !== undefined, null, { timeout: 120_000 });
  const result = await page.evaluate(() => window.__benchResult);
  if (result.error) throw new Error(result.error);
  console.log(`${result.userAgent}`);
  console.log(`scroll: ${result.ids} ids, ${result.scrollChars} characters of compact JSON; `
    + `clock isolated: ${result.isolated}`);
  for (const r of result.results) {
    console.log(`${r.label}: median ${r.medianMs.toFixed(4)} ms, p95 ${r.p95Ms.toFixed(4)} ms, worst ${r.worstMs.toFixed(3)} ms over ${r.runs} runs`);
  }
} finally {
  await browser.close();
  server.close();
  rmSync(outDir, { recursive: true, force: true });
}
