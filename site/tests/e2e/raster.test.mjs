// The raster path in a real browser: the worker's drawing of path buckets against the SVG drawing of the
// same buckets, the plate drawn as bitmaps with its statistics, and the SVG path where a worker cannot raster.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import ts from 'typescript';
import { openPage, useSite } from './harness.mjs';
import { drawingPath, mountedTiles, plateDrawn } from './plate-state.mjs';

const site = useSite();
const here = join(import.meta.dirname, '../..');

// The drawing code itself, as the browser runs it: the worker's drawing (type imports only) and the plate's
// one bucket element, whose markup is read back as plain records.
const transpile = (file, options = {}) => ts.transpileModule(readFileSync(join(here, file), 'utf8'), {
  compilerOptions: { module: ts.ModuleKind.ESNext, target: ts.ScriptTarget.ES2022, ...options },
}).outputText.replace(/^export /gm, '');
// The drawing and the lettering it draws with, as one script (their imports between them dropped).
const drawSource = ['raster/text.ts', 'raster/draw.ts'].map((f) => transpile(f).replace(/^import .*$/gm, '')).join('\n');
const bucketSource = `const h = (type, props) => ({ type, props });\n${transpile('plate/bucket.tsx', { jsx: ts.JsxEmit.React, jsxFactory: 'h' })}`;

/**
 * In the page: an SVG picture and a bitmap, each drawn on paper into a w × h canvas; the share of pixels whose
 * largest channel differs by more than 32, and the share inked (red channel under `inkBelow`) in the SVG one.
 */
function compareDrawn(img, bitmap, w, h, paper, inkBelow) {
  const pixels = (source) => {
    const ctx = new OffscreenCanvas(w, h).getContext('2d');
    ctx.fillStyle = paper;
    ctx.fillRect(0, 0, w, h);
    ctx.drawImage(source, 0, 0);
    return ctx.getImageData(0, 0, w, h).data;
  };
  const a = pixels(img);
  const b = pixels(bitmap);
  let differ = 0, inked = 0;
  for (let p = 0; p < a.length; p += 4) {
    let m = 0;
    for (let c = 0; c < 3; c++) m = Math.max(m, Math.abs(a[p + c] - b[p + c]));
    if (m > 32) differ++;
    if (a[p] < inkBelow) inked++;
  }
  return { differ: differ / (a.length / 4), inked: inked / (a.length / 4) };
}
const compareSource = compareDrawn.toString();

// A few buckets of every kind: strokes of several widths and opacities (and the default width), a fill,
// a paper occluder over strokes drawn before it, curves and a closed ring.
const buckets = [
  { d: 'M 2 2 L 60 58 L 118 4', w: 1.4, o: 0.96, fill: false, occlude: false },
  { d: 'M 10 90 C 30 40, 70 140, 110 80 M 8 110 Q 60 70 112 112', w: 0.7, o: 0.52, fill: false, occlude: false },
  { d: 'M 20 20 L 50 20 L 50 50 L 20 50 Z', w: 0, o: 0.4, fill: true, occlude: false },
  { d: 'M 70 30 L 100 30 L 100 60 L 70 60 Z', w: 0, o: 1, fill: false, occlude: true },
  { d: 'M 64 64 L 116 116', w: 0, o: 0.8, fill: false, occlude: false },
  { d: 'M 30 70 C 30 60, 46 60, 46 70 C 46 80, 30 80, 30 70 Z', w: 2.2, o: 0.3, fill: false, occlude: false },
];

