// Slow senders against the loopback server: SLOW connections each send one byte of a request head every
// INTERVAL seconds while a prompt client asks for "/" four times a second. Prints how the prompt requests
// fared and when the server let go of the slow ones. With CHURN, the same process also opens idle
// connections as fast as it can the whole time, keeping the newest CHURN of them open.
//   node host/bench/slow-clients.mjs [BINARY] [SLOW] [SECONDS] [INTERVAL] [CHURN]
//   (defaults build/native/host/ostmere, 70, 20, 5, 0)
import { spawn } from 'node:child_process';
import net from 'node:net';
import os from 'node:os';

const binary = process.argv[2] ?? 'build/native/host/ostmere';
const slowCount = Number(process.argv[3] ?? 70);
const seconds = Number(process.argv[4] ?? 20);
const interval = Number(process.argv[5] ?? 5);
const churnKeep = Number(process.argv[6] ?? 0);

const server = spawn(binary, ['--serve', '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
const port = await new Promise((resolve, reject) => {
  let text = '';
  server.stdout.on('data', (d) => {
    text += d;
    const m = /Serving on http:\/\/[^:]+:(\d+)\//.exec(text);
    if (m) resolve(Number(m[1]));
  });
  server.on('exit', (code) => reject(new Error(`server exited ${code}`)));
});

const started = Date.now();
const host = `127.0.0.1:${port}`;
const head = `GET / HTTP/1.1\r\nHost: ${host}\r\nX-Slow: ${'a'.repeat(4000)}\r\n\r\n`;
const slow = [];
for (let i = 0; i < slowCount; i += 1) {
  const s = { opened: Date.now(), closedAt: null, answer: '' };
  const socket = net.connect(port, '127.0.0.1');
  s.socket = socket;
  let at = 0;
  const drip = () => {
    if (s.closedAt !== null || at >= head.length) return;
    socket.write(head[at]);
    at += 1;
  };
  socket.on('connect', () => {
    drip();
    s.timer = setInterval(drip, interval * 1000);
  });
  socket.on('data', (d) => { s.answer += d; });
  socket.on('error', () => {});
  socket.on('close', () => {
    s.closedAt = Date.now();
    clearInterval(s.timer);
  });
  slow.push(s);
}
await new Promise((r) => setTimeout(r, 300));

// Idle connections opened back to back, up to 64 connecting at once; the oldest beyond CHURN are closed.
let churnOpened = 0;
let churning = churnKeep > 0;
const churnOpen = [];
const churnLoop = async () => {
  while (churning) {
    await new Promise((resolve) => {
      const socket = net.connect(port, '127.0.0.1');
      socket.on('connect', () => { churnOpened += 1; resolve(); });
      socket.on('error', () => resolve());
      churnOpen.push(socket);
      while (churnOpen.length > churnKeep) churnOpen.shift().destroy();
    });
  }
};
const churners = churning ? Array.from({ length: 64 }, churnLoop) : [];

function request() {
  return new Promise((resolve) => {
    const t0 = performance.now();
    let text = '';
    let done = false;
    const finish = (outcome) => {
      if (done) return;
      done = true;
      socket.destroy();
      resolve({ outcome, ms: performance.now() - t0 });
    };
    const socket = net.connect(port, '127.0.0.1', () => socket.write(`GET / HTTP/1.1\r\nHost: ${host}\r\nConnection: close\r\n\r\n`));
    socket.setTimeout(5000, () => finish('timeout'));
    socket.on('data', (d) => { text += d; });
    socket.on('error', (/** @type {NodeJS.ErrnoException} */ e) => finish(e.code === 'ECONNRESET' ? 'reset' : e.code || 'error'));
    socket.on('end', () => finish(text.slice(9, 12) || 'empty'));
  });
}

const results = [];
const until = started + seconds * 1000;
const pending = [];
while (Date.now() < until) {
  pending.push(request().then((r) => results.push(r)));
  await new Promise((r) => setTimeout(r, 250));
}
await Promise.all(pending);
churning = false;
await Promise.all(churners);
for (const socket of churnOpen) socket.destroy();

const counts = {};
for (const r of results) counts[r.outcome] = (counts[r.outcome] ?? 0) + 1;
const served = results.filter((r) => r.outcome === '200').map((r) => r.ms).sort((a, b) => a - b);
const pct = (list, p) => (list.length ? list[Math.min(list.length - 1, Math.floor(p * list.length))].toFixed(1) : '-');
const closed = slow.filter((s) => s.closedAt !== null);
const heldFor = closed.map((s) => (s.closedAt - s.opened) / 1000).sort((a, b) => a - b);
const answered = {};
for (const s of closed) {
  const status = s.answer.slice(9, 12) || 'none';
  answered[status] = (answered[status] ?? 0) + 1;
}

console.log(`slow clients vs the loopback server (${new Date().toISOString()}, ${os.cpus().length} cores, load ${os.loadavg().map((v) => v.toFixed(2)).join(' ')})`);
console.log(`  binary ${binary}; ${slowCount} slow connections, one byte every ${interval} s; ${seconds} s run`);
if (churnKeep > 0) console.log(`  idle churn: ${churnOpened} connections opened (${(churnOpened / seconds).toFixed(0)} a second), newest ${churnKeep} kept open`);
console.log(`  prompt requests: ${results.length} sent; outcomes ${JSON.stringify(counts)}`);
console.log(`  prompt 200 latency: median ${pct(served, 0.5)} ms, p95 ${pct(served, 0.95)} ms, max ${pct(served, 1)} ms`);
console.log(`  slow connections closed by the server: ${closed.length} of ${slowCount}; answers ${JSON.stringify(answered)}; ` +
  `held median ${pct(heldFor, 0.5)} s, max ${pct(heldFor, 1)} s`);
for (const s of slow) s.socket.destroy();
server.kill('SIGTERM');
