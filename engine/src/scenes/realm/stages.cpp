// The stages: the architecture or sky that encloses a realm's tableau. Each gives strokes behind
// everything (back), on the ground (floor) and over the characters (front), and the band of the
// box in which the feature bands stand.
#include <algorithm>
#include <cmath>

#include "scenes/realm/realm.hpp"

namespace ostmere::realm {
namespace {

using detail::stroked;
using detail::tick;

// The y of a left-to-right polyline at x, held flat beyond its ends.
double heightAt(const Points& line, double x) {
  // The points must be ordered by rising x, since the search takes the first segment that ends at
  // or beyond x. An empty line gives 0.
  if (line.empty()) return 0;
  if (x <= line.front().x) return line.front().y;
  for (std::size_t i = 1; i < line.size(); ++i) {
    if (x <= line[i].x) {
      // Two anchors at the same x would divide by zero; the tiny floor prevents that. Between (0,
      // 10) and (10, 20), x = 4 gives t = 0.4 and a height of 14.
      const double t = (x - line[i - 1].x) / std::max(1e-9, line[i].x - line[i - 1].x);
      return line[i - 1].y + t * (line[i].y - line[i - 1].y);
    }
  }
  return line.back().y;
}

// Corners go from bottom left over the top to bottom right, so the missing side of an open outline
// would be the bottom one; callers that want a full box close it.
Points rect(double l, double t, double r, double b) { return {{l, b}, {l, t}, {r, t}, {r, b}}; }

// ---- Skies of the open stage ----

void drawSky(std::vector<Stroke>& out, std::string_view sky, Random& g) {
  // One sky is chosen by name. "none" and unknown names fall through all the branches, drawing
  // nothing and leaving g untouched.
  if (sky == "dusk") {
    for (int k = 0; k < 16; ++k) {
      const double y = H * (0.06 + k / 16.0 * 0.4);
      // `l` grows from 0.1 to about 0.57 down the sky and drives both weight and opacity, so the
      // lines get stronger toward the horizon. The sine's phase moves with k to keep neighbouring
      // lines from running parallel.
      const double l = 0.1 + k / 16.0 * 0.5;
      Points pts;
      for (double x = -60; x <= 1660; x += 215) pts.push_back({x, y + 7 * ostmere::sin(x / 260 + 0.9 * k)});
      out.push_back(ln(pts, g, 0.5 + l, 0.1 + 0.28 * l, 2.4));
    }
  } else if (sky == "pall") {
    const double sx = 0.66 * W;
    for (int k = 0; k < 9; ++k) {
      // The fan starts at k - 2 rather than at the middle of nine, and the top gets another 90
      // units, so all the plumes drift right: from 22 units for the first to 294 for the last.
      const double fan = (k - 2) * 34.0;
      const double base = sx + jit(g, 14);
      out.push_back(ln({{base, 0.42 * H},
                        {base + 0.3 * fan + jit(g, 10), 0.3 * H},
                        {base + 0.7 * fan + 30, 0.17 * H},
                        {base + fan + 90, 0.04 * H}},
                       g, 1.1, 0.34, 3));
    }
    for (int k = 0; k < 40; ++k) {
      const double x = rr(g, 0, W);
      const double y = rr(g, 0, 0.55 * H);
      const double dx = rr(g, -2.5, 2.5);
      out.push_back(tick({x, y}, {dx, 3 + 4 * g()}, 0.8, 0.45));
    }
  } else if (sky == "overcast") {
    for (int k = 0; k < 10; ++k) {
      const double y = H * (0.1 + k / 10.0 * 0.3);
      out.push_back(ln({{-40, y}, {540, y + 4}, {1060, y - 3}, {1640, y + 2}}, g, 1.4, 0.09 + 0.012 * k, 2));
    }
  } else if (sky == "clearing") {
    const Point c{0.42 * W, 0.2 * H};
    for (int k = 0; k < 6; ++k) {
      BlobOptions b;
      b.squash = 0.5;
      Points ring = blobOutline(c.x, c.y, 90 + 34 * k, g, b);
      // The outline is closed by repeating its first point before resampling, so that the dashes
      // also cover the seam.
      ring.push_back(ring.front());
      const Points along = resample(ring, 22);
      // Drawing one segment in three leaves a dashed ring. Testing i + 1 keeps the second point of
      // a dash within the list.
      for (std::size_t i = 0; i + 1 < along.size(); i += 3)
        out.push_back(ln({along[i], along[i + 1]}, g, 0.9, 0.4, 0.5));
    }
    for (int k = 0; k < 7; ++k) {
      // The seven rays are spread evenly from 0.22 pi to 0.78 pi, with the fourth at exactly half
      // pi.
      const double a = kPi * (0.22 + 0.56 * k / 6.0);
      const Point from = detail::polar(c, a, 70, 0.5);
      const Point to = detail::polar(c, a, 520, 0.9);
      out.push_back(ln({from, to}, g, 0.7, 0.16, 2));
    }
  } else if (sky == "moonlit") {
    const Point m{0.74 * W, 0.16 * H};
    scribble(out, m.x, m.y, 46, g, 2, 1.3, 0.8);
    for (int k = 0; k < 24; ++k) {
      const double a = rr(g, 0, 2 * kPi);
      // The specks start 56 units from the centre, leaving a clear margin round the disc of radius
      // 46.
      const double d = rr(g, 56, 150);
      const Point at = detail::polar(m, a, d);
      out.push_back(tick(at, {0, 3}, 0.8, 0.6));
    }
  }
}

// ---- Stages ----

void cave(StageDrawing& s, Random& g) {
  Points ceiling;
  for (double x = -60; x <= 1660; x += 90)
    ceiling.push_back({x, H * (0.2 + 0.05 * ostmere::sin(x / 420)) + jit(g, 22)});
  // The ceiling line becomes a polygon by adding two corners above the box, so the paper covers
  // the whole area over the rock edge.
  Points cover = ceiling;
  cover.push_back({1700, -40});
  cover.push_back({-100, -40});
  s.back.push_back(hide(cover, false));
  s.back.push_back(ln(ceiling, g, 2.6, 0.95));
  for (int k = 0; k < 44; ++k) {
    // Marks stand at the middles of 44 equal slots, and their height is read from the same shaken
    // anchors as the ceiling, so they hang just under it wherever it dips.
    const double x = -60 + (k + 0.5) / 44 * 1720;
    const double len = 4 + 18 * g();
    s.back.push_back(tick({x, heightAt(ceiling, x) + 3}, {0, len}, 0.7, 0.5));
  }
  for (int k = 0; k < 16; ++k) {
    const double x = rr(g, 0, W);
    const double len = rr(g, 16, 92);
    const double hw = len * rr(g, 0.1, 0.2);
    // The base is lifted 4 units into the rock so that no gap shows between the cone and the
    // uneven ceiling.
    const double top = heightAt(ceiling, x) - 4;
    const Points cone{{x - hw, top}, {x + 0.1 * hw, top + len}, {x + hw, top}};
    s.back.push_back(hide(cone, false));
    s.back.push_back(ln(edged(cone), g, 1.4, 0.9, 0.6));
  }
  BlobOptions b;
  // The number of points is tied to the index 10 used below, which starts the copy halfway round
  // the outline; change both together.
  b.points = 20;
  b.roughness = 0.3;
  b.squash = 0.75;
  const Point mc{0.52 * W, 0.72 * H - 60};
  const Points blob = blobOutline(mc.x, mc.y, 120, g, b);
  Points upper(blob.begin() + 10, blob.end());
  // The first point is added again because the second half of the outline ends one step before it.
  upper.push_back(blob.front());
  s.back.push_back(ln(upper, g, 1.6, 0.8));
  for (int k = 0; k < 8; ++k) {
    const double y = mc.y + 6 + 8 * k;
    const double half = 150 + 26 * k;
    // The lines widen from 150 to 332 units each way while the opacity falls from 0.5 to 0.115. An
    // eleventh line would make it negative.
    s.back.push_back(ln({{mc.x - half, y}, {mc.x, y + jit(g, 2)}, {mc.x + half, y}}, g, 0.8, 0.5 - 0.055 * k));
  }
  for (int side = -1; side <= 1; side += 2) {
    const double edge = side < 0 ? 0 : W;
    Points wall;
    for (int i = 0; i < 7; ++i) {
      const double a = i / 6.0;
      // The wall bulges from 70 units at the top to about 200 roughly two thirds of the way down,
      // then draws back to about 158, before the shake. Multiplying by `side` mirrors it for the
      // right edge.
      const double bulge = 70 + 130 * ostmere::sin(2.4 * a) + jit(g, 14);
      wall.push_back({edge - side * bulge, -30 + a * (H + 60)});
    }
    Points rock = wall;
    rock.push_back({edge + side * 260, H + 30});
    rock.push_back({edge + side * 260, -30});
    s.front.push_back(hide(rock));
    s.front.push_back(ln(wall, g, 3, 0.95));
    for (int k = 0; k < 22; ++k) {
      const double y = (k + 0.5) / 22 * H;
      // Swapping x and y lets `heightAt` answer the opposite question, the wall's x at a given y.
      // It works because the wall's anchors run steadily downward.
      Points sideways;
      for (const Point& p : wall) sideways.push_back({p.y, p.x});
      const double wx = heightAt(sideways, y);
      const double inset = rr(g, 8, 28);
      const double len = rr(g, 18, 60);
      // Adding `side` times the inset moves away from the middle of the box, so the cracks lie in
      // the rock and not in the open cave.
      s.front.push_back(ln({{wx + side * inset, y}, {wx + side * (inset + len), y + 0.4 * len}}, g, 0.9, 0.55, 0.6));
    }
  }
  for (int k = 0; k < 26; ++k) {
    const double x = rr(g, 0, W);
    const double y = rr(g, 0.8 * H, 0.98 * H);
    const double len = rr(g, 18, 70);
    s.floor.push_back(ln({{x, y}, {x + len, y + jit(g, 2)}}, g, 0.8, 0.45, 0.5));
  }
}

// The hall is drawn toward a vanishing area round (800, 234): roof beams, two rows of columns and
// floor lines all spread from there. The nearest columns and the pennant go to the front layer,
// where they cover characters.
void hall(StageDrawing& s, Random& g) {
  const Point centre{800, 0.26 * H};
  for (int k = 0; k < 5; ++k) {
    const double sx = -100 + 450 * k;
    s.back.push_back(ln({{sx, -10},
                         {(sx + centre.x) / 2, 0.07 * H + 0.03 * H * std::abs(k - 2)},
                         {centre.x + (k - 2) * 26.0, centre.y}},
                        g, 1.6, 0.7));
  }
  s.back.push_back(ln({{800, -10}, {800, centre.y}}, g, 1.2, 0.6));
  for (int side = -1; side <= 1; side += 2) {
    for (int k = 0; k <= 4; ++k) {
      const double t = k / 4.0;
      // Squaring t packs the far columns together and spreads the near ones. The distances from
      // the middle are 120, 155, 260, 435 and 680.
      const double cx = 800 + side * (120 + t * t * 560);
      const double top = H * (0.3 - 0.08 * t), bottom = H * (0.78 + 0.2 * t);
      const double hw = 8 + 26 * t;
      // Columns k = 3 and 4 (t = 0.75 and 1) go in front and the other three behind, so figures
      // can stand between them.
      std::vector<Stroke>& to = t > 0.65 ? s.front : s.back;
      const double w = 1.1 + 1.8 * t;
      to.push_back(hide(rect(cx - 1.25 * hw, top - 10, cx + 1.25 * hw, bottom + 6), false));
      to.push_back(ln({{cx - hw, bottom}, {cx - hw, top}}, g, w, 0.9));
      to.push_back(ln({{cx + hw, bottom}, {cx + hw, top}}, g, w, 0.9));
      to.push_back(ln({{cx - 1.25 * hw, top}, {cx + 1.25 * hw, top}}, g, w, 0.9));
      to.push_back(ln({{cx - 1.1 * hw, top + 4 + 6 * t}, {cx + 1.1 * hw, top + 4 + 6 * t}}, g, 0.7 * w, 0.7));
      to.push_back(ln({{cx - 1.25 * hw, bottom}, {cx + 1.25 * hw, bottom}}, g, w, 0.9));
      to.push_back(ln({{cx - 1.1 * hw, bottom - 4 - 6 * t}, {cx + 1.1 * hw, bottom - 4 - 6 * t}}, g, 0.7 * w, 0.7));
      // Fluting starts at the third column; the two farthest are too narrow for three more lines.
      if (t > 0.45) {
        for (int f = -1; f <= 1; ++f) {
          const double fx = cx + f * 0.45 * hw;
          to.push_back(ln({{fx, bottom - 8 - 6 * t}, {fx, top + 10 + 6 * t}}, g, 0.6 + 0.4 * t, 0.5));
        }
      }
    }
  }
  const double px = 1130, pt = 0.14 * H, pb = 0.58 * H;
  const Points pennant{{px - 24, pt}, {px - 24, pb}, {px, pb + 26}, {px + 24, pb}, {px + 24, pt}};
  s.front.push_back(hide(pennant, false));
  s.front.push_back(ln(edged(pennant, true), g, 1.8, 0.95, 0.6));
  s.front.push_back(ln({{px - 34, pt}, {px + 34, pt}}, g, 2.2, 0.95));
  // The emblem is a closed diamond placed by fractions of the cloth's height, so it moves and
  // stretches with the pennant.
  s.front.push_back(ln({{px - 14, pt + 0.3 * (pb - pt)},
                        {px, pt + 0.22 * (pb - pt)},
                        {px + 14, pt + 0.3 * (pb - pt)},
                        {px, pt + 0.4 * (pb - pt)}},
                       g, 1, 0.8, 0.4, true));
  localHatch(
      s.front,
      {{px - 24, pb}, {px, pb + 26}, {px + 24, pb}, {px + 24, pt + 0.55 * (pb - pt)}, {px - 24, pt + 0.55 * (pb - pt)}},
      g, 80, 4, 0.5);
  for (int k = 0; k < 9; ++k) {
    const double a = k / 8.0;
    // The square makes the floor lines spread toward the viewer: the first gap is about 4 units
    // and the last about 63. The last line falls at y 972, below the box.
    const double y = H * (0.78 + a * a * 0.3);
    s.floor.push_back(ln({{-40, y}, {800, y + jit(g, 2)}, {1640, y}}, g, 0.9, 0.45));
  }
  // Each board line starts 40 units from its neighbour and ends 300 from it, which gives the floor
  // its depth.
  for (int k = -4; k <= 4; ++k)
    s.floor.push_back(ln({{800 + 40.0 * k, 0.78 * H}, {800 + 300.0 * k, 1.1 * H}}, g, 0.9, 0.45));
}

// Nested arches recede in the middle, with bookcases along both sides and floor lines running
// toward the viewer. As in the hall, the nearer half of each row goes to the front layer.
void vault(StageDrawing& s, Random& g) {
  auto archAt = [](double x, double crown, double half, double drop) {
    // A parabola: `crown` is the y at the middle, and `drop` is added at a distance of `half` to
    // either side. Larger y is lower, so the arch falls away from its crown.
    const double u = (x - 800) / half;
    return crown + drop * u * u;
  };
  Points arch;
  for (double x = -40; x <= 1640; x += 60) arch.push_back({x, archAt(x, 0.1 * H, 800, 90)});
  Points cover = arch;
  cover.push_back({1700, -40});
  cover.push_back({-100, -40});
  s.back.push_back(hide(cover, false));
  s.back.push_back(ln(arch, g, 2.4, 0.95));
  for (int i = 1; i < 6; ++i) {
    // Each inner arch is narrower, lower and fainter. The fifth has a half width of 240, a crown
    // at y 292.5 and an opacity of 0.4.
    const double half = 800 * (1 - 0.14 * i);
    const double crown = 0.1 * H + 0.045 * H * i;
    Points a;
    for (int k = 0; k <= 12; ++k) {
      const double x = 800 - half + 2 * half * k / 12.0;
      a.push_back({x, archAt(x, crown, half, 90 * (1 - 0.1 * i) + 40 * i)});
    }
    s.back.push_back(ln(a, g, 1.6 - 0.18 * i, 0.8 - 0.08 * i));
  }
  for (int side = -1; side <= 1; side += 2) {
    for (int k = 0; k <= 3; ++k) {
      const double t = k / 3.0;
      // The cases stand 170, about 228, about 401 and 690 units from the middle. Only the first
      // two overlap, so only the farthest case loses spines to the test below.
      const double cx = 0.5 * W + side * (170 + t * t * 520);
      const double hw = 46 + 60 * t;
      const double top = H * (0.26 - 0.04 * t), bottom = H * (0.8 + 0.16 * t);
      std::vector<Stroke>& to = t > 0.6 ? s.front : s.back;
      // A spine behind a nearer case of the same layer is left out rather than seen through it.
      auto hidden = [&](double x) {
        // Only nearer cases on the same side of the 0.6 threshold count, because the paper of the
        // front layer already hides the back one.
        for (int n = k + 1; n <= 3 && (n / 3.0 > 0.6) == (t > 0.6); ++n) {
          const double u = n / 3.0;
          const double ncx = 0.5 * W + side * (170 + u * u * 520), nhw = 46 + 60 * u;
          if (x > ncx - nhw && x < ncx + nhw) return true;
        }
        return false;
      };
      const double w = 1.2 + 1.6 * t;
      to.push_back(hide(rect(cx - hw, top, cx + hw, bottom), false));
      to.push_back(ln(edged({{cx - hw, bottom}, {cx - hw, top}, {cx + hw, top}, {cx + hw, bottom}}), g, w, 0.92, 0.6));
      to.push_back(ln({{cx - hw - 6, top - 4}, {cx + hw + 6, top - 4}}, g, w, 0.9));
      const double shelfH = (bottom - top) / 6;
      for (int j = 1; j <= 6; ++j) {
        // Each line is the board that its books stand on, so counting starts at 1 and the sixth
        // board is the bottom of the case.
        const double sy = top + j * shelfH;
        to.push_back(ln({{cx - hw, sy}, {cx + hw, sy}}, g, 0.5 + 0.7 * t, 0.85));
        // The loop has no step of its own: x advances by the width of each book or gap, which must
        // stay above zero for it to end.
        for (double x = cx - hw + 3; x < cx + hw - 3;) {
          const double sw = (2.6 + 3.4 * t) * rr(g, 0.8, 1.6);
          const double draw = g();
          if (draw > 0.22) {
            // The height is drawn before the visibility test, so leaving out a hidden spine uses
            // up the same numbers and doesn't change the books after it.
            const double sh = shelfH * rr(g, 0.5, 0.86);
            if (!hidden(x + sw / 2)) to.push_back(tick({x + sw / 2, sy - 1}, {0, -sh}, 0.5 + 0.6 * t, 0.72));
          }
          x += sw;
        }
      }
    }
  }
  for (int k = 0; k < 14; ++k) {
    // Counting from 6.5 makes f run from -1 to 1 with no line at exactly 0, so the middle of the
    // floor stays open.
    const double f = (k - 6.5) / 6.5;
    s.floor.push_back(ln({{800 + 130 * f, 0.68 * H}, {800 + 1100 * f, 1.04 * H}}, g, 0.8, 0.4));
  }
  Points crack;
  double cx = rr(g, 560, 900), cy = 0.78 * H;
  for (int k = 0; k < 7; ++k) {
    crack.push_back({cx, cy});
    // Both steps are positive, so the crack wanders right and toward the viewer without turning
    // back.
    cx += rr(g, 10, 40);
    cy += rr(g, 6, 22);
  }
  s.floor.push_back(stroked(polylinePath(crack, g, 1.5), 1, 0.6));
}

// Six facades on each side recede toward x 736 and are built from the farthest to the nearest.
// Their street-side edges are kept, since the lines strung across the street are tied to them
// afterwards.
void street(StageDrawing& s, Random& g) {
  std::vector<double> innerEdge[2];
  for (int side = -1; side <= 1; side += 2) {
    for (int k = 0; k <= 5; ++k) {
      const double t = k / 5.0;
      // With the squared t the street-side edges lie 50, 44.8, 89.2, 183.2, 326.8 and 520 units
      // from the middle, so neighbouring facades overlap and each needs the clipping below.
      const double cx = 0.46 * W + side * (90 + t * t * 620);
      const double hw = 40 + 150 * t;
      const double top = H * (0.5 - 0.12 - 0.42 * t), bottom = H * (0.82 + 0.3 * t);
      // k = 3 gives exactly 0.6 and stays behind; only the two nearest facades go in front.
      std::vector<Stroke>& to = t > 0.6 ? s.front : s.back;
      // Paper hides a farther facade only from the strokes of other layers, so a window behind a
      // nearer facade of the same side is left out rather than seen through it.
      auto hidden = [&](double l, double r) {
        for (int n = k + 1; n <= 5; ++n) {
          const double u = n / 5.0;
          const double ncx = 0.46 * W + side * (90 + u * u * 620), nhw = 40 + 150 * u;
          if (r > ncx - nhw && l < ncx + nhw) return true;
        }
        return false;
      };
      const double w = 1.1 + 1.6 * t;
      const double roof = top - 0.06 * hw;
      to.push_back(hide({{cx - hw, bottom}, {cx - hw, top}, {cx, roof}, {cx + hw, top}, {cx + hw, bottom}}, false));
      // The outline stops where a nearer facade of the same side covers it (they cover it from the
      // outside in, so what shows is one span on the street side).
      double l = cx - hw, r = cx + hw;
      for (int n = k + 1; n <= 5; ++n) {
        const double u = n / 5.0;
        const double ncx = 0.46 * W + side * (90 + u * u * 620), nhw = 40 + 150 * u;
        if (side < 0)
          l = std::max(l, ncx + nhw);
        else
          r = std::min(r, ncx - nhw);
      }
      // A facade without a visible span gets no outline. The farthest one is such a case: its
      // inner edge is 50 units out, but the next facade already reaches in to 44.8, so r - l is
      // -5.2.
      if (r - l > 1) {
        Points outline;
        // A side wall is drawn only where that end of the facade is uncovered. At a covered end
        // the nearer facade's own wall forms the boundary.
        if (l <= cx - hw) outline.push_back({l, bottom});
        outline.push_back({l, top});
        outline.push_back({r, top});
        if (r >= cx + hw) outline.push_back({r, bottom});
        to.push_back(ln(edged(outline), g, w, 0.92, 0.6));
        // The roof's height at any x: `roof` at the middle, falling evenly to `top` 4 units beyond
        // each wall. A clipped roof thus keeps the slope of the whole one.
        auto roofAt = [&](double x) { return top - (top - roof) * std::max(0.0, 1 - std::abs(x - cx) / (hw + 4)); };
        Points ridge{{std::max(l, cx - hw - 4), roofAt(std::max(l, cx - hw - 4))}};
        // The peak is added only if it can be seen. For k = 1 the visible span is 44.8 to 89.2
        // units out while the peak is at 114.8, so only one slope is drawn.
        if (cx > l && cx < r) ridge.push_back({cx, roof});
        ridge.push_back({std::min(r, cx + hw + 4), roofAt(std::min(r, cx + hw + 4))});
        to.push_back(ln(edged(ridge), g, w, 0.9, 0.6));
      }
      // Entries are added once per k, even for a covered facade, so index k matches the facade in
      // the uses below.
      innerEdge[side < 0 ? 0 : 1].push_back(cx - side * hw);
      const double height = bottom - top;
      // The minimum of two keeps the divisions below well defined and gives the narrow far
      // facades, 40 / 26 or about 1.5, a second column.
      const int cols = std::max(2, detail::countOf(hw / 26));
      const int rows = std::max(2, detail::countOf(height / 60));
      const double cw = 2 * hw / cols, rh = height / rows;
      for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
          if (g() < 0.3) continue;
          const bool dark = g() < 0.3;
          // A window fills the middle 0.44 of its cell with 0.28 free on each side; vertically it
          // sits slightly above the centre.
          const double l = cx - hw + col * cw + 0.28 * cw, r = l + 0.44 * cw;
          const double tt = top + row * rh + 0.2 * rh, b = tt + 0.5 * rh;
          // The test comes after both draws and nothing below it uses g, so a hidden window
          // doesn't alter the later ones.
          if (hidden(l, r)) continue;
          if (dark) {
            to.push_back(detail::filled(detail::straightPath(rect(l, tt, r, b), true), 0.9));
          } else {
            to.push_back(detail::straight(rect(l, tt, r, b), 0.5 + 0.5 * t, 0.45, true));
          }
        }
      }
    }
  }
  for (int i = 0; i < 4; ++i) {
    const double y = H * (0.16 + 0.07 * i);
    // Lower lines are tied to nearer facades and so span more of the street: the first runs from x
    // 646.8 to 780.8, the last from 216 to 1062.8. The cap at 5 keeps the index within the six
    // stored edges.
    const double l = innerEdge[0][static_cast<std::size_t>(std::min(5, 2 + i))];
    const double r = innerEdge[1][static_cast<std::size_t>(std::min(5, 1 + i))];
    const Point a{l, y}, b{r, y - 12 + 8 * i}, mid{(l + r) / 2, y + 26 + 8 * i};
    s.back.push_back(ln({a, mid, b}, g, 0.8, 0.6, 0.6));
    for (int k = 0; k < 7; ++k) {
      const double f = (k + 0.5) / 7;
      const double u = 2 * f - 1;
      // The point lies on the straight line between the ends plus a parabola that is full in the
      // middle and zero at the ends. For the first line this adds 32 units at f = 0.5, which lands
      // on `mid`.
      const Point at{a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f + (mid.y - (a.y + b.y) / 2) * (1 - u * u)};
      const double dx = jit(g, 1);
      const double len = 6 + 10 * g();
      s.back.push_back(tick(at, {dx, len}, 0.8, 0.6));
    }
  }
  for (int k = 0; k < 8; ++k) {
    const double f = (k - 3.5) / 3.5;
    s.floor.push_back(ln({{0.46 * W + 80 * f, 0.7 * H}, {0.46 * W + 900 * f, 1.04 * H}}, g, 0.8, 0.4));
  }
  for (int k = 0; k < 22; ++k) {
    const double x = rr(g, 0.1 * W, 0.9 * W);
    const double y = rr(g, 0.74 * H, 0.98 * H);
    const double len = rr(g, 6, 26);
    const double y1 = y + jit(g, 3);
    const double y2 = y + jit(g, 3);
    s.floor.push_back(ln({{x, y}, {x + 0.5 * len, y1}, {x + len, y2}}, g, 0.6, 0.45, 0.5));
  }
}

