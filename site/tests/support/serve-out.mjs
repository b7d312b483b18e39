// A plain static server over the built site (site/out), for the screenshots and benchmarks that need
// no host, only the page, its worker and the engine module.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize, resolve } from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.json': 'application/json', '.svg': 'image/svg+xml', '.png': 'image/png',
  '.ico': 'image/x-icon', '.txt': 'text/plain',
};

export async function serveOut(root = resolve(import.meta.dirname, '../../out')) {
  const server = createServer(async (req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)).replace(/^(\.\.[/\\])+/, '');
    const candidates = path.endsWith('/') ? [join(path, 'index.html')] : [path, `${path}.html`, join(path, 'index.html')];
    for (const c of candidates) {
      try {
        const body = await readFile(join(root, c));
        res.writeHead(200, { 'content-type': types[extname(c)] ?? 'application/octet-stream' });
        res.end(body);
        return;
      } catch {
        // next candidate
      }
    }
    res.writeHead(404);
    res.end('not found');
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', () => done(null)));
  return { url: `http://127.0.0.1:${/** @type {import('node:net').AddressInfo} */ (server.address()).port}/`, stop: () => new Promise((done) => {
    // close() alone waits for the browser's kept-alive connections, which a script that has printed its
    // figures then waits on for ever.
    server.close(done);
    server.closeAllConnections();
  }) };
}
