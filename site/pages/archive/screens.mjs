// Screenshots of the archive's copies (a copy offered and asked about, a refused file) from the loopback host.
//   node site/pages/archive/screens.mjs [OUT_DIR=/tmp/archive-copy]
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { launchBrowser, startServer } from '../../tests/e2e/harness.mjs';

const out = process.argv[2] ?? '/tmp/archive-copy';
mkdirSync(out, { recursive: true });
const server = await startServer();
const browser = await launchBrowser();
try {
  const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
  await context.addInitScript(() => localStorage.setItem('ostmere.scroll.v1', JSON.stringify({
    version: 6, discoveredRealms: ['thalrose'], discoveryIds: ['d-watchtower'], updatedAt: 1798700000000,
  })));
  const page = await context.newPage();
  await page.goto(`${server.url}archive/`);
  const copies = page.getByRole('region', { name: 'Copies' });
  await copies.waitFor();
  const offer = (name, text) => page.getByLabel('Choose a copy of the scroll').setInputFiles({ name, mimeType: 'application/json', buffer: Buffer.from(text) });
  await offer('ostmere-scroll-2027-01-01.json', JSON.stringify({
    version: 6, discoveredRealms: ['thalrose', 'warped-woods', 'crystal-caves'], discoveryIds: ['d-watchtower', 'd-standing-stone'],
    heldPieceIds: ['piece-cc-2'], updatedAt: 1798772426272,
  }));
  await copies.getByRole('group').waitFor();
  await copies.scrollIntoViewIfNeeded();
  await page.screenshot({ path: join(out, 'asking.png') });
  await copies.getByRole('button', { name: 'Keep my record' }).click();
  await offer('notes.json', 'not a scroll');
  await copies.getByRole('status').getByText('Nothing was changed', { exact: false }).waitFor();
  await page.screenshot({ path: join(out, 'refused.png') });
  console.log(`wrote ${out}/asking.png and ${out}/refused.png`);
} finally {
  await browser.close();
  await server.stop();
}