void canopy(StageDrawing& s, Random& g) {
  Points edge;
  for (double x = -70; x <= 1670; x += 70)
    edge.push_back({x, H * (0.22 + 0.07 * ostmere::sin(x / 190) + 0.03 * ostmere::sin(x / 71))});
  Points cover = edge;
  cover.push_back({1720, -40});
  cover.push_back({-120, -40});
  s.back.push_back(hide(cover));
  s.back.push_back(ln(edge, g, 2.2, 0.9, 3));
  for (int k = 0; k < 34; ++k) {
    const double x = rr(g, 0, W);
    // Clumps are placed relative to the edge at their own x, from 26 units above it to 14 below,
    // which breaks up the drawn line.
    const double y = heightAt(edge, x) + rr(g, -26, 14);
    const double r = rr(g, 7, 20);
    scribble(s.back, x, y, r, g, 1, 0.8, 0.55);
  }
  for (int k = 0; k < 26; ++k) {
    const double x = rr(g, 0, W);
    const double y = heightAt(edge, x);
    const double len = rr(g, 30, 170);
    const double sway = jit(g, 14);
    s.back.push_back(ln({{x, y}, {x + 0.4 * sway, y + 0.5 * len}, {x + sway, y + len}}, g, 0.7, 0.5, 0.6));
  }
  for (int side = -1; side <= 1; side += 2) {
    for (int k = 0; k < 2; ++k) {
      const double hw = rr(g, 16, 34);
      // The two trunks of a side draw their insets from separate ranges, 10 to 60 and 130 to 230,
      // so they stand at least 70 units apart.
      const double inset = k == 0 ? rr(g, 10, 60) : rr(g, 130, 230);
      const double x = side < 0 ? inset : W - inset;
      const double bend = jit(g, 24);
      const Points left{{x - hw - 10, H + 20}, {x - hw + bend, 0.5 * H}, {x - hw, -20}};
      const Points right{{x + hw + 10, H + 20}, {x + hw + bend, 0.5 * H}, {x + hw, -20}};
      Points body = left;
      // Left goes upward and right is added in reverse, so the outline climbs one edge and comes
      // down the other.
      body.insert(body.end(), right.rbegin(), right.rend());
      s.front.push_back(hide(body));
      s.front.push_back(ln(left, g, 2.6, 0.95));
      s.front.push_back(ln(right, g, 2.6, 0.95));
      for (int b = 0; b < 8; ++b) {
        const double y = rr(g, 0, H);
        // The bark follows the trunk's bend: full at half height, where the trunk has its bent
        // anchor, half of it at y 225, and none at the top and bottom of the box.
        const double bx = x + bend * (1 - std::abs(y / H - 0.5) * 2) + jit(g, 0.6 * hw);
        const double len = rr(g, 14, 46);
        s.front.push_back(ln({{bx, y}, {bx + jit(g, 3), y + len}}, g, 0.8, 0.6, 0.5));
      }
    }
  }
  for (int k = 0; k < 18; ++k) {
    const double x = rr(g, 0, W);
    const double y = rr(g, 0.62 * H, 0.96 * H);
    const double r = rr(g, 4, 14);
    scribble(s.floor, x, y, r, g, 1, 0.6, 0.25);
  }
}

