// Renders standalone SVG files to PNG with Debian's Chromium, for looking at engine drawings:
//   node engine/tools/svg-to-png.mjs OUT-DIR FILE.svg [FILE.svg ...]
// Widths come from each SVG's own width attribute; the PNGs go to OUT-DIR (keep it under /tmp).
import { mkdirSync, readFileSync } from 'node:fs';
import { basename, join, resolve } from 'node:path';
import { createRequire } from 'node:module';

const require = createRequire(resolve(import.meta.dirname, '../../site/package.json'));
const { chromium } = require('playwright-core');

const [out, ...files] = process.argv.slice(2);
if (!out || files.length === 0) {
  console.error('usage: node engine/tools/svg-to-png.mjs OUT-DIR FILE.svg [...]');
  process.exit(2);
}
mkdirSync(out, { recursive: true });
const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run'],
});
try {
  const page = await browser.newPage();
  for (const file of files) {
    const svg = readFileSync(file, 'utf8');
    await page.setContent(`<html><body style="margin:0;background:#000">${svg}</body></html>`);
    const box = await page.locator('svg').first().boundingBox();
    await page.setViewportSize({ width: Math.ceil(box.width), height: Math.ceil(box.height) });
    const target = join(out, basename(file).replace(/\.svg$/, '.png'));
    await page.locator('svg').first().screenshot({ path: target });
    console.log(target);
  }
} finally {
  await browser.close();
}
