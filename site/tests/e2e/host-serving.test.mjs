// The host's loopback mode serves the embedded site as the window does: path resolution, content types,
// the security policy with each page's inline-script hashes, and requests that try to leave the table.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { createHash } from 'node:crypto';
import { connect } from 'node:net';
import { brotliDecompressSync } from 'node:zlib';
import { hostBinary, useSite } from './harness.mjs';

const site = useSite();

const get = async (path) => {
  const response = await fetch(new URL(path, site.server.url));
  return { status: response.status, headers: response.headers, body: Buffer.from(await response.arrayBuffer()) };
};

/** One raw request, so that the path reaches the host exactly as written (fetch would normalise it). */
function rawRequest(text) {
  const { hostname, port } = new URL(site.server.url);
  text = text.replaceAll('{host}', `${hostname}:${port}`);
  return new Promise((done, fail) => {
    const socket = connect(Number(port), hostname, () => socket.end(text));
    const chunks = [];
    socket.on('data', (chunk) => chunks.push(chunk));
    socket.on('end', () => {
      const all = Buffer.concat(chunks).toString('latin1');
      const split = all.indexOf('\r\n\r\n');
      done({ status: Number(all.slice(9, 12)), head: all.slice(0, split), body: all.slice(split + 4) });
    });
    socket.on('error', fail);
  });
}

const scriptSources = (policy) => /script-src ([^;]*)/.exec(policy)?.[1].trim().split(/\s+/) ?? [];

test('paths resolve to the page the site links to', async () => {
  const pages = {
    '/index.html': await get('/index.html'),
    '/archive/index.html': await get('/archive/index.html'),
    '/download/index.html': await get('/download/index.html'),
  };
  for (const file of Object.keys(pages)) assert.equal(pages[file].status, 200, file);
  const cases = [
    ['/', '/index.html'],
    ['/download', '/download/index.html'],
    ['/download/', '/download/index.html'],
    ['/archive', '/archive/index.html'],
    ['/archive/', '/archive/index.html'],
    ['/no/such/page', '/index.html'],
    ['/no-such-file.js', '/index.html'],
    ['/download?from=tome', '/download/index.html'],
  ];
  for (const [path, file] of cases) {
    const r = await get(path);
    assert.equal(r.status, 200, path);
    assert.equal(r.headers.get('content-type'), 'text/html', path);
    assert.ok(r.body.equals(pages[file].body), `${path} should serve ${file}`);
  }
  assert.ok(!pages['/index.html'].body.equals(pages['/download/index.html'].body));
});

test('files carry their content type and every response the policy', async () => {
  const index = (await get('/')).body.toString();
  const assets = [...index.matchAll(/(?:src|href)="(\/[^"]+\.(js|css))"/g)].map((m) => [m[1], m[2]]);
  assert.ok(assets.length > 0, 'the world page links scripts or styles');
  const types = { js: 'text/javascript', css: 'text/css' };
  for (const [path, ext] of assets) {
    const r = await get(path);
    assert.equal(r.status, 200, path);
    assert.equal(r.headers.get('content-type'), types[ext], path);
    const policy = r.headers.get('content-security-policy') ?? '';
    assert.match(policy, /^default-src 'self'; /, path);
    assert.deepEqual(scriptSources(policy), ["'self'", "'wasm-unsafe-eval'"], path);
  }
  const policy = (await get('/')).headers.get('content-security-policy');
  for (const directive of ["default-src 'self'", "img-src 'self' data:", "style-src 'self' 'unsafe-inline'",
    "connect-src 'self' ipc: http://ipc.localhost", "frame-src 'none'", "object-src 'none'"]) {
    assert.ok(policy.includes(directive), directive);
  }
});

test('each page lists exactly its inline scripts, which run, while an unlisted one is blocked', async () => {
  for (const path of ['/', '/archive/', '/download/']) {
    const context = await site.browser.newContext({ viewport: { width: 1440, height: 900 } });
    try {
      const page = await context.newPage();
      // Init scripts run outside the page's policy, so the listener is in place before any page script.
      await page.addInitScript(() => {
        window.__violations = [];
        document.addEventListener('securitypolicyviolation', (e) => {
          window.__violations.push(`${e.violatedDirective} ${e.blockedURI}`);
        });
      });
      const response = await page.goto(new URL(path, site.server.url).href);
      const policy = response.headers()['content-security-policy'];
      await page.waitForLoadState('load');

      const inline = await page.evaluate(() => [...document.scripts].filter((s) => !s.src).map((s) => s.textContent));
      const expected = inline.map((text) => `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`);
      assert.deepEqual(scriptSources(policy).slice(2), expected, `${path}: hashes in document order`);
      assert.deepEqual(await page.evaluate(() => window.__violations), [], `${path}: listed scripts all ran`);

      const ran = await page.evaluate(async () => {
        const s = document.createElement('script');
        s.textContent = 'window.__unlistedRan = true;';
        document.head.appendChild(s);
        await new Promise((done) => setTimeout(done, 100));
        return window.__unlistedRan === true;
      });
      assert.equal(ran, false, `${path}: unlisted inline script must not run`);
      // The violation report is queued as a task; give a busy machine time to deliver it.
      await page.waitForFunction(() => window.__violations.some((v) => v.startsWith('script-src') && v.endsWith('inline')),
        null, { timeout: 10_000 });
    } finally {
      await context.close();
    }
  }
});

