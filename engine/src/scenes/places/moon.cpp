// The moon country: a low ridge under a great faint disc, two kept paths edged with stones, craters and
// half-buried boulders, a cairn, a broom and a signpost, a great crater in front and somebody's footprints.
#include "scenes/places/drawers.hpp"
#include "scenes/places/pen.hpp"

namespace ostmere {
using namespace places;

namespace {
void dashes(Pen& p, int count, double y0, double y1, double o) {
  for (int k = 0; k < count; ++k) {
    const double x = p.range(-800, 800), y = p.range(y0, y1), len = p.range(8, 22);
    p.curve({{x, y}, {x + len, y + p.range(-1, 1)}}, 0.6, o);
  }
}
}  // namespace

std::vector<Stroke> moonCountry() {
  Pen p("lunar-lands-inside");
  // The ridge and its faint double.
  Points ridge, twin;
  for (int i = 0; i < 25; ++i) {
    const double r = i / 24.0, x = -820 + 1640 * r, y = -70 - 46 * ostmere::sin(kPi * r);
    ridge.push_back({x, y});
    twin.push_back({x, y + 9});
  }
  p.curve(ridge, 2, 0.9);
  p.curve(twin, 0.8, 0.3);
  // The disc in the sky, its inner blob and five arcs across it.
  p.blob({250, -280}, 150, 40, 0.06, 1.4, 0.35);
  p.blob({250, -280}, 96, 28, 0.06, 0.8, 0.22);
  for (int k = 0; k < 5; ++k) {
    // One draw per declaration: the order of draws inside a call's arguments is the compiler's choice.
    const double a0 = p.range(0, 2 * kPi), rr = p.range(30, 130), squash = p.range(0.4, 0.9), sweep = p.range(0.5, 1.3);
    p.curve(detail::arc({250, -280}, rr, rr * squash, a0, a0 + sweep, 6), 0.7, 0.3);
  }
  // Two kept paths, each edged with stones.
  for (const double base : {168.0, 260.0}) {
    Points path;
    for (int i = 0; i < 19; ++i) path.push_back({-820 + 1640 * i / 18.0, base + 7 * ostmere::sin(2.4 * i)});
    p.curve(path, 1.3, 0.75);
    for (int k = 0; k < 30; ++k) {
      const double x = p.range(-800, 800), side = k % 2 ? 1 : -1;
      p.blob({x, base + side * p.range(12, 18)}, k % 3 ? 5 : 7, 8, 0.3, 0.9, 0.7, 0.7);
    }
  }
  dashes(p, 16, 190, 250, 0.25);
  // Three craters on the far path, each with six ticks on its rim.
  struct Crater {
    double x, r;
  };
  for (const Crater c : {Crater{-420, 70}, Crater{180, 96}, Crater{600, 58}}) {
    p.blob({c.x, 266}, c.r, 24, 0.12, 1.4, 0.8, 0.32);
    p.curve(detail::arc({c.x, 268}, c.r * 0.8, c.r * 0.2, 0.2, kPi - 0.2, 7), 0.7, 0.4);
    for (int k = 0; k < 6; ++k) {
      const double a = kPi + kPi * (k + 0.5) / 6;
      const Point at = detail::polar({c.x, 266}, a, c.r, 0.32);
      p.curve({at, {at.x + ostmere::cos(a) * 9, at.y + ostmere::sin(a) * 5}}, 0.7, 0.55);
    }
  }
  // Half-buried boulders.
  for (int k = 0; k < 18; ++k) {
    const double x = p.range(-780, 780), y = p.range(276, 510), r = p.range(10, 30);
    p.curve(detail::arc({x, y}, r, r * 0.8, kPi, 2 * kPi, 8), 1.3, 0.8);
    p.curve({{x - r - 6, y}, {x + r + 6, y}}, 0.7, 0.45);
  }
  dashes(p, 26, -40, 140, 0.2);
  // The cairn of seven stones, smaller as it rises.
  double y = 166;
  for (int k = 0; k < 7; ++k) {
    const double r = 26 - 2.6 * k;
    p.blob({-230 + p.range(-3, 3), y - r * 0.55}, r, 12, 0.25, 1.3, 0.85, 0.55);
    y -= r * 1.05;
  }
  // The broom leaning on its pole, and the signpost beside it with five pendants.
  p.curve({{470, 236}, {478, 150}, {486, 96}}, 1.6, 0.9);
  for (int k = 0; k < 9; ++k) {
    const double dx = (k - 4) * 2.6;
    p.curve({{470 + dx * 0.3, 226}, {470 + dx * 1.6, 244}, {470 + dx * 2.2, 262}}, 0.8, 0.7);
  }
  p.curve({{468, 226}, {474, 224}}, 1.4, 0.8);
  p.curve({{540, 250}, {541, 170}, {540, 118}}, 1.8, 0.9);
  p.curve({{512, 128}, {572, 122}}, 1.4, 0.85);
  for (int k = 0; k < 5; ++k) {
    const double x = 516 + k * 13, len = p.range(10, 22);
    p.curve({{x, 127 - k * 1.2}, {x + 1, 127 - k * 1.2 + len}}, 0.7, 0.6);
    p.curve(ring({x + 1, 127 - k * 1.2 + len + 3}, 2.6, 3, 6), 0.7, 0.65, true);
  }
  // The great crater in front and its faint inner ring.
  {
    BlobOptions opt;
    opt.points = 20;
    opt.roughness = 0.28;
    p.curve(blobOutline(-520, 610, 150, p.g, opt), 3, 0.9, true);
    p.curve(ring({-520, 610}, 96, 96, 18), 0.7, 0.3, true);
  }
  // Ten pairs of footprints walking across.
  for (int k = 0; k < 10; ++k) {
    const double x = -300 + k * 74, yy = 540 + p.range(-8, 8);
    p.blob({x, yy - 6}, 4.5, 8, 0.2, 0.9, 0.55, 1.6);
    p.blob({x + 22, yy + 6}, 4.5, 8, 0.2, 0.9, 0.55, 1.6);
  }
  return std::move(p.out);
}

}  // namespace ostmere
