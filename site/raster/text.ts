// Lettering drawn into the raster path's bitmaps: one text per record, where it stands and leans, its face,
// ink and paper halo, as a drawing's SVG sets the same record in a text element in the label look.

export interface RasterText {
  text: string;
  /** Where the text is anchored (the middle of its baseline), in its group's units. */
  x: number;
  y: number;
  /** The lean in degrees about (px, py). */
  rotate: number;
  px: number;
  py: number;
  family: string;
  size: number;
  italic: boolean;
  /** Letter spacing in em (0 for none). */
  spacing: number;
  fill: string;
  alpha: number;
  /** The label look's fine variant, whose paper halo is narrower by default. */
  fine: boolean;
  /** The halo's width in plate units, when not the look's default. */
  halo?: number;
  /**
   * How far to the right of where a canvas centres the line the web view's SVG sets it, in plate units
   * (web views differ on whether the last letter's spacing counts in the length a line is centred by).
   */
  nudge?: number;
  /** The group the text is set in: its offset on the plate and its opacity. */
  dx: number;
  dy: number;
  group: number;
}

/** The label look's default halo widths (the stylesheet's --sv-halo). */
export const HALO = 5;
export const HALO_FINE = 3;

export function rasterText(text: string, x: number, y: number, look: Partial<RasterText> & Pick<RasterText, 'family' | 'size' | 'fill'>): RasterText {
  return { text, x, y, rotate: 0, px: x, py: y, italic: false, spacing: 0, alpha: 1, fine: false, dx: 0, dy: 0, group: 1, ...look };
}

export const haloOf = (l: RasterText): number => l.halo ?? (l.fine ? HALO_FINE : HALO);

type Context2D = OffscreenCanvasRenderingContext2D | CanvasRenderingContext2D;

const hasSpacing = (ctx: Context2D) => 'letterSpacing' in ctx;
const setSpacing = (ctx: Context2D, px: number) => { (ctx as { letterSpacing: string }).letterSpacing = `${px}px`; };

/**
 * The line's advance at `size` pixels and each glyph's start along it. A canvas without letter spacing
 * places each glyph at its prefix's advance plus the spacing, as text layout does.
 */
function lineAt(ctx: Context2D, l: RasterText, size: number): { width: number; starts: number[] | null } {
  ctx.font = `${l.italic ? 'italic ' : ''}${size}px ${l.family}`;
  const spacing = l.spacing * size;
  if (hasSpacing(ctx)) {
    setSpacing(ctx, spacing);
    return { width: ctx.measureText(l.text).width, starts: null };
  }
  const chars = [...l.text];
  const starts: number[] = [];
  let prefix = '';
  for (let i = 0; i < chars.length; i++) {
    starts.push(ctx.measureText(prefix).width + i * spacing);
    prefix += chars[i];
  }
  return { width: ctx.measureText(l.text).width + chars.length * spacing, starts };
}

/**
 * The most the record can ink on the plate, without measuring: no face's glyph is wider than its em or
 * reaches further than 1.1 em above the baseline or 0.4 below, and the halo lies all round.
 */
export function textExtent(l: RasterText): { x0: number; y0: number; x1: number; y1: number } {
  const width = [...l.text].length * l.size * (1 + l.spacing);
  const pad = haloOf(l) / 2 + 2;
  const left = l.x - width / 2 - pad, right = l.x + width / 2 + pad;
  const top = l.y - 1.1 * l.size - pad, bottom = l.y + 0.4 * l.size + pad;
  const a = (l.rotate * Math.PI) / 180;
  const cos = Math.cos(a), sin = Math.sin(a);
  const e = { x0: Infinity, y0: Infinity, x1: -Infinity, y1: -Infinity };
  for (const [x, y] of [[left, top], [right, top], [left, bottom], [right, bottom]]) {
    const rx = l.px + (x - l.px) * cos - (y - l.py) * sin + l.dx;
    const ry = l.py + (x - l.px) * sin + (y - l.py) * cos + l.dy;
    e.x0 = Math.min(e.x0, rx);
    e.y0 = Math.min(e.y0, ry);
    e.x1 = Math.max(e.x1, rx);
    e.y1 = Math.max(e.y1, ry);
  }
  return e;
}

/**
 * Draws one record into a tile: its paper halo first, then its letters, as the label look paints them.
 * The face is set at the tile's own pixel size rather than scaled from its plate size, as web views lay out
 * SVG text: the glyphs' advances are then those of the size shown. Leaves the context's transform, alpha
 * and letter spacing as it found none (identity, 1, 0).
 */
export function drawText(ctx: Context2D, l: RasterText, tile: { x: number; y: number; scale: number }, paper: string): void {
  if (!l.text) return;
  const k = tile.scale;
  ctx.lineJoin = 'round';
  ctx.lineCap = 'round';
  ctx.textAlign = 'left';
  ctx.textBaseline = 'alphabetic';
  // In the tile's pixels, about the record's pivot.
  ctx.setTransform(1, 0, 0, 1, (l.dx + l.px - tile.x) * k, (l.dy + l.py - tile.y) * k);
  if (l.rotate) ctx.rotate((l.rotate * Math.PI) / 180);
  const { width, starts } = lineAt(ctx, l, l.size * k);
  const x0 = (l.x + (l.nudge ?? 0) - l.px) * k - width / 2;
  const y = (l.y - l.py) * k;
  const halo = haloOf(l);
  for (let pass = halo > 0 ? 0 : 1; pass < 2; pass++) {
    if (pass === 0) {
      ctx.globalAlpha = l.group;
      ctx.strokeStyle = paper;
      ctx.lineWidth = halo * k;
    } else {
      ctx.globalAlpha = l.alpha * l.group;
      ctx.fillStyle = l.fill;
    }
    if (starts) {
      const chars = [...l.text];
      for (let i = 0; i < chars.length; i++) {
        if (pass === 0) ctx.strokeText(chars[i], x0 + starts[i], y);
        else ctx.fillText(chars[i], x0 + starts[i], y);
      }
    } else if (pass === 0) ctx.strokeText(l.text, x0, y);
    else ctx.fillText(l.text, x0, y);
  }
  if (hasSpacing(ctx)) setSpacing(ctx, 0);
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.globalAlpha = 1;
}
