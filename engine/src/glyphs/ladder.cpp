// The ladder into the sky, the vessel, its exhaust and the mooring ring.
#include <algorithm>
#include <cmath>

#include "glyphs/draw.hpp"

namespace ostmere {
using namespace detail;

// Builds the sky ladder, the vessel, its exhaust and the mooring ring, each as a flat list of
// strokes placed around one base or centre point. Larger y is lower on the page, so heights are
// subtracted. The functions share nothing but the caller's generator, and each draw moves it on:
// adding, dropping or reordering one changes the later wobble and whatever the caller draws next.
// Marks made with straight() take no draws of their own.
std::vector<Stroke> ladderGlyph(Point B, double H, Random& g) {
  std::vector<Stroke> out;
  // One gap per 26 units of height, so H = 130 gives 5 gaps and 6 rungs; the minimum of 1 keeps
  // the divisions by rungs valid for a short ladder.
  const int rungs = std::max(1, countOf(H / 26));
  // Width and opacity fade in thirds of the height, so the top dissolves into the sky.
  auto q = [](double f) { return roundHalfUp(3 * f) / 3; };
  auto widthAt = [&q](double f) { return 2.2 - 1.4 * q(f); };
  // For q at 0, 1/3, 2/3 and 1 this gives 1, 0.65, 0.3 and 0.05; without the floor the last would
  // be -0.05.
  auto opacityAt = [&q](double f) { return std::max(0.05, 1 - 1.05 * q(f)); };
  for (int side = -1; side <= 1; side += 2) {
    Points rail;
    for (int k = 0; k <= rungs; ++k) {
      const double f = static_cast<double>(k) / rungs;
      rail.push_back({B.x + 17 * side * (1 - 0.34 * f) + jit(g, 1.6), B.y - H * f});
    }
    // Each gap is its own stroke because a stroke has a single width and opacity; neighbours are
    // built from the same rail point, so the rail still reads as one.
    for (int k = 0; k < rungs; ++k) {
      const double f = static_cast<double>(k) / rungs;
      out.push_back(curve({rail[static_cast<std::size_t>(k)], rail[static_cast<std::size_t>(k + 1)]}, g, 1, widthAt(f),
                          opacityAt(f)));
    }
  }
  for (int k = 0; k <= rungs; ++k) {
    const double f = static_cast<double>(k) / rungs;
    const double half = 17 * (1 - 0.34 * f);
    const double yy = B.y - H * f;
    const Points rung{{B.x - half + jit(g, 1.4), yy + jit(g, 1.2)}, {B.x + half + jit(g, 1.4), yy + jit(g, 1.2)}};
    out.push_back(line(rung, g, 0.5, widthAt(f), opacityAt(f)));
  }
  out.push_back(curve(resample({{B.x - 44, B.y + 3}, {B.x + 40, B.y + 1}}, 14), g, 2.4, 1.2, 0.5));
  for (int k = 0; k < 7; ++k) {
    const double gx = B.x - 30 + 10 * k + jit(g, 3);
    const double lean = jit(g, 2);
    const double h = rr(g, 3, 6);
    out.push_back(curve({{gx, B.y + 4}, {gx + lean, B.y + 4 - h}}, g, 0.3, 0.5, 0.55));
  }
  out.push_back(line({{B.x - 34, B.y + 2}, {B.x - 29, B.y - 3}, {B.x - 25, B.y + 2}}, g, 0.4, 0.8, 0.8, true));
  return out;
}

// Measures are fractions of the height T above B: for T = 100 the skirt's hem is 12 up, the hull
// runs from 26 to 80 and the nose ends at 100.
std::vector<Stroke> vesselGlyph(Point B, double T, Random& g) {
  std::vector<Stroke> out;
  const double hw = 0.085 * T;
  const double y0 = B.y - 0.26 * T, y1 = B.y - 0.44 * T;
  // Hull: two long sides from the skirt to the nose.
  const double top = B.y - 0.8 * T;
  out.push_back(curve({{B.x - hw, y0}, {B.x - hw, y1}, {B.x - hw * 0.98, top}}, g, 0.6, 2.6, 0.95));
  out.push_back(curve({{B.x + hw, y0}, {B.x + hw, y1}, {B.x + hw * 0.98, top}}, g, 0.6, 2.6, 0.95));
  for (const double f : {0.22, 0.34, 0.72, 0.84}) {
    const double by = y0 + (top - y0) * f;
    out.push_back(curve({{B.x - hw, by}, {B.x, by + 0.01 * T}, {B.x + hw, by}}, g, 0.5, 1.2, 0.8));
  }
  for (int k = 0; k < 26; ++k) {
    const double l = static_cast<double>(k) / 25;
    const double sx = B.x - hw + 2 * hw * l;
    // Goes from -0.06T at the left to +0.06T at the right, widening the skirt from 0.085T to
    // 0.145T either side of the centre.
    const double flare = (l - 0.5) * 2 * 0.06 * T;
    out.push_back(curve({{sx, y0}, {sx + flare * 0.5, y0 + 0.08 * T}, {sx + flare, y0 + 0.14 * T}}, g, 0.6, 0.7, 0.7));
  }
  for (int row = 0; row < 2; ++row) {
    for (int k = 0; k < 5; ++k) {
      const double px = B.x - 0.6 * hw + 0.3 * hw * k;
      // The extra term lowers the first row to 0.4T above the base while the second sits at 0.56T,
      // leaving room for the panel at 0.47T to 0.5T.
      const double py = B.y - (0.5 + 0.06 * row) * T + (row ? 0 : 0.1 * T);
      addAll(out, scribbleCircle(px, py, 0.012 * T, g, 1), 0.8, 0.85);
    }
  }
  for (int k = 0; k < 9; ++k) {
    const double sy = B.y - (0.3 + 0.05 * k) * T;
    const double len = rr(g, 0.05, 0.14) * T;
    out.push_back(curve({{B.x + hw, sy}, {B.x + hw + len * 0.5, sy + 0.01 * T}, {B.x + hw + len, sy - 0.005 * T}}, g,
                        0.8, 0.6, 0.5));
  }
  const double tip = B.y - T;
  for (int k = 0; k < 4; ++k) {
    const double w = hw * (1 - 0.22 * k);
    out.push_back(
        curve({{B.x - w, top}, {B.x - w * 0.5, top - (tip - top) * -0.55}, {B.x, tip}}, g, 0.4, 1.6 - 0.3 * k, 0.9));
    out.push_back(
        curve({{B.x + w, top}, {B.x + w * 0.5, top - (tip - top) * -0.55}, {B.x, tip}}, g, 0.4, 1.6 - 0.3 * k, 0.9));
  }
  const Point window{B.x, B.y - 0.62 * T};
  addAll(out, scribbleCircle(window.x, window.y, 0.05 * T, g, 1), 2, 0.9);
  addAll(out, scribbleCircle(window.x, window.y, 0.035 * T, g, 1), 0.9, 0.8);
  for (int k = 0; k < 4; ++k) {
    const Point r = polar(window, kPi / 4 + k * kPi / 2, 0.065 * T);
    addAll(out, scribbleCircle(r.x, r.y, 0.004 * T, g, 1), 0.8, 0.8);
  }
  out.push_back(line({{B.x - 0.03 * T, B.y - 0.5 * T},
                      {B.x + 0.03 * T, B.y - 0.5 * T},
                      {B.x + 0.03 * T, B.y - 0.47 * T},
                      {B.x - 0.03 * T, B.y - 0.47 * T}},
                     g, 0.4, 0.8, 0.8, true));
  for (int side = -1; side <= 1; side += 2) {
    out.push_back(curve({{B.x + side * hw, B.y - 0.36 * T},
                         {B.x + side * (hw + 0.08 * T), B.y - 0.24 * T},
                         {B.x + side * (hw + 0.06 * T), B.y - 0.2 * T},
                         {B.x + side * hw, B.y - 0.27 * T}},
                        g, 0.5, 1.6, 0.9));
  }
  return out;
}

std::vector<Stroke> exhaustGlyph(Point B, double T, Random& g) {
  std::vector<Stroke> out;
  for (int k = 0; k < 18; ++k) {
    const double l = static_cast<double>(k) / 17;
    const double sx = B.x - 0.1 * T + 0.2 * T * l;
    // The last factor is near 1 in the middle and 0.5 at the edges, so a draw of 1 with T = 100
    // reaches about 97 at the centre and 50 outside.
    const double reach = T * rr(g, 0.4, 1.5) * (1 - std::fabs(l - 0.5));
    // Width and opacity are drawn into locals first, since C++ does not fix the order in which
    // function arguments are evaluated.
    const double w = rr(g, 1.4, 3.6);
    const double o = rr(g, 0.25, 0.7);
    const double sy = B.y + 0.1 * T;
    out.push_back(
        curve({{sx, sy}, {sx + (l - 0.5) * 0.1 * T, sy + reach * 0.5}, {sx + (l - 0.5) * 0.2 * T, sy + reach}}, g, 1.5,
              w, o));
  }
  return out;
}

std::vector<Stroke> mooringRing(Point C, double R, Random& g) {
  std::vector<Stroke> out;
  // The two spans leave the ring open from 2.3 to 2.62 radians and from 5.9 round to -0.15, which
  // is 6.13.
  for (const auto& [a0, a1] : {std::pair{-0.15, 2.3}, std::pair{2.62, 5.9}}) {
    Points arcPts;
    for (int i = 0; i < 23; ++i) {
      const double a = a0 + (a1 - a0) * i / 22;
      const double r = R * (1 + jit(g, 0.015));
      arcPts.push_back(polar(C, a, r, 0.58));
    }
    out.push_back(curve(arcPts, g, 0.012 * R, 2.2, 0.7));
  }
  out.push_back(straight({{C.x - R, C.y}, {C.x + R, C.y}}, 1.7, 0.55));
  out.push_back(straight({{C.x, C.y - 0.28 * R}, {C.x, C.y + 0.28 * R}}, 1.7, 0.55));
  for (int k = 0; k < 14; ++k) {
    const double a = rr(g, 0, 2 * kPi);
    // Ticks begin 1.12R to 1.42R from the centre, outside the ring, and end at 1.62R at the
    // furthest.
    const double start = R * rr(g, 0.12, 0.42);
    const double len = R * rr(g, 0.07, 0.2);
    const double w = rr(g, 0.8, 1.8);
    const double o = rr(g, 0.22, 0.5);
    out.push_back(straight({polar(C, a, R + start, 0.58), polar(C, a, R + start + len, 0.58)}, w, o));
  }
  return out;
}

}  // namespace ostmere
