// The Inner Lands' lit paper as a bitmap against the same glow as CSS gradients on the scene's root (the
// form it had before), at the arrival and zoomed out to the whole map, in Chromium and WebKitGTK: the share
// of pixels off by more than 2 of 255 in any channel, the largest difference and the mean. Screenshots of
// both go to --shots DIR (default /tmp/inner-paper) to look at.
//   node site/scenes/inner/bench/paper-compare.mjs [--engines chromium,webkit] [--shots DIR]
import { mkdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { startServer } from '../../../tests/e2e/harness.mjs';
import { frameHelpers, needDisplay, openSessions, option } from '../../../tests/support/web-views.mjs';
import { pixelDifference } from '../../../tests/support/pixels.mjs';

const W = 1440, H = 900;
needDisplay(W, H);
const engines = option('--engines', 'chromium,webkit').split(',');
const shots = option('--shots', '/tmp/inner-paper');
const CHANNEL = 2;
mkdirSync(shots, { recursive: true });
// The glow as the root's CSS background drew it, the bitmap hidden.
const CSS_GLOW = `.sv-inner-glow { display: none !important; }
.sv-inner { background:
  radial-gradient(ellipse 80% 55% at 50% 0%, rgba(232, 200, 150, 0.07), rgba(232, 200, 150, 0) 70%),
  radial-gradient(ellipse 90% 60% at 50% 100%, rgba(0, 0, 0, 0.55), rgba(0, 0, 0, 0) 70%),
  var(--sv-inner-paper) !important; }`;
const views = ['arrival', 'whole'];
// Every piece held, as the side-by-side benchmark opens the Inner Lands.
const data = (name) => JSON.parse(readFileSync(join(import.meta.dirname, '../../../../world/data', name), 'utf8'));
const scroll = JSON.stringify({
  version: 6, discoveredRealms: [], metArtists: [], heldPieceIds: data('pieces.json').map((p) => p.id),
  completedArtifactIds: [], innerVisited: [], heardFrom: [], openedPortalIds: [], discoveryIds: [], celestialSeen: [],
  seaSighted: [], wormholeStep: 0, lastRealmSlug: null, updatedAt: 1,
});
const storage = { 'ostmere.quality': 'high', 'ostmere.scroll.v1': scroll };

const probe = (tag, css) => `(async () => { try {
  ${frameHelpers}
  if (!(await until(() => document.querySelector('.sv-inner[data-drawn="1"]'), 60000))) throw new Error('the map was not drawn');
  const s = document.createElement('style');
  s.textContent = '.sv-inner-walker, .sv-inner-hint, .sv-inner-status { visibility: hidden !important; } * { animation: none !important; }'
    + ${JSON.stringify(css ? CSS_GLOW : '')};
  document.head.append(s);
  const root = document.querySelector('.sv-inner');
  const frames = (n) => new Promise((r) => { const f = () => (--n > 0 ? requestAnimationFrame(f) : r()); requestAnimationFrame(f); });
  await frames(30);
  await window.__benchShot('${tag}-arrival');
  for (let i = 0; i < 12; i++) root.dispatchEvent(new WheelEvent('wheel', { deltaY: 400, clientX: innerWidth / 2, clientY: innerHeight / 2, bubbles: true, cancelable: true }));
  await frames(120);
  await window.__benchShot('${tag}-whole');
  done(JSON.stringify({ paper: root.getAttribute('data-paper') }));
} catch (e) { done(JSON.stringify({ error: String(e && e.stack || e) })); } })();`;

const server = await startServer();
const sessions = await openSessions(engines, { width: W, height: H });
try {
  const drawn = {};
  for (const e of engines) {
    for (const [tag, css] of [['css', true], ['bitmap', false]]) {
      const r = await sessions[e].run(`${server.url}?inner=inner-crystal-caves`, probe(tag, css), { storage, shots });
      if (r.error) throw new Error(`${e}, ${tag}: ${r.error}`);
      if (!css) drawn[e] = r.paper;
    }
  }
  // The difference is counted in a page of its own, from the two screenshots.
  const { chromium } = await import('playwright-core');
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] });
  const page = await browser.newPage();
  console.log(`Inner Lands paper, CSS gradients against the bitmap (a pixel differs when a channel is off by more than ${CHANNEL})`);
  for (const e of engines) {
    const name = e === 'webkit' ? 'webkitgtk' : e;
    for (const at of views) {
      const shot = (tag) => join(shots, `${name}-${tag}-${at}.png`);
      const r = await pixelDifference(page, shot('css'), shot('bitmap'), CHANNEL);
      console.log(`  ${e.padEnd(9)} ${at.padEnd(8)} ${(r.differ * 100).toFixed(3)} % of pixels differ, largest ${r.largest}, mean ${r.mean.toFixed(3)} (bitmap drawn: ${drawn[e] ?? 'no'})`);
    }
  }
  await browser.close();
  console.log(`screenshots in ${shots}`);
} finally {
  for (const s of Object.values(sessions)) await s.close();
  await server.stop();
}