test('requests that try to leave the table only ever get an embedded file or an error', async () => {
  const world = (await get('/')).body.toString('latin1');
  const paths = [
    '/../../../../etc/passwd',
    '/%2e%2e/%2e%2e/%2e%2e/etc/passwd',
    '/%2E%2E%2F%2E%2E%2Fetc%2Fpasswd',
    '/index.html%00.png',
    '/%00',
    `/${'a/'.repeat(1500)}`,
  ];
  for (const path of paths) {
    const r = await rawRequest(`GET ${path} HTTP/1.1\r\nHost: {host}\r\n\r\n`);
    assert.equal(r.status, 200, path);
    assert.equal(r.body, world, `${path} serves the world page`);
    assert.doesNotMatch(r.body, /root:x:0:0/);
  }
  const refusals = /** @type {[string, number][]} */ ([
    [`GET /${'a'.repeat(5000)} HTTP/1.1\r\n\r\n`, 414],
    [`GET / HTTP/1.1\r\nX-Filler: ${'b'.repeat(20000)}\r\n\r\n`, 431],
    ['GET /%zz HTTP/1.1\r\n\r\n', 400],
    ['POST / HTTP/1.1\r\nContent-Length: 0\r\n\r\n', 405],
    ['BREW /pot HTTP/1.1\r\n\r\n', 405],
    ['GET / SPDY/9\r\n\r\n', 400],
  ]);
  for (const [request, status] of refusals) {
    assert.equal((await rawRequest(request)).status, status, request.slice(0, 40));
  }
  const head = await rawRequest('HEAD /archive HTTP/1.1\r\nHost: {host}\r\n\r\n');
  assert.equal(head.status, 200);
  assert.equal(head.body, '');
  assert.match(head.head, /\r\nContent-Security-Policy: default-src 'self'/);
  // Still serving after all of that.
  assert.equal((await get('/')).status, 200);
});

test('files go out as stored, Brotli when asked for, with validators and the caching each kind needs', async () => {
  const index = (await get('/')).body.toString();
  // The page's script is named by its loader (started once the built first frame is painted) or by a src.
  const script = /(?:src|data-sv-entry)="(\/static\/[^"]+\.js)"/.exec(index)?.[1];
  assert.ok(script, 'the world page loads a hashed script from /static/');
  for (const [path, cache] of [['/', 'no-cache'], ['/archive/', 'no-cache'], [script, 'public, max-age=31536000, immutable']]) {
    const br = await rawRequest(`GET ${path} HTTP/1.1\r\nHost: {host}\r\nAccept-Encoding: gzip, deflate, br\r\nConnection: close\r\n\r\n`);
    assert.equal(br.status, 200, path);
    assert.match(br.head, /\r\nContent-Encoding: br\r\n/, path);
    assert.match(br.head, /\r\nVary: Accept-Encoding\r\n/, path);
    assert.match(br.head, new RegExp(`\r\nCache-Control: ${cache.replaceAll(/[.*+?^${}()|[\]\\]/g, '\\$&')}\r\n`), path);
    const plain = (await get(path)).body;
    assert.ok(brotliDecompressSync(Buffer.from(br.body, 'latin1')).equals(plain), `${path}: the Brotli bytes are the file`);
    const identity = await rawRequest(`GET ${path} HTTP/1.1\r\nHost: {host}\r\nAccept-Encoding: gzip\r\nConnection: close\r\n\r\n`);
    assert.doesNotMatch(identity.head, /Content-Encoding/, path);
    assert.ok(Buffer.from(identity.body, 'latin1').equals(plain), `${path}: decompressed for a client without Brotli`);
    const tag = /\r\nETag: ("[^"]+")\r\n/.exec(br.head)?.[1];
    assert.ok(tag, `${path}: a strong validator`);
    const again = await rawRequest(`GET ${path} HTTP/1.1\r\nHost: {host}\r\nAccept-Encoding: br\r\nIf-None-Match: ${tag}\r\nConnection: close\r\n\r\n`);
    assert.equal(again.status, 304, path);
    assert.equal(again.body, '', path);
  }
  // A browser that saw a page once revalidates it on a reload.
  const context = await site.browser.newContext();
  try {
    const page = await context.newPage();
    const first = await page.goto(new URL('/archive/', site.server.url).href);
    const tag = first.headers().etag;
    const second = await page.reload();
    // The browser asks with the tag it was given (and, answered 304, shows its cached copy).
    assert.ok(tag);
    assert.equal((await second.request().allHeaders())['if-none-match'], tag, 'the reload revalidates');
  } finally {
    await context.close();
  }
});

test('a missing download is a 404 and a request for another name is refused', async () => {
  const missing = await get('/downloads/Ostmere-Portable.zip');
  assert.equal(missing.status, 404);
  assert.equal(missing.headers.get('content-type'), 'text/plain');
  const rebound = await rawRequest('GET / HTTP/1.1\r\nHost: rebound.example:80\r\n\r\n');
  assert.equal(rebound.status, 421);
  assert.doesNotMatch(rebound.body, /<html|<!doctype/i);
});

test('the serve mode prints one line, binds to loopback by default and ends on SIGTERM', async () => {
  const child = spawn(hostBinary, ['--serve', '0'], { stdio: ['ignore', 'pipe', 'pipe'], env: { PATH: process.env.PATH } });
  let out = '';
  child.stdout.on('data', (chunk) => { out += chunk; });
  await new Promise((done, fail) => {
    const timer = setTimeout(() => fail(new Error('no address printed')), 10_000);
    child.stdout.on('data', () => { if (out.includes('\n')) { clearTimeout(timer); done(); } });
  });
  assert.match(out, /^Serving on http:\/\/127\.0\.0\.1:\d+\/\n$/);
  const exit = new Promise((done) => child.once('exit', (code, signal) => done({ code, signal })));
  child.kill('SIGTERM');
  assert.deepEqual(await exit, { code: 0, signal: null });
  assert.equal(out.split('\n').length, 2, 'exactly one line');
});
