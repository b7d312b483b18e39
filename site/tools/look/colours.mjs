// Screenshots and the computed colours of what a player sees: the tome, the plate, a realm interior and the
// Inner Lands, each alone and with the Scroll unrolled over it, from a stored record with realms entered,
// findings recorded and every outer piece held (so the Scroll's rows and drawings show). Motion is reduced
// so that two runs of one build agree. For comparing before and after a change of colours: run it on both
// builds, then --compare the two folders (it prints each view's elements whose colours differ).
//   node site/tools/look/colours.mjs [OUTDIR] [--out SITEDIR]  (default /tmp/ostmere-colours; the host's site,
//                                                               or a built site folder served as it is)
//   node site/tools/look/colours.mjs --compare DIR_A DIR_B
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { launchBrowser, startServer } from '../../tests/e2e/harness.mjs';
import { serveOut } from '../../tests/support/serve-out.mjs';

const args = process.argv.slice(2);
if (args[0] === '--compare') {
  const [a, b] = args.slice(1).map((dir) => JSON.parse(readFileSync(join(dir, 'colours.json'), 'utf8')));
  let differing = 0;
  for (const view of Object.keys(a)) {
    const before = a[view], after = b[view] ?? [];
    const changed = before.filter((entry, i) => JSON.stringify(entry) !== JSON.stringify(after[i]));
    differing += changed.length + Math.abs(before.length - after.length);
    console.log(`${view}: ${before.length} elements, ${after.length} after, ${changed.length} with other colours`);
    for (const entry of changed.slice(0, 5)) console.log(`  ${JSON.stringify(entry)}\n  → ${JSON.stringify(after[before.indexOf(entry)])}`);
  }
  process.exit(differing ? 1 : 0);
}

const siteDir = args.includes('--out') ? args[args.indexOf('--out') + 1] : null;
const out = args.find((a, i) => !a.startsWith('--') && args[i - 1] !== '--out') ?? '/tmp/ostmere-colours';
mkdirSync(out, { recursive: true });
const world = (name) => JSON.parse(readFileSync(new URL(`../../../world/data/${name}`, import.meta.url), 'utf8'));
const list = (table) => (Array.isArray(table) ? table : Object.values(table).find(Array.isArray));

// Every outer artifact whole and the visits the later inner locations wait on, so the Inner Lands open.
const record = {
  discoveredRealms: list(world('content.json').realms).map((r) => r.slug).slice(0, 5),
  heldPieceIds: list(world('pieces.json')).filter((p) => p.artifactId.startsWith('art-')).map((p) => p.id),
  innerVisited: [...new Set(list(world('inner-realms.json')).flatMap((l) => l.after ?? []))],
  discoveryIds: list(world('findings.json')).map((f) => f.id).slice(0, 4),
};

/** Each element's painted colours, in document order. */
const colours = (page) => page.evaluate(() => [...document.querySelectorAll('body *')].map((el) => {
  const s = getComputedStyle(el);
  const cls = typeof el.className === 'string' ? el.className : el.getAttribute('class') ?? '';
  return [`${el.tagName.toLowerCase()}${cls ? `.${cls.trim().split(/\s+/).join('.')}` : ''}`, s.color, s.backgroundColor,
    s.backgroundImage === 'none' ? '' : s.backgroundImage.replace(/url\([^)]*\)/g, 'url'), s.fill, s.stroke,
    s.borderTopColor, s.outlineColor];
}));

/** Once no animation that ends is still running. */
const settled = (page) => page.waitForFunction(() => document.getAnimations()
  .every((a) => a.playState !== 'running' || a.effect?.getTiming().iterations === Infinity));

const server = siteDir ? await serveOut(siteDir) : await startServer();
const browser = await launchBrowser();
const found = {};
try {
  // Each view with the state that says it has drawn and settled.
  for (const [name, query, ready] of [
    ['tome', '', '.sv-tome-drawing path'],
    ['plate', '?at=world', '.sv-atlas[data-sv-at-rest]'],
    ['realm', '?realm=crystal-caves', '.sv-realm[data-drawn="1"] .sv-realm-layer path'],
    ['inner', '?inner=inner-dream-grove', '.sv-inner[data-drawn="1"][data-sv-at-rest]'],
  ]) {
    const context = await browser.newContext({ viewport: { width: 1440, height: 900 }, reducedMotion: 'reduce' });
    await context.addInitScript(() => localStorage.setItem('ostmere.quality', 'high'));
    const page = await context.newPage();
    await page.goto(`${server.url}?at=world`);
    await page.waitForSelector('.sv-atlas[data-sv-scene]', { timeout: 60_000 });
    await page.evaluate((fields) => localStorage.setItem('ostmere.scroll.v1', JSON.stringify({
      ...window.__svStore.current(), ...fields, updatedAt: Date.now(),
    })), record);
    await page.goto(`${server.url}${query}`);
    await page.locator(ready).first().waitFor({ state: 'attached', timeout: 60_000 });
    await page.evaluate(() => document.fonts.ready);
    await page.mouse.move(900, 500);
    await settled(page);
    await page.screenshot({ path: join(out, `${name}.png`) });
    found[name] = await colours(page);
    if (name !== 'tome') {
      await page.locator('.sv-scroll-handle').click();
      await page.waitForSelector('.sv-scroll-open');
      await settled(page);
      await page.screenshot({ path: join(out, `${name}-scroll.png`) });
      found[`${name}-scroll`] = await colours(page);
    }
    console.log(`${name}: ${found[name].length} elements`);
    await context.close();
  }
  writeFileSync(join(out, 'colours.json'), JSON.stringify(found));
  console.log(`screenshots and colours.json in ${out}`);
} finally {
  await browser.close();
  await server.stop();
}
