// The archive's copy of the scroll in a real browser: saved as a file and loaded back into a fresh browser
// after the page has shown what it holds and asked; bad and huge files refused with the reason, nothing changed.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { useSite } from './harness.mjs';

const webKey = 'ostmere.scroll.v1';
const site = useSite();

const played = {
  version: 6, discoveredRealms: ['thalrose', 'warped-woods'], metArtists: [], heldPieceIds: [], completedArtifactIds: [],
  innerVisited: [], heardFrom: [], openedPortalIds: [], discoveryIds: ['d-watchtower', 'd-standing-stone'],
  celestialSeen: [], seaSighted: [], wormholeStep: 0, lastRealmSlug: 'thalrose', updatedAt: 1798700000000,
};

/** The archive in a context of its own, whose local storage starts with TEXT (or empty when null). */
async function archiveWith(text) {
  const context = await site.browser.newContext({ viewport: { width: 1280, height: 900 }, acceptDownloads: true });
  await context.addInitScript(([key, seed]) => {
    if (seed !== null && sessionStorage.getItem('seeded') === null) localStorage.setItem(key, seed);
    sessionStorage.setItem('seeded', '1');
  }, [webKey, text]);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (err) => errors.push(String(err)));
  await page.goto(`${site.server.url}archive/`);
  await page.getByRole('heading', { name: 'The Archive' }).waitFor();
  const copies = page.getByRole('region', { name: 'Copies' });
  await copies.waitFor();
  return { context, page, copies, errors, stored: () => page.evaluate((key) => localStorage.getItem(key), webKey) };
}

const offer = (page, name, buffer) =>
  page.getByLabel('Choose a copy of the scroll').setInputFiles({ name, mimeType: 'application/json', buffer });

test('a saved copy is the compact scroll, and loading it into another browser asks first, then replaces the record', async () => {
  const source = await archiveWith(JSON.stringify(played));
  const target = await archiveWith(null);
  try {
    await source.page.getByText('2 of 21', { exact: true }).waitFor();
    const [download] = await Promise.all([
      source.page.waitForEvent('download'),
      source.copies.getByRole('button', { name: 'Save a copy' }).click(),
    ]);
    assert.match(download.suggestedFilename(), /^ostmere-scroll-\d{4}-\d\d-\d\d\.json$/);
    const saved = await readFile(await download.path(), 'utf8');
    assert.equal(saved, JSON.stringify(played), 'the copy is the scroll as stored: compact JSON, fields in order');
    await source.copies.getByRole('status').getByText(`saved as ${download.suggestedFilename()}`).waitFor();
    assert.equal(await source.stored(), JSON.stringify(played), 'saving a copy changes nothing');

    // A fresh browser: the copy's contents are shown beside the current (empty) record before anything changes.
    await target.page.getByText('0 of 21', { exact: true }).waitFor();
    await offer(target.page, 'my-scroll.json', Buffer.from(saved));
    const ask = target.copies.getByRole('group', { name: 'Replace the record with this copy?' });
    await ask.getByText('Replace your record with the copy in my-scroll.json?').waitFor();
    const copyHolds = ask.getByRole('list', { name: 'The copy holds' });
    await copyHolds.getByText('2 of 21 findings recorded').waitFor();
    await copyHolds.getByText('2 of 13 territories entered').waitFor();
    await ask.getByRole('list', { name: 'Your record holds' }).getByText('0 of 21 findings recorded').waitFor();
    assert.equal(await target.stored(), null, 'nothing is written while the page asks');

    // Declining keeps the record; accepting a second offer replaces it.
    await ask.getByRole('button', { name: 'Keep my record' }).click();
    await target.copies.getByRole('status').getByText('Your record is kept as it was.').waitFor();
    assert.equal(await target.stored(), null);
    await offer(target.page, 'my-scroll.json', Buffer.from(saved));
    await ask.getByRole('button', { name: 'Replace my record' }).click();
    await target.copies.getByRole('status').getByText('The copy is loaded', { exact: false }).waitFor();
    await target.page.getByText('2 of 21', { exact: true }).waitFor();
    await target.page.getByText('Tower, abandoned').waitFor();
    assert.equal(await target.stored(), saved, 'the record is the copy, byte for byte');

    // And it is the stored record: the archive, reloaded, reads it back.
    await target.page.reload();
    await target.page.getByText('2 of 13 entered').waitFor();
    assert.deepEqual([...source.errors, ...target.errors], []);
  } finally {
    await source.context.close();
    await target.context.close();
  }
});

test('a bad or huge file is refused with the reason and changes nothing', async () => {
  const start = JSON.stringify(played);
  const { context, page, copies, errors, stored } = await archiveWith(start);
  try {
    await page.getByText('2 of 21', { exact: true }).waitFor();
    // Consecutive cases differ in their message, so each wait sees its own answer.
    const cases = [
      ['not JSON', 'scroll.json', Buffer.from('{"version":6, "discoveryIds": ['), 'That is not valid JSON. Nothing was changed.'],
      ['JSON but no record', 'list.json', Buffer.from('[1, 2, 3]'), 'That scroll could not be read. Nothing was changed.'],
      ['binary', 'scroll.png', Buffer.from([0x89, 0x50, 0x4e, 0x47, 0xff, 0xfe, 0x00, 0x01]), 'That is not valid JSON. Nothing was changed.'],
      ['an older world', 'old.json', Buffer.from(JSON.stringify({ version: 5, discoveredRealms: ['thalrose'], updatedAt: 5 })),
        'That scroll is empty or from an older world. Nothing was changed.'],
      ['empty', 'empty.json', Buffer.alloc(0), 'That file is empty. Nothing was changed.'],
      ['huge', 'huge.json', Buffer.alloc((1 << 20) + 1, 0x20), 'That file is 1,048,577 bytes; a scroll is never more than 1 MB. Nothing was changed.'],
    ];
    for (const [what, name, buffer, message] of cases) {
      await offer(page, name, buffer);
      await copies.getByRole('status').getByText(message, { exact: true }).waitFor();
      assert.equal(await copies.getByRole('group', { name: 'Replace the record with this copy?' }).count(), 0, `${what}: no question`);
      assert.equal(await stored(), start, `${what}: the record is unchanged`);
    }
    await page.getByText('2 of 21', { exact: true }).waitFor();
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