// Water fills the ground below a horizon at y 504, with faint streaks above it, and a jetty enters
// the front layer from the left.
void shore(StageDrawing& s, Random& g) {
  for (int row = 0; row < 34; ++row) {
    const double r = row / 33.0;
    // The squared row number crowds the dashes near the horizon: rows run from y 510 to 906, with
    // more, longer and heavier dashes toward the viewer.
    const double y = 0.56 * H + 6 + r * r * 0.44 * H;
    const int dashes = detail::countOf(2 + 5 * r);
    for (int k = 0; k < dashes; ++k) {
      const double x = rr(g, -20, W + 20);
      const double len = (14 + 70 * r) * rr(g, 0.6, 1.3);
      s.floor.push_back(
          ln({{x, y}, {x + 0.5 * len, y - 1.5 - 2.5 * r}, {x + len, y}}, g, 0.6 + 0.8 * r, 0.35 + 0.3 * r, 0.4));
    }
  }
  for (int k = 0; k < 18; ++k) {
    const double y = rr(g, 0.08 * H, 0.52 * H);
    const double x0 = rr(g, -60, 0.6 * W);
    const double len = rr(g, 240, 900);
    s.back.push_back(ln({{x0, y}, {x0 + 0.5 * len, y + jit(g, 4)}, {x0 + len, y}}, g, 0.8, 0.12, 2));
  }
  s.back.push_back(ln({{-40, 0.56 * H}, {800, 0.56 * H}, {1640, 0.56 * H}}, g, 1.1, 0.6, 1));
  const double jx = 0.22 * W;
  const Points top{{-40, 0.92 * H}, {jx + 70, 0.86 * H}};
  const Points edge{{-40, 0.92 * H + 16}, {jx + 70, 0.86 * H + 12}};
  // The paper reaches from the deck to below the box, so water and characters don't show through
  // under the jetty.
  s.front.push_back(hide({top[0], top[1], edge[1], {jx + 70, H + 30}, {-40, H + 30}}, false));
  s.front.push_back(ln(top, g, 2.4, 0.95));
  s.front.push_back(ln(edge, g, 1.8, 0.9));
  s.front.push_back(ln({top[1], edge[1]}, g, 1.8, 0.9));
  // Plank lines sit at the middles of twelve equal parts, joining matching points of the deck's
  // two edges.
  for (int k = 0; k < 12; ++k) {
    const double f = (k + 0.5) / 12;
    const Point a = lerpPoint(top[0], top[1], f), b = lerpPoint(edge[0], edge[1], f);
    s.front.push_back(ln({a, {b.x - 4, b.y}}, g, 0.9, 0.7, 0.4));
  }
  for (int k = 0; k < 4; ++k) {
    // The four posts stand at 0.12, 0.38, 0.64 and 0.9 along the edge; going past 1 would put a
    // post off the end.
    const double f = 0.12 + 0.26 * k;
    const Point at = lerpPoint(edge[0], edge[1], f);
    const double w = 10 + 4 * g();
    s.front.push_back(hide(rect(at.x - w / 2, at.y - 2, at.x + w / 2, H + 30), false));
    s.front.push_back(ln({{at.x - w / 2, at.y}, {at.x - w / 2, H + 10}}, g, 1.8, 0.9));
    s.front.push_back(ln({{at.x + w / 2, at.y}, {at.x + w / 2, H + 10}}, g, 1.8, 0.9));
  }
}

