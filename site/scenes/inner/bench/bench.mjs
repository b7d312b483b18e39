// Inner Lands figures in Chromium at 1440 × 900, printed:
//   1. E at the opened cave mouth on the plate → the first Inner Lands frame with its drawing (through the
//      900 ms threshold, and the part after it), with whether the worker had the drawing ready;
//   2. path elements mounted in the map, with the strokes (sub-paths) they carry;
//   3. frame times while walking for 6 s (every animation frame of the window).
// The wormhole's crossing is the same controller step and the same drawings; the portal stands for both.
// Run from site/ after a build: node scenes/inner/bench/bench.mjs
import { loadavg } from 'node:os';
import { openInner, outerPieces, startSite } from './open.mjs';

const load = () => loadavg().map((v) => v.toFixed(2)).join(' ');
const q = (sorted, f) => sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * f))];
const site = await startSite();
console.log(`load average at start: ${load()}`);

/** Installs the timers for one crossing: the key press, the phase, the first drawn frame. */
const watchCrossing = (page) => page.evaluate(() => {
  window.__innerBench = {};
  window.addEventListener('keydown', (e) => { if (e.key === 'e') window.__innerBench.key ??= performance.now(); }, true);
  new MutationObserver(() => {
    const b = window.__innerBench;
    if (b.phase === undefined && document.querySelector('[data-sv-phase="inner"]')) b.phase = performance.now();
  }).observe(document.body, { subtree: true, childList: true, attributes: true, attributeFilter: ['data-sv-phase'] });
});
const crossing = (page) => page.evaluate(() => ({ ...window.__innerBench, drawn: performance.getEntriesByName('sv-inner-drawn')[0]?.startTime }));

async function plate() {
  const page = await site.browser.newPage({ viewport: { width: 1440, height: 900 } });
  await page.addInitScript(() => localStorage.setItem('ostmere.quality', 'high'));
  await page.goto(`${site.server.url}?at=world`);
  await page.waitForFunction(() => window.__svStore && document.querySelector('.sv-atlas-walker')?.style.transform.includes('translate3d'));
  return page;
}

try {
  // 1. The portal, by the player's path.
  {
    const page = await plate();
    await page.evaluate((ids) => { for (const p of ids) window.__svStore.actions.addPiece(p); }, outerPieces.filter((p) => p.startsWith('piece-cc-')));
    const t = await page.evaluate(() => document.querySelector('.sv-atlas-walker').style.transform);
    const [, x, y, s] = /translate3d\(([-\d.]+)px, ([-\d.]+)px, 0px?\) scale\(([-\d.]+)\)/.exec(t).map(Number);
    await page.mouse.click(x + (300 - 1434) * s, y + (700 - 1549) * s);
    let last = '';
    for (let still = 0; still < 3;) {
      await page.waitForTimeout(300);
      const now = await page.evaluate(() => document.querySelector('.sv-atlas-walker').style.transform);
      still = now === last ? still + 1 : 0;
      last = now;
    }
    await watchCrossing(page);
    await page.keyboard.press('e');
    await page.waitForFunction(() => performance.getEntriesByName('sv-inner-drawn').length > 0, null, { timeout: 30_000 });
    const b = await crossing(page);
    console.log('\nportal: E at the cave mouth → first Inner Lands frame');
    console.log(`  E → phase "inner"            ${(b.phase - b.key).toFixed(1)} ms (the threshold's 900 ms)`);
    console.log(`  phase "inner" → drawn frame  ${(b.drawn - b.phase).toFixed(1)} ms`);
    console.log(`  E → drawn frame              ${(b.drawn - b.key).toFixed(1)} ms`);
    await page.close();
  }
  // 2 and 3: everything open, walking east for 6 s from the Counted Grove.
  {
    const { page } = await openInner(site, 'inner-dream-grove', { reducedMotion: 'no-preference' });
    const counts = await page.evaluate(() => {
      const paths = [...document.querySelectorAll('.sv-inner-map path')];
      return { paths: paths.length, strokes: paths.reduce((n, p) => n + (p.getAttribute('d').match(/M/g)?.length ?? 0), 0) };
    });
    console.log(`\nmap: ${counts.paths} path elements carrying ${counts.strokes} strokes (sub-paths)`);
    await page.evaluate(() => {
      window.__frames = [];
      let last = performance.now();
      const tick = (now) => { window.__frames.push(now - last); last = now; if (window.__frames.length < 100000) requestAnimationFrame(tick); };
      requestAnimationFrame(tick);
    });
    await page.keyboard.down('d');
    await page.waitForTimeout(3000);
    await page.keyboard.up('d');
    await page.keyboard.down('s');
    await page.waitForTimeout(3000);
    await page.keyboard.up('s');
    const frames = (await page.evaluate(() => window.__frames.slice(2))).sort((a, b) => a - b);
    const over50 = frames.filter((f) => f > 50).length;
    console.log(`walking 6 s: ${frames.length} frames, p50 ${q(frames, 0.5).toFixed(1)} ms, p95 ${q(frames, 0.95).toFixed(1)} ms, worst ${frames[frames.length - 1].toFixed(1)} ms, over 50 ms: ${over50}`);
    await page.close();
  }
  console.log(`\nload average at end: ${load()}`);
} finally {
  await site.close();
}
