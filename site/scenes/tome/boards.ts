// The book's three boards (page block, spine, cover) each drawn once into one bitmap with everything the
// stylesheet paints on it: gradient, page edges or bands, soft shadows and the cover drawing. A web view
// composing without a graphics device blends every layer of the book again in every frame of the float and
// the opening; one bitmap a board leaves one layer a moving part, and nothing of it is painted again.
import { palette } from '../../content/palette';
import { BOARD_RADII, boxCanvas, shadowImage, type BoxShadow } from './shadows';

/** A board's bitmap and where it lies in the board's own CSS pixels (its corner, maybe outside the box). */
export interface BoardImage {
  left: number;
  top: number;
  width: number;
  height: number;
  canvas: HTMLCanvasElement;
}

type Stops = readonly (readonly [number, string])[];

/** The corner radii of the spine: 4 px on its outer side. */
export const SPINE_RADII = [4, 0, 0, 4] as const;

// The stylesheet's blurred shadows of the page block and the cover, and the spine's inner shadow.
export const PAGES_SHADOW: BoxShadow = { x: 0, y: 40, blur: 80, colour: 'rgba(0, 0, 0, 0.6)', inset: false };
export const COVER_SHADOW: BoxShadow = { x: 0, y: 30, blur: 60, colour: 'rgba(0, 0, 0, 0.65)', inset: false };
export const COVER_GLOW: BoxShadow = { x: 0, y: 0, blur: 60, colour: 'rgba(0, 0, 0, 0.5)', inset: true };
const COVER_HIGHLIGHT: BoxShadow = { x: 0, y: 1, blur: 0, colour: 'rgba(214, 196, 158, 0.16)', inset: true };
const SPINE_SHADOW: BoxShadow = { x: -2, y: 0, blur: 5, colour: 'rgba(0, 0, 0, 0.6)', inset: true };

const PAGES_FILL: Stops = [[0, '#e4dcc6'], [0.22, palette.paper], [0.6, '#ded5be'], [1, '#cfc5ac']];
const SPINE_FILL: Stops = [[0, '#16130f'], [0.55, '#2a2622'], [1, '#14110e']];
const COVER_FILL: Stops = [[0, '#312c26'], [0.4, '#2a2622'], [1, '#201c18']];

/**
 * A CSS `linear-gradient(<angle>deg, …)` over a w × h box: the gradient line runs through the centre at
 * that angle (0° up, clockwise), just long enough that the corners take the first and last colours.
 */
export function cssLinearGradient(ctx: CanvasRenderingContext2D, degrees: number, w: number, h: number, stops: Stops): CanvasGradient {
  const a = (degrees * Math.PI) / 180;
  const dx = Math.sin(a), dy = -Math.cos(a);
  const half = (Math.abs(w * dx) + Math.abs(h * dy)) / 2;
  const g = ctx.createLinearGradient(w / 2 - dx * half, h / 2 - dy * half, w / 2 + dx * half, h / 2 + dy * half);
  for (const [at, colour] of stops) g.addColorStop(at, colour);
  return g;
}

function fillBox(ctx: CanvasRenderingContext2D, w: number, h: number, radii: readonly number[], fill: CanvasGradient | string) {
  ctx.beginPath();
  ctx.roundRect(0, 0, w, h, [radii[0], radii[1], radii[2], radii[3]]);
  ctx.fillStyle = fill;
  ctx.fill();
}

function drawShadow(ctx: CanvasRenderingContext2D, doc: Document, w: number, h: number, radii: readonly number[], shadow: BoxShadow, ratio: number): boolean {
  const img = shadowImage(doc, w, h, radii, shadow, ratio);
  if (!img) return false;
  ctx.drawImage(img.canvas, img.left, img.top, img.width, img.height);
  return true;
}

/** How far a shadow reaches past the box, as `shadowImage` draws it. */
function reach(shadow: BoxShadow) {
  const r = Math.ceil(1.5 * shadow.blur);
  return { left: Math.min(0, shadow.x) - r, top: Math.min(0, shadow.y) - r, right: Math.max(0, shadow.x) + r, bottom: Math.max(0, shadow.y) + r };
}