void undercroft(StageDrawing& s, Random& g) {
  Points low;
  for (double x = -40; x <= 0.52 * W; x += 70) low.push_back({x, 0.18 * H + 16 * ostmere::sin(x / 260) + jit(g, 10)});
  // The step is taken from the last anchor the loop placed, not from 0.52 of the width: anchors
  // are 70 apart from -40, so it falls at x 800 and not 832. The ribs on both sides are measured
  // from it.
  const double stepX = low.back().x;
  Points ceiling = low;
  ceiling.push_back({stepX + 30, 0.1 * H});
  ceiling.push_back({stepX + 90, 0.08 * H});
  ceiling.push_back({1660, 0.06 * H});
  Points cover = ceiling;
  cover.push_back({1700, -40});
  cover.push_back({-100, -40});
  s.back.push_back(hide(cover, false));
  s.back.push_back(ln(ceiling, g, 2.4, 0.95, 0.8));
  for (int k = 0; k < 26; ++k) {
    const double x = -40 + (k + 0.5) / 26 * (stepX + 40);
    const double len = 4 + 14 * g();
    s.back.push_back(tick({x, heightAt(low, x) + 3}, {0, len}, 0.7, 0.5));
  }
  // Ribs: a low arcade under the ceiling, then three taller bays beyond the step.
  const double bay = (stepX + 40) / 4;
  // The low part is divided into four bays of 210 units. Each crown hangs 6 units under the
  // ceiling at the bay's middle, so the ribs follow the uneven rock.
  for (int k = 0; k < 4; ++k) {
    const double l = -40 + bay * k, r = l + bay, mid = (l + r) / 2;
    const double top = heightAt(low, mid) + 6;
    s.back.push_back(ln({{l, 0.64 * H},
                         {l + 0.06 * bay, top + 0.45 * (0.64 * H - top)},
                         {l + 0.22 * bay, top + 12},
                         {mid, top},
                         {r - 0.22 * bay, top + 12},
                         {r - 0.06 * bay, top + 0.45 * (0.64 * H - top)},
                         {r, 0.64 * H}},
                        g, 1.4, 0.7));
  }
  const double tall = (W + 40 - stepX) / 3;
  // Three bays of 280 units fill the rest up to 40 beyond the box, with a fixed crown at y 108
  // because the ceiling is higher and smoother here.
  for (int k = 0; k < 3; ++k) {
    const double l = stepX + tall * k, r = l + tall, mid = (l + r) / 2;
    const double top = 0.12 * H;
    s.back.push_back(ln({{l, 0.64 * H},
                         {l + 0.04 * tall, 0.3 * H},
                         {l + 0.2 * tall, top + 24},
                         {mid, top},
                         {r - 0.2 * tall, top + 24},
                         {r - 0.04 * tall, 0.3 * H},
                         {r, 0.64 * H}},
                        g, 1.2, 0.55));
  }
  for (int k = 0; k < 6; ++k) {
    const double x = rr(g, 0.06 * W, 0.94 * W);
    const double hw = rr(g, 12, 26);
    const double h = H * rr(g, 0.12, 0.42);
    const double foot = H * rr(g, 0.78, 0.88);
    // Boxes in the right third or so go to the front and can cover characters; the others stay
    // behind them.
    std::vector<Stroke>& to = x > 0.7 * W ? s.front : s.back;
    const Points box = rect(x - hw, foot - h, x + hw, foot);
    to.push_back(hide(box, false));
    to.push_back(ln(edged(box, true), g, 1.6, 0.92, 0.5));
    to.push_back(ln({{x - hw, foot - 0.7 * h}, {x + hw, foot - 0.7 * h}}, g, 0.8, 0.7));
    scribble(to, x, foot - 0.45 * h, 0.45 * hw, g, 1, 0.8, 0.75);
    to.push_back(ln({{x, foot - h}, {x + jit(g, 6), foot - h - 26}, {x + 18, foot - h - 40}}, g, 0.8, 0.7));
    localHatch(to, box, g, 70, 4.5, 0.35);
  }
  for (int k = 0; k < 7; ++k) {
    const double y = H * (0.66 + 0.045 * k) + jit(g, 4);
    s.floor.push_back(ln({{-40, y}, {W / 2, y + jit(g, 3)}, {W + 40, y}}, g, 0.8, 0.35));
  }
  for (int k = 0; k < 3; ++k) {
    const double r = rr(g, 30, 70);
    const double cx = rr(g, 0.2 * W, 0.8 * W);
    const double cy = rr(g, 0.8 * H, 0.92 * H);
    // The vertical radius is 0.38 of the horizontal one, so the circle appears to lie flat on the
    // floor.
    Points ring = detail::arc({cx, cy}, r, 0.38 * r, 0, 2 * kPi, 24);
    s.floor.push_back(ln(ring, g, 1, 0.3, 0.6));
  }
}

