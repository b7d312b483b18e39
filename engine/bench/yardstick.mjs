// The stroke builders and the sample kernel written as idiomatic JavaScript: the yardstick the
// engine is measured against, and an independent writer of the reference path fixtures.
// Kept out of the site: the page never draws with it.

export function seededRandom(seed) {
  let t = seed >>> 0;
  return () => {
    t = (t + 0x6d2b79f5) >>> 0;
    let e = t;
    e = Math.imul(e ^ (e >>> 15), e | 1);
    e ^= e + Math.imul(e ^ (e >>> 7), e | 61);
    return ((e ^ (e >>> 14)) >>> 0) / 4294967296;
  };
}

export function hashString(text) {
  let h = 2166136261;
  for (let i = 0; i < text.length; i++) {
    h ^= text.charCodeAt(i);
    h = Math.imul(h, 16777619);
  }
  return h >>> 0;
}

export const randRange = (g, lo, hi) => lo + g() * (hi - lo);
export const jitter = (g, amount) => (g() + g() - 1) * amount;
export const lerpPoint = (a, b, t) => ({ x: a.x + (b.x - a.x) * t, y: a.y + (b.y - a.y) * t });
const f1 = (v) => v.toFixed(1);
const pt = (p) => `${f1(p.x)} ${f1(p.y)}`;

export function resample(points, step) {
  if (points.length < 2 || !(step > 0)) return points.slice();
  const out = [points[0]];
  let carry = 0;
  for (let i = 0; i + 1 < points.length; i++) {
    const a = points[i];
    const b = points[i + 1];
    const dx = b.x - a.x;
    const dy = b.y - a.y;
    const h = Math.sqrt(dx * dx + dy * dy);
    if (h < 0.000001) continue;
    let u = -carry;
    while (u + step <= h) {
      u += step;
      out.push(lerpPoint(a, b, u / h));
    }
    carry = h - u;
  }
  out.push(points[points.length - 1]);
  return out;
}

export function jitterPoints(points, g, amount) {
  const last = points.length - 1;
  return points.map((p, i) => {
    const k = i === 0 || i === last ? 0.25 : 1;
    const dx = jitter(g, amount * k);
    const dy = jitter(g, amount * k);
    return { x: p.x + dx, y: p.y + dy };
  });
}

export function smoothPath(points, closed = false) {
  if (points.length < 2) return '';
  const list = closed ? [points[points.length - 1], ...points, points[0], points[1]] : points;
  const first = closed ? 1 : 0;
  const last = closed ? list.length - 3 : list.length - 2;
  let d = `M ${pt(points[0])}`;
  for (let i = first; i <= last; i++) {
    const p0 = list[Math.max(0, i - 1)];
    const p1 = list[i];
    const p2 = list[i + 1];
    const p3 = list[Math.min(list.length - 1, i + 2)];
    const c1 = { x: p1.x + (p2.x - p0.x) / 6, y: p1.y + (p2.y - p0.y) / 6 };
    const c2 = { x: p2.x - (p3.x - p1.x) / 6, y: p2.y - (p3.y - p1.y) / 6 };
    d += ` C ${pt(c1)}, ${pt(c2)}, ${pt(p2)}`;
  }
  return closed ? `${d} Z` : d;
}

export function polylinePath(points, g, amount, closed = false) {
  if (points.length === 0) return '';
  const d = `M ${jitterPoints(points, g, amount).map(pt).join(' L ')}`;
  return closed ? `${d} Z` : d;
}

export const curveStroke = (points, g, w, o, amount, closed = false) => ({
  d: smoothPath(jitterPoints(points, g, amount), closed),
  w,
  o,
});
export const lineStroke = (points, g, w, o, amount, closed = false) => ({ d: polylinePath(points, g, amount, closed), w, o });

