// The castle from inside: towers standing every way up, stairways climbing off the horizontal to stop in the
// air, a ledge, an open door, floating slabs and squares, and a fringe along the floor's curve.
#include "scenes/places/drawers.hpp"
#include "scenes/places/pen.hpp"

namespace ostmere {
using namespace places;

namespace {
// A narrow tower of the given height about its middle, turned by quarters: a gabled outline, two floor
// lines and a window.
void tower(Pen& p, Point c, double size, double quarters) {
  const double hw = size * 0.15, hh = size / 2, angle = quarters * kPi / 2;
  const auto at = [&](double x, double y) { return turned(Point{c.x + x, c.y + y}, c, angle); };
  p.line({at(-hw, hh), at(-hw, -hh + size * 0.16), at(0, -hh), at(hw, -hh + size * 0.16), at(hw, hh)}, 1.8, 0.9, true);
  for (const double f : {0.2, -0.15}) p.line({at(-hw, f * size), at(hw, f * size)}, 0.8, 0.5);
  p.line({at(-hw * 0.3, -hh * 0.5), at(hw * 0.3, -hh * 0.5), at(hw * 0.3, -hh * 0.3), at(-hw * 0.3, -hh * 0.3)}, 1, 0.8,
         true);
}

// Straight steps climbing at `angle` off the horizontal, then three short strokes that lead nowhere.
void stairway(Pen& p, Point from, int steps, double riser, double tread, double angle) {
  Point at = from;
  const auto step = [&](double dx, double dy) {
    const Point next = turned(Point{at.x + dx, at.y + dy}, at, angle);
    p.curve({at, next}, 1.3, 0.85);
    at = next;
  };
  for (int k = 0; k < steps; ++k) {
    step(0, -riser);
    step(tread, 0);
  }
  for (int k = 0; k < 3; ++k) {
    const Point end = turned(Point{at.x + 10 + 8 * k, at.y - 4 - 9 * k}, at, angle);
    p.curve({{at.x + 6 * k, at.y - 3 * k}, end}, 0.7, 0.5 - 0.1 * k);
  }
}
}  // namespace

std::vector<Stroke> castleInside() {
  Pen p("marrowby-castle-inside");
  for (int k = 0; k < 7; ++k) {
    const double y = -520 + k * 62 + p.range(-10, 10);
    p.curve(span({-860, y}, {860, y + p.range(-20, 20)}, 6), 0.6, 0.18);
  }
  tower(p, {-620, 40}, 200, 0);
  tower(p, {-300, -120}, 150, 1);
  tower(p, {330, -230}, 170, 2);
  tower(p, {700, 10}, 230, 3);
  stairway(p, {-470, 170}, 9, 15, 22, -0.42);
  stairway(p, {150, 170}, 12, 14, 20, -0.86);
  stairway(p, {520, 320}, 8, 16, 20, -1.25);
  // The ledge the floor runs off, and the ticks hanging under it.
  p.curve({{-688, 178}, {-300, 174}, {100, 172}, {820, 176}}, 1.8, 0.9);
  for (int k = 0; k < 22; ++k) {
    const double x = -660 + k * 68 + p.range(-8, 8);
    p.curve({{x, 176}, {x + p.range(-2, 2), 176 + p.range(6, 16)}}, 0.7, 0.5);
  }
  // Floating slabs.
  for (int k = 0; k < 3; ++k) {
    const double x = p.range(-500, 500), y = p.range(-420, -40), w = p.range(60, 120), t = p.range(-0.3, 0.3);
    p.line(turned(Points{{x - w / 2, y}, {x + w / 2, y}, {x + w / 2, y + 12}, {x - w / 2, y + 12}}, {x, y}, t), 1.2,
           0.7, true);
  }
  // The door with its leaf swung open and a knob.
  p.line({{-59, 170}, {-59, 112}, {-21, 112}, {-21, 170}}, 1.8, 0.9);
  p.line({{-21, 170}, {2, 178}, {2, 120}, {-21, 112}}, 1.3, 0.8);
  p.curve(ring({-4, 148}, 2.4, 2.4, 6), 1, 0.85, true);
  // Small tilted squares drifting.
  for (int k = 0; k < 5; ++k) {
    const double x = p.range(-760, 760), y = p.range(-480, 60), s = p.range(10, 22), t = p.range(0, kPi / 2);
    p.line(turned(Points{{x - s, y - s}, {x + s, y - s}, {x + s, y + s}, {x - s, y + s}}, {x, y}, t), 1, 0.6, true);
  }
  // The fringe along the floor's lower curve.
  for (int k = 0; k < 16; ++k) {
    const double r = (k + 0.5) / 16, x = -780 + 1560 * r, y = 510 - 48 * ostmere::sin(kPi * r);
    p.curve({{x, y}, {x + p.range(-6, 6), y + p.range(14, 30)}}, 0.9, 0.6);
  }
  return std::move(p.out);
}

}  // namespace ostmere
