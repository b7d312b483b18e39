// A realm interior through real input: walk to a realm's seat on the plate, press E, overhear a character,
// take a piece from the ground, leave with Escape, and come back in from the Scroll's realm list.
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { openPage, useSite } from './harness.mjs';
import { tapPlatePoint } from './walking.mjs';

const site = useSite();
const axeSource = readFileSync(new URL('../../node_modules/axe-core/axe.min.js', import.meta.url), 'utf8');
/** Every axe violation on the page, as "rule (impact): targets". */
async function axeViolations(page) {
  if (!(await page.evaluate(() => typeof window.axe === 'object'))) await page.evaluate(axeSource);
  return page.evaluate(async () => (await window.axe.run(document)).violations
    .map((v) => `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`));
}
const WARPED_WOODS_SEAT = { x: 1940, y: 1780 };

const phaseIs = (page, phase) => page.locator(`[data-sv-phase="${phase}"]`).waitFor({ timeout: 20_000 });
const scroll = (page) => page.evaluate(() => window.__svStore.current());
const walkerAt = (page) => page.evaluate(() => document.querySelector('.sv-atlas-walker').style.transform);
// A closed card's key listener goes with its effects, a frame or so after its markup; a key sent sooner
// would still be the card's.
/** Resolves with the walker's transform once it has not changed for 30 animation frames in a row. */
const standsStill = (page) => page.evaluate(() => new Promise((done) => {
  let last = null;
  let same = 0;
  const look = () => {
    const now = document.querySelector('.sv-atlas-walker').style.transform;
    same = now === last ? same + 1 : 0;
    last = now;
    if (same >= 30) done(now);
    else requestAnimationFrame(look);
  };
  look();
}));
const settle = (page) => page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));

test('plate → seat → E → overhear → take → Escape ×3 → the plate where the walker stood → the Scroll jumps back in', async () => {
  const page = await openPage(site.browser, `${site.server.url}?at=world`);
  const errors = [];
  page.on('pageerror', (err) => errors.push(String(err)));
  try {
    await phaseIs(page, 'world');
    await tapPlatePoint(page, WARPED_WOODS_SEAT);
    await page.getByText('The Warped Woods. Press E to enter').waitFor({ timeout: 30_000 });
    // The walker may still be settling; note where once it has stood still for half a second of frames.
    const stood = await standsStill(page);
    await page.keyboard.press('e');
    await phaseIs(page, 'realm');
    const realm = page.locator('.sv-realm[data-realm="warped-woods"]');
    // Entered, the scene holds the focus, so the keyboard starts from it.
    await page.waitForFunction(() => document.activeElement?.classList.contains('sv-realm-scene'));
    await realm.locator('.sv-realm-layer[data-layer="back"] path').first().waitFor({ timeout: 10_000 });
    // Once the ink is in, its animation is let go rather than left holding its last frame over the view.
    await page.locator('.sv-realm[data-realm="warped-woods"]:not(.sv-ink-in)').waitFor({ timeout: 10_000 });
    assert.deepEqual(await realm.evaluate((el) => el.getAnimations().map((a) => a.animationName)), []);

    // The visit is recorded and the address names the realm.
    const visited = await scroll(page);
    assert.ok(visited.discoveredRealms.includes('warped-woods'));
    assert.equal(visited.lastRealmSlug, 'warped-woods');
    assert.ok(visited.metArtists.length > 0);
    assert.equal(new URL(page.url()).searchParams.get('realm'), 'warped-woods');
    await realm.getByRole('button', { name: '← Back to the plate' }).waitFor();
    assert.equal(await realm.locator('nav.sv-realm-links').count(), 1);

    // The layers sway after the pointer for a while, so a click does not wait for them to stand still: the
    // hit circles are large enough to be hit mid-sway, and what each click did is checked after it.
    // Overhear the tall one: its bubble opens, the overheard line names its remark, and it is heard.
    await realm.locator('[data-npc="npc-wrp-1"] > .sv-npc-hit').click({ force: true });
    await realm.locator('[data-npc-talk="npc-wrp-1"] .sv-npc-bubble').waitFor();
    const line = realm.locator('[aria-live="polite"] .sv-realm-overheard');
    await line.waitFor();
    assert.match(await line.textContent(), /^overheard\S/);
    assert.ok((await scroll(page)).heardFrom.includes('npc-wrp-1'));

    // Take the strip lying on the ground: the piece card opens and the strip is gone at once.
    await realm.locator('[data-piece="piece-ww-1"] .sv-piece-hit').click({ force: true });
    const card = page.getByRole('dialog');
    await card.waitFor();
    assert.ok((await scroll(page)).heldPieceIds.includes('piece-ww-1'));
    assert.equal(await realm.locator('[data-piece="piece-ww-1"]').count(), 0);

    // Escape closes the card, then clears the overheard line (the bubble stays), then leaves.
    await page.keyboard.press('Escape');
    await card.waitFor({ state: 'detached' });
    await settle(page);
    assert.equal(await page.evaluate(() => document.activeElement?.className), 'sv-realm-scene', 'a card opened by a click hands focus to the scene');
    await page.keyboard.press('Escape');
    await line.waitFor({ state: 'detached' });
    assert.equal(await realm.locator('[data-npc-talk="npc-wrp-1"] .sv-npc-bubble').count(), 1);
    await page.keyboard.press('Escape');
    await phaseIs(page, 'world');
    assert.equal(new URL(page.url()).searchParams.get('realm'), null);
    await page.waitForFunction(() => document.querySelector('.sv-atlas-walker')?.style.transform.includes('translate3d'));
    assert.equal(await walkerAt(page), stood);

    // The Scroll's realm list goes straight back in.
    await page.getByRole('button', { name: 'Unroll the Scroll' }).click();
    await page.getByRole('button', { name: /The Warped Woods/ }).click();
    await phaseIs(page, 'realm');
    await page.locator('.sv-realm[data-realm="warped-woods"]').waitFor();
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
  }
});

