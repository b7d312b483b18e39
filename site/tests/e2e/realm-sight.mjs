// What a player can see of a realm interior: the share of an item's ink that shows in the window (the
// page shot with and without it, against the item drawn alone), and the boxes of the scene and its panels.
// Shared by the realm checks and the screenshot script.
import { inflateSync } from 'node:zlib';

/** RGBA pixels of a PNG (8-bit RGB or RGBA, not interlaced): what Chromium's screenshots are. */
export function decodePng(buf) {
  let pos = 8;
  let width = 0, height = 0, colourType = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos);
    const type = buf.toString('latin1', pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      if (data[8] !== 8 || data[12] !== 0) throw new Error('only 8-bit, non-interlaced PNGs');
      colourType = data[9];
    } else if (type === 'IDAT') idat.push(data);
    else if (type === 'IEND') break;
    pos += 12 + len;
  }
  const channels = colourType === 6 ? 4 : colourType === 2 ? 3 : 0;
  if (!channels) throw new Error(`PNG colour type ${colourType} not read here`);
  const raw = inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const out = new Uint8Array(width * height * 4);
  let prev = new Uint8Array(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const cur = new Uint8Array(stride);
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? cur[i - channels] : 0;
      const b = prev[i];
      const c = i >= channels ? prev[i - channels] : 0;
      let v = line[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      cur[i] = v & 255;
    }
    for (let x = 0; x < width; x++) {
      for (let k = 0; k < 3; k++) out[(y * width + x) * 4 + k] = cur[x * channels + k];
      out[(y * width + x) * 4 + 3] = channels === 4 ? cur[x * channels + 3] : 255;
    }
    prev = cur;
  }
  return { width, height, data: out };
}

/** Pixels whose colour differs by more than a faint anti-aliasing step. */
export function differing(a, b, threshold = 24) {
  let n = 0;
  for (let i = 0; i < a.data.length; i += 4) {
    const d = Math.abs(a.data[i] - b.data[i]) + Math.abs(a.data[i + 1] - b.data[i + 1]) + Math.abs(a.data[i + 2] - b.data[i + 2]);
    if (d > threshold) n++;
  }
  return n;
}

const changed = (a, b, i, threshold = 16) =>
  Math.abs(a.data[i] - b.data[i]) + Math.abs(a.data[i + 1] - b.data[i + 1]) + Math.abs(a.data[i + 2] - b.data[i + 2]) > threshold;

/**
 * Offsets of the pixels `a` draws clearly darker than `b`: the faint rim a line's anti-aliasing leaves falls
 * differently in a page composed of many layers, and is not counted either way.
 */
function darkened(a, b, threshold = 60) {
  const out = [];
  for (let i = 0; i < a.data.length; i += 4) {
    if (b.data[i] + b.data[i + 1] + b.data[i + 2] - (a.data[i] + a.data[i + 1] + a.data[i + 2]) > threshold) out.push(i);
  }
  return out;
}

const ALONE_STYLE = `
.sv-sight-alone .sv-realm-scene *, .sv-sight-alone .sv-realm-bar, .sv-sight-alone .sv-realm-panel, .sv-sight-alone .sv-realm-overheard-live { visibility: hidden !important; }
.sv-sight-alone [data-sight], .sv-sight-alone [data-sight] * { visibility: visible !important; }
.sv-realm [data-sight-off], .sv-realm [data-sight-off] * { visibility: hidden !important; }
`;

const twoFrames = (page) => page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));

/**
 * The share of the ink of the element `selector` (inside the realm scene) that shows in the window: the
 * pixels it changes in the page as it stands, over the pixels it changes when drawn alone on the paper.
 */