test('the raster worker draws buckets as the SVG path does, at 1x, 3x and 8x', async () => {
  const page = await site.browser.newPage();
  try {
    await page.setContent('<!doctype html><body style="margin:0;background:#F1EBDD"></body>');
    const results = await page.evaluate(async ({ drawSource, bucketSource, buckets, compareSource }) => {
      const compare = new Function(`return (${compareSource});`)();
      const ink = '#141210', paper = '#F1EBDD';
      // The worker draws with the same code the raster worker does; the SVG is drawn by the browser from
      // the plate's own path elements, occluders first.
      const workerCode = `${drawSource}
        onmessage = (e) => { const { buckets, scale, size, colours } = e.data;
          const c = new OffscreenCanvas(size, size); const ctx = c.getContext('2d');
          drawTile(ctx, [buckets.map(prepareBucket)], { x: 0, y: 0, width: size, height: size, scale }, colours);
          const bitmap = c.transferToImageBitmap(); postMessage(bitmap, [bitmap]); };`;
      const worker = new Worker(URL.createObjectURL(new Blob([workerCode], { type: 'text/javascript' })));
      const drawBucket = new Function(`${bucketSource}; return drawBucket;`)();
      const ordered = [...buckets.filter((b) => b.occlude), ...buckets.filter((b) => !b.occlude)];
      const out = [];
      for (const scale of [1, 3, 8]) {
        const size = 120 * scale;
        const bitmap = await new Promise((done) => { worker.onmessage = (e) => done(e.data); worker.postMessage({ buckets, scale, size, colours: { ink, paper } }); });
        const paths = ordered.map((b) => {
          const { props } = drawBucket(b, ink, paper);
          return `<path ${Object.entries(props).filter(([k, v]) => k !== 'key' && v !== undefined).map(([k, v]) => `${k}="${v}"`).join(' ')}/>`;
        }).join('');
        const svg = `<svg xmlns="http://www.w3.org/2000/svg" width="${size}" height="${size}" viewBox="0 0 120 120">${paths}</svg>`;
        const img = new Image();
        img.src = `data:image/svg+xml;charset=utf-8,${encodeURIComponent(svg)}`;
        await img.decode();
        out.push({ scale, ...compare(img, bitmap, size, size, paper, 200) });
      }
      return out;
    }, { drawSource, bucketSource, buckets, compareSource });
    for (const r of results) {
      // Something is drawn, and at most a few antialiased edge pixels differ (a channel off by more than 32
      // of 255); one stroke drawn a pixel too wide makes 0.5 % of them differ.
      assert.ok(r.inked > 0.05, `nothing drawn at ${r.scale}x`);
      assert.ok(r.differ < 0.002, `${(r.differ * 100).toFixed(2)} % of the pixels differ at ${r.scale}x`);
    }
  } finally {
    await page.close();
  }
});

// Lettering as the plate sets it: caps spaced wide on a broad halo, an italic name leaning, a fine spaced
// line in another ink, a word set in a group moved and faded, each paper halo over a stroke beneath it.
const letters = [
  { text: 'THE OSTMERE', x: 120, y: 40, size: 26, family: 'serif', spacing: 0.22, alpha: 0.9, halo: 6, fill: '#141210' },
  { text: 'Crystal Caves', x: 110, y: 80, size: 18, family: 'serif', italic: true, rotate: -2.7, alpha: 0.88, halo: 4, fill: '#141210' },
  { text: 'SOMEONE', x: 110, y: 98, size: 8, family: 'monospace', spacing: 0.26, alpha: 0.62, fine: true, fill: '#8C1717' },
  { text: 'N', x: 0, y: -10, size: 12, family: 'serif', spacing: 0.2, fill: '#141210', dx: 200, dy: 112, group: 0.5 },
].map((l) => ({ rotate: 0, italic: false, spacing: 0, alpha: 1, fine: false, dx: 0, dy: 0, group: 1, ...l, px: l.x, py: l.y }));