export function sketchStroke(points, g, options = {}) {
  const { jitter: amount = 1.1, step = 9, passes = 2, passSpread = 0.9, overshoot = 0, closed = false } = options;
  const pts = resample(points, step);
  if (overshoot > 0 && !closed && pts.length >= 2) {
    const a = pts[pts.length - 2];
    const b = pts[pts.length - 1];
    let h = Math.sqrt((b.x - a.x) ** 2 + (b.y - a.y) ** 2);
    if (h === 0) h = 1;
    pts.push({ x: b.x + ((b.x - a.x) / h) * overshoot, y: b.y + ((b.y - a.y) / h) * overshoot });
  }
  const out = [];
  for (let k = 0; k < Math.max(1, passes); k++) {
    out.push(smoothPath(jitterPoints(pts, g, k === 0 ? amount : amount + passSpread * k), closed));
  }
  return out;
}

export function taperedStroke(points, g, w0, w1, amount = 0.6) {
  const pts = jitterPoints(resample(points, 7), g, amount);
  const n = pts.length;
  if (n < 2) return '';
  const left = [];
  const right = [];
  for (let i = 0; i < n; i++) {
    const a = pts[Math.max(0, i - 1)];
    const b = pts[Math.min(n - 1, i + 1)];
    const tx = b.x - a.x;
    const ty = b.y - a.y;
    let len = Math.sqrt(tx * tx + ty * ty);
    if (len === 0) len = 1;
    const nx = -ty / len;
    const ny = tx / len;
    const t = i / (n - 1);
    const s = t * t * (3 - 2 * t);
    const half = (w0 + s * (w1 - w0)) / 2;
    left.push({ x: pts[i].x + nx * half, y: pts[i].y + ny * half });
    right.push({ x: pts[i].x - nx * half, y: pts[i].y - ny * half });
  }
  return `${smoothPath(left)} ${smoothPath(right.reverse()).replace(/^M/, 'L')} Z`;
}

export function hatchFill(polygon, g, options = {}) {
  const { angle = 40, spacing = 7, jitter: jit = 0.7, density, skip = 0.08, maxLength } = options;
  if (polygon.length < 3) return [];
  const a = (angle * Math.PI) / 180;
  const cn = Math.cos(-a);
  const sn = Math.sin(-a);
  const ca = Math.cos(a);
  const sa = Math.sin(a);
  const rotated = polygon.map((p) => ({ x: p.x * cn - p.y * sn, y: p.x * sn + p.y * cn }));
  const ymin = Math.min(...rotated.map((p) => p.y));
  const ymax = Math.max(...rotated.map((p) => p.y));
  const minX = Math.min(...polygon.map((p) => p.x));
  const maxX = Math.max(...polygon.map((p) => p.x));
  const minY = Math.min(...polygon.map((p) => p.y));
  const maxY = Math.max(...polygon.map((p) => p.y));
  const spanX = Math.max(0.000001, maxX - minX);
  const spanY = Math.max(0.000001, maxY - minY);
  const back = (c, y) => ({ x: c * ca - y * sa, y: c * sa + y * ca });
  const out = [];
  for (let y = ymin + spacing / 2; y < ymax; y += spacing) {
    const xs = [];
    rotated.forEach((p, i) => {
      const q = rotated[(i + 1) % rotated.length];
      if (p.y > y !== q.y > y) xs.push(p.x + ((y - p.y) / (q.y - p.y)) * (q.x - p.x));
    });
    xs.sort((u, v) => u - v);
    for (let k = 0; k + 1 < xs.length; k += 2) {
      const u = xs[k];
      const v = xs[k + 1];
      if (v - u < 0.35 * spacing) continue;
      const mid = back((u + v) / 2, y);
      const m = density ? density((mid.x - minX) / spanX, (mid.y - minY) / spanY) : 1;
      if (m <= 0.02) continue;
      if (g() > m) continue;
      if (g() < skip) continue;
      const start = u + 0.3 * spacing + jitter(g, 0.4 * spacing);
      const end = v - 0.3 * spacing + jitter(g, 0.4 * spacing);
      if (!(end > start)) continue;
      const runs = [];
      if (maxLength === undefined || end - start <= maxLength) runs.push([start, end]);
      else {
        for (let e = start; e < end; ) {
          const next = Math.min(end, e + maxLength * (0.45 + 0.55 * g()));
          if (next - e > spacing / 2) runs.push([e, next]);
          e = next + spacing * (0.5 + 2 * g());
        }
      }
      for (const [c0, c1] of runs) {
        const p0 = back(c0, y);
        const p1 = back(c1, y);
        const jx = jitter(g, 2 * jit);
        const jy = jitter(g, 2 * jit);
        const control = { x: (p0.x + p1.x) / 2 + jx, y: (p0.y + p1.y) / 2 + jy };
        out.push(`M ${pt(p0)} Q ${pt(control)} ${pt(p1)}`);
      }
    }
  }
  return out;
}

