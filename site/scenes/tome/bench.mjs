// The tome and its opening in both web views side by side, with variants alternated within each round: the
// book floating for 4 s with the plate ready beneath it, then the opening from the click to the world
// phase, with the processor time the web view's processes spent per frame. A variant is a built site
// (a folder, e.g. one exported before a change) or the first site with style rules added (what costs a
// frame?). With --shots, pictures of the opening at fixed moments (its transitions paused there) from each
// variant, for looking at before and after a change. Prints figures; asserts nothing.
//
//   node site/scenes/tome/bench.mjs [--rounds N] [--engines webkit,chromium] [--sites DIR,DIR]
//                                   [--css-variants 'RULES||RULES'] [--shots DIR] [--at 0,400,800,1200,1500]
//     --webkit-args 'A B': more MiniBrowser options (e.g. '--draw-compositing-indicators=true' with --shots).
//     --sites: built site folders (site/out after `npx vite build`), each a variant named by its folder;
//       without it, the host's own site. --css-variants: more variants, the first site with those rules.
//   Runs itself under xvfb-run when there is no display. OSTMERE_HOST may name another host executable.
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { basename, join, resolve } from 'node:path';
import { launchBrowser, startServer } from '../../tests/e2e/harness.mjs';
import { serveOut } from '../../tests/support/serve-out.mjs';
import { frameHelpers, measureRound, needDisplay, openSessions, option, printRows } from '../../tests/support/web-views.mjs';

const W = 1440;
const H = 900;
needDisplay(W, H);

const rounds = Number(option('--rounds', '1'));
const engines = option('--engines', 'webkit,chromium').split(',');
const sites = (option('--sites', '') || '').split(',').filter(Boolean).map((d) => resolve(d));
const cssVariants = (option('--css-variants', '') || '').split('||').filter(Boolean);
const shots = option('--shots', null);
const moments = option('--at', '0,400,800,1200,1500').split(',').map(Number);
// The motes are placed at random on every visit: the pictures leave them out unless asked to keep them.
const shotCss = process.argv.includes('--motes') ? '' : '.sv-motes { visibility: hidden !important; }';
const storage = { 'ostmere.quality': option('--tier', 'high') };
const browserArgs = (option('--webkit-args', '') || '').split(' ').filter(Boolean);

const button = `document.querySelector('[aria-label="Open the tome and enter the Ostmere"]')`;
// The tome drawn with its bitmaps and the plate ready beneath it, as a player who clicks after a moment finds it.
const ready = (plate = true) => `
  await until(() => document.querySelector('.sv-tome-baked .sv-tome-drawing path'), 60000);
  ${plate ? "await until(() => performance.getEntriesByName('sv-plate-detail').length > 0, 90000);" : ''}
  if (CSS) { const s = document.createElement('style'); s.textContent = CSS; document.head.append(s); }
  await document.fonts.ready;
  await sleep(1500);`;

const probe = `(async () => {
  ${frameHelpers}
  ${ready()}
  const stop = recorder();
  await sleep(4000);
  const float = figures(stop());
  const gaps = [], slow = []; let last = null, on = true, clickAt = 0;
  const loop = (t) => {
    if (last !== null) { gaps.push(t - last); if (t - last > 30) slow.push([Math.round(last - clickAt), Math.round(t - last)]); }
    last = t;
    if (on) requestAnimationFrame(loop);
  };
  requestAnimationFrame(loop);
  await sleep(50);
  const from = Date.now();
  clickAt = performance.now();
  ${button}.click();
  await until(() => document.querySelector('[data-sv-phase="world"]'), 10000);
  on = false;
  gaps.wall = [from, Date.now()];
  done(JSON.stringify({ float, opening: { ...figures(gaps), slow } }));
})();`;

// One moment of the opening: the click, then every transition paused at that many ms of its own clock
// (the plate beneath is covered until the opening ends, so it is not waited for).
const shotProbe = (at) => `(async () => {
  ${frameHelpers}
  ${ready(false)}
  { const s = document.createElement('style'); s.textContent = ${JSON.stringify(shotCss)}; document.head.append(s); }
  // The float held at its start, so that every variant's opening starts from the same place.
  for (const a of document.querySelector('.sv-tome-body').getAnimations()) { a.pause(); a.currentTime = 0; }
  await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
  // The opening's end is held off (a web view's screenshot may come later than 1650 ms after the click).
  const timer = window.setTimeout;
  window.setTimeout = (f, ms, ...rest) => (ms >= 1000 ? 0 : timer(f, ms, ...rest));
  ${button}.click();
  await until(() => document.querySelector('.sv-tome-opening'), 5000);
  for (const a of document.getAnimations()) { a.pause(); a.currentTime = ${at}; }
  await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
  await window.__benchShot('VARIANT-${String(at).padStart(4, '0')}');
  done(JSON.stringify({}));
})();`;

/**
 * Each variant's pictures against the first variant's, per engine and moment: the share of pixels whose
 * largest channel differs by more than 8 of 255, the largest difference, and a picture of where (diff-*.png).
 */
