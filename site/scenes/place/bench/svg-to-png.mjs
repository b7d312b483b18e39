// Rasterises SVG files (the native tool's place drawings) through Debian's Chromium: each to a PNG beside
// it, or all of them on one contact sheet.
//   node site/scenes/place/bench/svg-to-png.mjs FILE.svg...
//   node site/scenes/place/bench/svg-to-png.mjs --sheet OUT.png FILE.svg...
import { readFileSync } from 'node:fs';
import { launchBrowser } from '../../../tests/e2e/harness.mjs';

const args = process.argv.slice(2);
const sheet = args[0] === '--sheet' ? args.splice(0, 2)[1] : null;
const browser = await launchBrowser();
try {
  if (sheet) {
    const page = await browser.newPage({ viewport: { width: 1600, height: 1200 } });
    const cells = args.map((f) => `<div style="width:50%">${readFileSync(f, 'utf8').replace(/width="\d+" height="\d+"/, 'width="100%"')}</div>`);
    await page.setContent(`<body style="margin:0;display:flex;flex-wrap:wrap">${cells.join('')}</body>`);
    await page.screenshot({ path: sheet, fullPage: true });
  } else {
    const page = await browser.newPage({ viewport: { width: 1520, height: 1040 } });
    for (const file of args) {
      await page.setContent(`<body style="margin:0">${readFileSync(file, 'utf8')}</body>`);
      await page.screenshot({ path: file.replace(/\.svg$/, '.png') });
    }
  }
} finally {
  await browser.close();
}
