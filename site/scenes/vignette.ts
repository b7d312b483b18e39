// The vignette's inset shadows as a canvas paints them once under a scene (the realm interior's paper). As
// a blurred box shadow the same darkening is blurred again at every repaint, and a web view without a
// graphics device (WebKitGTK here) repaints everything under the moving parallax layers at every frame:
// the 160 px blur alone cost it ≈30 ms of a frame's processor time. A canvas is shown again as an image.

/** An inset shadow as a box shadow gives it: blur radius in pixels and colour, no offset or spread. */
export interface InsetShadow {
  blur: number;
  colour: string;
}

/** The realm's vignette: two inset shadows, a wide faint one and a narrow one. */
export const VIGNETTE: readonly InsetShadow[] = [
  { blur: 160, colour: 'rgba(20, 18, 16, 0.12)' },
  { blur: 40, colour: 'rgba(20, 18, 16, 0.08)' },
];

/** The part of a 2D context the painting uses, so that a test can record it. */
export interface ShadowContext {
  fillStyle: unknown;
  shadowBlur: number;
  shadowColor: string;
  shadowOffsetX: number;
  shadowOffsetY: number;
  beginPath(): void;
  rect(x: number, y: number, w: number, h: number): void;
  fill(rule: 'evenodd'): void;
}

/**
 * Paints inset shadows over a `w` × `h` box, first listed on top as in a box shadow. Each is the shadow of
 * a frame around the box (a band far wider than the blur, with the box as its hole), cast from well outside
 * the canvas so that only the shadow falls on it. A canvas shadow's blur is the box shadow's blur radius:
 * both are a Gaussian of half that deviation. Shadows ignore the context's transform, so their blur and
 * offset are given in device pixels (`density` per CSS pixel).
 */
export function paintInsetShadows(ctx: ShadowContext, w: number, h: number, shadows: readonly InsetShadow[], density = 1): void {
  const away = w + h + 1000;
  for (const s of [...shadows].reverse()) {
    const band = 3 * s.blur + 10;
    ctx.shadowBlur = s.blur * density;
    ctx.shadowColor = s.colour;
    ctx.shadowOffsetX = away * density;
    ctx.shadowOffsetY = 0;
    ctx.fillStyle = '#000';
    ctx.beginPath();
    ctx.rect(-away - band, -band, w + 2 * band, h + 2 * band);
    ctx.rect(-away, 0, w, h);
    ctx.fill('evenodd');
  }
}
