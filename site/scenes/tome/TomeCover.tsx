// The closed tome floating on the dark: page block, spine and a hinged cover with its inked drawing. A click
// opens it; while opening, the cover swings back and the book rushes past the viewer.
import { useLayoutEffect, useRef, useState } from 'preact/hooks';
import type { TomeDrawing } from '../../engine';
import { provided } from './provided';
import { BOARD_RADII, shadowImage, type BoxShadow } from './shadows';
import { palette } from '../../content/palette';

export const coverInk = palette.coverInk;

const tomeSource = provided<TomeDrawing>();
/** The cover drawing, handed over by the page once the engine has made it. */
export const provideTomeDrawing = tomeSource.provide;

/** The 22 page edges along the fore edge of the page block. */
export const pageLines = Array.from({ length: 22 }, (_, t) => ({
  top: 5 + 0.6 * t,
  bottom: 5 + 0.5 * t,
  width: 7 - 0.12 * t,
  alpha: 0.06 + 0.05 * (t % 3),
}));

function CoverDrawing({ drawing }: { drawing: TomeDrawing | null }) {
  return (
    <svg class="sv-tome-drawing" viewBox="0 0 300 420" aria-hidden="true">
      {drawing ? (
        <>
          <g fill="none" stroke={coverInk} stroke-width="1.4" stroke-linecap="round" stroke-linejoin="round" opacity="0.62">
            {drawing.lines.map((line) => (
              <path d={line.d} stroke-width={line.w} stroke-opacity={line.o === 1 ? undefined : line.o} />
            ))}
          </g>
          <path d={drawing.blot} fill="#0C0A08" fill-opacity="0.5" />
        </>
      ) : null}
      <text x="150" y="300" text-anchor="middle" class="sv-tome-title" fill={coverInk} fill-opacity="0.72">OSTMERE</text>
      <text x="150" y="324" text-anchor="middle" class="sv-tome-subtitle" fill={coverInk} fill-opacity="0.38">FIELD RECORD · PLATE I</text>
    </svg>
  );
}

// The blurred shadows of the page block and the cover (the stylesheet's, which stand where these cannot be drawn).
const PAGES_SHADOW: BoxShadow = { x: 0, y: 40, blur: 80, colour: 'rgba(0, 0, 0, 0.6)', inset: false };
const COVER_SHADOWS: readonly BoxShadow[] = [
  { x: 0, y: 30, blur: 60, colour: 'rgba(0, 0, 0, 0.65)', inset: false },
  { x: 0, y: 0, blur: 60, colour: 'rgba(0, 0, 0, 0.5)', inset: true },
];

/** A shadow as a bitmap beneath a board's drawing (and, outside, beneath nothing of it). */
function BakedShadow({ shadow, onMade }: { shadow: BoxShadow; onMade: () => void }) {
  const ref = useRef<HTMLSpanElement>(null);
  useLayoutEffect(() => {
    const host = ref.current;
    if (!host) return;
    const img = shadowImage(host.ownerDocument, 300, 420, BOARD_RADII, shadow, Math.min(2, globalThis.devicePixelRatio || 1));
    if (!img) return;
    Object.assign(img.canvas.style, { position: 'absolute', left: `${img.left}px`, top: `${img.top}px`, width: `${img.width}px`, height: `${img.height}px` });
    host.append(img.canvas);
    onMade();
    return () => img.canvas.remove();
  }, []);
  return <span ref={ref} class="sv-tome-shadow" aria-hidden="true" />;
}

export interface TomeCoverProps {
  onOpen: () => void;
  opening: boolean;
}

/**
 * Starts the book's fly-forward from where the float has it. Dropping the float and setting the opening
 * transform in the same style change starts no transition in Chromium or WebKit (the float's animated value
 * is no "before" value for a transition), so the book would jump to its end at once. The book is held for
 * one style change at the transform it had when opened, without transitions, then let go: the stylesheet's
 * transition then runs from there.
 */
export function launchFrom(body: HTMLElement, transform: string): void {
  const { style } = body;
  style.transition = 'none';
  style.transform = transform;
  style.opacity = '1';
  void body.ownerDocument.defaultView?.getComputedStyle(body).transform;
  style.transition = '';
  style.transform = '';
  style.opacity = '';
}

export function TomeCover({ onOpen, opening }: TomeCoverProps) {
  const drawing = tomeSource.use();
  const [hover, setHover] = useState(false);
  const bodyRef = useRef<HTMLSpanElement>(null);
  // The float's transform at the moment of opening, read before the float is dropped.
  const floatAt = useRef<string | null>(null);
  useLayoutEffect(() => {
    const body = bodyRef.current, at = floatAt.current;
    if (!opening || !body || !at) return;
    floatAt.current = null;
    launchFrom(body, at);
  }, [opening]);
  const open = () => {
    if (opening) return;
    const body = bodyRef.current;
    floatAt.current = body?.ownerDocument.defaultView?.getComputedStyle(body).transform ?? null;
    onOpen();
  };
  const state = opening ? ' sv-tome-opening' : hover ? ' sv-tome-hover' : '';
  // Once all three bitmaps are drawn, the stylesheet's blurred shadows give way to them.
  const [baked, setBaked] = useState(0);
  const made = () => setBaked((n) => n + 1);
  return (
    <div class={`sv-tome${state}${baked >= 1 + COVER_SHADOWS.length ? ' sv-tome-baked' : ''}`}>
      <button
        type="button"
        class="sv-tome-button"
        aria-label="Open the tome and enter the Ostmere"
        aria-describedby="sv-tome-description"
        onClick={open}
        onPointerEnter={() => setHover(true)}
        onPointerLeave={() => setHover(false)}
      >
        <span class="sv-tome-perspective">
          <span ref={bodyRef} class={`sv-tome-body${opening ? '' : ' sv-tome-float'}`}>
            <span class="sv-tome-pages">
              <BakedShadow shadow={PAGES_SHADOW} onMade={made} />
              {pageLines.map((l) => (
                <span
                  class="sv-tome-page-line"
                  style={{ top: `${l.top}px`, bottom: `${l.bottom}px`, width: `${l.width}px`, borderRightColor: `rgba(90,78,58,${l.alpha.toFixed(2)})` }}
                />
              ))}
            </span>
            <span class="sv-tome-spine">
              <span class="sv-tome-band" style={{ top: '110px' }} />
              <span class="sv-tome-band" style={{ top: '210px' }} />
              <span class="sv-tome-band" style={{ top: '310px' }} />
            </span>
            <span class="sv-tome-cover">
              {COVER_SHADOWS.map((sh) => <BakedShadow shadow={sh} onMade={made} />)}
              <CoverDrawing drawing={drawing} />
            </span>
          </span>
        </span>
      </button>
      <span id="sv-tome-description" class="sv-visually-hidden">
        The Ostmere field record. Activate to open the tome and enter the world.
      </span>
      <p class="sv-tome-caption" aria-hidden="true">Open it</p>
    </div>
  );
}