/** The page block: its paper gradient, its shadow outside and the 22 page edges along the fore edge. */
export function pagesImage(doc: Document, lines: readonly { top: number; bottom: number; alpha: number }[], ratio: number): BoardImage | null {
  const W = 300, H = 420, r = reach(PAGES_SHADOW);
  const b = boxCanvas(doc, r.left, r.top, W - r.left + r.right, H - r.top + r.bottom, ratio);
  if (!b) return null;
  const { ctx } = b;
  fillBox(ctx, W, H, BOARD_RADII, cssLinearGradient(ctx, 94, W, H, PAGES_FILL));
  if (!drawShadow(ctx, doc, W, H, BOARD_RADII, PAGES_SHADOW, ratio)) return null;
  // Each edge is a 1 px right border, flush with the block's right side.
  for (const l of lines) {
    ctx.fillStyle = `rgba(90,78,58,${l.alpha.toFixed(2)})`;
    ctx.fillRect(W - 1, l.top, 1, H - l.top - l.bottom);
  }
  return b.image;
}

/** The spine: its dark gradient, its inner shadow and the three bands with their highlights. */
export function spineImage(doc: Document, ratio: number): BoardImage | null {
  const W = 16, H = 420;
  const b = boxCanvas(doc, 0, 0, W, H, ratio);
  if (!b) return null;
  const { ctx } = b;
  fillBox(ctx, W, H, SPINE_RADII, cssLinearGradient(ctx, 90, W, H, SPINE_FILL));
  if (!drawShadow(ctx, doc, W, H, SPINE_RADII, SPINE_SHADOW, ratio)) return null;
  for (const top of [110, 210, 310]) {
    // The band's 9 px and, beneath its border as CSS paints it, the band's own colour under the highlight.
    ctx.fillStyle = 'rgba(0,0,0,0.45)';
    ctx.fillRect(0, top, W, 10);
    ctx.fillStyle = 'rgba(200,180,140,0.12)';
    ctx.fillRect(0, top + 9, W, 1);
  }
  return b.image;
}

/**
 * The cover: its shadow outside, the leather gradient, the top highlight, the inner glow and then the
 * drawing, an image of the page's own cover SVG (`drawing`, loaded at `ratio` times its size).
 */
export function coverImage(doc: Document, drawing: CanvasImageSource | null, ratio: number): BoardImage | null {
  const W = 300, H = 420, r = reach(COVER_SHADOW);
  const b = boxCanvas(doc, r.left, r.top, W - r.left + r.right, H - r.top + r.bottom, ratio);
  if (!b) return null;
  const { ctx } = b;
  if (!drawShadow(ctx, doc, W, H, BOARD_RADII, COVER_SHADOW, ratio)) return null;
  fillBox(ctx, W, H, BOARD_RADII, cssLinearGradient(ctx, 130, W, H, COVER_FILL));
  if (!drawShadow(ctx, doc, W, H, BOARD_RADII, COVER_HIGHLIGHT, ratio)) return null;
  if (!drawShadow(ctx, doc, W, H, BOARD_RADII, COVER_GLOW, ratio)) return null;
  if (drawing) ctx.drawImage(drawing, 0, 0, W, H);
  return b.image;
}

/**
 * The cover SVG as a standalone image at `ratio` times its size: a copy of the drawn element with the
 * stylesheet's text faces written onto its text (an image sees no page styles), so it is the very drawing
 * the page shows.
 */
export function coverDrawingSource(svg: SVGSVGElement, ratio: number): string {
  const copy = svg.cloneNode(true) as SVGSVGElement;
  copy.setAttribute('xmlns', 'http://www.w3.org/2000/svg');
  copy.setAttribute('width', String(300 * ratio));
  copy.setAttribute('height', String(420 * ratio));
  copy.removeAttribute('class');
  const view = svg.ownerDocument.defaultView;
  const texts = svg.querySelectorAll('text');
  copy.querySelectorAll('text').forEach((t, i) => {
    const s = view?.getComputedStyle(texts[i]);
    if (!s) return;
    t.setAttribute('font-family', s.fontFamily);
    t.setAttribute('font-size', s.fontSize);
    t.setAttribute('letter-spacing', s.letterSpacing);
    t.removeAttribute('class');
  });
  return `data:image/svg+xml;charset=utf-8,${encodeURIComponent(new XMLSerializer().serializeToString(copy))}`;
}
