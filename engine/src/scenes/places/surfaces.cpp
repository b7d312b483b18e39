// The surfaces of the planets, one recipe per mood: a horizon drawn in fading segments, rows of ground marks
// that grow toward the viewer, and the mood's own features in the sky and on the ground.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "scenes/places/drawers.hpp"
#include "scenes/places/pen.hpp"

namespace ostmere {
using namespace places;

namespace {
// The skyline's y, shared by horizon() and groundRows(). y grows downward, so a negative offset
// from a Shape lifts the line above it and a positive one sinks it.
constexpr double kHorizon = -260;
using Shape = std::function<double(double)>;

// Maps a fraction across the drawing to x: 0 gives -900, 0.5 gives 0 and 1 gives 900.
double ux(double u) { return -900 + 1800 * u; }

// 26 segments whose strength falls off toward the box's edges; the faintest are left out.
void horizon(Pen& p, const Shape& f, double w, double tone = 1) {
  for (int i = 0; i < 26; ++i) {
    const double u0 = i / 26.0, u1 = (i + 1) / 26.0, m = (u0 + u1) / 2;
    // The strength falls with the cube of the distance from the middle, so it holds across the
    // centre and drops steeply at the sides: the first segment has m = 0.019 and c of about 0.11,
    // the middle ones nearly 1.
    const double e = std::fabs(m - 0.5), c = 1 - 8 * e * e * e;
    if (c < 0.05) continue;
    p.curveJ({{ux(u0), kHorizon + f(u0)}, {ux(m), kHorizon + f(m)}, {ux(u1), kHorizon + f(u1)}}, 2, w, 0.9 * c * tone);
  }
}

// Eleven rows receding to the horizon; `mark` draws at (x, y) with the row's nearness o.
void groundRows(Pen& p, const std::function<void(double x, double y, double o)>& mark) {
  for (int a = 1; a <= 11; ++a) {
    // Squaring the nearness crowds the far rows together: row 1 lies at about y -254, row 11 at
    // 420. The half width grows from about 327 to 900 with it.
    const double o = a / 11.0, y = kHorizon + 680 * o * o, hw = 900 * (0.3 + 0.7 * o);
    const int count = 4 + detail::countOf(9 * o);
    for (int n = 0; n < count; ++n) {
      // Each mark stays inside its own slot of the row, off the slot's edges, so marks scatter
      // without changing places. The draw is taken even when there is no mark to call; skipping it
      // would shift the generator and alter whatever a mood draws afterwards.
      const double x = -hw + 2 * hw * (n + p.range(0.1, 0.9)) / count;
      if (mark) mark(x, y, o);
    }
  }
}

// The near edge of the ground, nine points between y 456 and 484, below the last ground row at
// 420. The moods that use it call it last, so its draws disturb no other feature.
void foreground(Pen& p, double w = 3) {
  Points pts;
  for (int i = 0; i < 9; ++i) pts.push_back({-900 + 225.0 * i, 470 + p.range(-14, 14)});
  p.curve(pts, w, 0.85);
}

void sleeping(Pen& p) {
  horizon(
      p, [](double u) { return 14 * ostmere::sin(3 * u); }, 2.4);
  groundRows(p, [&p](double x, double y, double o) {
    // Thins the marks to a little under half. The draw comes before any other in the mark, so
    // changing this threshold also changes every later random value of the drawing.
    if (p.r() > 0.45) return;
    const double hw = 8 + 26 * o;
    p.curve(detail::arc({x, y - hw * 0.3}, hw, hw * 0.45, 0.15, kPi - 0.15, 6), 0.8 + o, 0.5 + 0.4 * o);
    p.curve({{x, y + hw * 0.15}, {x + hw * 0.1, y + hw * 0.45}}, 0.6 + 0.6 * o, 0.5 + 0.3 * o);
  });
  const Point eye{340, -290};
  p.curve({{eye.x - 230, eye.y},
           {eye.x - 120, eye.y + 70},
           {eye.x, eye.y + 96},
           {eye.x + 120, eye.y + 70},
           {eye.x + 230, eye.y}},
          3.2, 0.9);
  p.curve({{eye.x - 230, eye.y},
           {eye.x - 110, eye.y - 32},
           {eye.x, eye.y - 40},
           {eye.x + 110, eye.y - 32},
           {eye.x + 230, eye.y}},
          2.2, 0.75);
  // Nine lashes rooted on a half ellipse with the lower lid's own reach, 230 by 96, so a change to
  // the lid needs the same change here. The lean turns them outward: at t = 0.1 the tip moves
  // about 8 to the left, at t = 0.9 as far to the right.
  for (int k = 0; k < 9; ++k) {
    const double t = (k + 1) / 10.0, a = kPi * t;
    const Point at{eye.x - 230 * ostmere::cos(a), eye.y + 96 * ostmere::sin(a)};
    const double lean = (t - 0.5) * 0.8;
    p.curve({at, {at.x + 26 * lean, at.y + 30}}, 1.6, 0.8);
  }
  for (int k = 0; k < 7; ++k) {
    // Draws inside braces run left to right, x before y, so the result is the same with every
    // compiler. Moved into a call's arguments they would lose that order.
    Point at{p.range(-800, 800), p.range(-300, 200)};
    Points rising{at};
    for (int s = 0; s < 4; ++s) {
      at = {at.x + p.range(-18, 18), at.y - p.range(20, 40)};
      rising.push_back(at);
    }
    p.curve(rising, 0.7, 0.22);
  }
  foreground(p);
}

void watchful(Pen& p) {
  horizon(
      p, [](double) { return 0.0; }, 2.6);
  groundRows(p, [&p](double x, double y, double o) {
    if (p.r() > 0.5) return;
    const double r = 6 + 22 * o;
    p.curve({{x - r, y}, {x, y - 0.6 * r}, {x + r, y}}, 0.8 + o, 0.6 + 0.3 * o);
    p.curve({{x - r, y}, {x, y + 0.6 * r}, {x + r, y}}, 0.8 + o, 0.6 + 0.3 * o);
    // The scribbles skip the pen's curve() and go straight into its strokes, but they draw from
    // the same generator, so their place in the sequence matters too.
    detail::addAll(p.out, scribbleCircle(x, y, 0.28 * r, p.g, 1), 0.8 + o, 0.8);
  });
  const Point eye{-330, -350};
  p.curve({{eye.x - 300, eye.y},
           {eye.x - 150, eye.y - 120},
           {eye.x, eye.y - 150},
           {eye.x + 150, eye.y - 120},
           {eye.x + 300, eye.y},
           {eye.x + 150, eye.y + 120},
           {eye.x, eye.y + 150},
           {eye.x - 150, eye.y + 120}},
          3, 0.9, true);
  detail::addAll(p.out, scribbleCircle(eye.x, eye.y, 92, p.g, 2), 2.4, 0.85);
  detail::addAll(p.out, scribbleCircle(eye.x, eye.y, 34, p.g, 1), 3.4, 0.95);
  foreground(p, 4.2);
}

void empty(Pen& p) {
  horizon(
      p, [](double) { return 0.0; }, 1.4);
  // No marks, yet the rows still use up their draws ahead of the features below.
  groundRows(p, nullptr);
  for (int k = 0; k < 6; ++k) {
    const double y = -160 + k * 96;
    p.curve(span({-810, y}, {810, y}, 5), 0.5, 0.16);
  }
  for (int k = 0; k < 11; ++k) {
    const double x = -180 + (k - 5) * 9 + p.range(-2, 2), y = 120 + p.range(-4, 4);
    p.curve({{x - 14, y + 20}, {x + 14, y - 20}}, 0.8, 0.5);
  }
  const Points frame{{260, -220}, {700, -180}, {690, 60}, {250, 20}};
  // Drawn with line() so the corners stay sharp; the curve after it crosses from the first corner
  // to the third.
  p.line(frame, 1.6, 0.8, true);
  p.curve({frame[0], frame[2]}, 0.9, 0.5);
  Points line;
  for (int i = 0; i < 23; ++i) line.push_back({-900 + 1800 * i / 22.0, 420 + p.range(-30, 30)});
  p.curve(line, 2, 0.8);
}

void ringed(Pen& p) {
  horizon(
      p, [](double u) { return 20 * ostmere::sin(2.2 * u); }, 2.4);
  groundRows(p, [&p](double x, double y, double o) {
    if (p.r() > 0.3) return;
    const double h = 3 + 9 * o;
    p.curve({{x - h, y}, {x + h, y}}, 0.7 + o, 0.6);
  });
  // Six arches, each lower, narrower and stronger than the last: the first spans 1800 and peaks at
  // y -590, the sixth spans 1200 and peaks at -150.
  for (int k = 0; k < 6; ++k) {
    const double base = -170 + 88 * k, half = 900 - 60 * k;
    Points arc;
    for (int i = 0; i <= 12; ++i) {
      const double u = i / 12.0;
      arc.push_back({-half + 2 * half * u, base - 420 * ostmere::sin(kPi * u)});
    }
    p.curve(arc, 1 + 0.2 * k, 0.25 + 0.08 * k);
  }
  for (int k = 0; k < 3; ++k) {
    const double t = p.range(0.5, 1.1), x = p.range(-700, 100), y = p.range(-560, -320);
    p.curve({{x, y}, {x + 260 * ostmere::cos(t), y + 260 * ostmere::sin(t)}}, 1, 0.55);
  }
  p.curve(ring({420, -140}, 260, 54, 28), 1.8, 0.85, true);
  // Starts at y -86, the lowest edge of the ring above it (-140 + 54), so the two have to move
  // together.
  p.curve({{400, -86}, {404, 160}, {400, 420}}, 1.6, 0.85);
  foreground(p);
}

void inverted(Pen& p) {
  // A valley: the line sinks 100 at the centre and rises 110 at the edges. The posts below use the
  // same function to stand exactly on it.
  const Shape f = [](double u) { return 100 - 420 * std::fabs(u - 0.5); };
  horizon(p, f, 2.4);
  groundRows(p, [&p](double x, double y, double o) {
    if (p.r() > 0.4) return;
    p.curve({{x, y}, {x, y - (4 + 12 * o)}}, 0.7 + o, 0.6);
  });
  for (int k = 0; k < 11; ++k) {
    const double u = (k + 0.5) / 11, x = ux(u), y = kHorizon + f(u);
    // The five middle posts point up and the three on either side hang down: k = 3 is 0.18 from
    // the centre, k = 2 is 0.27.
    const double dir = std::fabs(u - 0.5) > 0.22 ? 1 : -1, len = 46;
    p.curve({{x, y}, {x, y + dir * len}}, 1.4, 0.85);
    p.curve({{x - 9, y + dir * len * 0.7}, {x + 9, y + dir * len * 0.7}}, 1, 0.75);
  }
  foreground(p);
}

void trembling(Pen& p) {
  // Three passes 7 apart, the middle one strong and its neighbours faint. Each pass takes its own
  // jitter, so they are not exact copies.
  for (const double d : {-7.0, 0.0, 7.0})
    horizon(
        p, [d](double u) { return 10 * ostmere::sin(4 * u) + d; }, 2.4, d == 0 ? 0.9 : 0.35);
  groundRows(p, [&p](double x, double y, double o) {
    if (p.r() > 0.4) return;
    const double h = 4 + 10 * o;
    for (int k = -1; k <= 1; ++k) p.curve({{x + k * 3.5, y}, {x + k * 3.5, y - h}}, 0.6 + 0.6 * o, 0.55);
  });
  for (const double dx : {-11.0, 0.0, 11.0}) {
    p.line({{-60 + dx, -50}, {-58 + dx, -392}, {58 + dx, -392}, {60 + dx, -50}}, dx == 0 ? 2.2 : 1.4,
           dx == 0 ? 0.9 : 0.3, true);
  }
  for (int k = 0; k < 26; ++k) {
    const double x = p.range(-860, 860), y = p.range(-600, 440), len = p.range(10, 30);
    p.curve({{x, y}, {x + len, y}}, 0.7, 0.35);
  }
  foreground(p);
}

void angry(Pen& p) {
  horizon(
      p, [](double u) { return -190 * ostmere::sin(kPi * u); }, 4.4);
  groundRows(p, [&p](double x, double y, double o) {
    if (p.r() > 0.5) return;
    // The marks point away from (0, 120), longer in nearer rows. The floor of 1 on the distance
    // keeps the division defined at that very point.
    const double dx = x, dy = y - 120, len = 4 + 14 * o, d = std::max(1.0, std::hypot(dx, dy));
    p.curve({{x, y}, {x + dx / d * len, y + dy / d * len}}, 0.8 + o, 0.65);
  });
  // Mirrored by s, each stroke runs down toward the middle, from y -140 outside to -70 inside. The
  // curve after it has its ends lower than its centre.
  for (const double s : {-1.0, 1.0}) p.curve({{260 * s, -140}, {175 * s, -100}, {90 * s, -70}}, 5, 0.9);
  p.curve({{-200, 70}, {-100, 60}, {0, 58}, {100, 60}, {200, 70}}, 4.4, 0.9);
  for (int k = 0; k < 30; ++k) {
    const double x = p.range(-860, 860), y = p.range(-560, -280);
    p.curve({{x, y}, {x + p.range(-4, 4), y - p.range(10, 24)}}, 0.9, 0.5);
  }
  foreground(p, 4.6);
}

void plain(Pen& p) {
  horizon(
      p, [](double) { return 0.0; }, 3);
  groundRows(p, nullptr);
  for (int k = 1; k <= 9; ++k) {
    // The same squared spacing as groundRows(), in nine steps, so the last line also falls at y
    // 420.
    const double t = k / 9.0, y = kHorizon + 680 * t * t;
    p.curve(span({-900, y}, {900, y}, 7), 0.6 + 1.4 * t, 0.16 + 0.3 * t);
  }
  p.curve({{520, -260}, {520, -312}}, 1.6, 0.85);
  p.curve({{508, -300}, {532, -300}}, 1.2, 0.8);
  for (int k = 0; k < 9; ++k) {
    const double a = 2 * kPi * k / 9;
    const Point c = detail::polar({-240, 380}, a, 230, 0.4);
    const double rx = p.range(40, 70), ry = p.range(22, 40);
    // A blob takes one radius, so the second goes in as a ratio: rx 50 with ry 30 gives a squash
    // of 0.6.
    p.blob(c, rx, 10, 0.2, 3.4, 0.85, ry / rx);
  }
}
}  // namespace

// Built once on the first call and kept for the life of the program, so callers may hold the
// reference.
const std::vector<std::string_view>& surfaceMoods() {
  static const std::vector<std::string_view> moods = {"sleeping", "watchful", "empty",     "ringed",
                                                      "inverted", "enormous", "trembling", "angry"};
  return moods;
}

// The seed holds the body id alone, so two bodies of one character get different drawings and the
// same body repeats its own. The character must match exactly; one without a branch here, the
// empty string included, gets the plain surface.
std::vector<Stroke> planetSurface(std::string_view bodyId, std::string_view character) {
  Pen p("surface-" + std::string(bodyId), 1);
  if (character == "sleeping")
    sleeping(p);
  else if (character == "watchful")
    watchful(p);
  else if (character == "empty")
    empty(p);
  else if (character == "ringed")
    ringed(p);
  else if (character == "inverted")
    inverted(p);
  else if (character == "trembling")
    trembling(p);
  else if (character == "angry")
    angry(p);
  else
    plain(p);
  // p.out is a member, not a local variable, so without the move the strokes would be copied.
  return std::move(p.out);
}

}  // namespace ostmere
