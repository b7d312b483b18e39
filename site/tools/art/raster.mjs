// A tiny anti-aliased rasteriser and PNG/ICO writer for the site's and the application's icons, so the
// artwork is drawn by our own script from seeded strokes rather than shipped as an opaque binary.
import { deflateSync } from 'node:zlib';

export function createCanvas(width, height) {
  return { width, height, rgba: new Float32Array(width * height * 4) };
}

function parseColour(hex, alpha = 1) {
  const n = parseInt(hex.slice(1), 16);
  return [((n >> 16) & 255) / 255, ((n >> 8) & 255) / 255, (n & 255) / 255, alpha];
}

// Coverage is gathered per shape (maximum, not sum) and composited once, so a translucent stroke does not
// darken where its own segments overlap.
function composite(canvas, coverage, x0, y0, x1, y1, colour) {
  const [r, g, b, a] = colour;
  const { width, rgba } = canvas;
  for (let y = y0; y <= y1; y++) {
    for (let x = x0; x <= x1; x++) {
      const i = y * width + x;
      const c = coverage[i];
      if (c <= 0) continue;
      coverage[i] = 0;
      const sa = a * c;
      const p = i * 4;
      const da = rgba[p + 3];
      const oa = sa + da * (1 - sa);
      if (oa <= 0) continue;
      rgba[p] = (r * sa + rgba[p] * da * (1 - sa)) / oa;
      rgba[p + 1] = (g * sa + rgba[p + 1] * da * (1 - sa)) / oa;
      rgba[p + 2] = (b * sa + rgba[p + 2] * da * (1 - sa)) / oa;
      rgba[p + 3] = oa;
    }
  }
}

function scratch(canvas) {
  if (!canvas.coverage) canvas.coverage = new Float32Array(canvas.width * canvas.height);
  return canvas.coverage;
}

function clampBox(canvas, minX, minY, maxX, maxY) {
  return [
    Math.max(0, Math.floor(minX)), Math.max(0, Math.floor(minY)),
    Math.min(canvas.width - 1, Math.ceil(maxX)), Math.min(canvas.height - 1, Math.ceil(maxY)),
  ];
}

/** Strokes a polyline with round joins and caps. `width` may be a function of the point index for taper. */
export function strokePolyline(canvas, points, width, hex, alpha = 1) {
  const cov = scratch(canvas);
  const widthAt = typeof width === 'function' ? width : () => width;
  let box = [Infinity, Infinity, -Infinity, -Infinity];
  for (let s = 0; s + 1 < points.length; s++) {
    const [ax, ay] = points[s];
    const [bx, by] = points[s + 1];
    const wa = widthAt(s) / 2;
    const wb = widthAt(s + 1) / 2;
    const pad = Math.max(wa, wb) + 1;
    const [x0, y0, x1, y1] = clampBox(canvas, Math.min(ax, bx) - pad, Math.min(ay, by) - pad,
      Math.max(ax, bx) + pad, Math.max(ay, by) + pad);
    box = [Math.min(box[0], x0), Math.min(box[1], y0), Math.max(box[2], x1), Math.max(box[3], y1)];
    const dx = bx - ax;
    const dy = by - ay;
    const len2 = dx * dx + dy * dy || 1e-9;
    for (let y = y0; y <= y1; y++) {
      for (let x = x0; x <= x1; x++) {
        const px = x + 0.5 - ax;
        const py = y + 0.5 - ay;
        const t = Math.max(0, Math.min(1, (px * dx + py * dy) / len2));
        const d = Math.hypot(px - t * dx, py - t * dy);
        const half = wa + (wb - wa) * t;
        const c = Math.max(0, Math.min(1, half - d + 0.5));
        const i = y * canvas.width + x;
        if (c > cov[i]) cov[i] = c;
      }
    }
  }
  if (box[0] <= box[2]) composite(canvas, cov, box[0], box[1], box[2], box[3], parseColour(hex, alpha));
}

