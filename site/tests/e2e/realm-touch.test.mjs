// A realm interior on a phone, by touch: its figures' and pieces' hit circles are drawn for the scene's own
// units and come out a dozen pixels across at 390 × 844, so each takes a tap a finger's width around it,
// given by nearness where two reaches meet.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useSite } from './harness.mjs';
import { openRealm } from './realm-sight.mjs';

const site = useSite();
// Realms whose figures stand close to the pieces on their ground, and one roomier.
const SLUGS = ['the-archives', 'titan-age', 'magik-sector', 'crystal-caves'];
const FINGER = 44;
// Just inside a finger's reach of the centre, and past the few pixels around a circle that the browser
// itself lets a tap take.
const AWAY = 21;

/**
 * Each thing to act on with a point AWAY from its circle's centre that nothing over the scene covers,
 * nearer to it than to any other and clear of every other drawn circle and of every button and link: a
 * tap there comes to the scene alone.
 */
const reachPoints = (page) => page.evaluate(({ finger, away }) => {
  const scene = document.querySelector('.sv-realm-scene');
  const shown = [
    ...[...scene.querySelectorAll('.sv-realm-band .sv-npc-root')].map((root) => ({ id: root.getAttribute('data-npc'), kind: 'character', hit: root.querySelector(':scope > .sv-npc-hit') }))
      .filter((t) => t.hit.getAttribute('pointer-events') === 'all'),
    ...[...scene.querySelectorAll('.sv-realm-band .sv-piece')].map((el) => ({ id: el.getAttribute('data-piece'), kind: 'piece', hit: el.querySelector('.sv-piece-hit') })),
  ].map(({ id, kind, hit }) => {
    const r = hit.getBoundingClientRect();
    return { id, kind, x: r.left + r.width / 2, y: r.top + r.height / 2, r: r.width / 2 };
  });
  const controls = [...document.querySelectorAll('button, a[href]')].filter((el) => !el.classList.contains('sv-realm-key'))
    .map((el) => el.getBoundingClientRect()).filter((r) => r.width > 0);
  const clearOf = (x, y) => controls.every((r) => Math.hypot(Math.max(r.left - x, 0, x - r.right), Math.max(r.top - y, 0, y - r.bottom)) > finger / 2);
  return shown.map((t) => {
    for (let i = 0; i < 24; i++) {
      const a = (i / 24) * 2 * Math.PI;
      const x = t.x + away * Math.cos(a), y = t.y + away * Math.sin(a);
      const d = (o) => Math.hypot(x - o.x, y - o.y);
      if (shown.some((o) => o !== t && (d(o) <= d(t) || d(o) - o.r < finger / 4))) continue;
      if (clearOf(x, y) && document.elementFromPoint(x, y) === scene) return { ...t, tap: { x, y } };
    }
    return { ...t, tap: null };
  });
}, { finger: FINGER, away: AWAY });

test('on a phone (390 × 844), a tap a finger\'s width from a figure or a piece, off its small circle, acts on it', async () => {
  for (const slug of SLUGS) {
    const { page, errors } = await openRealm(site.browser, site.server.url, slug, { width: 390, height: 844 }, { touch: true });
    try {
      const first = await reachPoints(page);
      assert.ok(first.length >= 3, `${slug}: ${first.length} things to act on`);
      for (const { id } of first) {
        const t = (await reachPoints(page)).find((o) => o.id === id);
        // Taken by an earlier tap (a carrier's piece is its own, not a thing on the ground).
        if (!t) continue;
        assert.ok(2 * t.r < FINGER, `${slug}: ${id}'s own circle is ${(2 * t.r).toFixed(0)} px across`);
        assert.ok(t.tap, `${slug}: no point a finger from ${id} is its own`);
        const before = await page.evaluate(() => window.__svStore.current());
        await page.touchscreen.tap(t.tap.x, t.tap.y);
        // A piece is taken (its card opens); a figure is heard, or gives the piece it carries.
        await page.waitForFunction(({ id, kind, held, heard }) => {
          const s = window.__svStore.current();
          return kind === 'piece' ? s.heldPieceIds.includes(id) : s.heardFrom.length > heard || s.heldPieceIds.length > held
            || document.querySelector(`[data-npc-talk="${id}"]`) !== null;
        }, { id, kind: t.kind, held: before.heldPieceIds.length, heard: before.heardFrom.length }, { timeout: 10_000 })
          .catch((e) => { throw new Error(`${slug}: the tap at ${JSON.stringify(t)} did nothing (${e})`); });
        if (await page.getByRole('dialog').count()) {
          await page.keyboard.press('Escape');
          await page.getByRole('dialog').waitFor({ state: 'detached' });
        }
      }
      assert.deepEqual(errors, []);
    } finally {
      await page.close();
    }
  }
});