// Thin leaning trunks and twigs make the back, one thick trunk on each side frames the front, and
// a broken path leads in along the floor.
void thicket(StageDrawing& s, Random& g) {
  for (int k = 0; k < 30; ++k) {
    const double x = rr(g, -20, W + 20);
    const double lean = rr(g, -0.24, 0.24);
    const double foot = H * rr(g, 0.64, 0.72);
    const double w = rr(g, 1.2, 3.2);
    // The length is measured from the foot to y -20, so every trunk leaves the box at the top, and
    // the sideways shift at any point is the lean times the height climbed.
    const double len = foot + 20;
    s.back.push_back(
        ln({{x, foot}, {x + lean * 0.5 * len + jit(g, 8), foot - 0.5 * len}, {x + lean * len, -20}}, g, w, 0.55, 1.2));
  }
  for (int k = 0; k < 40; ++k) {
    const double x = rr(g, 0, W);
    const double y = rr(g, 0, H / 3);
    const double a = rr(g, -kPi, 0);
    const double len = rr(g, 14, 46);
    s.back.push_back(ln({{x, y}, detail::polar({x, y}, a, len)}, g, 0.7, 0.5, 0.6));
  }
  for (int side = -1; side <= 1; side += 2) {
    const double hw = rr(g, 22, 40);
    const double lean = rr(g, -0.1, 0.1);
    // The inset includes the half width, so a thicker trunk moves inward and its middle line stays
    // clear of the edge before the lean.
    const double x = side < 0 ? hw + 20 : W - hw - 20;
    const Points left{{x - hw - 14, H + 20}, {x - hw + lean * 0.5 * H, 0.5 * H}, {x - hw + lean * H, -20}};
    const Points right{{x + hw + 14, H + 20}, {x + hw + lean * 0.5 * H, 0.5 * H}, {x + hw + lean * H, -20}};
    Points body = left;
    body.insert(body.end(), right.rbegin(), right.rend());
    s.front.push_back(hide(body));
    s.front.push_back(ln(left, g, 3, 0.95));
    s.front.push_back(ln(right, g, 3, 0.95));
    for (int b = 0; b < 12; ++b) {
      const double y = rr(g, 0, H);
      // The shift grows with the height above the ground, matching the trunk: none at y 900 and
      // half of lean * H at 450.
      const double bx = x + lean * (H - y) + jit(g, 0.6 * hw);
      const double len = rr(g, 16, 52);
      s.front.push_back(ln({{bx, y}, {bx + jit(g, 4), y + len}}, g, 0.9, 0.6, 0.5));
    }
  }
  Points path;
  Point at{0.46 * W, 1.04 * H};
  for (int k = 0; k < 8; ++k) {
    path.push_back(at);
    const double dx = jit(g, 40);
    const double dy = rr(g, 24, 40);
    at = {at.x + dx, at.y - dy};
  }
  // The eight points are used in pairs, 0 with 1, 2 with 3 and so on, which leaves gaps in the
  // path. The loop above must supply two points per dash; farther dashes are thinner.
  for (int k = 0; k < 4; ++k) s.floor.push_back(ln({path[2 * k], path[2 * k + 1]}, g, 1.2 - 0.2 * k, 0.5));
}

