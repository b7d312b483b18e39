import { describe, expect, it } from 'vitest';
import { REALM_GLOWS } from './paper';

describe('the realm paper', () => {
  it('keeps the CSS glows: white light from the top over the shade at the foot, each an ellipse through the far corners', () => {
    const w = 1440, h = 900;
    expect(REALM_GLOWS.map((g) => [g.cy, g.from, g.end])).toEqual([
      [1, 'rgba(20, 18, 16, 0.1)', 0.65],
      [0, 'rgba(255, 255, 255, 0.55)', 0.6],
    ]);
    for (const g of REALM_GLOWS) {
      // farthest-corner: the ellipse with farthest-side's proportions (half the width across, the height
      // down) that passes through the corners on the far edge.
      const rx = g.rx * w, ry = g.ry * h;
      expect(rx / ry).toBeCloseTo((w / 2) / h, 9);
      const farY = g.cy === 0 ? h : 0;
      expect(((0 - g.cx * w) / rx) ** 2 + ((farY - g.cy * h) / ry) ** 2).toBeCloseTo(1, 9);
    }
  });
});
