// Draws the site icon (site/public/favi.png), the application icon (host/icons/icon.ico) and the installed
// desktop icons at the standard sizes (host/icons/hicolor/).
// Run: node site/tools/art/draw-icons.mjs   (the outputs are committed; rerun after changing the art)
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { createCanvas, strokePolyline, fillPolygon, clearPolygon, toBytes, encodePng, encodeIco } from './raster.mjs';
// The world's generator as the golden fixtures were written from it, so the icons never change between runs.
import { seededRandom as seeded } from '../../../engine/bench/yardstick.mjs';

const repo = resolve(import.meta.dirname, '../../..');
const palette = JSON.parse(readFileSync(resolve(repo, 'world/data/palette.json'), 'utf8'));

function cubic(p0, p1, p2, p3, n) {
  const pts = [];
  for (let i = 0; i <= n; i++) {
    const t = i / n;
    const u = 1 - t;
    pts.push([
      u * u * u * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t * t * t * p3[0],
      u * u * u * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t * t * t * p3[1],
    ]);
  }
  return pts;
}

function circle(cx, cy, r, n, start = 0, sweep = Math.PI * 2) {
  return Array.from({ length: n + 1 }, (_, i) => {
    const a = start + (sweep * i) / n;
    return [cx + Math.cos(a) * r, cy + Math.sin(a) * r];
  });
}

// A pen line wanders slowly: offsets are smoothed noise along the line, not per-point jitter.
function wobble(points, amount, rand) {
  const knots = Array.from({ length: 6 }, () => (rand() - 0.5) * 2 * amount);
  return points.map(([x, y], i) => {
    const t = (i / Math.max(1, points.length - 1)) * (knots.length - 1);
    const k = Math.min(knots.length - 2, Math.floor(t));
    const f = t - k;
    const s = f * f * (3 - 2 * f);
    const off = knots[k] * (1 - s) + knots[k + 1] * s;
    const j = Math.min(points.length - 1, i + 1);
    const h = Math.max(0, i - 1);
    const dx = points[j][0] - points[h][0];
    const dy = points[j][1] - points[h][1];
    const len = Math.hypot(dx, dy) || 1;
    return [x - (dy / len) * off, y + (dx / len) * off];
  });
}

const taper = (n, w) => (i) => w * (0.45 + 0.55 * Math.sin((Math.PI * i) / n));

/**
 * The eye and its star in unit coordinates scaled to `size`.
 * @param {any} canvas
 * @param {number} size
 * @param {{ ink: string, starInk: string, starAlpha: number, weight: number, seed: number, background?: any }} look
 */
function drawEye(canvas, size, { ink, starInk, starAlpha, weight, seed, background }) {
  const S = (x, y) => [x * size, y * size];
  const rand = seeded(seed);
  const w = weight * size;

  if (background) fillPolygon(canvas, background(size), background.colour);

  // The four-pointed star, behind the eye.
  const c = 0.5;
  const tip = 0.47;
  const waist = 0.15;
  const star = [];
  for (let k = 0; k < 4; k++) {
    const a = (Math.PI / 2) * k - Math.PI / 2;
    const b = a + Math.PI / 4;
    star.push(S(c + Math.cos(a) * tip, c + Math.sin(a) * tip));
    star.push(S(c + Math.cos(b) * waist, c + Math.sin(b) * waist));
  }
  star.push(star[0]);
  const edges = [];
  for (let i = 0; i + 1 < star.length; i++) {
    const seg = Array.from({ length: 25 }, (_, k) => [
      star[i][0] + ((star[i + 1][0] - star[i][0]) * k) / 24,
      star[i][1] + ((star[i + 1][1] - star[i][1]) * k) / 24,
    ]);
    edges.push(seg);
  }
  for (const seg of edges) strokePolyline(canvas, wobble(seg, size * 0.004, rand), taper(24, w * 0.7), starInk, starAlpha);
  for (let k = 0; k < 4; k++) {
    const a = (Math.PI / 2) * k - Math.PI / 2;
    const ridge = Array.from({ length: 25 }, (_, i) => S(c + Math.cos(a) * tip * (i / 24), c + Math.sin(a) * tip * (i / 24)));
    strokePolyline(canvas, wobble(ridge, size * 0.003, rand), taper(24, w * 0.45), starInk, starAlpha * 0.8);
  }

  // The eye stands in front of the star: clear the almond first.
  const upper = cubic(S(0.1, 0.5), S(0.3, 0.2), S(0.7, 0.2), S(0.9, 0.5), 80);
  const lower = cubic(S(0.9, 0.5), S(0.68, 0.76), S(0.32, 0.76), S(0.1, 0.5), 80);
  clearPolygon(canvas, [...upper, ...lower]);
  if (background?.eyeFill) fillPolygon(canvas, [...upper, ...lower], background.eyeFill);

  strokePolyline(canvas, wobble(upper, size * 0.005, rand), taper(80, w * 1.25), ink);
  strokePolyline(canvas, wobble(upper, size * 0.008, rand).slice(6, 74), taper(68, w * 0.5), ink, 0.8);
  strokePolyline(canvas, wobble(lower, size * 0.005, rand), taper(80, w), ink);

  // Lashes lean outward from the middle of the upper lid.
  for (const t of [0.22, 0.36, 0.5, 0.64, 0.78]) {
    const i = Math.round(t * 80);
    const [x, y] = upper[i];
    const lean = (t - 0.5) * 0.9;
    const len = size * (0.05 + 0.012 * rand());
    const a = -Math.PI / 2 + lean;
    strokePolyline(canvas, [[x, y - w * 0.3], [x + Math.cos(a) * len, y + Math.sin(a) * len]], taper(1, w * 0.7), ink);
  }

  // Iris ring, pupil, and a catch-light left unpainted.
  const iris = wobble(circle(size * 0.5, size * 0.485, size * 0.14, 90, -Math.PI / 2), size * 0.004, rand);
  strokePolyline(canvas, iris, w * 0.9, ink);
  strokePolyline(canvas, circle(size * 0.5, size * 0.485, size * 0.105, 70, 0.6, 4.3), w * 0.35, ink, 0.7);
  fillPolygon(canvas, circle(size * 0.5, size * 0.485, size * 0.062, 60), ink);
  clearPolygon(canvas, circle(size * 0.475, size * 0.46, size * 0.018, 24));
  if (background?.eyeFill) fillPolygon(canvas, circle(size * 0.475, size * 0.46, size * 0.018, 24), background.eyeFill);
}