async function compareShots() {
  const browser = await launchBrowser();
  try {
    const page = await browser.newPage();
    for (const e of engines.map((n) => (n === 'webkit' ? 'webkitgtk' : n))) {
      for (const v of variants.slice(1)) {
        for (const at of moments) {
          const name = (variant) => join(shots, `${e}-${variant}-${String(at).padStart(4, '0')}.png`);
          const r = await page.evaluate(async ([a, b]) => {
            const img = async (s) => { const i = new Image(); i.src = `data:image/png;base64,${s}`; await i.decode(); return i; };
            const [ia, ib] = [await img(a), await img(b)];
            const c = new OffscreenCanvas(ia.width, ia.height), x = c.getContext('2d');
            x.drawImage(ia, 0, 0); const da = x.getImageData(0, 0, ia.width, ia.height);
            x.drawImage(ib, 0, 0); const db = x.getImageData(0, 0, ia.width, ia.height);
            let differ = 0, worst = 0;
            for (let p = 0; p < da.data.length; p += 4) {
              let m = 0;
              for (let k = 0; k < 3; k++) m = Math.max(m, Math.abs(da.data[p + k] - db.data[p + k]));
              if (m > 8) differ++;
              worst = Math.max(worst, m);
              // Where they differ, brightened eight times.
              for (let k = 0; k < 3; k++) db.data[p + k] = Math.min(255, 8 * Math.abs(da.data[p + k] - db.data[p + k]));
              db.data[p + 3] = 255;
            }
            x.putImageData(db, 0, 0);
            const png = async (canvas) => {
              const bytes = new Uint8Array(await (await canvas.convertToBlob()).arrayBuffer());
              let bin = ''; for (const byte of bytes) bin += String.fromCharCode(byte);
              return btoa(bin);
            };
            // The middle of the window from both, side by side at twice their size, to look at.
            const pair = new OffscreenCanvas(1200, 640), y = pair.getContext('2d');
            y.imageSmoothingEnabled = false;
            y.drawImage(ia, 570, 290, 300, 320, 0, 0, 600, 640);
            y.drawImage(ib, 570, 290, 300, 320, 600, 0, 600, 640);
            return { differ: differ / (da.data.length / 4), worst, diff: await png(c), pair: await png(pair) };
          }, [readFileSync(name(variants[0].name)).toString('base64'), readFileSync(name(v.name)).toString('base64')]);
          writeFileSync(join(shots, `pair-${e}-${v.name}-${String(at).padStart(4, '0')}.png`), Buffer.from(r.pair, 'base64'));
          writeFileSync(join(shots, `diff-${e}-${v.name}-${String(at).padStart(4, '0')}.png`), Buffer.from(r.diff, 'base64'));
          console.log(`  ${e} ${v.name} against ${variants[0].name} at ${at} ms: ${(r.differ * 100).toFixed(2)} % of pixels differ by more than 8 of 255; largest channel difference ${r.worst}`);
        }
      }
    }
  } finally {
    await browser.close();
  }
}

const servers = sites.length ? await Promise.all(sites.map((d) => serveOut(d))) : [await startServer()];
const variants = [
  ...servers.map((s, i) => ({ name: sites.length ? basename(sites[i]) : 'page', url: s.url, css: '' })),
  ...cssVariants.map((css, i) => ({ name: `css${i + 1}`, url: servers[0].url, css })),
];
const body = (text, v) => text.replaceAll('CSS', JSON.stringify(v.css)).replaceAll('VARIANT', v.name);
const sessions = {};
try {
  Object.assign(sessions, await openSessions(engines, { width: W, height: H, args: browserArgs }));
  if (shots) {
    mkdirSync(shots, { recursive: true });
    for (const e of engines) {
      for (const v of variants) for (const at of moments) await sessions[e].run(v.url, body(shotProbe(at), v), { storage, shots });
    }
    console.log(`pictures in ${shots}`);
    await compareShots();
  }
  console.log(`viewport ${W}x${H}; frame figures in ms`);
  for (let round = 1; round <= rounds; round++) {
    const order = round % 2 === 0 ? [...variants].reverse() : variants;
    const results = await measureRound(round, engines, sessions, async (session) => {
      const res = {};
      for (const v of order) res[v.name] = await session.run(v.url, body(probe, v), { storage });
      return res;
    }, (res) => variants.flatMap((v) => [res[v.name].float, res[v.name].opening]));
    for (const e of engines) {
      for (const v of variants) console.log(`  ${e} [${v.name}] opening frames over 30 ms (ms after the click, gap): ${results[e][v.name].opening.slow.map(([at, g]) => `${at}:${g}`).join(' ')}`);
    }
    printRows(variants.flatMap((v) => [
      [`the tome floating [${v.name}]`, (r) => r[v.name].float],
      [`the opening, click to the world phase [${v.name}]`, (r) => r[v.name].opening],
    ]), results, engines);
  }
  cssVariants.forEach((c, i) => console.log(`  css${i + 1}: ${c}`));
} finally {
  for (const s of Object.values(sessions)) await s.close();
  for (const s of servers) await s.stop();
}