export function blobOutline(cx, cy, r, g, options = {}) {
  const { points = 46, roughness: R = 0.3, squash = 1 } = options;
  const fa = randRange(g, 2, 4);
  const fb = randRange(g, 5, 8);
  const fc = randRange(g, 9, 14);
  const pa = randRange(g, 0, 2 * Math.PI);
  const pb = randRange(g, 0, 2 * Math.PI);
  const pc = randRange(g, 0, 2 * Math.PI);
  const out = [];
  for (let i = 0; i < points; i++) {
    const th = (2 * Math.PI * i) / points;
    const radius =
      r *
      (1 +
        0.55 * R * Math.sin(th * fa + pa) +
        0.3 * R * Math.sin(th * fb + pb) +
        0.16 * R * Math.sin(th * fc + pc) +
        jitter(g, 0.09 * R));
    out.push({ x: cx + Math.cos(th) * radius, y: cy + Math.sin(th) * radius * squash });
  }
  return out;
}

export function scribbleCircle(cx, cy, r, g, passes = 2) {
  const out = [];
  for (let p = 0; p < passes; p++) {
    const s = randRange(g, 0, 2 * Math.PI);
    const sweep = 2 * Math.PI + randRange(g, 0.12, 0.4);
    const pts = [];
    for (let k = 0; k <= 24; k++) {
      const a = s + (sweep * k) / 24;
      const rr = r * (1 + jitter(g, 0.05));
      pts.push({ x: cx + Math.cos(a) * rr, y: cy + Math.sin(a) * rr });
    }
    out.push(smoothPath(pts));
  }
  return out;
}

function scatter(g, n, spread) {
  const cx = randRange(g, 0, 5888);
  const cy = randRange(g, 0, 3840);
  const pts = [];
  for (let i = 0; i < n; i++) {
    const x = cx + randRange(g, -spread, spread);
    const y = cy + randRange(g, -spread, spread);
    pts.push({ x, y });
  }
  return pts;
}

// The same mix as the engine's sample kernel.
export function sampleStrokes(seed, count) {
  const g = seededRandom(seed);
  const out = [];
  const add = (d, w, o) => out.push({ d, w, o });
  while (out.length < count) {
    const op = Math.floor(g() * 8);
    if (op === 0) out.push(curveStroke(scatter(g, 6, 60), g, 1.1, 0.8, 1.2));
    else if (op === 1) out.push(lineStroke(scatter(g, 5, 40), g, 0.9, 0.7, 0.8, true));
    else if (op === 2) for (const d of sketchStroke(scatter(g, 3, 80), g, { overshoot: 4 })) add(d, 1.3, 0.9);
    else if (op === 3) out.push({ d: taperedStroke(scatter(g, 4, 70), g, 0.4, 3.2, 1.1), w: 0, o: 0.62, fill: true });
    else if (op === 4) {
      const density = (fx, fy) => 0.3 + 0.5 * fx + 0.2 * fy;
      for (const d of hatchFill(scatter(g, 4, 30), g, { spacing: 4, density })) add(d, 0.5, 0.5);
    } else if (op === 5) {
      const x = randRange(g, 0, 5888);
      const y = randRange(g, 0, 3840);
      const r = randRange(g, 2, 20);
      for (const d of scribbleCircle(x, y, r, g, 2)) add(d, 0.7, 0.8);
    } else if (op === 6) {
      const x = randRange(g, 0, 5888);
      const y = randRange(g, 0, 3840);
      const r = randRange(g, 8, 60);
      add(smoothPath(blobOutline(x, y, r, g, { points: 22, roughness: 0.3, squash: 0.8 }), true), 1, 0.9);
    } else add(polylinePath(resample(scatter(g, 3, 90), 11), g, 1.5), 0.6, 0.4);
  }
  out.length = count;
  return out;
}
