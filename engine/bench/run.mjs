// Benchmark of the engine's 60,000-stroke kernel: native, WebAssembly in Node, WebAssembly in
// headless Chromium (with the result decoded in JavaScript), and the idiomatic JavaScript yardstick
// in both. Prints figures only.
//
//   node engine/bench/run.mjs [--count 60000] [--runs 7] [--native build-dir] [--no-chromium]
//
// Needs: the WebAssembly build in build/wasm/ and, for the native figure, ostmere-bench in
// the native build folder (build/native/engine unless --native names another).
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, extname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { chromiumArgs, chromiumPath } from '../../site/tests/support/chromium.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const repo = resolve(here, '../..');
const site = join(repo, 'site');
const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(`--${name}`);
  return i >= 0 ? args[i + 1] : fallback;
};
const count = Number(option('count', 60000));
const runs = Number(option('runs', 7));
const wasmPath = join(repo, 'build/wasm/ostmere-engine.wasm');
if (!existsSync(wasmPath)) {
  console.error('build/wasm/ is missing: build the engine for WebAssembly first');
  process.exit(1);
}

const require = createRequire(join(site, 'package.json'));
const vite = await import(pathToFileURL(require.resolve('vite')).href);
const work = mkdtempSync(join(tmpdir(), 'ostmere-bench-'));
const quiet = { configFile: false, logLevel: 'error', server: { fs: { allow: [repo] } } };
const fmt = (ms) => `${ms.toFixed(1)} ms`;
const lines = [];

// Native.
const nativeDirs = [option('native'), join(repo, 'build/native/engine')].filter(Boolean);
const nativeBin = nativeDirs.map((d) => join(d, 'ostmere-bench')).find((p) => existsSync(p));
let nativeMs = NaN;
let nativeBestMs = NaN;
if (nativeBin) {
  const out = spawnSync(nativeBin, ['--count', String(count), '--runs', String(runs)], { encoding: 'utf8' });
  process.stdout.write(out.stdout);
  nativeMs = Number(/median ([\d.]+) ms/.exec(out.stdout)?.[1]);
  nativeBestMs = Number(/best ([\d.]+) ms/.exec(out.stdout)?.[1]);
} else {
  console.log('native: ostmere-bench not found (build the engine natively first)');
}

// WebAssembly and JavaScript in Node.
await vite.build({
  ...quiet,
  root: here,
  build: { ssr: join(here, 'node-entry.ts'), outDir: join(work, 'node'), emptyOutDir: true, minify: false },
});
const built = readdirSync(join(work, 'node')).find((f) => /^node-entry\.m?js$/.test(f));
const nodeEntry = await import(pathToFileURL(join(work, 'node', built)).href);
const node = await nodeEntry.main(wasmPath, count, runs);
lines.push(['node', node]);

// WebAssembly and JavaScript in headless Chromium, under the site's script policy.
if (!args.includes('--no-chromium')) {
  const out = join(work, 'page');
  await vite.build({
    ...quiet,
    root: join(here, 'page'),
    base: './',
    build: { outDir: out, emptyOutDir: true, assetsInlineLimit: 0 },
    worker: { format: 'es' },
  });
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
  const server = createServer((req, res) => {
    const path = join(out, decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/\/$/, '/index.html'));
    if (!path.startsWith(out) || !existsSync(path)) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, {
      'content-type': types[extname(path)] ?? 'application/octet-stream',
      'content-security-policy': "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; worker-src 'self'",
    });
    res.end(readFileSync(path));
  });
  await new Promise((r) => server.listen(0, '127.0.0.1', () => r(null)));
  const playwright = await import(pathToFileURL(require.resolve('playwright-core')).href);
  const chromium = playwright.chromium ?? playwright.default.chromium;
  const profile = mkdtempSync(join(tmpdir(), 'ostmere-bench-chromium-'));
  const browser = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath,
    headless: true,
    args: ['--headless', ...chromiumArgs],
  });
  try {
    const page = await browser.newPage();
    const violations = [];
    page.on('console', (m) => {
      if (/Content Security Policy|Refused/.test(m.text())) violations.push(m.text());
    });
    await page.goto(`http://127.0.0.1:${/** @type {import('node:net').AddressInfo} */ (server.address()).port}/index.html?count=${count}&runs=${runs}`);
    await page.waitForFunction(() => window.__bench !== undefined, null, { timeout: 300000 });
    const result = await page.evaluate(() => window.__bench);
    if (result.error) throw new Error(result.error);
    lines.push(['chromium', result.figures]);
    console.log(`chromium worker: ${JSON.stringify(result.worker)}`);
    if (violations.length) console.log(`policy violations: ${violations.join(' | ')}`);
  } finally {
    await browser.close();
    server.close();
    rmSync(profile, { recursive: true, force: true });
  }
}

for (const [where, f] of lines) {
  console.log(
    `${where}: ${f.count} strokes, WebAssembly median ${fmt(f.wasmMedianMs)} (best ${fmt(f.wasmBestMs)}; ` +
      `of which call and text decode ${fmt(f.wasmCallMedianMs)}; a bare decode of that much text ${fmt(f.textDecodeMedianMs)}), ` +
      `JavaScript median ${fmt(f.jsMedianMs)} (best ${fmt(f.jsBestMs)}), ` +
      `JavaScript/WebAssembly ${(f.jsMedianMs / f.wasmMedianMs).toFixed(2)}x (best to best ${(f.jsBestMs / f.wasmBestMs).toFixed(2)}x)` +
      (Number.isFinite(nativeMs)
        ? `, WebAssembly/native ${(f.wasmMedianMs / nativeMs).toFixed(2)}x (best to best ${(f.wasmBestMs / nativeBestMs).toFixed(2)}x)`
        : '') +
      `, same strokes: ${f.sameOutput}`,
  );
}
rmSync(work, { recursive: true, force: true });
