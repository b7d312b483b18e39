// Every realm interior as a player meets it, in Chromium at 1440 × 900 and 880 × 620: each piece and
// character shows at least 80 % of its ink, no panel covers anything to act on, a click on a character is
// its own, and every character's bubble stands wholly in the scene box, over every layer.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { useSite } from './harness.mjs';
import { inkShare, meetRequirements, openRealm, REALMS } from './realm-sight.mjs';

const site = useSite();
const SIZES = [{ width: 1440, height: 900 }, { width: 880, height: 620 }];
const pieces = JSON.parse(readFileSync(resolve(import.meta.dirname, '../../../world/data/pieces.json'), 'utf8'));
const conditional = (slug) => pieces.filter((p) => p.realmSlug === slug && p.source === 'conditional' && p.at);

/** Boxes of the scene, its panels and of everything to act on, in window pixels. */
const layout = (page) => page.evaluate(() => {
  const box = (el) => { const r = el.getBoundingClientRect(); return { left: r.left, top: r.top, right: r.right, bottom: r.bottom }; };
  const scene = document.querySelector('.sv-realm-scene');
  const shown = (el) => el && getComputedStyle(el).display !== 'none' && el.getBoundingClientRect().width > 0;
  // The Scroll's handle stands over every scene at the right edge.
  const panels = ['.sv-realm-bar', '.sv-realm-panel', '.sv-realm-overheard', '.sv-scroll-handle'].flatMap((sel) => {
    const el = document.querySelector(sel);
    return shown(el) ? [{ sel, ...box(el) }] : [];
  });
  const items = [...scene.querySelectorAll('.sv-realm-band .sv-npc-root, .sv-realm-band .sv-piece, .sv-npc-talk')].map((el) => {
    // A character's figure (its hit circle less the empty ring around it) and a piece's mark.
    const part = el.querySelector('.sv-npc-figure, .sv-piece-mark') ?? el;
    return { id: el.getAttribute('data-npc') ?? el.getAttribute('data-piece') ?? `bubble ${el.getAttribute('data-npc-talk')}`, ...box(part) };
  });
  return { scene: box(scene), panels, items };
});
const meets = (a, b) => a.left < b.right - 1 && b.left < a.right - 1 && a.top < b.bottom - 1 && b.top < a.bottom - 1;

function assertClear(l, where) {
  for (const item of l.items) {
    for (const p of l.panels) assert.ok(!meets(item, p), `${where}: ${p.sel} covers ${item.id}`);
  }
}

/** The middle of each character's figure takes the click for that character, never for a piece. */
async function assertOwnClicks(page, where) {
  const hits = await page.evaluate(() => [...document.querySelectorAll('.sv-realm-band .sv-npc-root')].map((root) => {
    const hit = root.querySelector(':scope > .sv-npc-hit').getBoundingClientRect();
    const at = document.elementFromPoint(hit.left + hit.width / 2, hit.top + hit.height / 2);
    const got = at?.closest('.sv-npc-root')?.getAttribute('data-npc') ?? at?.getAttribute('data-npc-hit');
    return { id: root.getAttribute('data-npc'), got: got ?? at?.getAttribute('class') ?? at?.tagName };
  }));
  for (const h of hits) assert.equal(h.got, h.id, `${where}: the click on ${h.id} went to ${h.got}`);
}

async function assertSeen(page, where) {
  const ids = await page.evaluate(() => [
    ...[...document.querySelectorAll('.sv-realm-scene .sv-npc-root')].map((e) => `[data-npc="${e.getAttribute('data-npc')}"]`),
    ...[...document.querySelectorAll('.sv-realm-scene .sv-piece')].map((e) => `.sv-piece[data-piece="${e.getAttribute('data-piece')}"]`),
  ]);
  for (const sel of ids) {
    const { share } = await inkShare(page, `.sv-realm-scene ${sel}`);
    assert.ok(share >= 0.8, `${where}: ${sel} shows ${(share * 100).toFixed(0)} % of its ink`);
  }
  return ids.length;
}

test('on a phone (390 × 844) nothing to act on is covered, and a click on a character is its own, and the way out is one line', async () => {
  for (const slug of REALMS) {
    const where = `${slug} on a phone`;
    const { page, errors } = await openRealm(site.browser, site.server.url, slug, { width: 390, height: 844 });
    try {
      assertClear(await layout(page), where);
      await assertOwnClicks(page, where);
      // The way out reads as one line, however long the archetype beside it.
      const backLines = await page.evaluate(() => {
        const range = document.createRange();
        range.selectNodeContents(document.querySelector('.sv-realm-back'));
        return new Set([...range.getClientRects()].map((r) => Math.round(r.top))).size;
      });
      assert.equal(backLines, 1, `${where}: "← Back to the plate" is broken over ${backLines} lines`);
      assert.deepEqual(errors, []);
    } finally {
      await page.close();
    }
  }
});

