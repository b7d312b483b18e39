// Reaching the ghost ship on the plate through real input, for the browser tests and the place benchmark:
// the ship sails, so the walker closes on it tap by tap and boards it with E.
import { WALKER_START } from './walking.mjs';

const W = 1440;
const H = 900;

const phase = (page) => page.evaluate(() => document.querySelector('.sv-expedition')?.dataset.svPhase);

/** Where the walker and the ship stand: the walker on screen, the ship in plate units, and whether it shows. */
const onThePlate = (page) =>
  page.evaluate(() => {
    const m = /translate3d\(([-\d.]+)px, ([-\d.]+)px, 0px?\) scale\(([-\d.]+)\)/.exec(document.querySelector('.sv-atlas-walker')?.style.transform ?? '');
    const g = document.querySelector('g[data-layer="ship"]');
    const at = /([-\d.]+) ([-\d.]+)/.exec(g?.dataset.at ?? '');
    return m && at ? { screen: { x: Number(m[1]), y: Number(m[2]), s: Number(m[3]) },
      ship: { x: Number(at[1]), y: Number(at[2]), shows: Number(g.getAttribute('opacity')) > 0.3 } } : null;
  });

/**
 * The screen point nearest `to`, on the way from `from`, where a tap reaches the plate itself: the ship may
 * sail under the journal's handle or the tome's furniture, and a tap there would open them instead.
 */
const openPlateToward = (page, from, to) =>
  page.evaluate(([f, t, w, h]) => {
    for (let k = 1; k > 0.05; k -= 0.05) {
      const x = Math.min(w - 20, Math.max(20, f.x + (t.x - f.x) * k));
      const y = Math.min(h - 20, Math.max(20, f.y + (t.y - f.y) * k));
      if (document.elementFromPoint(x, y)?.closest('.sv-atlas')) return { x, y };
    }
    return null;
  }, [from, to, W, H]);

/**
 * Sails out to meet the ghost ship: the walker is eight times faster than the ship, so tapping where the
 * ship is now, again and again, closes on it; E once it is within boarding reach (210 units). The
 * whole-plate camera stays put, so plate points map to the screen by the scale and place of the start.
 * Resolves once the place view shows the deck. `beforeE` runs just before each press of E (the benchmark
 * starts its clock there).
 * @param {import('playwright-core').Page} page
 * @param {{ beforeE?: () => unknown }} [options]
 */
export async function boardTheShip(page, { beforeE } = {}) {
  await page.waitForFunction(() => document.querySelector('.sv-atlas-walker')?.style.transform.includes('translate3d')
    && document.querySelector('g[data-layer="ship"]')?.dataset.at, null, { timeout: 30_000 });
  const first = await onThePlate(page);
  if (!first) throw new Error('the walker and the ship are not on the plate');
  const origin = first.screen;
  const toScreen = (p) => ({ x: origin.x + (p.x - WALKER_START.x) * origin.s, y: origin.y + (p.y - WALKER_START.y) * origin.s });
  const toPlate = (q) => ({ x: WALKER_START.x + (q.x - origin.x) / origin.s, y: WALKER_START.y + (q.y - origin.y) / origin.s });
  const until = Date.now() + 150_000;
  const seen = []; // the last few steps, to tell what went wrong when the chase fails
  while (Date.now() < until) {
    const at = await phase(page);
    if (at === 'place') return;
    // A finding passed on the way may open its card; put it away and sail on.
    if (await page.locator('[role="dialog"]').count()) await page.keyboard.press('Escape');
    const now = await onThePlate(page);
    seen.push(JSON.stringify({ at, ...now }));
    if (seen.length > 16) seen.splice(0, 2);
    if (now?.ship.shows) {
      const walker = toPlate(now.screen);
      if (Math.hypot(walker.x - now.ship.x, walker.y - now.ship.y) < 170) {
        seen.push('E');
        await beforeE?.();
        await page.keyboard.press('e');
      }
      else {
        const aim = await openPlateToward(page, now.screen, toScreen(now.ship));
        seen.push(`tap ${JSON.stringify(aim)}`);
        if (aim) await page.mouse.click(aim.x, aim.y);
      }
    }
    // Further apart than a double tap, which would act on whatever the walker stands by (a realm, say).
    await page.waitForTimeout(450);
  }
  throw new Error(`the ship was not boarded in time:\n${seen.join('\n')}`);
}
