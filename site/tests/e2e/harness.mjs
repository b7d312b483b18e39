// Shared set-up for the browser tests: the host's loopback mode serves the embedded site, and Debian's
// Chromium (never a downloaded browser) loads it through playwright-core.
import { spawn } from 'node:child_process';
import { existsSync, readdirSync } from 'node:fs';
import { createServer } from 'node:net';
import { join, resolve } from 'node:path';
import { after, before } from 'node:test';
import { launchChromium } from '../support/chromium.mjs';

const repo = resolve(import.meta.dirname, '../../..');
export const hostBinary = process.env.OSTMERE_HOST ?? join(repo, 'build/native/host/ostmere');

function freePort() {
  return new Promise((done, fail) => {
    const probe = createServer();
    probe.once('error', fail);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = /** @type {import('node:net').AddressInfo} */ (probe.address());
      probe.close(() => done(port));
    });
  });
}

/** Starts `ostmere --serve` on a free loopback port; resolves once it prints its address. */
export async function startServer({ binary = hostBinary, timeoutMs = 10_000 } = {}) {
  if (!existsSync(binary)) throw new Error(`host executable not built: ${binary}`);
  const port = await freePort();
  const child = spawn(binary, ['--serve', String(port)], { stdio: ['ignore', 'pipe', 'pipe'] });
  let stderr = '';
  child.stderr.on('data', (chunk) => { stderr += chunk; });
  const url = await new Promise((done, fail) => {
    const timer = setTimeout(() => fail(new Error(`host did not start serving: ${stderr}`)), timeoutMs);
    let out = '';
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const m = /Serving on (http:\/\/\S+)/.exec(out);
      if (m) { clearTimeout(timer); done(m[1]); }
    });
    child.once('exit', (code) => { clearTimeout(timer); fail(new Error(`host exited (${code}): ${stderr}`)); });
  });
  const base = url.endsWith('/') ? url : `${url}/`;
  return {
    url: base,
    async stop() {
      if (child.exitCode !== null) return;
      child.kill('SIGTERM');
      await new Promise((done) => child.once('exit', done));
    },
  };
}

/**
 * The environment for WebKitGTK's driver and MiniBrowser: the drawing path the desktop host picks for its
 * own web view (host/src/platform/rendering.hpp), so that a benchmark measures what the window does. With
 * no GPU render node, that is the shared-memory path; a value already in the environment stands.
 */
export function webkitEnv(env = process.env) {
  let renderNode = false;
  try { renderNode = readdirSync('/dev/dri').some((n) => n.startsWith('renderD')); } catch { /* no devices */ }
  const out = { ...env };
  if (!renderNode && out.WEBKIT_DISABLE_DMABUF_RENDERER === undefined) out.WEBKIT_DISABLE_DMABUF_RENDERER = '1';
  return out;
}

/** Launches headless Debian Chromium; Playwright gives every launch a fresh, temporary profile. */
export async function launchBrowser() {
  return launchChromium();
}

/**
 * A new page at 1440 × 900. The quality tier is pinned ("high" unless `tier` says otherwise, null for the
 * page's own choice): a busy machine measures a low frame rate, and a tier that changes halfway through a
 * test changes the density of the plate and whether the tome has motes.
 */
export async function openPage(browser, url, { tier = 'high' } = {}) {
  const page = await browser.newPage({ viewport: { width: 1440, height: 900 } });
  if (tier) await page.addInitScript((t) => localStorage.setItem('ostmere.quality', t), tier);
  await page.goto(url);
  return page;
}

/**
 * One loopback host and one browser for a whole test file: started before its first test, closed after
 * its last. Read `site.server` and `site.browser` inside the tests.
 */
export function useSite() {
  const site = { server: undefined, browser: undefined };
  before(async () => {
    site.server = await startServer();
    site.browser = await launchBrowser();
  });
  after(async () => {
    await site.browser?.close();
    await site.server?.stop();
  });
  return site;
}
