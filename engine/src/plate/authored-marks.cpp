// The plate's two drawings asked for apart from the scene: the land hatch and the authored marks.
// Draws happen in statement order; a braced point list draws left to right.
#include <string>

#include "plate/detail.hpp"

namespace ostmere {

// The drawing kit shared by the plate's stages.
using namespace detail;

// Runs on its own generator, keyed apart from the one authoredMarks uses, so a change to the hatch
// leaves the marks' draws as they were.
std::vector<Stroke> landHatch(const std::vector<Point>& outline, double spacing) {
  std::vector<Stroke> out;
  // Written as a negated comparison so that NaN is turned away along with zero and negative
  // spacings; the caller then gets an empty list.
  if (!(spacing > 0)) return out;
  Random g = plate::keyed("land-hatch");
  HatchOptions h;
  h.angle = 32;
  h.spacing = spacing;
  h.jitter = 1.4;
  h.skip = 0.55;
  h.maxLength = 300;
  // Density ignores the first argument and grows with the second: fy 0 gives 0.08, fy 0.5 gives
  // 0.22 and fy 1 gives 0.36.
  h.density = [](double, double fy) { return 0.08 + 0.28 * fy; };
  detail::addAll(out, hatchFill(outline, g, h), 0.42, 0.15);
  return out;
}

// One generator runs through the loops in turn, so adding, removing or reordering a draw changes
// the marks that come after it.
std::vector<Stroke> authoredMarks() {
  std::vector<Stroke> out;
  Random g = plate::keyed("authored-marks");
  auto put = [&out](const Glyph& glyph) { detail::append(out, glyph.paths); };
  // Broken bridges where the old roads crossed the rivers.
  for (const Point b : {Point{2176, 2906}, Point{2163, 1792}, Point{2906, 1600}, Point{1280, 2406}, Point{4250, 1664},
                        Point{3354, 3021}}) {
    if (inVoid(b)) continue;
    // The two spans stop at -11.2 and +12, which leaves a gap 23.2 wide round b; two posts then
    // hang from each span.
    out.push_back(curve({{b.x - 40, b.y}, {b.x - 11.2, b.y}}, g, 0.4, 1.4, 0.9));
    out.push_back(curve({{b.x + 12, b.y}, {b.x + 40, b.y}}, g, 0.4, 1.4, 0.9));
    for (const double px : {-32.8, -14.4, 15.2, 33.6})
      out.push_back(curve({{b.x + px, b.y}, {b.x + px, b.y + 20}}, g, 0.4, 0.9, 0.7));
  }
  // Stone stacks.
  for (int i = 0; i < 34; ++i) {
    const double x = rr(g, 300, 5588);
    const double y = rr(g, 260, 3580);
    // The test comes after both position draws and before the size draws, so a rejected candidate
    // uses up its position and nothing more.
    if (inVoid({x, y}) || waterAt({x, y})) continue;
    const int stones = countOf(rr(g, 3, 6));
    double size = rr(g, 5, 10), sy = y;
    for (int s = 0; s < stones; ++s) {
      // The centre sits 0.35 of the size above sy, and sy then climbs 0.7 of the size, so stones
      // rest on one another. With size 10 and sy 100 the centre is 96.5; the next stone has size
      // 8.5 and starts from 93.
      const std::vector<Point> blob = blobOutline(x, sy - 0.35 * size, size / 2, g, {9, 0.3, 0.7});
      out.push_back(detail::stroked(smoothPath(blob, true), 1, 0.85));
      sy -= 0.7 * size;
      size *= 0.85;
    }
  }
  // Houses.
  for (int i = 0; i < 22; ++i) {
    const double x = rr(g, 340, 5548);
    const double y = rr(g, 300, 3540);
    if (inVoid({x, y}) || waterAt({x, y}) || ridgeHeight({x, y}) > 0.5) continue;
    put(houseGlyph(x, y, rr(g, 5, 9), g));
  }
  // Dead trees.
  for (int i = 0; i < 24; ++i) {
    const double x = rr(g, 320, 5568);
    const double y = rr(g, 280, 3560);
    if (inVoid({x, y}) || waterAt({x, y})) continue;
    put(deadTreeGlyph(x, y, rr(g, 13, 24), g));
  }
  // Faint trails, faintest in the middle.
  const std::pair<Point, Point> trails[] = {{{896, 1280}, {1152, 1510}},
                                            {{3814, 1126}, {4224, 1434}},
                                            {{1408, 2432}, {1792, 2637}},
                                            {{4762, 794}, {5197, 1152}},
                                            {{2816, 3328}, {3226, 3482}}};
  for (const auto& [a, b] : trails) {
    const double mx = jit(g, 70);
    const double my = jit(g, 50);
    // The jittered midpoint bends the trail, and resampling cuts it into short pieces so that
    // opacity can vary along it.
    const std::vector<Point> pts = resample({a, {(a.x + b.x) / 2 + mx, (a.y + b.y) / 2 + my}, b}, 11);
    const double last = static_cast<double>(pts.size() - 1);
    // The opacity is 0.34 at k = 0 and falls to 0.34 * 0.15 = 0.051 where the sine reaches 1. With
    // fewer than two points the loop does not run, so last is never a zero divisor.
    for (std::size_t k = 0; k + 1 < pts.size(); ++k)
      out.push_back(curve({pts[k], pts[k + 1]}, g, 1.3, 0.6,
                          0.34 * (1 - 0.85 * ostmere::sin(kPi * static_cast<double>(k) / last))));
  }
  // Towers and ruins, then odd marks.
  for (int i = 0; i < 14; ++i) {
    const double x = rr(g, 300, 5588);
    const double y = rr(g, 260, 3580);
    if (inVoid({x, y}) || waterAt({x, y})) continue;
    // The coin is drawn before the size because towers and ruins take different size ranges.
    if (g() < 0.5)
      put(towerGlyph(x, y, rr(g, 10, 17), g));
    else
      put(ruinGlyph(x, y, rr(g, 7, 13), g));
  }
  for (int i = 0; i < 20; ++i) {
    const double x = rr(g, 300, 5588);
    const double y = rr(g, 260, 3580);
    if (inVoid({x, y}) || waterAt({x, y})) continue;
    put(oddMarkGlyph(x, y, rr(g, 3, 6), g));
  }
  return out;
}

}  // namespace ostmere