// Two hedge walls narrow toward the middle, the left one behind the characters and the right one
// in front. On both, f is 0 at the box edge and 1 at the far end, and sizes shrink with it.
void hedge(StageDrawing& s, Random& g) {
  for (int side = -1; side <= 1; side += 2) {
    std::vector<Stroke>& to = side < 0 ? s.back : s.front;
    const double edge = side < 0 ? -30 : W + 30;
    const double end = side < 0 ? 0.3 * W : 0.7 * W;
    const Points top{{edge, 0.04 * H}, {(edge + end) / 2, 0.34 * H}, {end, 0.56 * H}};
    const Points bottom{{edge, H + 30}, {(edge + end) / 2, 0.84 * H}, {end, 0.7 * H}};
    Points wall = top;
    wall.insert(wall.end(), bottom.rbegin(), bottom.rend());
    to.push_back(hide(wall));
    to.push_back(ln(top, g, 2.2, 0.9, 3));
    to.push_back(ln({top.back(), bottom.back()}, g, 1.4, 0.8));
    for (int k = 0; k < 22; ++k) {
      const double f = g();
      // Stems start on the straight line between the wall's ends, while the drawn top sags below
      // that line. Starting at 0.1 makes up for it: at f = 0.5 the edge is at 306, the straight
      // line at 270, and v = 0.1 gives 321.
      const double v = rr(g, 0.1, 0.9);
      const Point t = lerpPoint(top.front(), top.back(), f), b = lerpPoint(bottom.front(), bottom.back(), f);
      const Point from = lerpPoint(t, b, v);
      const double len = (40 + 80 * (1 - f)) * rr(g, 0.6, 1.2);
      const double a = -kPi / 2 + jit(g, 1.2);
      const Point mid = detail::polar(from, a, 0.6 * len);
      // The tip comes back down by a quarter of the length and leans toward the near edge of its
      // own side, so the stem arches over.
      const Point tip{mid.x + ostmere::cos(a) * 0.4 * len + side * 0.2 * len, mid.y + 0.25 * len};
      to.push_back(ln({from, mid, tip}, g, 0.7 + 0.6 * (1 - f), 0.75, 0.6));
      for (int bb = 0; bb < 3; ++bb) {
        const Point at = lerpPoint(from, mid, 0.3 + 0.3 * bb);
        // Thorns turn 1.1 radians from the stem, to alternating sides, at 0.3, 0.6 and 0.9 of its
        // rising part.
        const double ba = a + (bb % 2 ? 1 : -1) * 1.1;
        to.push_back(detail::straight({at, detail::polar(at, ba, 5 + 4 * (1 - f))}, 0.6, 0.8));
      }
    }
    for (int k = 0; k < 3; ++k) {
      const double f = rr(g, 0.1, 0.7);
      const double v = rr(g, 0.2, 0.6);
      const Point at = lerpPoint(lerpPoint(top.front(), top.back(), f), lerpPoint(bottom.front(), bottom.back(), f), v);
      // The radius goes from 18.8 near the viewer to 11.6 at f = 0.7, and a second circle of 0.45
      // of it forms the heart.
      const double r = (8 + 12 * (1 - f));
      scribble(to, at.x, at.y, r, g, 1, 1.1, 0.85);
      scribble(to, at.x, at.y, 0.45 * r, g, 1, 0.9, 0.85);
    }
  }
  for (int k = 0; k < 7; ++k) {
    const double y = H * (0.06 + 0.055 * k);
    s.back.push_back(ln({{0.22 * W, y}, {0.5 * W, y + jit(g, 4)}, {0.78 * W, y}}, g, 0.7, 0.14, 2));
  }
  for (int k = 0; k < 8; ++k) {
    const double f = (k - 3.5) / 3.5;
    s.floor.push_back(ln({{0.5 * W + 60 * f, 0.66 * H}, {0.5 * W + 560 * f, 1.02 * H}}, g, 0.8, 0.4));
  }
}

}  // namespace

