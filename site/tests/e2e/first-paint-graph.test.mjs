// The world page's first paint loads the tome and what it needs, nothing more: a build of the site (into a
// folder of its own) is read chunk by chunk, and the modules its entry loads before it runs are checked
// against those that must wait for the module loaded after the paint; in Chromium, the served page fetches
// that module, the engine and its WebAssembly only once the tome has been painted, unless the address
// opens a scene.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, relative, resolve } from 'node:path';
import { build } from 'vite';
import { openPage, useSite } from './harness.mjs';

const siteDir = resolve(import.meta.dirname, '../..');
const repo = resolve(siteDir, '..');
const site = useSite();

/** Builds the site as the product does and returns its chunks (by file name) and the written folder. */
async function buildSite() {
  const out = mkdtempSync(join(tmpdir(), 'ostmere-first-paint-'));
  /** @type {Map<string, { imports: string[], dynamicImports: string[], modules: string[], css: string[] }>} */
  const chunks = new Map();
  await build({
    root: siteDir,
    configFile: join(siteDir, 'vite.config.ts'),
    logLevel: 'warn',
    build: { outDir: out, emptyOutDir: true },
    plugins: [{
      name: 'first-paint-graph',
      generateBundle(_options, bundle) {
        for (const [file, chunk] of Object.entries(bundle)) {
          if (chunk.type !== 'chunk') continue;
          chunks.set(file, {
            imports: chunk.imports,
            dynamicImports: chunk.dynamicImports,
            modules: Object.keys(chunk.modules).map((id) => relative(repo, id.replace(/\?.*$/, ''))),
            css: [...(/** @type {any} */ (chunk).viteMetadata?.importedCss ?? [])],
          });
        }
      },
    }],
  });
  return { out, chunks };
}

/** The chunks a chunk loads before it runs: itself and its static imports, transitively. */
function staticClosure(chunks, from) {
  const seen = new Set();
  const visit = (file) => {
    if (seen.has(file)) return;
    seen.add(file);
    for (const next of chunks.get(file)?.imports ?? []) visit(next);
  };
  visit(from);
  return seen;
}

// What only the scenes past the tome, the overlays and the engine use.
const notBeforePaint = [
  /^site\/plate\//, /^site\/scenes\/(?!tome\/)/, /^site\/journal\//, /^site\/engine\//, /^site\/raster\//,
  /^site\/walkable\/(?!eye-region|frame-loop)/, /^build\/wasm\//, /^site\/pages\/world-scenes/,
];

test('the world page loads the tome alone before its first paint, and the scenes right after', async (t) => {
  const { out, chunks } = await buildSite();
  t.after(() => rmSync(out, { recursive: true, force: true }));
  const html = readFileSync(join(out, 'index.html'), 'utf8');
  // The page holds the tome's first frame, drawn at build time; its loader starts the entry after that frame.
  assert.match(html, /<div id="sv-root" data-sv-first-frame><main class="sv-expedition[^"]*"[^>]* data-sv-phase="tome">.*class="sv-tome-screen"/s, 'the page holds the tome\'s first frame');
  assert.doesNotMatch(html, /<script type="module"/, 'no module script runs before the first frame');
  const entry = /<script data-sv-entry="\/([^"]+)"/.exec(html)?.[1];
  assert.ok(entry && chunks.has(entry), 'the page names its entry chunk');

  const first = staticClosure(chunks, entry);
  const early = [...first].flatMap((file) => chunks.get(file).modules.map((id) => ({ file, id })));
  assert.ok(early.some(({ id }) => id === 'site/scenes/tome/TomeScreen.tsx'), 'the tome is in the first paint');
  assert.deepEqual(early.filter(({ id }) => notBeforePaint.some((re) => re.test(id))), [], 'nothing past the tome before the paint');

  // The hints load exactly what the entry imports: none pulls a later chunk back in ahead of the paint.
  const preloaded = [...html.matchAll(/<link rel="modulepreload"[^>]* href="\/([^"]+)"/g)].map((m) => m[1]);
  assert.deepEqual(new Set(preloaded), new Set([...first].filter((f) => f !== entry)));
  const sheets = [...html.matchAll(/<link rel="stylesheet"[^>]* href="\/([^"]+)"/g)].map((m) => m[1]);
  assert.deepEqual(new Set(sheets), new Set([...first].flatMap((f) => chunks.get(f).css)), 'only the first chunks\' styles block the paint');

  // The rest arrives in one module the entry imports on demand, holding every scene and overlay.
  const later = chunks.get(entry).dynamicImports.find((file) => chunks.get(file).modules.includes('site/pages/world-scenes.tsx'));
  assert.ok(later, 'the scenes are imported on demand');
  const afterPaint = new Set([...staticClosure(chunks, later)].flatMap((file) => chunks.get(file).modules));
  for (const id of ['site/plate/AtlasScene.tsx', 'site/scenes/realm/RealmInterior.tsx', 'site/scenes/inner/InnerMap.tsx',
    'site/scenes/place/PlaceScene.tsx', 'site/scenes/sky/SpaceScene.tsx', 'site/journal/Journal.tsx', 'site/scenes/cursors/EyeCursor.tsx',
    'site/engine/engine.ts']) {
    assert.ok(afterPaint.has(id), `${id} comes with the scenes`);
  }

  // Every page links the shared looks before its own rules.
  for (const page of ['index.html', 'archive/index.html', 'download/index.html']) {
    const first = /<link rel="stylesheet"[^>]* href="\/([^"]+)"/.exec(readFileSync(join(out, page), 'utf8'))?.[1];
    const holder = [...chunks.values()].find((c) => c.css.includes(first));
    assert.ok(holder?.modules.includes('site/styles/site.css'), `${page} links the shared looks first`);
  }
});

/** When the page's first contentful paint came, and when each file it fetched was asked for (ms). */
const fetchTimes = (page) => page.evaluate(() => ({
  painted: performance.getEntriesByName('first-contentful-paint')[0]?.startTime,
  fetched: performance.getEntriesByType('resource').map((e) => ({ path: new URL(e.name).pathname, at: e.startTime })),
}));
const later = /^\/static\/(world-scenes|engine|ostmere-engine)-/;

test('the tome is painted before the scenes, the engine and its WebAssembly are asked for; a realm address asks at once', async () => {
  const page = await openPage(site.browser, site.server.url);
  try {
    // The plate mounted beneath the tome and the cover's drawing from the engine: all of it has come.
    await page.waitForSelector('[data-sv-phase="tome"] .sv-scene .sv-atlas', { state: 'attached' });
    await page.waitForSelector('.sv-tome-drawing path', { state: 'attached' });
    const { painted, fetched } = await fetchTimes(page);
    assert.ok(painted > 0, 'the tome was painted');
    const asked = fetched.filter((r) => later.test(r.path));
    assert.ok(asked.some((r) => r.path.endsWith('.wasm')) && asked.some((r) => r.path.includes('world-scenes')), 'the later files were fetched');
    assert.deepEqual(asked.filter((r) => r.at < painted), [], 'none before the paint');
  } finally {
    await page.close();
  }

  const realm = await openPage(site.browser, `${site.server.url}?realm=warped-woods`);
  try {
    await realm.waitForSelector('[data-sv-phase="realm"] .sv-realm[data-realm="warped-woods"]');
    const { painted, fetched } = await fetchTimes(realm);
    assert.ok(fetched.some((r) => r.path.includes('world-scenes') && !(r.at > painted)), 'the realm\'s scene is asked for before its paint');
  } finally {
    await realm.close();
  }
});