/** Fills a closed polygon (even-odd), anti-aliased by 4 × 4 supersampling. */
export function fillPolygon(canvas, points, hex, alpha = 1) {
  const cov = scratch(canvas);
  const xs = points.map((p) => p[0]);
  const ys = points.map((p) => p[1]);
  const [x0, y0, x1, y1] = clampBox(canvas, Math.min(...xs), Math.min(...ys), Math.max(...xs), Math.max(...ys));
  const inside = (x, y) => {
    let odd = false;
    for (let i = 0, j = points.length - 1; i < points.length; j = i++) {
      const [xi, yi] = points[i];
      const [xj, yj] = points[j];
      if ((yi > y) !== (yj > y) && x < ((xj - xi) * (y - yi)) / (yj - yi) + xi) odd = !odd;
    }
    return odd;
  };
  for (let y = y0; y <= y1; y++) {
    for (let x = x0; x <= x1; x++) {
      let hits = 0;
      for (let sy = 0; sy < 4; sy++) for (let sx = 0; sx < 4; sx++) if (inside(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4)) hits++;
      if (hits) cov[y * canvas.width + x] = Math.max(cov[y * canvas.width + x], hits / 16);
    }
  }
  composite(canvas, cov, x0, y0, x1, y1, parseColour(hex, alpha));
}

export function toBytes(canvas) {
  const out = Buffer.alloc(canvas.width * canvas.height * 4);
  for (let i = 0; i < out.length; i++) out[i] = Math.round(Math.max(0, Math.min(1, canvas.rgba[i])) * 255);
  return out;
}

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(buf) {
  let c = 0xffffffff;
  for (const byte of buf) c = CRC_TABLE[(c ^ byte) & 255] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'ascii');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, crc]);
}

/** Encodes straight RGBA bytes as a PNG (colour type 6, 8 bits, no filter). */
export function encodePng(width, height, rgbaBytes) {
  const raw = Buffer.alloc((width * 4 + 1) * height);
  for (let y = 0; y < height; y++) rgbaBytes.copy(raw, y * (width * 4 + 1) + 1, y * width * 4, (y + 1) * width * 4);
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(width, 0);
  ihdr.writeUInt32BE(height, 4);
  ihdr[8] = 8;
  ihdr[9] = 6;
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', ihdr),
    chunk('IDAT', deflateSync(raw, { level: 9 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

// Small images are stored as 32-bit bitmaps (every Windows version reads them); 256 px as PNG, which keeps
// the file small and is what the shell expects at that size.
function icoBitmap(size, rgbaBytes) {
  const header = Buffer.alloc(40);
  header.writeUInt32LE(40, 0);
  header.writeInt32LE(size, 4);
  header.writeInt32LE(size * 2, 8);
  header.writeUInt16LE(1, 12);
  header.writeUInt16LE(32, 14);
  const pixels = Buffer.alloc(size * size * 4);
  for (let y = 0; y < size; y++) {
    for (let x = 0; x < size; x++) {
      const s = (y * size + x) * 4;
      const d = ((size - 1 - y) * size + x) * 4;
      pixels[d] = rgbaBytes[s + 2];
      pixels[d + 1] = rgbaBytes[s + 1];
      pixels[d + 2] = rgbaBytes[s];
      pixels[d + 3] = rgbaBytes[s + 3];
    }
  }
  const maskRow = Math.ceil(size / 32) * 4;
  const mask = Buffer.alloc(maskRow * size);
  header.writeUInt32LE(pixels.length + mask.length, 20);
  return Buffer.concat([header, pixels, mask]);
}

/** Writes an ICO file from images of the given sizes ({size, rgba} with straight RGBA bytes). */
export function encodeIco(images) {
  const head = Buffer.alloc(6);
  head.writeUInt16LE(1, 2);
  head.writeUInt16LE(images.length, 4);
  const bodies = images.map(({ size, rgba }) => (size >= 256 ? encodePng(size, size, rgba) : icoBitmap(size, rgba)));
  const entries = [];
  let offset = 6 + 16 * images.length;
  images.forEach(({ size }, i) => {
    const e = Buffer.alloc(16);
    e[0] = size >= 256 ? 0 : size;
    e[1] = size >= 256 ? 0 : size;
    e.writeUInt16LE(1, 4);
    e.writeUInt16LE(32, 6);
    e.writeUInt32LE(bodies[i].length, 8);
    e.writeUInt32LE(offset, 12);
    offset += bodies[i].length;
    entries.push(e);
  });
  return Buffer.concat([head, ...entries, ...bodies]);
}

/** Clears what lies under a polygon (anti-aliased), so a shape drawn later reads as standing in front. */
export function clearPolygon(canvas, points) {
  const probe = createCanvas(canvas.width, canvas.height);
  fillPolygon(probe, points, '#000000', 1);
  for (let i = 0; i < canvas.width * canvas.height; i++) {
    const keep = 1 - probe.rgba[i * 4 + 3];
    canvas.rgba[i * 4 + 3] *= keep;
  }
}
