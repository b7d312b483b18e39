// How far two screenshots of the same view differ, counted in a browser page of its own: the share of
// pixels whose largest channel difference is over `channel`, the mean channel difference and the largest.
// The comparisons of one view's two drawing paths (SVG and bitmaps, CSS and a baked canvas) all use it.
import { readFileSync } from 'node:fs';

/** The tolerance the raster comparisons hold: a pixel differs past 32 of 255, at most 3 % may differ. */
export const SAME_PICTURE = { channel: 32, held: 0.03 };

/** A PNG given as a file path or as its bytes, as a data address a page can decode. */
const asDataUrl = (png) => `data:image/png;base64,${(typeof png === 'string' ? readFileSync(png) : png).toString('base64')}`;

/**
 * @param {import('playwright-core').Page} page a page to count in (any; nothing is loaded into it)
 * @param {string | Buffer} a
 * @param {string | Buffer} b
 * @param {number} channel
 * @returns {Promise<{ differ: number, mean: number, largest: number }>}
 */
export function pixelDifference(page, a, b, channel) {
  return page.evaluate(async (/** @type {[string, string, number]} */ [srcA, srcB, over]) => {
    const pixels = async (src) => {
      const im = new Image();
      im.src = src;
      await im.decode();
      const c = new OffscreenCanvas(im.width, im.height);
      const x = /** @type {OffscreenCanvasRenderingContext2D} */ (c.getContext('2d'));
      x.drawImage(im, 0, 0);
      return x.getImageData(0, 0, im.width, im.height).data;
    };
    const [da, db] = await Promise.all([pixels(srcA), pixels(srcB)]);
    let differ = 0, sum = 0, largest = 0;
    for (let p = 0; p < da.length; p += 4) {
      let m = 0;
      for (let c = 0; c < 3; c++) {
        const d = Math.abs(da[p + c] - db[p + c]);
        sum += d;
        if (d > m) m = d;
      }
      if (m > over) differ++;
      if (m > largest) largest = m;
    }
    const n = da.length / 4;
    return { differ: differ / n, mean: sum / (3 * n), largest };
  }, /** @type {[string, string, number]} */ ([asDataUrl(a), asDataUrl(b), channel]));
}