test('an address naming no realm shows the plate, and a known one opens its interior, without a page error', async () => {
  const errors = [];
  const page = await openPage(site.browser, `${site.server.url}?at=world&realm=no-such-realm`);
  page.on('pageerror', (err) => errors.push(String(err)));
  try {
    await phaseIs(page, 'world');
    await page.goto(`${site.server.url}?realm=silent-throne`);
    await phaseIs(page, 'realm');
    const throne = page.locator('.sv-realm[data-realm="the-throne"]');
    await throne.locator('.sv-npc-root').first().waitFor();
    assert.equal(await throne.locator('.sv-npc-root').count(), 4);
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
  }
});

test('keyboard only: Tab to a carrier and Enter takes its piece; Tab to a speaker and Enter talks; Escape twice leaves', async () => {
  const errors = [];
  const page = await openPage(site.browser, `${site.server.url}?realm=the-throne`);
  page.on('pageerror', (err) => errors.push(String(err)));
  try {
    await phaseIs(page, 'realm');
    const realm = page.locator('.sv-realm[data-realm="the-throne"][data-drawn="1"]');
    await realm.waitFor();
    // The scene is a region named for the realm and what can be done in it.
    const region = page.getByRole('region', { name: /^The Throne.*figures to listen to.*pieces to take/i });
    await region.waitFor();
    assert.equal(await page.evaluate(() => document.activeElement?.className), 'sv-realm-scene');
    const focusedKey = () => page.evaluate(() => document.activeElement?.getAttribute('data-key-for') ?? null);
    const order = await region.locator('.sv-realm-key').evaluateAll((els) => els.map((e) => e.getAttribute('data-key-for')));
    // Reading order: left to right across the scene.
    const xs = await page.evaluate((ids) => ids.map((id) => {
      const el = document.querySelector(`.sv-realm-band [data-npc="${id}"], .sv-realm-band [data-piece="${id}"]`);
      return el.getBoundingClientRect().left + el.getBoundingClientRect().width / 2;
    }), order);
    assert.deepEqual([...xs].sort((a, b) => a - b), xs);
    const tabTo = async (id) => {
      for (let i = 0; i < 40 && (await focusedKey()) !== id; i++) await page.keyboard.press('Tab');
      assert.equal(await focusedKey(), id);
    };

    // The carrier: its focus ring is drawn in ink, and Enter takes the band it wears.
    await tabTo('npc-thr-1');
    await realm.locator('[data-npc="npc-thr-1"][data-focus="1"] .sv-focus-ring').waitFor();
    await page.keyboard.press('Enter');
    const card = page.getByRole('dialog');
    await card.waitFor();
    assert.ok((await scroll(page)).heldPieceIds.includes('piece-th-3'));
    await page.keyboard.press('Escape');
    await card.waitFor({ state: 'detached' });
    await settle(page);
    assert.equal(await focusedKey(), 'npc-thr-1', 'focus back on the carrier\'s key');

    // A speaker: Enter shows its bubble and the overheard line, which is announced politely.
    await tabTo('npc-thr-2');
    await page.keyboard.press('Enter');
    await realm.locator('[data-npc-talk="npc-thr-2"] .sv-npc-bubble').waitFor();
    const line = realm.locator('[aria-live="polite"] .sv-realm-overheard');
    await line.waitFor();
    assert.ok((await scroll(page)).heardFrom.includes('npc-thr-2'));
    assert.deepEqual(await axeViolations(page), [], 'the interior with a bubble and the overheard line');
    // E on the same speaker closes its bubble, as a second click does; the line stays.
    await page.keyboard.press('e');
    await realm.locator('[data-npc-talk="npc-thr-2"]').waitFor({ state: 'detached' });
    assert.equal(await line.count(), 1);

    // Escape clears the line, then leaves.
    await page.keyboard.press('Escape');
    await line.waitFor({ state: 'detached' });
    await page.keyboard.press('Escape');
    await phaseIs(page, 'world');
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
  }
});

