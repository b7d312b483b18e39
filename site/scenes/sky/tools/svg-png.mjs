// Turns a standalone SVG (the engine tool's sky drawing) into a PNG with Debian's Chromium, to look at.
//   node site/scenes/sky/tools/svg-png.mjs IN.svg OUT.png [WIDTH]
import { readFileSync } from 'node:fs';
import { chromium } from 'playwright-core';

const [input, output, widthText = '1600'] = process.argv.slice(2);
const svg = readFileSync(input, 'utf8');
const box = /viewBox="([^"]+)"/.exec(svg)?.[1].split(/\s+/).map(Number) ?? [0, 0, 1600, 1000];
const width = Number(widthText);
const height = Math.round((width * box[3]) / box[2]);
const browser = await chromium.launch({ executablePath: process.env.OSTMERE_CHROMIUM ?? '/usr/bin/chromium', args: ['--no-sandbox', '--disable-gpu'] });
try {
  const page = await browser.newPage({ viewport: { width, height } });
  const sized = svg.replace(/<svg([^>]*?)\swidth="[^"]*"/, '<svg$1').replace('<svg', `<svg width="${width}" height="${height}"`);
  await page.setContent(`<html><body style="margin:0">${sized}</body></html>`);
  await page.screenshot({ path: output });
} finally {
  await browser.close();
}