test('a window made small with the notes open folds them off the scene, and made large again opens them', async () => {
  // In the Magik Sector the open notes would stand over a figure at 880 × 620.
  const { page, errors } = await openRealm(site.browser, site.server.url, 'magik-sector', { width: 1440, height: 900 });
  try {
    const panel = (open) => page.locator(`.sv-realm-panel[data-open="${open}"]`).waitFor();
    await panel('1');
    await page.setViewportSize({ width: 880, height: 620 });
    await panel('0');
    assertClear(await layout(page), 'magik-sector made 880 × 620');
    await page.setViewportSize({ width: 1440, height: 900 });
    await panel('1');
    assertClear(await layout(page), 'magik-sector made 1440 × 900 again');
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
  }
});

for (const size of SIZES) {
  test(`${size.width} × ${size.height}: every piece and character of the thirteen realms is seen, and a click on a character is its own`, async () => {
    for (const slug of REALMS) {
      const where = `${slug} at ${size.width} × ${size.height}`;
      const { page, errors } = await openRealm(site.browser, site.server.url, slug, size);
      try {
        assert.ok(await assertSeen(page, where) >= 3, `${where}: its characters and pieces are drawn`);
        assertClear(await layout(page), where);
        // The middle of each character's figure takes the click for that character, never for a piece.
        const hits = await page.evaluate(() => [...document.querySelectorAll('.sv-realm-band .sv-npc-root')].map((root) => {
          const hit = root.querySelector(':scope > .sv-npc-hit').getBoundingClientRect();
          const x = hit.left + hit.width / 2, y = hit.top + hit.height / 2;
          const at = document.elementFromPoint(x, y);
          return { id: root.getAttribute('data-npc'), got: at?.closest('.sv-npc-root')?.getAttribute('data-npc') ?? at?.getAttribute('data-npc-hit') ?? /** @type {SVGElement | null} */ (at)?.className?.baseVal ?? at?.tagName };
        }));
        for (const h of hits) assert.equal(h.got, h.id, `${where}: the click on ${h.id} went to ${h.got}`);
        // The pieces that show only once something is held or recorded.
        const later = conditional(slug);
        if (later.length) {
          await meetRequirements(page, later.flatMap((p) => p.requires));
          for (const p of later) {
            await page.locator(`.sv-realm-scene .sv-piece[data-piece="${p.id}"]`).waitFor();
            const { share } = await inkShare(page, `.sv-realm-scene .sv-piece[data-piece="${p.id}"]`);
            assert.ok(share >= 0.8, `${where}: ${p.id} shows ${(share * 100).toFixed(0)} % of its ink`);
          }
          assertClear(await layout(page), `${where}, conditions met`);
        }
        assert.deepEqual(errors, []);
      } finally {
        await page.close();
      }
    }
  });

  test(`${size.width} × ${size.height}: every character's bubble stands in the scene box, over every layer, clear of the panels`, async () => {
    for (const slug of REALMS) {
      const { page, errors } = await openRealm(site.browser, site.server.url, slug, size);
      try {
        const ids = await page.locator('.sv-realm-band .sv-npc-root').evaluateAll((els) => els.map((e) => e.getAttribute('data-npc')));
        for (const id of ids) {
          const where = `${slug} ${id} at ${size.width} × ${size.height}`;
          // A real click in the middle of the figure: whatever lies there takes it.
          const centre = await page.locator(`.sv-realm-band [data-npc="${id}"] > .sv-npc-hit`).boundingBox();
          const hit = { click: () => page.mouse.click(centre.x + centre.width / 2, centre.y + centre.height / 2) };
          const talk = page.locator(`.sv-npc-talk[data-npc-talk="${id}"]`);
          await hit.click();
          // A carrier whose piece can be taken gives it instead; then it talks like anyone.
          if (await page.getByRole('dialog').count()) {
            await page.keyboard.press('Escape');
            await page.getByRole('dialog').waitFor({ state: 'detached' });
            await hit.click();
          }
          await talk.waitFor();
          const l = await layout(page);
          const bubble = l.items.find((i) => i.id === `bubble ${id}`);
          for (const [side, inside] of [['left', bubble.left >= l.scene.left], ['right', bubble.right <= l.scene.right],
            ['top', bubble.top >= l.scene.top], ['bottom', bubble.bottom <= l.scene.bottom]]) {
            assert.ok(inside, `${where}: the bubble leaves the scene box at the ${side}`);
          }
          assertClear(l, where);
          const { share } = await inkShare(page, `.sv-npc-talk[data-npc-talk="${id}"]`);
          assert.ok(share >= 0.8, `${where}: ${(share * 100).toFixed(0)} % of the bubble shows`);
          await hit.click();
          await talk.waitFor({ state: 'detached' });
        }
        assert.deepEqual(errors, []);
      } finally {
        await page.close();
      }
    }
  });
}
