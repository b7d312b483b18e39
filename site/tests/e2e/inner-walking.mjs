// Walking the Inner Lands map through real taps, reading the walker's map point back from the page.

/** The walker's map point, read back from its screen transform through the map's own screen matrix. */
export async function innerWalker(page) {
  // Coming back from a place the map mounts anew, and its walker has no transform until its first frame.
  await page.waitForFunction(() => /translate3d/.test(document.querySelector('.sv-inner-walker')?.style.transform ?? '')
    && document.querySelector('.sv-inner-map')?.getAttribute('viewBox'), null, { timeout: 30_000 });
  return page.evaluate(() => {
    const t = document.querySelector('.sv-inner-walker').style.transform;
    const [, x, y, s] = /translate3d\(([-\d.]+)px, ([-\d.]+)px, 0px?\) scale\(([-\d.]+)\)/.exec(t).map(Number);
    const map = document.querySelector('.sv-inner-map');
    const root = document.querySelector('.sv-inner').getBoundingClientRect();
    const at = new DOMPoint(root.left + x, root.top + y).matrixTransform(/** @type {SVGGraphicsElement} */ (map).getScreenCTM().inverse());
    return { x: at.x, y: at.y, sx: x, sy: y, s };
  });
}

/**
 * Taps the Inner Lands map at the map point `to`; a point beyond the window is reached in legs, each tap
 * as far along the way as the window shows.
 */
export async function tapInner(page, to) {
  const { width, height } = page.viewportSize();
  const margin = 60;
  // How far along a screen axis a tap may go from `from` toward `d` pixels without leaving the window.
  const room = (from, d, size) => (d > 0 ? size - margin - from : from - margin) / Math.max(1, Math.abs(d));
  for (;;) {
    // The camera lags the walker, so the walker is not always at the window's middle: measure from where it is.
    const w = await innerWalker(page);
    const dx = (to.x - w.x) * w.s, dy = (to.y - w.y) * w.s;
    const k = Math.max(0, Math.min(1, room(w.sx, dx, width), room(w.sy, dy, height)));
    await page.mouse.click(w.sx + dx * k, w.sy + dy * k);
    if (k === 1) return;
    // The camera eases while the tap lands, so the leg ends near, not on, the point aimed at.
    await arrive(page, { x: w.x + (to.x - w.x) * k, y: w.y + (to.y - w.y) * k }, 60);
  }
}

/** Waits until the walker stands within `reach` map units of `to` (a busy machine walks slowly). */
export async function arrive(page, to, reach = 8) {
  try {
    await page.waitForFunction(({ to, reach }) => {
      const m = /translate3d\(([-\d.]+)px, ([-\d.]+)px/.exec(document.querySelector('.sv-inner-walker')?.style.transform ?? '');
      const map = /** @type {SVGGraphicsElement | null} */ (document.querySelector('.sv-inner-map'));
      const root = document.querySelector('.sv-inner')?.getBoundingClientRect();
      if (!m || !map || !root) return false;
      const at = new DOMPoint(root.left + Number(m[1]), root.top + Number(m[2])).matrixTransform(map.getScreenCTM().inverse());
      return Math.hypot(at.x - to.x, at.y - to.y) < reach;
    }, { to, reach }, { timeout: 90_000, polling: 100 });
  } catch (error) {
    throw new Error(`the walker did not reach ${JSON.stringify(to)}: ${JSON.stringify(await innerWalker(page))}`, { cause: error });
  }
  return innerWalker(page);
}
