// The scenes past the plate in both web views side by side (WebKitGTK as the desktop window draws, and
// Chromium), each opened by its page address with a scroll that holds every piece: the tome left to float,
// a realm interior swept with the pointer, the Inner Lands, a place and the sky walked or flown with held
// keys. For each it
// prints the time from the page's start to the scene's drawing, the frame figures while moving, the
// processor time per frame, and WebKitGTK's figures over Chromium's, with the load average of the round.
// Prints figures; asserts nothing.
//
//   node site/scenes/bench/web-views.mjs [--rounds N] [--tier high|medium|low] [--engines webkit,chromium]
//                                        [--views tome,realm,inner,place,space] [--realm SLUG] [--inner ID] [--place ID]
//     --css TEXT: an experiment; style rules added once the scene is drawn (what costs a frame?).
//     --variants A,B: each view opened once per variant in every round, alternated, with the variant's
//     address parameters added (for example raster=0,raster=1: the SVG path against the raster path).
//     --css-variants 'A||B': style experiments alternated like variants: the Nth is added where a variant
//     has cssv=N (one variant per experiment, cssv=0,cssv=1,..., unless --variants names them; '-' adds none).
//     --realm, --inner, --place: which realm, Inner Lands location and place (crystal-caves,
//     inner-crystal-caves and lunar-lands unless given).
//   Runs itself under xvfb-run when there is no display. OSTMERE_HOST may name another host executable.
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { startServer } from '../../tests/e2e/harness.mjs';
import { frameHelpers, measureRound, needDisplay, openSessions, option, printRows } from '../../tests/support/web-views.mjs';

const W = 1440;
const H = 900;
needDisplay(W, H);

const rounds = Number(option('--rounds', '1'));
const tier = option('--tier', 'high');
const engines = option('--engines', 'webkit,chromium').split(',');
const only = option('--views', 'tome,realm,inner,place,space').split(',');
const realm = option('--realm', 'crystal-caves');
const inner = option('--inner', 'inner-crystal-caves');
const place = option('--place', 'lunar-lands');
const css = option('--css', '');
const cssVariants = option('--css-variants', '').split('||').filter(Boolean);
const given = option('--variants', '').split(',').filter(Boolean);
const variants = given.length ? given : cssVariants.map((_, i) => `cssv=${i}`);
// Each run of a view: its name and the address parameters added, one per variant (or the view as it is).
const runs = only.flatMap((name) => (variants.length ? variants.map((q) => ({ name, q, id: `${name} ${q}` })) : [{ name, q: '', id: name }]));

const data = (name) => JSON.parse(readFileSync(resolve(import.meta.dirname, '../../../world/data', name), 'utf8'));
// Every piece held: every inner location and place is open, and nothing waits on the player's progress.
const scroll = JSON.stringify({
  version: 6, discoveredRealms: [], metArtists: [], heldPieceIds: data('pieces.json').map((p) => p.id),
  completedArtifactIds: [], innerVisited: [], heardFrom: [], openedPortalIds: [], discoveryIds: [], celestialSeen: [],
  seaSighted: [], wormholeStep: 0, lastRealmSlug: null, updatedAt: 1,
});
const storage = { 'ostmere.quality': tier, 'ostmere.scroll.v1': scroll };

// Held keys: out along one key and back along the other, so every round covers the same ground.
const walk = `async () => {
    key('keydown', 'd'); await sleep(2500); key('keyup', 'd');
    key('keydown', 'a'); await sleep(2500); key('keyup', 'a');
  }`;
// The pointer swept across the window on every frame, as the realm's parallax follows it.
const sweep = `async () => {
    let i = 0, on = true;
    const move = () => {
      const a = (i++ / 60) * Math.PI;
      window.dispatchEvent(new PointerEvent('pointermove', { clientX: innerWidth / 2 + innerWidth * 0.45 * Math.sin(a), clientY: innerHeight / 2 + innerHeight * 0.42 * Math.sin(a * 0.7) }));
      if (on) requestAnimationFrame(move);
    };
    requestAnimationFrame(move);
    await sleep(5000);
    on = false;
  }`;

