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
    const results = await page.evaluate(async ({ drawSource, bucketSource, buckets }) => {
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
        const pixels = (draw) => {
          const c = new OffscreenCanvas(size, size);
          const ctx = c.getContext('2d');
          ctx.fillStyle = paper;
          ctx.fillRect(0, 0, size, size);
          draw(ctx);
          return ctx.getImageData(0, 0, size, size).data;
        };
        const a = pixels((ctx) => ctx.drawImage(img, 0, 0));
        const b = pixels((ctx) => ctx.drawImage(bitmap, 0, 0));
        let differ = 0, inked = 0;
        for (let p = 0; p < a.length; p += 4) {
          let m = 0;
          for (let c = 0; c < 3; c++) m = Math.max(m, Math.abs(a[p + c] - b[p + c]));
          if (m > 32) differ++;
          if (a[p] < 200) inked++;
        }
        out.push({ scale, differ: differ / (a.length / 4), inked: inked / (a.length / 4) });
      }
      return out;
    }, { drawSource, bucketSource, buckets });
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