// The stage name picks one drawer, which fills the layers of `s` from g. A name that matches none
// gets the open stage, and only there is the sky used.
StageDrawing drawStage(const InteriorEnvironment& env, Random& g) {
  StageDrawing s;
  const std::string& stage = env.stage;
  // All three values are set together, so a stage can't keep one of the defaults by accident.
  auto band = [&s](double from, double to, bool suppress) {
    s.horizonFrom = from;
    s.horizonTo = to;
    s.suppressBandGround = suppress;
  };
  if (stage == "cave") {
    band(0.62, 0.95, true);
    cave(s, g);
  } else if (stage == "hall") {
    band(0.66, 0.93, true);
    hall(s, g);
  } else if (stage == "vault") {
    band(0.68, 0.94, true);
    vault(s, g);
  } else if (stage == "street") {
    band(0.7, 0.95, true);
    street(s, g);
  } else if (stage == "canopy") {
    band(0.6, 0.95, false);
    canopy(s, g);
  } else if (stage == "shore") {
    // Here the band ends at 0.56, the height of the shore's horizon, so the features stand at or
    // above the waterline instead of in the water.
    band(0.42, 0.56, true);
    shore(s, g);
  } else if (stage == "undercroft") {
    band(0.64, 0.92, true);
    undercroft(s, g);
  } else if (stage == "thicket") {
    band(0.66, 0.96, false);
    thicket(s, g);
  } else if (stage == "hedge") {
    band(0.66, 0.94, true);
    hedge(s, g);
  } else {
    // The open stage repeats the defaults of `StageDrawing`, and it leaves `floor` and `front`
    // empty.
    band(0.48, 0.94, false);
    drawSky(s.back, env.sky, g);
  }
  return s;
}

}  // namespace ostmere::realm
