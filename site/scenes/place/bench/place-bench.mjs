// Place view figures in Chromium: the enter act to the first frame with the place drawn (boarding the ghost
// ship from the plate, and the address opening a place), then walking frame times.
//   node site/scenes/place/bench/place-bench.mjs [rounds]
// Prints JSON lines; run `uptime` beside it, figures on a loaded machine are not the product's.
import { launchBrowser, openPage, startServer } from '../../../tests/e2e/harness.mjs';
import { boardTheShip } from '../../../tests/e2e/ship.mjs';

const rounds = Number(process.argv[2] ?? 3);

// In the page: resolves with ms from now to the first animation frame that has the place's drawing; a later
// arming (E pressed again, the ship having sailed off) retires the earlier one.
const armFirstFrame = () =>
  new Promise((resolve) => {
    const t0 = performance.now();
    const token = (window.__armed = (window.__armed ?? 0) + 1);
    const check = (t) => {
      if (window.__armed !== token) return;
      if (document.querySelector('.sv-place-drawing path')) resolve(t - t0);
      else requestAnimationFrame(check);
    };
    requestAnimationFrame(check);
  });

async function walkFrames(page, key = 'd', ms = 5000) {
  return page.evaluate(
    ({ key, ms }) =>
      new Promise((resolve) => {
        const gaps = [];
        let last = null;
        let run = true;
        const loop = (t) => {
          if (last !== null) gaps.push(t - last);
          last = t;
          if (run) requestAnimationFrame(loop);
        };
        requestAnimationFrame(loop);
        window.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true }));
        setTimeout(() => {
          window.dispatchEvent(new KeyboardEvent('keyup', { key, bubbles: true }));
          run = false;
          gaps.sort((a, b) => a - b);
          const q = (p) => +(gaps[Math.min(gaps.length - 1, Math.floor(p * gaps.length))] ?? 0).toFixed(1);
          resolve({ frames: gaps.length, p50: q(0.5), p95: q(0.95), worst: q(1) });
        }, ms);
      }),
    { key, ms },
  );
}

const server = await startServer();
const browser = await launchBrowser();
try {
  // The address: navigation start to the first frame with the drawing.
  for (let i = 0; i < rounds; i++) {
    const page = await openPage(browser, `${server.url}?place=lunar-lands`);
    await page.waitForSelector('.sv-place-drawing path');
    const ms = await page.evaluate(() => {
      const nav = performance.getEntriesByType('navigation')[0];
      return nav ? Math.round(performance.now() - nav.startTime) : null;
    });
    const walking = await walkFrames(page);
    const perf = await page.evaluate(() => window.__svPerf().frames);
    console.log(JSON.stringify({ what: 'address ?place=lunar-lands', upperBoundLoadToDrawnMs: ms, walking, perf }));
    await page.close();
  }
  // Boarding: E pressed beside the ship to the first frame with the deck drawn.
  const page = await openPage(browser, `${server.url}?at=world`);
  await page.waitForSelector('[role="application"].sv-atlas');
  for (let i = 0; i < rounds; i++) {
    let armed = Promise.resolve(NaN);
    await boardTheShip(page, { beforeE: () => { armed = page.evaluate(armFirstFrame); } });
    const ms = await armed;
    const mark = await page.evaluate(() => window.__svPerf().events.filter((m) => m.name === 'board the ghost ship').at(-1));
    const walking = await walkFrames(page, i % 2 ? 'a' : 'd');
    console.log(JSON.stringify({ what: 'board the ghost ship', actToFirstPlaceFrameMs: +ms.toFixed(1), mark, walking }));
    await page.keyboard.press('Escape');
    await page.waitForSelector('[role="application"].sv-atlas');
  }
  await page.close();
} finally {
  await browser.close();
  await server.stop();
}
