// The Inner Lands' glow bitmap: the CSS ellipses' geometry, the order of the fills and when nothing is drawn.
import { describe, expect, it } from 'vitest';
import { drawInnerPaper, INNER_GLOWS, paperSize } from './paper';

interface Fill { style: unknown; rect: number[]; transform: number[] }

/** A canvas whose 2D context records each fill with its transform, and each gradient's colour stops. */
function recordingCanvas(withContext = true) {
  const fills: Fill[] = [];
  let transform = [1, 0, 0, 1, 0, 0];
  const ctx = {
    fillStyle: '' as unknown,
    globalCompositeOperation: 'source-over',
    setTransform: (...m: number[]) => { transform = m; },
    createRadialGradient: (...circles: number[]) => {
      const stops: [number, string][] = [];
      return { circles, stops, addColorStop: (at: number, colour: string) => stops.push([at, colour]) };
    },
    fillRect: (x: number, y: number, w: number, h: number) => { fills.push({ style: ctx.fillStyle, rect: [x, y, w, h], transform }); },
  };
  const canvas = { width: 300, height: 150, getContext: () => (withContext ? ctx : null) };
  return { canvas: canvas as unknown as HTMLCanvasElement, fills };
}

/** A rect's corners through its fill's transform, in device pixels. */
const corners = ({ rect: [x, y, w, h], transform: [a, , , d, e, f] }: Fill) => [a * x + e, d * y + f, a * (x + w) + e, d * (y + h) + f];

describe('drawInnerPaper', () => {
  it('sizes the bitmap to the view in device pixels', () => {
    expect(paperSize(1440, 900, 1)).toEqual({ w: 1440, h: 900 });
    expect(paperSize(1000.4, 500.2, 2)).toEqual({ w: 2001, h: 1000 });
    expect(paperSize(800, 600, Number.NaN)).toEqual({ w: 800, h: 600 });
  });

  it('lays the paper, then the shade at the foot, then the warm light at the top, each over the whole bitmap', () => {
    const { canvas, fills } = recordingCanvas();
    expect(drawInnerPaper(canvas, 1000, 500, 2, '#0b0a09')).toBe(true);
    expect([canvas.width, canvas.height]).toEqual([2000, 1000]);
    expect(fills).toHaveLength(3);
    expect(fills[0].style).toBe('#0b0a09');
    for (const f of fills) corners(f).forEach((v, i) => expect(v).toBeCloseTo([0, 0, 2000, 1000][i], 6));
    // The CSS ellipses: radii as shares of the view, centred on its top and foot, fading out at 70 %.
    const cases = [
      { fill: fills[1], transform: [2 * 900, 0, 0, 2 * 300, 2 * 500, 2 * 500], stops: [[0, 'rgba(0, 0, 0, 0.55)'], [0.7, 'rgba(0, 0, 0, 0)']] },
      { fill: fills[2], transform: [2 * 800, 0, 0, 2 * 275, 2 * 500, 0], stops: [[0, 'rgba(232, 200, 150, 0.07)'], [0.7, 'rgba(232, 200, 150, 0)']] },
    ];
    for (const c of cases) {
      c.fill.transform.forEach((v, i) => expect(v).toBeCloseTo(c.transform[i], 6));
      const g = c.fill.style as { circles: number[]; stops: [number, string][] };
      expect(g.circles).toEqual([0, 0, 0, 0, 0, 1]);
      expect(g.stops).toEqual(c.stops);
    }
    expect(INNER_GLOWS).toHaveLength(2);
  });

  it('leaves the canvas alone when the view has no size or there is no 2D context', () => {
    for (const [w, h, ctx] of [[0, 900, true], [1440, 0, true], [Number.NaN, 900, true], [1440, 900, false]] as const) {
      const { canvas, fills } = recordingCanvas(ctx);
      expect(drawInnerPaper(canvas, w, h, 1, '#000')).toBe(false);
      expect(fills).toHaveLength(0);
      expect([canvas.width, canvas.height]).toEqual([300, 150]);
    }
  });
});
