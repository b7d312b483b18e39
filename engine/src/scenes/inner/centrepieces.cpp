// The centrepiece of each inner location: the one thing in the middle of the vignette that says what
// the location is. Drawn round P, heavier than the stage behind it.
#include <cmath>

#include "scenes/inner/kit.hpp"

namespace ostmere::inner {
namespace {

// Draws the middle piece of a vignette by appending pen strokes to the caller's list, placed by
// offsets from the point p. Y grows downward, so heights are subtracted from a base line. A table
// ties each location id to one drawer; drawCentrepiece runs the matching entry, and the id list
// and the membership test read the same table, so the three agree. The drawers take random values
// from the caller's generator in code order, so adding, removing or reordering a draw changes the
// strokes that follow it.
void crystalCaves(Marks& out, Point p, Random& g) {
  Pts rock;
  for (int k = 0; k < 17; ++k) {
    // The random value goes into a local first, so one draw belongs to each of the 17 points,
    // spaced 40 apart from p.x - 320 to p.x + 320.
    const double wave = jitter(g, 26);
    rock.push_back({p.x - 320 + 640 * k / 16.0, p.y - 190 + wave});
  }
  curve(out, rock, g, 2.4, 0.9, 3);
  for (int k = 0; k < 11; ++k) {
    // Integer division spreads 11 spikes over the roof's inner points: k = 3 gives 1 + 42 / 10 =
    // 5, and k = 10 gives 15. The end points 0 and 16 are not used, and no point is used twice.
    const Point top = rock[static_cast<std::size_t>(1 + (k * 14) / 10)];
    // Length is drawn before half width; swapping the two would give other spikes from the same
    // generator state.
    const double len = randRange(g, 50, 160), half = randRange(g, 9, 20);
    line(out, {{top.x - half, top.y}, {top.x + jitter(g, 4), top.y + len}, {top.x + half, top.y}}, g, 1.6, 0.85, 1);
    line(out, {{top.x, top.y + 4}, {top.x, top.y + len * 0.7}}, g, 0.7, 0.45, 0.6);
  }
  line(out, {{p.x - 260, p.y + 160}, {p.x + 260, p.y + 160}}, g, 0.8, 0.3, 1);
}

void theThrone(Marks& out, Point p, Random& g) {
  for (const int side : {-1, 1}) {
    for (int k = 0; k < 6; ++k) {
      // t stays below 1 (at most 5/6), so the pillars shrink toward the seat without vanishing:
      // from 300 out and 260 tall to about 117 out and 135 tall, with pen width and opacity
      // falling too.
      const double t = k / 6.0;
      const double x = p.x + side * (300 - 220 * t), base = p.y + 150 - 90 * t, h = 260 - 150 * t;
      line(out, {{x, base}, {x, base - h}}, g, 2 - 1.2 * t, 0.9 - 0.4 * t);
      line(out, {{x - 10 + 4 * t, base - h}, {x + 10 - 4 * t, base - h}}, g, 1.2 - 0.6 * t, 0.7 - 0.3 * t, 0.5);
    }
  }
  for (int k = 0; k < 3; ++k) {
    // Each step is 18 higher and 24 narrower on either side than the one below: half widths 120,
    // 96 and 72.
    const double y = p.y + 110 - 18 * k, hw = 120 - 24 * k;
    line(out, {{p.x - hw, y}, {p.x + hw, y}}, g, 1.8, 0.85);
  }
  line(out, {{p.x - 46, p.y + 56}, {p.x - 46, p.y - 130}, {p.x + 46, p.y - 130}, {p.x + 46, p.y + 56}}, g, 2.2, 0.95,
       1);
  line(out, {{p.x - 46, p.y + 10}, {p.x + 46, p.y + 10}}, g, 1.8, 0.9, 0.6);
  // The occupant: head, shoulders and knees over the seat.
  ring(out, {p.x, p.y - 82}, 13, g, 1, 1.5, 0.9);
  curve(out, {{p.x - 30, p.y + 8}, {p.x - 28, p.y - 48}, {p.x, p.y - 64}, {p.x + 28, p.y - 48}, {p.x + 30, p.y + 8}}, g,
        1.5, 0.9, 1.5);
  curve(out, {{p.x - 26, p.y + 8}, {p.x - 22, p.y + 50}}, g, 1.3, 0.8, 1);
  curve(out, {{p.x + 26, p.y + 8}, {p.x + 22, p.y + 50}}, g, 1.3, 0.8, 1);
}

void theArchives(Marks& out, Point p, Random& g) {
  for (int r = 0; r < 4; ++r) {
    for (int k = 0; k < 6; ++k) {
      // The extra 5 centres the grid. Cells are 70 wide at a pitch of 80, so the six columns run
      // from p.x - 235 to p.x + 235.
      const double x = p.x - 240 + 80 * k + 5, y = p.y - 150 + 70 * r;
      line(out, {{x, y}, {x + 70, y}, {x + 70, y + 58}, {x, y + 58}}, g, 1.4, 0.85, 0.8, true);
      for (int b = 0; b < 5; ++b) {
        const double bx = x + 9 + 12 * b + jitter(g, 2);
        // Only the last of the five spines leans. Its foot is at x + 57 and its top at x + 65
        // before jitter, still inside the 70 wide cell.
        const double lean = b == 4 ? 8 : 0;
        line(out, {{bx, y + 56}, {bx + lean, y + 16 + jitter(g, 5)}}, g, 1.1, 0.7, 0.4);
      }
    }
  }
}

void deadFlora(Marks& out, Point p, Random& g) {
  for (int r = 0; r < 8; ++r) {
    for (int k = 0; k < 8; ++k) {
      // Odd rows shift by half the 70 spacing, so their flowers stand in the gaps of the rows
      // before and after.
      const double x = p.x - 245 + 70 * k + (r % 2 ? 35 : 0), base = p.y - 60 + 30 * r;
      // One sway value serves both the stem's top and the flower head; separate draws would part
      // the head from its stem.
      const double sway = jitter(g, 3);
      line(out, {{x, base}, {x + sway, base - 34}}, g, 1.1, 0.8, 0.6);
      // Five petals as one closed star round the head.
      Pts petals;
      for (int i = 0; i < 10; ++i) {
        // Ten vertices alternate between radius 8 and 2.5, starting with a tip pointing straight
        // up. This r is a radius and hides the row counter r inside the loop.
        const double a = kPi * i / 5 - kPi / 2, r = i % 2 ? 2.5 : 8;
        petals.push_back({x + sway + ostmere::cos(a) * r, base - 40 + ostmere::sin(a) * r});
      }
      line(out, petals, g, 0.9, 0.75, 0.5, true);
    }
  }
}

void autumnal(Marks& out, Point p, Random& g) {
  line(out, {{p.x - 420, p.y + 20}, {p.x, p.y + 20}, {p.x + 420, p.y + 20}}, g, 1.8, 0.85);
  // The disc's lowest edge is at p.y + 14, just clear of the horizon at p.y + 20.
  ring(out, {p.x - 200, p.y - 40}, 54, g, 2, 1.7, 0.9);
  for (int k = 0; k < 13; ++k) {
    // The feet cycle through three depths, 40, 54 and 68 below p.y, so the row does not stand on
    // one straight line.
    const double x = p.x - 300 + 50 * k, base = p.y + 40 + 14 * (k % 3), h = randRange(g, 40, 90);
    line(out, {{x, base}, {x, base - h}}, g, 1.8, 0.9);
    // Every shadow falls the same way, away from the sun that is low on the left.
    line(out, {{x, base}, {x + 60 + h * 0.8, base + 6}}, g, 1, 0.45, 0.6);
  }
}

void warpedWoods(Marks& out, Point p, Random& g) {
  line(out, {{p.x - 400, p.y + 60}, {p.x + 400, p.y - 60}}, g, 2.2, 0.95, 0.3);
  line(out, {{p.x - 400, p.y + 110}, {p.x + 400, p.y - 10}}, g, 2.2, 0.95, 0.3);
  for (int k = 0; k < 19; ++k) {
    // These numbers follow the upper line's slope of 120 over 800: 20 in from its left end the
    // line has risen 3, hence 57 and not 60. Change the line and this must change with it.
    const double t = k / 18.0, x = p.x - 380 + 760 * t, y = p.y + 57 - 114 * t;
    const double h = 56 - 20 * t;
    line(out, {{x, y - 6}, {x, y - 6 - h}}, g, 1.4, 0.8, 0.4);
    // The second row starts about 7 below the lower line and crosses it. At the left end, where h
    // is 56, its tops just reach the upper line.
    line(out, {{x + 6, y + 56}, {x + 6, y + 56 - h}}, g, 1.4, 0.8, 0.4);
  }
}

void outerDrift(Marks& out, Point p, Random& g) {
  for (int k = 0; k < 9; ++k) {
    const bool back = k < 5;
    // Five houses stand behind and four in front. The front ones start at -165, halfway between
    // the back ones at -220 and -110, so they fill the gaps.
    const double x = back ? p.x - 220 + 110 * k : p.x - 165 + 110 * (k - 5);
    const double base = back ? p.y - 20 : p.y + 60, w = randRange(g, 50, 80), h = randRange(g, 60, 130);
    line(out, {{x - w / 2, base}, {x - w / 2, base - h}, {x, base - h - 26}, {x + w / 2, base - h}, {x + w / 2, base}},
         g, 1.6, back ? 0.7 : 0.9, 1);
    line(out, {{x - 6, base - h * 0.5}, {x + 6, base - h * 0.5}}, g, 1.1, 0.6, 0.4);
  }
  for (int k = 0; k < 5; ++k) {
    const double x = p.x - 260 + 130 * k;
    line(out, {{x, p.y + 120}, {x, p.y + 70}}, g, 2.4, 0.9, 0.5);
  }
  for (int k = 0; k < 12; ++k) {
    // The length is drawn before the centre, and each stroke is then laid out evenly about its own
    // centre, so the strokes' ends do not line up.
    const double y = p.y + 90 + 10 * k, len = randRange(g, 160, 420), cx = p.x + randRange(g, -160, 160);
    curve(out, {{cx - len / 2, y}, {cx + len / 2, y + jitter(g, 2)}}, g, 0.8, 0.45, 1.5);
  }
}

void magikSector(Marks& out, Point p, Random& g) {
  Pts star;
  for (int k = 0; k < 9; ++k) {
    const double a = -kPi / 2 + 2 * kPi * k / 9;
    star.push_back({p.x + 120 * ostmere::cos(a), p.y + 96 * ostmere::sin(a)});
  }
  // Each point joins the one four places on, wrapping round: 7 goes to 11 % 9 = 2. As 4 and 9
  // share no factor, the nine lines form one connected star; a step of 3 would leave three
  // separate triangles.
  for (int k = 0; k < 9; ++k)
    line(out, {star[static_cast<std::size_t>(k)], star[static_cast<std::size_t>((k + 4) % 9)]}, g, 1.6, 0.9, 0.8);
  for (const Point& s : star) ring(out, s, 9, g, 1, 1.2, 0.8);
  ring(out, p, 254.4, g, 1, 1.8, 0.85);
}

void titanAge(Marks& out, Point p, Random& g) {
  // The figure is 520 tall, with its head and body measured down from top and its feet set on
  // base. Changing 520 alone would stretch or squash only the lower legs.
  const double base = p.y + 200, top = base - 520;
  ring(out, {p.x, top + 36}, 34, g, 1, 2.2, 0.9);
  curve(out, {{p.x - 40, top + 74}, {p.x - 110, top + 110}, {p.x - 120, top + 260}, {p.x - 70, top + 290}}, g, 2.2, 0.9,
        3);
  curve(out, {{p.x + 40, top + 74}, {p.x + 110, top + 110}, {p.x + 120, top + 260}, {p.x + 70, top + 290}}, g, 2.2, 0.9,
        3);
  curve(out, {{p.x - 70, top + 290}, {p.x - 60, top + 400}, {p.x - 50, base}}, g, 2.4, 0.9, 3);
  curve(out, {{p.x + 70, top + 290}, {p.x + 60, top + 400}, {p.x + 50, base}}, g, 2.4, 0.9, 3);
  curve(out, {{p.x - 14, top + 300}, {p.x - 8, base}}, g, 1.6, 0.8, 2);
  curve(out, {{p.x + 14, top + 300}, {p.x + 8, base}}, g, 1.6, 0.8, 2);
  line(out, {{p.x - 260, base}, {p.x + 260, base}}, g, 1.6, 0.8);
  for (int k = 0; k < 6; ++k) {
    const double x = p.x - 230 + 92 * k;
    line(out, {{x, base + 4}, {x, base + 16}}, g, 1, 0.6, 0.3);
  }
}

void eudaimonia(Marks& out, Point p, Random& g) {
  for (int r = 0; r < 4; ++r) {
    for (int k = 0; k < 6; ++k) {
      const Point c{p.x - 200 + 80 * k, p.y - 120 + 80 * r};
      // Starting at -kPi / 2 puts the first of the 14 points at the top of the oval.
      curve(out, ellipse(c, 24, 32, 14, -kPi / 2), g, 1.5, 0.9, 1, true);
      line(out, {{c.x - 12, c.y - 6}, {c.x - 5, c.y - 6}}, g, 1.2, 0.85, 0.3);
      line(out, {{c.x + 5, c.y - 6}, {c.x + 12, c.y - 6}}, g, 1.2, 0.85, 0.3);
    }
  }
}

void dreamGrove(Marks& out, Point p, Random& g) {
  for (int k = 1; k <= 9; ++k) {
    // Counting starts at the back of the ring: k = 1 gives -kPi / 2, the highest point on the
    // page. The count k also sets how many marks the post carries, so it runs from 1.
    const double a = -kPi / 2 + 2 * kPi * (k - 1) / 9;
    const Point foot{p.x + 190 * ostmere::cos(a), p.y + 40 + 125.4 * ostmere::sin(a)};
    // Posts further back are shorter: sin is -1 at the back, giving 80, and about 0.94 for the
    // nearest posts, giving about 158.
    const double h = 120 + 40 * ostmere::sin(a);
    line(out, {{foot.x - 8, foot.y}, {foot.x - 5, foot.y - h}}, g, 1.8, 0.9);
    line(out, {{foot.x + 8, foot.y}, {foot.x + 5, foot.y - h}}, g, 1.8, 0.9);
    for (int t = 0; t < k; ++t) {
      const double y = foot.y - 20 - 9 * t;
      line(out, {{foot.x - 5, y}, {foot.x + 5, y - 2}}, g, 0.9, 0.7, 0.3);
    }
  }
  // Shares its centre with the posts' oval; at radius 209 it passes outside their feet, which
  // reach at most 190 from that centre.
  ring(out, {p.x, p.y + 40}, 209, g, 1, 1.2, 0.6);
}

void rebirth(Marks& out, Point p, Random& g) {
  const double base = p.y + 150, top = base - 300;
  curve(out, {{p.x - 20, base}, {p.x - 12, base - 150}, {p.x - 6, top}}, g, 2.6, 0.95, 2);
  curve(out, {{p.x + 20, base}, {p.x + 12, base - 150}, {p.x + 6, top}}, g, 2.6, 0.95, 2);
  for (int t = 0; t < 5; ++t) {
    // Lower boughs reach further, from 70 at the top to 190 at the bottom. The droop is drawn anew
    // for each side, so a pair is not a mirror image.
    const double y = top + 30 + 46 * t, reach = 70 + 30 * t;
    for (const int side : {-1, 1}) {
      const double droop = randRange(g, 10, 30);
      curve(out, {{p.x + side * 10, y}, {p.x + side * reach * 0.5, y - 10}, {p.x + side * reach, y + droop}}, g, 1.6,
            0.85, 2);
    }
  }
  // Opacity falls from 0.65 to 0.25 over the five ovals. The formula reaches zero at k = 7, so
  // more rings would need a gentler fade.
  for (int k = 1; k <= 5; ++k)
    curve(out, ellipse({p.x, base}, 44 * k, 44 * k * 0.3, 24), g, 1.1, 0.75 - 0.1 * k, 1.5, true);
}

void thalrose(Marks& out, Point p, Random& g) {
  const double base = p.y + 120;
  for (const int side : {-1, 1}) {
    const double x = p.x + side * 70;
    line(out, {{x, base}, {x, base - 200}}, g, 3, 0.95);
    // A leaf swung wide open, toward the viewer.
    line(out, {{x, base - 10}, {x + side * 80, base + 30}, {x + side * 80, base - 150}, {x, base - 190}}, g, 1.6, 0.85,
         1);
    Pts bank;
    // The bank begins 90 out from the post, 10 beyond the open leaf's edge. The absolute value
    // makes it highest at the middle point, k = 3, and 66 lower at both ends before jitter.
    for (int k = 0; k <= 6; ++k)
      bank.push_back({x + side * (90 + 40 * k), base - 70 + 22 * std::abs(k - 3.0) + jitter(g, 6)});
    curve(out, bank, g, 2, 0.85, 3);
    for (int k = 0; k < 12; ++k) {
      // Integer division puts two tufts on each of the first six bank points; the seventh,
      // outermost point gets none.
      const Point at = bank[static_cast<std::size_t>(k / 2)];
      const double len = randRange(g, 10, 22);
      line(out, {at, {at.x + jitter(g, 8), at.y - len}}, g, 1, 0.7, 0.4);
    }
  }
  line(out, {{p.x - 84, base - 200}, {p.x + 84, base - 200}}, g, 2.6, 0.95);
}

void longWood(Marks& out, Point p, Random& g) {
  for (int k = 0; k < 9; ++k) {
    Pts root{{p.x - 320 + 80 * k, p.y + 200}};
    for (int s = 1; s <= 5; ++s) {
      // Each step starts from the previous point, so sideways drift adds up. Five rises of 40 take
      // the root from p.y + 200 to p.y.
      const double dx = jitter(g, 16);
      root.push_back({root.back().x + dx, root.back().y - 40});
    }
    curve(out, root, g, 1.8, 0.8, 2);
    // The side shoot leaves from the third point, 80 above the root's foot, and goes left for even
    // k and right for odd k.
    const Point side = root[2];
    const double dir = k % 2 ? 1 : -1;
    curve(out, {side, {side.x + dir * 30, side.y - 8}, {side.x + dir * 56, side.y + 10}}, g, 1, 0.6, 2);
  }
  const Point eye{p.x, p.y - 60};
  Pts upper, lower;
  for (int k = 0; k <= 12; ++k) {
    // The sine is zero at both ends and 1 in the middle, so the two lids meet at the corners and
    // open 74 each way, enough to hold the ring of radius 46.
    const double u = k / 12.0, x = eye.x - 150 + 300 * u, bulge = 74 * ostmere::sin(kPi * u);
    upper.push_back({x, eye.y - bulge});
    lower.push_back({x, eye.y + bulge});
  }
  curve(out, upper, g, 2.4, 0.95, 1.5);
  curve(out, lower, g, 2.4, 0.95, 1.5);
  ring(out, eye, 46, g, 2, 1.8, 0.9);
  ring(out, eye, 17, g, 1, 1.4, 0.9);
}

void theShelf(Marks& out, Point p, Random& g) {
  for (int s = 0; s < 3; ++s) {
    const double y = p.y - 100 + 90 * s;
    line(out, {{p.x - 440, y}, {p.x + 440, y}}, g, 2, 0.9, 1);
    for (int k = 0; k < 22; ++k) {
      // Adding 0.5 puts each upright in the middle of its 40 wide slot, so the first and last
      // stand 20 in from the shelf's ends before jitter.
      const double x = p.x - 440 + 880 * (k + 0.5) / 22 + jitter(g, 3);
      line(out, {{x, y}, {x, y - 60 - jitter(g, 6)}}, g, 1, 0.7, 0.4);
    }
    // The shelf carries on 120 past its right end as a faint, empty line.
    line(out, {{p.x + 440, y}, {p.x + 560, y}}, g, 0.7, 0.25, 0.6);
  }
}

void hedgeCourt(Marks& out, Point p, Random& g) {
  for (int k = 0; k < 26; ++k) {
    const double a = 2 * kPi * k / 26;
    const Point at{p.x + 250 * ostmere::cos(a), p.y + 20 + 170 * ostmere::sin(a)};
    const double len = randRange(g, 16, 30);
    line(out, {{at.x - 6, at.y + 6}, {at.x + jitter(g, 6), at.y - len}, {at.x + 6, at.y + 6}}, g, 1.3, 0.85, 0.6);
  }
  line(out, {{p.x - 26, p.y + 40}, {p.x - 26, p.y - 50}, {p.x + 26, p.y - 50}, {p.x + 26, p.y + 40}}, g, 2, 0.9, 1);
  line(out, {{p.x - 30, p.y}, {p.x + 30, p.y}}, g, 1.6, 0.85, 0.6);
  for (int k = 0; k < 11; ++k) {
    // Angles run from 0.15 to 0.85 of a half turn, where the sine is positive, so the figures
    // curve in front of the chair. k = 5 is the nearest, at p.y + 110.
    const double a = kPi * (0.15 + 0.7 * k / 10);
    const double x = p.x + 150 * ostmere::cos(a), y = p.y + 40 + 70 * ostmere::sin(a);
    line(out, {{x, y}, {x, y - 26}}, g, 1.3, 0.8, 0.4);
  }
}

void stillWater(Marks& out, Point p, Random& g) {
  for (int k = 1; k <= 9; ++k) {
    // Radii grow from 34 to 306 while opacity falls from 0.77 to 0.13; an eleventh ring would come
    // out negative.
    const double r = 34 * k;
    curve(out, ellipse({p.x, p.y + 40}, r, r * 0.32, 28), g, 1.1, 0.85 - 0.08 * k, 1.5, true);
  }
  curve(out,
        {{p.x - 36, p.y + 30},
         {p.x - 30, p.y - 20},
         {p.x - 14, p.y - 56},
         {p.x, p.y - 62},
         {p.x + 14, p.y - 56},
         {p.x + 30, p.y - 20},
         {p.x + 36, p.y + 30}},
        g, 2, 0.95, 1);
  line(out, {{p.x - 42, p.y + 30}, {p.x + 42, p.y + 30}}, g, 2, 0.95);
  line(out, {{p.x, p.y - 62}, {p.x, p.y - 84}}, g, 1.6, 0.9, 0.4);
  line(out, {{p.x - 12, p.y - 84}, {p.x + 12, p.y - 84}}, g, 1.6, 0.9, 0.4);
}

void turnedWood(Marks& out, Point p, Random& g) {
  for (const int row : {-1, 1}) {
    // The left-shifted row is dark and the right-shifted one faint. Each tree draws its own
    // height, so the faint row does not copy the dark one exactly.
    const double o = row < 0 ? 0.85 : 0.45;
    for (int k = 0; k < 8; ++k) {
      const double x = p.x - 280 + 80 * k + row * 46, base = p.y + 120;
      const double h = randRange(g, 90, 140);
      line(out, {{x, base}, {x, base - h}}, g, 1.6, o);
      for (int b = 0; b < 3; ++b) {
        // Boughs sit at 0.45, 0.63 and 0.81 of the height and narrow from 26 to 14 a side, their
        // tips hanging 10 below the trunk joint.
        const double y = base - h * (0.45 + 0.18 * b), reach = 26 - 6 * b;
        line(out, {{x - reach, y + 10}, {x, y}, {x + reach, y + 10}}, g, 1.1, o * 0.9, 0.6);
      }
    }
  }
  line(out, {{p.x, p.y - 180}, {p.x, p.y + 190}}, g, 1.2, 0.6, 0.6);
}

void litStreet(Marks& out, Point p, Random& g) {
  const Point far{p.x, p.y - 120};
  for (const int side : {-1, 1}) {
    const Point near{p.x + side * 300, p.y + 200};
    line(out, {near, {far.x + side * 30, far.y}}, g, 2, 0.9);
    for (int k = 0; k < 6; ++k) {
      const Point at = lerpPoint(near, {far.x + side * 30, far.y}, (k + 0.5) / 6);
      // Lamp length, pen width and height above the kerb all shrink with k, as the lamps run from
      // the near end to the far one.
      const double s = 14 - 1.8 * k;
      line(out, {{at.x, at.y - 40 + 4 * k}, {at.x, at.y - 40 + 4 * k - s}}, g, 2.4 - 0.3 * k, 0.9, 0.3);
    }
  }
  for (int k = 0; k < 12; ++k) {
    const double t = (k + 1) / 13.0;
    // Squaring t crowds the cross lines toward the far end. Position and half width use the same t
    // * t, so every line ends on both kerbs: 30 wide each way at the far end, 300 at the near one.
    const double y = far.y + (p.y + 200 - far.y) * t * t, hw = 30 + 270 * t * t;
    line(out, {{p.x - hw, y}, {p.x + hw, y}}, g, 0.9, 0.6, 0.5);
    if (k % 2 == 1) line(out, {{p.x - hw * 0.6, y + 4}, {p.x + hw * 0.6, y + 4}}, g, 3.2 * t + 0.6, 0.9, 0.5);
  }
}

void underRange(Marks& out, Point p, Random& g) {
  Pts range;
  for (int k = 0; k < 27; ++k) {
    const double u = k / 26.0;
    // The absolute value keeps the rock hanging below p.y - 230, in nearly three lobes, since 9.1
    // is a little under 3 * kPi.
    const double hang = std::abs(ostmere::sin(9.1 * u)) * randRange(g, 20, 70);
    range.push_back({p.x - 460 + 920 * u, p.y - 230 + hang});
  }
  curve(out, range, g, 2.2, 0.9, 2);
  const Point breach{p.x + 40, p.y - 180};
  for (int k = 0; k < 14; ++k) {
    // The rays fan downward from 18 to 162 degrees, so none runs level or up into the rock.
    const double a = kPi * (0.1 + 0.8 * k / 13);
    const double len = randRange(g, 60, 160);
    line(out, {breach, {breach.x + ostmere::cos(a) * len, breach.y + ostmere::sin(a) * len}}, g, 1.3, 0.8, 1);
  }
  for (int k = 0; k < 20; ++k) {
    const double x = p.x + randRange(g, -260, 300), y = p.y + randRange(g, 60, 180), s = randRange(g, 6, 18);
    line(out, {{x - s, y}, {x + s * 0.4, y - s * 0.5}, {x + s, y + 2}}, g, 1.2, 0.75, 0.8);
  }
  line(out, {{p.x - 320, p.y + 200}, {p.x + 320, p.y + 120}}, g, 1.6, 0.8, 1);
}

void unfinishedRoom(Marks& out, Point p, Random& g) {
  const double left = p.x - 260, right = p.x + 260, top = p.y - 200, back = p.y + 40;
  line(out, {{left, p.y + 200}, {left + 80, back}, {left + 80, top}}, g, 2, 0.9);
  line(out, {{right, p.y + 200}, {right - 80, back}, {right - 80, top}}, g, 2, 0.9);
  line(out, {{left + 80, back}, {right - 80, back}}, g, 1.6, 0.85);
  line(out, {{left + 80, top}, {right - 80, top}}, g, 1.4, 0.7);
  // The floor runs in from the left and stops short, its end torn.
  line(out, {{left, p.y + 200}, {p.x + 20, p.y + 200}}, g, 2, 0.9);
  line(out,
       {{p.x + 20, p.y + 200},
        {p.x + 30, p.y + 186},
        {p.x + 16, p.y + 172},
        {p.x + 34, p.y + 158},
        {p.x + 24, back + 50}},
       g, 1.4, 0.8, 2);
  for (int r = 0; r < 7; ++r) {
    const double y = top + 30 + 26 * r;
    double x = left + 100;
    // The last row stops 180 short, ending near p.x - 20 where the others go on to p.x + 160.
    const double end = right - 100 - (r == 6 ? 180 : 0);
    // The number of marks, and so of random draws, depends on the widths drawn. Each pass moves x
    // on by at least 7, which ends the loop; a last mark may overrun end by up to 12, still short
    // of the wall 20 beyond.
    while (x < end) {
      const double w = randRange(g, 4, 12);
      line(out, {{x, y}, {x + w * 0.5, y - 4}, {x + w, y}}, g, 0.8, 0.6, 0.8);
      x += w + randRange(g, 3, 10);
    }
  }
}

// Pairs an id with its drawer. The plain function pointer means every drawer must keep the same
// three parameters.
struct Centrepiece {
  std::string_view id;
  void (*draw)(Marks&, Point, Random&);
};

// A new location needs its drawer and a row here. Row order is the order in which
// innerCentrepieceIds hands out the ids.
const Centrepiece kCentrepieces[] = {
    {"inner-crystal-caves", crystalCaves},
    {"inner-the-throne", theThrone},
    {"inner-the-archives", theArchives},
    {"inner-dead-flora-realm", deadFlora},
    {"inner-autumnal-realm", autumnal},
    {"inner-warped-woods", warpedWoods},
    {"inner-outer-drift", outerDrift},
    {"inner-magik-sector", magikSector},
    {"inner-titan-age", titanAge},
    {"inner-eudaimonia-city", eudaimonia},
    {"inner-dream-grove", dreamGrove},
    {"inner-rebirth", rebirth},
    {"inner-thalrose", thalrose},
    {"inner-long-wood", longWood},
    {"inner-the-shelf", theShelf},
    {"inner-the-hedge-court", hedgeCourt},
    {"inner-the-still-water", stillWater},
    {"inner-the-turned-wood", turnedWood},
    {"inner-the-lit-street", litStreet},
    {"inner-the-under-range", underRange},
    {"inner-the-unfinished-room", unfinishedRoom},
};

}  // namespace

// Returns false for an unknown id, leaving both the list and the generator untouched.
bool drawCentrepiece(Marks& out, std::string_view id, Point p, Random& g) {
  for (const Centrepiece& c : kCentrepieces)
    if (c.id == id) {
      c.draw(out, p, g);
      return true;
    }
  return false;
}

}  // namespace ostmere::inner

namespace ostmere {

const std::vector<std::string_view>& innerCentrepieceIds() {
  // Built once, on the first call, and then shared. The views stay valid because they point at the
  // table's string literals.
  static const std::vector<std::string_view> ids = [] {
    std::vector<std::string_view> out;
    for (const inner::Centrepiece& c : inner::kCentrepieces) out.push_back(c.id);
    return out;
  }();
  return ids;
}

bool hasInnerCentrepiece(std::string_view id) {
  for (const inner::Centrepiece& c : inner::kCentrepieces)
    if (c.id == id) return true;
  return false;
}

}  // namespace ostmere