test('the raster worker letters as the SVG sets the same text in the label look, at 1x and 3x', async () => {
  const page = await site.browser.newPage();
  try {
    await page.setContent('<!doctype html><body style="margin:0;background:#F1EBDD"></body>');
    const results = await page.evaluate(async ({ drawSource, letters, compareSource }) => {
      const compare = new Function(`return (${compareSource});`)();
      const ink = '#141210', paper = '#F1EBDD';
      const under = { d: 'M 10 36 L 230 36 M 40 70 L 200 90 M 190 104 L 210 100', w: 1.2, o: 0.9, fill: false, occlude: false };
      const workerCode = `${drawSource}
        onmessage = (e) => { const { lists, scale, colours } = e.data;
          const c = new OffscreenCanvas(240 * scale, 120 * scale); const ctx = c.getContext('2d');
          drawTile(ctx, lists.map((l) => l.map(prepareBucket)), { x: 0, y: 0, width: 240 * scale, height: 120 * scale, scale }, colours);
          const bitmap = c.transferToImageBitmap(); postMessage(bitmap, [bitmap]); };`;
      const worker = new Worker(URL.createObjectURL(new Blob([workerCode], { type: 'text/javascript' })));
      const esc = (t) => t.replace(/&/g, '&amp;').replace(/</g, '&lt;');
      // The label look inline: an SVG image takes no style sheet of the page.
      const text = (l) => `<g transform="translate(${l.dx} ${l.dy})" opacity="${l.group}"><text x="${l.x}" y="${l.y}" text-anchor="middle" `
        + `transform="rotate(${l.rotate} ${l.px} ${l.py})" font-family="${l.family}" font-size="${l.size}" ${l.italic ? 'font-style="italic"' : ''} `
        + `letter-spacing="${l.spacing}em" fill="${l.fill}" fill-opacity="${l.alpha}" style="paint-order: stroke fill; stroke: ${paper}; `
        + `stroke-width: ${l.halo ?? (l.fine ? 3 : 5)}px; stroke-linejoin: round; stroke-linecap: round">${esc(l.text)}</text></g>`;
      const out = [];
      for (const scale of [1, 3]) {
        const w = 240 * scale, h = 120 * scale;
        const lists = [[under], letters.map((t) => ({ d: '', w: 0, o: 1, fill: false, occlude: false, text: t }))];
        const bitmap = await new Promise((done) => { worker.onmessage = (e) => done(e.data); worker.postMessage({ lists, scale, colours: { ink, paper } }); });
        const svg = `<svg xmlns="http://www.w3.org/2000/svg" width="${w}" height="${h}" viewBox="0 0 240 120">`
          + `<path d="${under.d}" fill="none" stroke="${ink}" stroke-width="${under.w}" stroke-opacity="${under.o}" stroke-linecap="round" stroke-linejoin="round"/>`
          + `${letters.map(text).join('')}</svg>`;
        const img = new Image();
        img.src = `data:image/svg+xml;charset=utf-8,${encodeURIComponent(svg)}`;
        await img.decode();
        out.push({ scale, ...compare(img, bitmap, w, h, paper, 160) });
      }
      return out;
    }, { drawSource, letters, compareSource });
    for (const r of results) {
      assert.ok(r.inked > 0.02, `no lettering at ${r.scale}x`);
      // Glyph edges antialiased a little differently; a line set a letter's spacing off, or a missing halo,
      // makes several per cent differ.
      assert.ok(r.differ < 0.01, `${(r.differ * 100).toFixed(2)} % of the pixels differ at ${r.scale}x`);
    }
  } finally {
    await page.close();
  }
});

test('by default the plate is drawn as bitmaps, and its statistics count what they are drawn from', async () => {
  const page = await openPage(site.browser, `${site.server.url}?at=world`);
  try {
    await plateDrawn(page);
    assert.equal(await drawingPath(page), 'raster');
    assert.equal(await page.locator('svg[data-plate] [data-layer="far"] path').count(), 0);
    assert.ok(await page.locator('.sv-raster canvas').count() > 0);
    // The furniture and its lettering are drawn into the bitmaps too: the SVG keeps their groups only.
    assert.equal(await page.locator('svg[data-plate] [data-layer="labels"] text, svg[data-plate] [data-layer="title"] *').count(), 0);
    assert.ok(await page.locator('svg[data-plate] [data-layer="labels"]').count() > 0);
    // Zoomed in to 3x fit, near tiles mount and count as on the SVG path.
    await page.evaluate(() => {
      const s = window.__svPerf().scene;
      document.querySelector('.sv-atlas').dispatchEvent(new WheelEvent('wheel', { deltaY: -Math.log(3 * s.fit / s.scale) / 0.0016,
        clientX: innerWidth / 2, clientY: innerHeight / 2, bubbles: true, cancelable: true }));
    });
    await page.waitForFunction(() => { const s = window.__svPerf().scene; return s.tilesTotal > 0 && s.visibleNodes > 0 && s.tilesTotal >= s.tilesOn; },
      null, { timeout: 30_000 });
    await page.waitForFunction(() => { const r = window.__svRaster().views.plate; return r.inFlight === 0 && r.tiles > 0; }, null, { timeout: 30_000 });
    const st = await page.evaluate(() => window.__svRaster().views.plate);
    assert.ok(st.bytes <= st.budgetBytes, `bitmaps ${st.bytes} over the budget ${st.budgetBytes}`);
    // Come to rest, the top bitmaps are drawn at the camera's own scale and placed on whole pixels: shown
    // one to one, not resampled by the compositor.
    await page.waitForSelector('.sv-atlas[data-sv-at-rest]', { timeout: 30_000 });
    await page.waitForFunction(() => {
      const top = document.querySelector('.sv-raster')?.lastElementChild;
      const m = /^translate3d\((-?[\d.]+)px, (-?[\d.]+)px, 0px\) scale\(([\d.]+)\)$/.exec(top?.style.transform ?? '');
      return m && Number.isInteger(Number(m[1])) && Number.isInteger(Number(m[2])) && Number(m[3]) === 1;
    }, null, { timeout: 30_000 });
    // The near group counts its mounted tiles though it holds no paths.
    assert.equal(await page.locator('svg[data-plate] [data-tile]').count(), 0);
    const scene = await page.evaluate(() => window.__svPerf().scene);
    assert.ok((await mountedTiles(page)).near > 0 && scene.tilesTotal > 0);
  } finally {
    await page.close();
  }
});