// A piece taken from the ground takes its key with it: the card that opens hands focus to the scene when it
// closes, and Tab from there reaches the keys again. The last piece of an artifact opens the whole card.
const groundCases = [
  { piece: 'piece-th-1', held: [], card: 'piece', close: 'Enter' },
  { piece: 'piece-th-2', held: ['piece-th-1', 'piece-th-3', 'piece-th-4', 'piece-th-5'], card: 'whole', close: 'Escape' },
];
for (const c of groundCases) {
  test(`keyboard only: Enter on ${c.piece} opens the ${c.card} card, ${c.close} closes it, and focus is back on the scene`, async () => {
    const context = await site.browser.newContext({ viewport: { width: 1280, height: 800 } });
    await context.addInitScript((text) => { if (localStorage.getItem('ostmere.scroll.v1') === null) localStorage.setItem('ostmere.scroll.v1', text); },
      JSON.stringify({ version: 6, updatedAt: 1, heldPieceIds: c.held }));
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (err) => errors.push(String(err)));
    try {
      await page.goto(`${site.server.url}?realm=the-throne`);
      await page.locator('.sv-realm[data-realm="the-throne"][data-drawn="1"]').waitFor();
      await page.waitForFunction(() => document.activeElement?.classList.contains('sv-realm-scene'));
      const focusedKey = () => page.evaluate(() => document.activeElement?.getAttribute('data-key-for') ?? null);
      for (let i = 0; i < 40 && (await focusedKey()) !== c.piece; i++) await page.keyboard.press('Tab');
      assert.equal(await focusedKey(), c.piece);
      await page.keyboard.press('Enter');
      const card = page.locator(`.sv-card-${c.card}[role="dialog"]`);
      await card.waitFor();
      assert.ok((await scroll(page)).heldPieceIds.includes(c.piece));
      await page.keyboard.press(c.close);
      await card.waitFor({ state: 'detached' });
      await settle(page);
      assert.equal(await page.evaluate(() => document.activeElement?.className), 'sv-realm-scene');
      await page.keyboard.press('Tab');
      assert.match(await focusedKey(), /^(npc|piece)-thr?-/, 'Tab from the scene reaches a key');
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });
}
