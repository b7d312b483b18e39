// Renders standalone SVG files (the native tool's drawings) to PNG with Debian's Chromium, for looking at:
//   node engine/tools/svg-to-png.mjs [--width W] OUT-DIR FILE.svg [FILE.svg ...]   one PNG per file
//   node engine/tools/svg-to-png.mjs --sheet OUT.png FILE.svg [FILE.svg ...]       all on one contact sheet
// Without --width a PNG takes the SVG's own size; with it the drawing is scaled to W pixels wide (the sky's
// 8192-unit sheet would otherwise be a very large image). Keep the output under /tmp.
import { mkdirSync, readFileSync } from 'node:fs';
import { basename, join, resolve } from 'node:path';

import { launchChromium } from '../../site/tests/support/chromium.mjs';

const args = process.argv.slice(2);
const option = (name) => {
  const at = args.indexOf(name);
  return at < 0 ? null : args.splice(at, 2)[1];
};
const sheet = option('--sheet');
const width = Number(option('--width')) || null;
const out = sheet ? null : args.shift();
const files = args;
if ((!sheet && !out) || files.length === 0) {
  console.error('usage: node engine/tools/svg-to-png.mjs [--width W] OUT-DIR FILE.svg [...]\n' +
    '       node engine/tools/svg-to-png.mjs --sheet OUT.png FILE.svg [...]');
  process.exit(2);
}

// Scales an SVG to `w` pixels wide, keeping the aspect of its view box.
function sized(svg, w) {
  const box = /viewBox="([^"]+)"/.exec(svg)?.[1].split(/[\s,]+/).map(Number);
  if (!w || !box) return svg;
  const h = Math.round((w * box[3]) / box[2]);
  return svg.replace(/<svg([^>]*?)\swidth="[^"]*"/, '<svg$1').replace(/<svg([^>]*?)\sheight="[^"]*"/, '<svg$1')
    .replace('<svg', `<svg width="${w}" height="${h}"`);
}

const browser = await launchChromium();
try {
  if (sheet) {
    const page = await browser.newPage({ viewport: { width: 1600, height: 1200 } });
    const cells = files.map((f) => `<div style="width:50%">${sized(readFileSync(f, 'utf8'), 800)}</div>`);
    await page.setContent(`<body style="margin:0;display:flex;flex-wrap:wrap">${cells.join('')}</body>`);
    await page.screenshot({ path: sheet, fullPage: true });
    console.log(sheet);
  } else {
    mkdirSync(out, { recursive: true });
    const page = await browser.newPage();
    for (const file of files) {
      const svg = sized(readFileSync(file, 'utf8'), width);
      await page.setContent(`<html><body style="margin:0;background:#000">${svg}</body></html>`);
      const box = await page.locator('svg').first().boundingBox();
      await page.setViewportSize({ width: Math.ceil(box.width), height: Math.ceil(box.height) });
      const target = join(out, basename(file).replace(/\.svg$/, '.png'));
      await page.locator('svg').first().screenshot({ path: target });
      console.log(target);
    }
  }
} finally {
  await browser.close();
}