test('with findings recorded, their rings are drawn into the bitmaps and the plate\'s SVG is left out', async () => {
  const page = await openPage(site.browser, `${site.server.url}?at=world`);
  try {
    await page.waitForFunction(() => window.__svStore, null, { timeout: 30_000 });
    const ids = JSON.parse(readFileSync(join(here, '../world/data/findings.json'), 'utf8')).slice(0, 6).map((f) => f.id);
    await page.evaluate((ids) => localStorage.setItem('ostmere.scroll.v1', JSON.stringify({ ...window.__svStore.current(), discoveryIds: ids, updatedAt: Date.now() })), ids);
    await page.reload();
    await plateDrawn(page);
    await page.waitForFunction(() => document.querySelector('.sv-atlas-surface')?.hasAttribute('hidden') === true, null, { timeout: 30_000 });
    assert.equal(await page.evaluate(() => window.__svStore.current().discoveryIds.length), 6);
    assert.equal(await page.locator('svg[data-plate] [data-layer="found-rings"] path').count(), 0);
  } finally {
    await page.close();
  }
});

for (const [how, url, storage] of [['?raster=0 in the address', '?raster=0&at=world', null], ['"ostmere.raster" stored as "0"', '?at=world', '0']]) {
  test(`with ${how}, the plate is drawn by the SVG path`, async () => {
    const page = await site.browser.newPage({ viewport: { width: 1440, height: 900 } });
    await page.addInitScript((stored) => {
      localStorage.setItem('ostmere.quality', 'high');
      if (stored) localStorage.setItem('ostmere.raster', stored);
    }, storage);
    try {
      await page.goto(`${site.server.url}${url}`);
      await plateDrawn(page);
      assert.equal(await drawingPath(page), 'svg');
      assert.ok(await page.locator('svg[data-plate] [data-layer="far"] path').count() > 0);
      assert.equal(await page.locator('.sv-raster').count(), 0);
    } finally {
      await page.close();
    }
  });
}

// Workers that cannot raster: one that says so, one that never loads.
for (const [what, body, status] of [
  ['a worker without OffscreenCanvas', "onmessage = (e) => { if (e.data.kind === 'probe') postMessage({ kind: 'probe', offscreen: false }); };", 200],
  ['a worker that fails to load', 'not found', 404],
]) {
  test(`with ${what}, the plate is drawn by the SVG path`, async () => {
    const page = await site.browser.newPage({ viewport: { width: 1440, height: 900 } });
    await page.addInitScript(() => localStorage.setItem('ostmere.quality', 'high'));
    let asked = 0;
    await page.route(/raster-worker[^/]*\.js/, (route) => { asked++; return route.fulfill({ status, contentType: 'text/javascript', body }); });
    try {
      await page.goto(`${site.server.url}?at=world`);
      await plateDrawn(page);
      assert.equal(await drawingPath(page), 'svg');
      assert.equal(await page.locator('.sv-raster').count(), 0);
      assert.ok(asked > 0, 'the raster worker was never asked for');
    } finally {
      await page.close();
    }
  });
}
