// The inhabitants of the Inner Lands: a few figure forms built on one standing outline, feet at the
// origin. They are meant to look unfinished, doubled or wrong; none of them has a face to read.
#include <cmath>

#include "scenes/inner/kit.hpp"

namespace ostmere {
namespace {
using inner::kPi;
using inner::Marks;
using inner::Pts;

// Nine points from the left foot over the head to the right foot; the caller closes it.
Pts outline(double t) {
  // Widths hang on r and heights on t, so the figure scales as a whole: for t = 100, r is 28, the
  // feet are at -19.6 and 19.6 and the crown at -80.
  const double r = 0.28 * t;
  return {{-0.7 * r, 0},          {-0.55 * r, -0.42 * t}, {-0.62 * r, -0.62 * t},
          {-0.34 * r, -0.74 * t}, {0, -0.8 * t},          {0.34 * r, -0.74 * t},
          {0.62 * r, -0.62 * t},  {0.55 * r, -0.42 * t},  {0.7 * r, 0}};
}

// Takes its points by value, so the caller's outline is not changed.
Pts moved(Pts pts, double dx) {
  for (Point& p : pts) p.x += dx;
  return pts;
}

// Jitter is a share of the height, so small and tall figures waver alike; the pen width stays
// fixed.
void silhouette(Marks& out, double t, Random& g) { inner::curve(out, outline(t), g, 2, 1, 0.02 * t, true); }

void doubled(Marks& out, double t, Random& g) {
  inner::curve(out, moved(outline(t), -0.06 * t), g, 1.4, 0.9, 0.02 * t, true);
  inner::curve(out, moved(outline(t), 0.06 * t), g, 1.4, 0.45, 0.02 * t, true);
}

// The oval spans 0.78 to 0.94 of the height, so it slightly overlaps the outline's top at 0.8.
void faceless(Marks& out, double t, Random& g) {
  const double r = 0.28 * t;
  inner::curve(out, outline(t), g, 1.6, 0.9, 0.02 * t, true);
  inner::curve(out, inner::ellipse({0, -0.86 * t}, 0.46 * r, 0.08 * t, 14, -kPi / 2), g, 2, 1, 0.012 * t, true);
}

void manyLimbed(Marks& out, double t, Random& g) {
  const Pts all = outline(t);
  // Keeps points 2 to 6, the arch from one flank over the top to the other, and drops the legs.
  // This relies on outline's nine points and their order.
  inner::curve(out, Pts(all.begin() + 2, all.begin() + 7), g, 1.8, 0.95, 0.02 * t);
  for (int k = 0; k < 7; ++k) {
    const double a = kPi * (0.15 + k / 6.0 * 0.7);
    // Even limbs go left and odd ones right, four against three. The middle limb reaches furthest,
    // and the tips drop from 0.425 to 0.075 of the height above ground.
    const double side = k % 2 == 0 ? -1 : 1;
    const Point from{0, -0.5 * t};
    const Point to{side * 0.34 * t * ostmere::sin(a), -0.5 * t + 0.5 * t * (a / kPi)};
    const Point bend{side * 0.22 * t * ostmere::sin(a), -0.5 * t + 0.2 * t * (a / kPi) - 0.04 * t};
    inner::curve(out, {from, bend, to}, g, 1.1, 0.8, 0.02 * t);
  }
}

void partial(Marks& out, double t, Random& g) {
  const double r = 0.28 * t;
  inner::curve(out, {{-0.62 * r, -0.58 * t}, {-0.4 * r, -0.7 * t}, {0.1 * r, -0.74 * t}}, g, 1.6, 0.9, 0.02 * t);
  inner::curve(out, {{-0.2 * r, -0.8 * t}, {0.1 * r, -0.86 * t}, {0.34 * r, -0.8 * t}}, g, 1.4, 0.85, 0.02 * t);
  inner::curve(out, {{0.6 * r, -0.5 * t}, {0.66 * r, -0.36 * t}, {0.5 * r, -0.3 * t}, {0.44 * r, -0.36 * t}}, g, 1.2,
               0.8, 0.015 * t);
  inner::line(out, {{-0.4 * r, 0}, {0.3 * r, 0}}, g, 1, 0.4, 0.01 * t);
}

void leaning(Marks& out, double t, Random& g) {
  const double r = 0.28 * t;
  Pts pts = outline(t);
  // Shifts each point by 0.22 of its height above ground, so the feet stay put: for t = 100 the
  // crown at -80 moves 17.6 to the right.
  for (Point& p : pts) p.x += (-p.y / t) * 0.22 * t;
  inner::curve(out, pts, g, 1.8, 0.95, 0.02 * t, true);
  inner::line(out, {{-r, 0}, {1.4 * r, 0.03 * t}}, g, 0.8, 0.35, 0.01 * t);
}

void column(Marks& out, double t, Random& g) {
  const double r = 0.28 * t;
  for (const int side : {-1, 1}) {
    Pts pts;
    for (int i = 0; i < 9; ++i) {
      const double l = i / 8.0;
      const double dx = jitter(g, 0.14 * r);
      pts.push_back({side * r * (0.8 - 0.3 * l) + dx, -l * t});
    }
    inner::curve(out, pts, g, 1.4, 0.8, 0.02 * t);
  }
  for (int k = 1; k <= 4; ++k) {
    // Repeats the taper used for the sides, so the bands end on them before jitter; change both
    // together.
    const double l = k / 5.0, half = r * (0.8 - 0.3 * l);
    inner::curve(out, {{-half, -l * t}, {0, -l * t + 0.02 * t}, {half, -l * t}}, g, 0.6, 0.28, 0.01 * t);
  }
}

struct Form {
  std::string_view name;
  void (*draw)(Marks&, double, Random&);
};

// Names must be distinct, as innerFigure stops at the first match.
const Form kForms[] = {
    {"silhouette", silhouette}, {"doubled", doubled}, {"faceless", faceless}, {"many-limbed", manyLimbed},
    {"partial", partial},       {"leaning", leaning}, {"column", column},
};

}  // namespace

const std::vector<std::string_view>& innerFigureForms() {
  static const std::vector<std::string_view> forms = [] {
    std::vector<std::string_view> out;
    for (const Form& f : kForms) out.push_back(f.name);
    return out;
  }();
  return forms;
}

std::vector<Stroke> innerFigure(std::string_view form, double height, Random& g) {
  Marks out;
  // The finite test is needed for NaN, which would pass the comparison with zero. A refused height
  // leaves the generator untouched.
  if (!std::isfinite(height) || height <= 0) return out;
  for (const Form& f : kForms)
    if (f.name == form) {
      f.draw(out, height, g);
      break;
    }
  return out;
}

}  // namespace ostmere