export async function inkShare(page, selector) {
  await page.evaluate((css) => {
    if (!document.getElementById('sv-sight-style')) {
      const s = document.createElement('style');
      s.id = 'sv-sight-style';
      s.textContent = css;
      document.head.append(s);
    }
  }, ALONE_STYLE);
  const box = await page.evaluate((sel) => {
    const el = document.querySelector(sel);
    if (!el) return null;
    const r = el.getBoundingClientRect();
    const x0 = Math.max(0, Math.floor(r.left) - 3), y0 = Math.max(0, Math.floor(r.top) - 3);
    const x1 = Math.min(innerWidth, Math.ceil(r.right) + 3), y1 = Math.min(innerHeight, Math.ceil(r.bottom) + 3);
    return x1 > x0 && y1 > y0 ? { x: x0, y: y0, width: x1 - x0, height: y1 - y0 } : { empty: true };
  }, selector);
  if (!box) throw new Error(`no element ${selector}`);
  if (box.empty) return { share: 0, shown: 0, ink: 0 };
  const shot = async () => decodePng(await page.screenshot({ clip: box, animations: 'disabled', caret: 'hide' }));
  const mark = (attr, on) => page.evaluate(([sel, a, v]) => {
    const el = document.querySelector(sel);
    if (v) el.setAttribute(a, ''); else el.removeAttribute(a);
  }, [selector, attr, on]);
  const alone = (on) => page.evaluate((v) => document.querySelector('.sv-realm')?.classList.toggle('sv-sight-alone', v), on);
  await twoFrames(page);
  const withIt = await shot();
  await mark('data-sight-off', true);
  await twoFrames(page);
  const without = await shot();
  await mark('data-sight-off', false);
  await mark('data-sight', true);
  await alone(true);
  await twoFrames(page);
  const aloneWith = await shot();
  await mark('data-sight', false);
  await twoFrames(page);
  const aloneWithout = await shot();
  await alone(false);
  await twoFrames(page);
  // Its ink: the pixels it darkens when drawn alone (a paper edge or halo of its own is not ink); of those,
  // the ones it changes in the page as it stands.
  const ink = darkened(aloneWith, aloneWithout);
  let shown = 0;
  for (const i of ink) if (changed(withIt, without, i)) shown++;
  return { share: ink.length ? shown / ink.length : 0, shown, ink: ink.length };
}

/**
 * Opens a realm interior straight from the address, once its tableau is drawn.
 * @param {import('playwright-core').Browser} browser
 * @param {string} url
 * @param {string} slug
 * @param {{ width: number, height: number }} viewport
 * @param {{ reducedMotion?: 'reduce' | 'no-preference', before?: () => void, touch?: boolean }} [options] `before` runs in the
 *   page ahead of its scripts; `touch` makes it a phone's page, taking taps
 */
export async function openRealm(browser, url, slug, viewport, { reducedMotion = 'reduce', before, touch = false } = {}) {
  const page = await browser.newPage({ viewport, reducedMotion, hasTouch: touch, isMobile: touch });
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.addInitScript(() => localStorage.setItem('ostmere.quality', 'high'));
  if (before) await page.addInitScript(before);
  await page.goto(`${url}?realm=${slug}`);
  await page.locator('.sv-realm[data-drawn="1"] .sv-realm-layer path').first().waitFor({ timeout: 60_000 });
  await page.evaluate(() => document.fonts.ready);
  await twoFrames(page);
  return { page, errors };
}

/** Meets every conditional piece's requirements through the store, so the piece lies on the ground. */
export async function meetRequirements(page, ids) {
  await page.evaluate((list) => {
    const a = window.__svStore.actions;
    for (const id of list) {
      if (id.startsWith('piece-')) a.addPiece(id);
      else if (id.startsWith('inner-')) a.visitInner(id);
      else a.recordDiscovery(id);
    }
  }, ids);
  await twoFrames(page);
}

export const REALMS = [
  'autumnal-realm', 'the-throne', 'crystal-caves', 'the-archives', 'dead-flora-realm', 'warped-woods', 'outer-drift',
  'magik-sector', 'titan-age', 'eudaimonia-city', 'dream-grove', 'rebirth', 'thalrose',
];

export { twoFrames };
