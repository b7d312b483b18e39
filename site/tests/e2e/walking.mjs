// Walking on the real plate, as a player does: a tap sets the walker's travel target.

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
