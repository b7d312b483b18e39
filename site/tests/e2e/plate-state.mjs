// What the plate shows, read the same way whichever path draws its pen work (SVG paths, or bitmaps from the
// raster worker): the scene statistics, the layer groups' counts of mounted tiles and the raster counters.

/** Waits until the plate's pen work is on the page: counted paths, and on the raster path a drawn bitmap. */
export function plateDrawn(page, timeout = 60_000) {
  return page.waitForFunction(() => {
    if (!(window.__svPerf?.().scene.mapNodes > 0)) return false;
    const far = document.querySelector('svg[data-plate] [data-layer="far"]');
    if (!far) return false;
    if (!far.hasAttribute('data-raster')) return far.querySelector('path') !== null;
    const raster = window.__svRaster?.();
    return ((raster?.views?.plate ?? raster)?.answered ?? 0) > 0 && document.querySelector('.sv-raster canvas') !== null;
  }, null, { timeout });
}

/** Which path draws the plate's pen work: "raster" or "svg" (null before the plate is drawn). */
export function drawingPath(page) {
  return page.evaluate(() => {
    const far = document.querySelector('svg[data-plate] [data-layer="far"]');
    return far ? (far.hasAttribute('data-raster') ? 'raster' : 'svg') : null;
  });
}

/** The mounted tiles per layer, from the counts the layer groups carry (0 for a layer not in the page). */
export function mountedTiles(page) {
  return page.evaluate(() => {
    const n = (layer) => Number(document.querySelector(`svg[data-plate] [data-layer="${layer}"]`)?.getAttribute('data-tiles') ?? 0);
    return { mid: n('mid'), near: n('near'), micro: n('micro') };
  });
}