// Site icon: light parchment lines on a transparent ground.
{
  const size = 1254;
  const canvas = createCanvas(size, size);
  drawEye(canvas, size, { ink: '#ECE2CA', starInk: '#E2D3B0', starAlpha: 0.75, weight: 0.016, seed: 0x05e1e });
  writeFileSync(resolve(repo, 'site/public/favi.png'), encodePng(size, size, toBytes(canvas)));
}

// The 16-pixel image is the window icon's own pixel grid: at that size a drawing only blurs.
const WINDOW_EYE = [
  'oooooooooooooooo', 'oooooooooooooooo', 'oooooooooooooooo', 'oooooooooooooooo',
  'ooooXXXXXXXXXooo', 'oooXXXXXXXXXXXoo', 'ooXXXoXXXXXoXXXo', 'ooXooXXXXXXXooXo',
  'ooXooXXooXXXooXo', 'ooXXoXXooXXXoXXo', 'ooXXXoXXXXXoXXXo', 'oooXXXXXXXXXXXoo',
  'oooooXXXXXXXoooo', 'oooooooooooooooo', 'oooooooooooooooo', 'oooooooooooooooo',
];

function pixelEye() {
  const bytes = Buffer.alloc(16 * 16 * 4);
  WINDOW_EYE.forEach((row, y) => [...row].forEach((ch, x) => {
    const [r, g, b] = ch === 'X' ? [0x11, 0x11, 0x11] : [0xf6, 0xf3, 0xec];
    bytes.set([r, g, b, 255], (y * 16 + x) * 4);
  }));
  return bytes;
}

// Application icon: ink on a rounded parchment tile, the star in the accent red.
function tile(size) {
  const r = size * 0.18;
  const m = size * 0.03;
  const pts = [];
  const corners = [[size - m - r, m + r, -Math.PI / 2], [size - m - r, size - m - r, 0], [m + r, size - m - r, Math.PI / 2], [m + r, m + r, Math.PI]];
  for (const [cx, cy, a0] of corners) pts.push(...circle(cx, cy, r, 12, a0, Math.PI / 2));
  return pts;
}
tile.colour = palette.paper;
tile.eyeFill = palette.paper;

function appIcon(size) {
  if (size === 16) return pixelEye();
  const canvas = createCanvas(size, size);
  drawEye(canvas, size, { ink: palette.ink, starInk: palette.accents.deepRed, starAlpha: 0.9, weight: size < 64 ? 0.045 : 0.022, seed: 0x1c0, background: tile });
  return toBytes(canvas);
}

const images = [16, 32, 48, 256].map((size) => ({ size, rgba: appIcon(size) }));
writeFileSync(resolve(repo, 'host/icons/icon.ico'), encodeIco(images));

// The desktop's icon theme, named after the application id (host/src/app_info.hpp).
for (const size of [16, 22, 24, 32, 48, 64, 128, 256, 512]) {
  const folder = resolve(repo, `host/icons/hicolor/${size}x${size}/apps`);
  mkdirSync(folder, { recursive: true });
  writeFileSync(resolve(folder, 'org.ostmere.Ostmere.png'), encodePng(size, size, appIcon(size)));
}
for (const { size, rgba } of images) writeFileSync(`/tmp/ostmere-icon-${size}.png`, encodePng(size, size, rgba));
console.log('wrote site/public/favi.png, host/icons/icon.ico and host/icons/hicolor/');
