// The closed tome floating on the dark: page block, spine and a hinged cover with its inked drawing. A click
// opens it; while opening, the cover swings back and the book rushes past the viewer.
import { useEffect, useLayoutEffect, useRef, useState } from 'preact/hooks';
import type { TomeDrawing } from '../../engine';
import { provided } from './provided';
import { coverDrawingSource, coverImage, pagesImage, spineImage, type BoardImage } from './boards';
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

function CoverDrawing({ drawing, svg }: { drawing: TomeDrawing | null; svg: { current: SVGSVGElement | null } }) {
  return (
    <svg ref={svg} class="sv-tome-drawing" viewBox="0 0 300 420" aria-hidden="true">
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

/** The board bitmaps' pixels per CSS pixel: the screen's, so that the resting book is as sharp as drawn. */
export function boardRatio(): number {
  return Math.min(2, globalThis.devicePixelRatio || 1);
}

/**
 * The board ratio, followed: the screen's pixels per CSS pixel change when the window moves to another
 * screen or the page is zoomed, and a query for exactly the present resolution reports leaving it.
 */
export function useBoardRatio(): number {
  const [ratio, setRatio] = useState(boardRatio);
  useEffect(() => {
    const view = globalThis.window;
    if (typeof view?.matchMedia !== 'function') return;
    let query: MediaQueryList | null = null;
    const follow = (): void => {
      query?.removeEventListener('change', follow);
      setRatio(boardRatio());
      query = view.matchMedia(`(resolution: ${view.devicePixelRatio || 1}dppx)`);
      query.addEventListener('change', follow);
    };
    follow();
    return () => query?.removeEventListener('change', follow);
  }, []);
  return ratio;
}

interface BookParts {
  pages: { current: HTMLElement | null };
  spine: { current: HTMLElement | null };
  cover: { current: HTMLElement | null };
  svg: { current: SVGSVGElement | null };
}

/**
 * Draws the three boards into bitmaps at `ratio` once the cover drawing is in (and again if it or the ratio
 * changes) and puts each in its board; `onMade` is told when all three are there. Bitmaps drawn before
 * stay until their successors are in, so a redraw never shows the stylesheet's boards between. Where a
 * canvas cannot draw, the stylesheet's own boards stay.
 */
function useBoards(parts: BookParts, drawing: TomeDrawing | null, ratio: number, onMade: (made: boolean) => void) {
  const placed = useRef<HTMLCanvasElement[]>([]);
  const drop = (): void => {
    for (const c of placed.current) c.remove();
    placed.current = [];
  };
  useLayoutEffect(() => drop, []);
  useLayoutEffect(() => {
    const [pages, spine, cover, svg] = [parts.pages.current, parts.spine.current, parts.cover.current, parts.svg.current];
    const doc = svg?.ownerDocument;
    // Until the engine's drawing is in, the stylesheet draws the boards.
    if (!drawing) {
      drop();
      onMade(false);
    }
    if (!drawing || !pages || !spine || !cover || !svg || !doc || typeof Image !== 'function') return;
    let live = true;
    const art = new Image();
    art.src = coverDrawingSource(svg, ratio);
    art.decode().then(() => {
      if (!live) return;
      const boards: [HTMLElement, BoardImage | null][] = [
        [pages, pagesImage(doc, pageLines, ratio)],
        [spine, spineImage(doc, ratio)],
        [cover, coverImage(doc, art, ratio)],
      ];
      if (boards.some(([, img]) => !img)) return;
      drop();
      for (const [where, img] of boards) {
        const { canvas, left, top, width, height } = img as BoardImage;
        canvas.className = 'sv-tome-board';
        canvas.setAttribute('aria-hidden', 'true');
        Object.assign(canvas.style, { left: `${left}px`, top: `${top}px`, width: `${width}px`, height: `${height}px` });
        where.append(canvas);
        placed.current.push(canvas);
      }
      onMade(true);
    }, () => { /* the drawing would not load as an image: the stylesheet's boards (or the last bitmaps) stay */ });
    return () => { live = false; };
  }, [drawing, ratio]);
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
  // Once the three bitmaps are in, the stylesheet's boards give way to them.
  const parts: BookParts = { pages: useRef(null), spine: useRef(null), cover: useRef(null), svg: useRef(null) };
  const [baked, setBaked] = useState(false);
  useBoards(parts, drawing, useBoardRatio(), setBaked);
  return (
    <div class={`sv-tome${state}${baked ? ' sv-tome-baked' : ''}`}>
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
            <span ref={parts.pages} class="sv-tome-pages">
              {pageLines.map((l) => (
                <span
                  class="sv-tome-page-line"
                  style={{ top: `${l.top}px`, bottom: `${l.bottom}px`, width: `${l.width}px`, borderRightColor: `rgba(90,78,58,${l.alpha.toFixed(2)})` }}
                />
              ))}
            </span>
            <span ref={parts.spine} class="sv-tome-spine">
              <span class="sv-tome-band" style={{ top: '110px' }} />
              <span class="sv-tome-band" style={{ top: '210px' }} />
              <span class="sv-tome-band" style={{ top: '310px' }} />
            </span>
            <span ref={parts.cover} class="sv-tome-cover">
              <CoverDrawing drawing={drawing} svg={parts.svg} />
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
