// The book's soft shadows drawn once into bitmaps: a blurred box shadow on a layer that is scaled in 3D is
// blurred again at every new scale, which a web view drawing without a graphics device does on the page's
// time in every frame of the opening; a bitmap of the same shadow is only scaled.

/** One shadow of a rounded box: as CSS writes it, offset, blur radius and colour; inset or outside. */
export interface BoxShadow {
  x: number;
  y: number;
  blur: number;
  colour: string;
  inset: boolean;
}

export interface ShadowImage {
  /** Where the bitmap lies, in the box's own pixels (its corner, maybe outside the box). */
  left: number;
  top: number;
  width: number;
  height: number;
  canvas: HTMLCanvasElement;
}

/** The corner radii of the book's boards: 2 px at the spine side, 5 px at the fore edge. */
export const BOARD_RADII = [2, 5, 5, 2] as const;

function roundedBox(ctx: CanvasRenderingContext2D, x: number, y: number, w: number, h: number, r: readonly number[]) {
  ctx.beginPath();
  ctx.roundRect(x, y, w, h, [r[0], r[1], r[2], r[3]]);
}

/**
 * A canvas for the box from (`left`, `top`), `width` × `height` CSS pixels, at `ratio` pixels to one, with
 * its context drawing in the box's own pixels. Null where canvases cannot draw rounded boxes.
 */
export function boxCanvas(doc: Document, left: number, top: number, width: number, height: number, ratio: number): { image: ShadowImage; ctx: CanvasRenderingContext2D } | null {
  const canvas = doc.createElement('canvas');
  canvas.width = Math.ceil(width * ratio);
  canvas.height = Math.ceil(height * ratio);
  const ctx = canvas.getContext('2d');
  if (!ctx || typeof ctx.roundRect !== 'function') return null;
  ctx.setTransform(ratio, 0, 0, ratio, -left * ratio, -top * ratio);
  return { image: { left, top, width, height, canvas }, ctx };
}

/**
 * The shadow as the web view draws a box shadow (a Gaussian blur whose deviation is half the blur radius;
 * an outer shadow never under the box, an inset one only inside it), into a canvas at `ratio` pixels per
 * CSS pixel. Null where canvases cannot draw.
 */
export function shadowImage(doc: Document, width: number, height: number, radii: readonly number[], shadow: BoxShadow, ratio: number): ShadowImage | null {
  // A Gaussian reaches nothing visible past three deviations.
  const reach = shadow.inset ? 0 : Math.ceil(1.5 * shadow.blur);
  const left = shadow.inset ? 0 : Math.min(0, shadow.x) - reach;
  const top = shadow.inset ? 0 : Math.min(0, shadow.y) - reach;
  const w = shadow.inset ? width : width + Math.abs(shadow.x) + 2 * reach;
  const h = shadow.inset ? height : height + Math.abs(shadow.y) + 2 * reach;
  const made = boxCanvas(doc, left, top, w, h, ratio);
  if (!made) return null;
  const { image, ctx } = made;
  // The shape is drawn far off to one side and only its shadow, thrown back by the same distance, lands.
  const away = 10000 + w + h;
  ctx.shadowColor = shadow.colour;
  ctx.shadowBlur = shadow.blur * ratio;
  ctx.shadowOffsetX = (shadow.x + away) * ratio;
  ctx.shadowOffsetY = shadow.y * ratio;
  ctx.fillStyle = '#000';
  if (shadow.inset) {
    ctx.save();
    roundedBox(ctx, 0, 0, width, height, radii);
    ctx.clip();
    // A frame round the box casts the inset shadow inward.
    ctx.beginPath();
    ctx.rect(-away - 2 * shadow.blur - width, -2 * shadow.blur - height, 3 * width + 4 * shadow.blur, 3 * height + 4 * shadow.blur);
    ctx.roundRect(-away, 0, width, height, [radii[0], radii[1], radii[2], radii[3]]);
    ctx.fill('evenodd');
    ctx.restore();
  } else {
    roundedBox(ctx, -away, 0, width, height, radii);
    ctx.fill();
    // Never under the box itself.
    ctx.shadowColor = 'transparent';
    ctx.globalCompositeOperation = 'destination-out';
    roundedBox(ctx, 0, 0, width, height, radii);
    ctx.fill();
  }
  return image;
}