const views = {
  // The start page untouched once the plate beneath it is ready: the book floats and the motes drift (on
  // the tiers that draw them).
  tome: { label: 'the tome, floating (the plate ready beneath it)', address: '', drawn: `!!document.querySelector('.sv-tome-button')`,
    ready: `performance.getEntriesByName('sv-plate-detail').length > 0`, move: 'async () => { await sleep(5000); }' },
  realm: { label: `realm interior (${realm}), the pointer swept`, address: `?realm=${encodeURIComponent(realm)}`,
    drawn: `performance.getEntriesByName('sv-realm-drawn').length > 0`, move: sweep },
  inner: { label: `the Inner Lands (${inner}), walking`, address: `?inner=${encodeURIComponent(inner)}`,
    drawn: `!!document.querySelector('.sv-inner[data-drawn="1"]')`, move: walk },
  place: { label: `a place (${place}), walking`, address: `?place=${encodeURIComponent(place)}`,
    drawn: `!!document.querySelector('.sv-place-drawing path')`, move: walk },
  space: { label: 'the sky, flying', address: '?space=1',
    drawn: `!!document.querySelector('.sv-space svg path')`, move: walk },
};

// The time to the drawing is read from the page's own clock, so it counts from the navigation's start.
const probe = (view) => `(async () => {
  ${frameHelpers}
  const drawn = () => ${view.drawn};
  if (!(await until(drawn, 90000))) { done(JSON.stringify({ error: 'never drawn' })); return; }
  const drawnAt = Math.round(performance.now());
  await until(() => ${view.ready ?? 'true'}, 90000);
  { const i = new URLSearchParams(location.search).get('cssv'); const t = i === null ? '' : ${JSON.stringify(cssVariants)}[Number(i)];
    if (t && t !== '-') { const s = document.createElement('style'); s.textContent = t; document.head.append(s); } }
  if (${JSON.stringify(css)}) { const s = document.createElement('style'); s.textContent = ${JSON.stringify(css)}; document.head.append(s); }
  await sleep(1500);
  const stop = recorder();
  await (${view.move})();
  const raster = window.__svRaster ? window.__svRaster() : null;
  done(JSON.stringify({ drawnAt, moving: figures(stop()), raster }));
})();`;

const server = await startServer();
let sessions = {};
try {
  sessions = await openSessions(engines, { width: W, height: H });
  console.log(`quality tier ${tier}; viewport ${W}x${H}; frame figures in ms`);
  for (let round = 1; round <= rounds; round++) {
    const results = await measureRound(round, engines, sessions, async (session) => {
      const res = {};
      for (const { name, q, id } of runs) {
        const address = views[name].address ? `${views[name].address}${q ? `&${q}` : ''}` : q ? `?${q}` : '';
        res[id] = await session.run(`${server.url}${address}`, probe(views[name]), { storage });
      }
      return res;
    }, (res) => runs.map(({ id }) => res[id].moving));
    printRows(runs.map(({ name, q, id }) => [`${views[name].label}${q ? ` [${q}]` : ''}`, (r) => r[id]?.moving]), results, engines);
    // Where a run drew by the raster path: the bitmaps held at its end against their budget.
    const mib = (n) => (n / 2 ** 20).toFixed(1);
    for (const { id } of runs) {
      for (const e of engines) {
        const r = results[e][id]?.raster;
        if (r) console.log(`  bitmaps, ${id}, ${e}: ${r.tiles} tiles, ${mib(r.bytes)} MiB (budget ${mib(r.budgetBytes)} MiB) + overview ${mib(r.overviewBytes)} MiB; ${r.answered} drawn in ${Math.round(r.rasterMs)} ms of the worker`);
      }
    }
    console.log('  page start → the scene drawn (ms)');
    for (const e of engines) {
      console.log(`    ${e.padEnd(9)} ${runs.map(({ id }) => `${id} ${results[e][id].error ?? results[e][id].drawnAt}`).join('  ')}`);
    }
    if (process.env.BENCH_JSON) console.log(JSON.stringify(results));
  }
} finally {
  for (const s of Object.values(sessions)) await s.close();
  await server.stop();
}
