// Walking on the real plate, as a player does: a tap sets the walker's travel target; and the waits every
// walking check shares, on the view's own at-rest mark and the page's own frames, never a fixed time.

export const WALKER_START = { x: 1434, y: 1549 };
export const WATCHTOWER = { x: 896, y: 1510 };

/** Taps the plate point `to` (plate units), reading the walker's screen transform to map units to pixels. */
export async function tapPlatePoint(page, to, from = WALKER_START) {
  await page.waitForFunction(() => document.querySelector('.sv-atlas-walker')?.style.transform.includes('translate3d'));
  const t = await page.evaluate(() => document.querySelector('.sv-atlas-walker').style.transform);
  const [, x, y, s] = /translate3d\(([-\d.]+)px, ([-\d.]+)px, 0px?\) scale\(([-\d.]+)\)/.exec(t).map(Number);
  await page.mouse.click(x + (to.x - from.x) * s, y + (to.y - from.y) * s);
}

/** Walks to the abandoned tower and examines it once the prompt names it; returns the card. */
export async function recordWatchtower(page) {
  await tapPlatePoint(page, WATCHTOWER);
  await page.getByText('Tower, abandoned. Press E to examine').waitFor({ timeout: 20_000 });
  await page.keyboard.press('e');
  return page.getByRole('dialog', { name: 'Tower, abandoned' });
}

/** Waits for the view to stand still, then gives where its walker stands and the camera's scale. */
export async function atRest(page, root, timeout = 60_000) {
  const h = await page.waitForFunction((r) => document.querySelector(r)?.getAttribute('data-sv-at-rest'), root, { timeout });
  const [x, y, s] = (await h.jsonValue()).split(' ').map(Number);
  return { x, y, s };
}

/** Frames the page has drawn: a wait for the page's own clock rather than a fixed time. */
export const frames = (page, n) => page.evaluate((count) => new Promise((done) => {
  let seen = 0;
  const next = () => (++seen >= count ? done() : requestAnimationFrame(next));
  requestAnimationFrame(next);
}), n);
