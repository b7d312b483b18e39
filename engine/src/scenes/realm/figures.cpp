// The forms in which realm characters are drawn: a few inked strokes each, in four groups the view
// animates apart (the body breathes, the head sways, the limbs swing). Local units: feet at the
// origin, up is negative y, h the figure's height.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "scenes/realm/realm.hpp"

namespace ostmere {
namespace {

using realm::jit;
using realm::kPi;
using realm::Points;
using realm::rr;

// Handed to curveStroke unscaled, while positions and widths grow with h, so the jitter weighs
// more on a small figure than on a large one.
constexpr double kJ = 0.7;  // the jitter of every figure stroke

// Turns a drawer's proportions into strokes at the figure's size: at h = 200 the anchor (0, -0.72)
// becomes (0, -144) and a w of 0.055 becomes 11. It holds g by reference, so even the const
// methods take values from the caller's generator, and reordering strokes in a drawer changes how
// each one comes out.
struct Pen {
  double h;
  Random& g;
  // A smooth stroke through anchors given in units of h; `w` is a fraction of h.
  Stroke line(const Points& anchors, double w, double o = 0.95, bool closed = false) const {
    Points pts;
    for (const Point& p : anchors) pts.push_back({p.x * h, p.y * h});
    return curveStroke(pts, g, w * h, o, kJ, closed);
  }
  // The same through a box's corners, kept sharp.
  Stroke box(const Points& anchors, double w, double o = 0.95) const {
    Points pts;
    for (const Point& p : anchors) pts.push_back({p.x * h, p.y * h});
    return curveStroke(realm::edged(pts, true, 0.3 * h), g, w * h, o, kJ);
  }
  void scribble(std::vector<Stroke>& out, double x, double y, double r, int passes, double w, double o = 0.95) const {
    detail::addAll(out, scribbleCircle(x * h, y * h, r * h, g, passes), w * h, o);
  }
};

// The trunk, arms and legs shared by humanoid and masked; it adds no head, so the caller must. The
// legs go into body, not limbs, so the arms alone swing. The arms start at the ends of the
// shoulder line, (-0.13, -0.72) and (0.13, -0.72), and have to move with it.
void humanoidFrame(FigureDrawing& f, const Pen& p) {
  f.body.push_back(p.line({{0, -0.42}, {0.01, -0.58}, {0, -0.72}}, 0.055));
  f.body.push_back(p.line({{-0.13, -0.72}, {0.13, -0.72}}, 0.04));
  f.body.push_back(p.line({{-0.12, -0.71}, {-0.1, -0.56}, {-0.07, -0.42}}, 0.03, 0.85));
  f.body.push_back(p.line({{0.12, -0.71}, {0.1, -0.56}, {0.07, -0.42}}, 0.03, 0.85));
  f.body.push_back(p.line({{-0.02, -0.42}, {-0.07, -0.22}, {-0.1, 0}}, 0.045));
  f.body.push_back(p.line({{0.02, -0.42}, {0.07, -0.22}, {0.09, 0}}, 0.045));
  f.limbs.push_back(p.line({{-0.13, -0.72}, {-0.18, -0.61}, {-0.17, -0.5}}, 0.035));
  f.limbs.push_back(p.line({{0.13, -0.72}, {0.19, -0.61}, {0.2, -0.5}}, 0.035));
}

void humanoid(FigureDrawing& f, const Pen& p) {
  humanoidFrame(f, p);
  // A radius of 0.1 around -0.82 puts the chin on the shoulder line at -0.72.
  p.scribble(f.head, 0, -0.82, 0.1, 2, 0.04);
}

void smallCreature(FigureDrawing& f, const Pen& p) {
  f.body.push_back(p.line({{-0.34, -0.5}, {-0.1, -0.62}, {0.16, -0.62}, {0.36, -0.56}}, 0.07));
  f.body.push_back(p.line({{-0.32, -0.42}, {0, -0.3}, {0.32, -0.38}}, 0.05, 0.85));
  p.scribble(f.head, 0.42, -0.66, 0.13, 2, 0.05);
  f.head.push_back(p.line({{0.36, -0.76}, {0.34, -0.92}, {0.42, -0.79}}, 0.04));
  f.head.push_back(p.line({{0.46, -0.78}, {0.52, -0.92}, {0.54, -0.76}}, 0.04));
  for (double x : {-0.28, -0.14, 0.14, 0.28}) {
    // The lean shifts the middle of the leg alone. The foot lands at x + 0.02 on the ground
    // whatever the draw.
    const double lean = jit(p.g, 0.03);
    f.limbs.push_back(p.line({{x, -0.4}, {x + lean, -0.2}, {x + 0.02, 0}}, 0.05));
  }
  f.detail.push_back(p.line({{-0.34, -0.5}, {-0.5, -0.6}, {-0.56, -0.8}}, 0.04, 0.9));
}

// The feelers reach -1.08, so the drawing is taller than its nominal height: 216 units at h = 200.
// Unlike in humanoidFrame, the legs belong to limbs and swing with the arms.
void tallCreature(FigureDrawing& f, const Pen& p) {
  f.body.push_back(p.line({{0, -0.5}, {0.01, -0.7}, {0, -0.86}}, 0.03));
  p.scribble(f.head, 0, -0.93, 0.07, 2, 0.025);
  f.head.push_back(p.line({{-0.03, -0.99}, {-0.07, -1.06}, {-0.12, -1.08}}, 0.015));
  f.head.push_back(p.line({{0.03, -0.99}, {0.07, -1.06}, {0.12, -1.08}}, 0.015));
  f.limbs.push_back(p.line({{-0.01, -0.84}, {-0.18, -0.7}, {-0.2, -0.52}, {-0.24, -0.36}}, 0.02));
  f.limbs.push_back(p.line({{0.01, -0.84}, {0.18, -0.7}, {0.21, -0.52}, {0.26, -0.38}}, 0.02));
  f.limbs.push_back(p.line({{0, -0.5}, {-0.1, -0.3}, {-0.08, -0.14}, {-0.13, 0}}, 0.025));
  f.limbs.push_back(p.line({{0, -0.5}, {0.1, -0.3}, {0.08, -0.14}, {0.13, 0}}, 0.025));
}

void floating(FigureDrawing& f, const Pen& p) {
  p.scribble(f.body, 0, -0.62, 0.2, 1, 0.025, 0.55);
  p.scribble(f.body, 0, -0.62, 0.3, 1, 0.02, 0.3);
  p.scribble(f.head, 0, -0.86, 0.07, 1, 0.03);
  for (int k = 0; k < 3; ++k) {
    const double x = -0.1 + 0.1 * k;
    // The middle of a strand goes one way and its end half as far the other, which gives an
    // S-curve: a sway of 0.04 puts them at x + 0.04 and x - 0.02. The end stays 0.16 above the
    // ground.
    const double sway = jit(p.g, 0.06);
    f.limbs.push_back(p.line({{x, -0.46}, {x + sway, -0.3}, {x - 0.5 * sway, -0.16}}, 0.018, 0.7));
  }
  Points ring;
  // The angle stops one step short of a full turn, because the closed flag joins the last point to
  // the first; a twentieth point would repeat the first. The ring is centred on the origin, at
  // ground level under the floating body.
  for (int i = 0; i < 19; ++i) {
    const double a = 2 * kPi * i / 19;
    ring.push_back({0.13 * ostmere::cos(a), 0.04 * ostmere::sin(a)});
  }
  f.detail.push_back(p.line(ring, 0.012, 0.25, true));
}

void plantLike(FigureDrawing& f, const Pen& p) {
  f.body.push_back(p.line({{0, 0}, {0.02, -0.3}, {-0.01, -0.55}}, 0.07));
  f.body.push_back(p.line({{-0.01, -0.55}, {0, -0.6}}, 0.04));
  // Each leaf leaves the stalk at (0, y), goes out to its tip and comes back to the same point, so
  // it forms a loop without the closed flag. From k = 0 to 4 the leaves climb from -0.3 to -0.54
  // and shorten from 0.26 to 0.18.
  for (int k = 0; k < 5; ++k) {
    const double side = k % 2 ? 1 : -1;
    const double y = -0.3 - 0.06 * k;
    const double len = 0.26 - 0.02 * k;
    f.limbs.push_back(p.line({{0, y},
                              {side * 0.55 * len, y - 0.3 * len - 0.04},
                              {side * len, y - 0.3 - 0.02 * (4 - k)},
                              {side * 0.45 * len, y - 0.1},
                              {0, y}},
                             0.025, 0.9));
  }
  p.scribble(f.head, 0, -0.66, 0.09, 1, 0.035);
  p.scribble(f.head, 0, -0.66, 0.045, 1, 0.03);
  for (int k = 0; k < 5; ++k) {
    // The roots fan from left to right: -cos(a) goes from -0.89 at k = 0 through 0 at k = 2 to
    // 0.89 at k = 4. Their y is positive, so they run below the feet line, by at most 0.06 of h at
    // a len of 0.2.
    const double a = kPi * (0.15 + 0.7 * k / 4.0);
    const double len = rr(p.g, 0.1, 0.2);
    f.detail.push_back(
        p.line({{0, 0}, {-ostmere::cos(a) * 0.5 * len, 0.02}, {-ostmere::cos(a) * len, ostmere::sin(a) * 0.3 * len}},
               0.02, 0.8));
  }
}

void masked(FigureDrawing& f, const Pen& p) {
  humanoidFrame(f, p);
  f.head.push_back(
      p.line({{-0.09, -0.9}, {0, -0.95}, {0.09, -0.9}, {0.08, -0.8}, {0, -0.72}, {-0.08, -0.8}}, 0.03, 0.95, true));
  f.head.push_back(p.line({{-0.06, -0.85}, {-0.02, -0.84}}, 0.02));
  f.head.push_back(p.line({{0.02, -0.84}, {0.06, -0.85}}, 0.02));
  f.detail.push_back(p.line({{-0.05, -0.94}, {-0.1, -1.04}, {-0.16, -1.1}}, 0.02, 0.85));
  f.detail.push_back(p.line({{0.05, -0.94}, {0.1, -1.05}, {0.08, -1.14}}, 0.02, 0.85));
}

// The legs start along the underside of the closed body, and the tail at its first anchor, (-0.42,
// -0.52). Moving the body outline means moving these too, since nothing ties them together in
// code.
void animalLike(FigureDrawing& f, const Pen& p) {
  f.body.push_back(
      p.line({{-0.42, -0.52}, {-0.2, -0.66}, {0.14, -0.66}, {0.32, -0.6}, {0.3, -0.42}, {0, -0.38}, {-0.36, -0.4}},
             0.05, 0.95, true));
  f.head.push_back(p.line({{0.3, -0.6}, {0.44, -0.82}, {0.6, -0.8}, {0.66, -0.72}, {0.48, -0.66}, {0.34, -0.5}}, 0.04));
  f.head.push_back(p.line({{0.46, -0.82}, {0.48, -0.96}, {0.54, -0.83}}, 0.03));
  f.limbs.push_back(p.line({{-0.3, -0.4}, {-0.36, -0.2}, {-0.3, 0}}, 0.045));
  f.limbs.push_back(p.line({{-0.18, -0.39}, {-0.12, -0.22}, {-0.18, -0.12}, {-0.14, 0}}, 0.04));
  f.limbs.push_back(p.line({{0.14, -0.39}, {0.1, -0.2}, {0.12, 0}}, 0.045));
  f.limbs.push_back(p.line({{0.26, -0.42}, {0.32, -0.24}, {0.26, -0.12}, {0.3, 0}}, 0.04));
  f.detail.push_back(p.line({{-0.42, -0.52}, {-0.56, -0.5}, {-0.62, -0.36}}, 0.035, 0.9));
}

void objectCreature(FigureDrawing& f, const Pen& p) {
  f.body.push_back(p.box({{-0.3, -0.16}, {-0.3, -0.72}, {0.3, -0.72}, {0.3, -0.16}}, 0.05));
  f.body.push_back(p.line({{-0.3, -0.44}, {0.3, -0.44}}, 0.03, 0.8));
  f.head.push_back(p.box({{-0.1, -0.72}, {-0.1, -0.9}, {0.1, -0.9}, {0.1, -0.72}}, 0.04));
  // The stroke width of 0.03 is larger than the radius of 0.02, so the circle closes up into a
  // dot.
  p.scribble(f.head, 0.03, -0.82, 0.02, 1, 0.03);
  f.limbs.push_back(p.line({{-0.3, -0.54}, {-0.52, -0.54}}, 0.04));
  f.limbs.push_back(p.line({{0.3, -0.54}, {0.52, -0.54}}, 0.04));
  f.limbs.push_back(p.line({{-0.14, -0.16}, {-0.15, 0}}, 0.05));
  f.limbs.push_back(p.line({{0.14, -0.16}, {0.15, 0}}, 0.05));
}

void armor(FigureDrawing& f, const Pen& p) {
  f.body.push_back(p.line({{-0.15, -0.74}, {0.15, -0.74}, {0.12, -0.52}, {0.08, -0.42}, {-0.08, -0.42}, {-0.12, -0.52}},
                          0.045, 0.95, true));
  f.body.push_back(p.line({{-0.13, -0.64}, {0, -0.61}, {0.13, -0.64}}, 0.025, 0.8));
  f.body.push_back(p.line({{-0.11, -0.54}, {0, -0.51}, {0.11, -0.54}}, 0.025, 0.8));
  f.head.push_back(p.line({{-0.08, -0.76}, {-0.09, -0.9}, {0, -0.97}, {0.09, -0.9}, {0.08, -0.76}}, 0.04, 0.95, true));
  f.head.push_back(p.line({{-0.06, -0.86}, {0.06, -0.86}}, 0.025));
  f.limbs.push_back(p.line({{-0.15, -0.72}, {-0.21, -0.6}, {-0.2, -0.48}}, 0.04));
  f.limbs.push_back(p.line({{0.15, -0.72}, {0.22, -0.62}, {0.24, -0.52}}, 0.04));
  f.limbs.push_back(p.line({{-0.05, -0.42}, {-0.08, -0.22}, {-0.09, 0}}, 0.05));
  f.limbs.push_back(p.line({{0.05, -0.42}, {0.08, -0.22}, {0.09, 0}}, 0.05));
  // The shaft passes x = 0.25 at half height, next to the end of the right arm at (0.24, -0.52),
  // so the arm appears to hold it. It is in detail, a different group from the arm.
  f.detail.push_back(p.line({{0.25, -0.04}, {0.25, -0.5}, {0.24, -0.9}}, 0.025));
  f.detail.push_back(p.line({{0.21, -0.9}, {0.24, -1.02}, {0.27, -0.9}}, 0.025, 0.95, true));
}

void crystalline(FigureDrawing& f, const Pen& p) {
  const Points bodyPts{{-0.08, 0}, {-0.2, -0.36}, {-0.14, -0.7}, {0, -0.8}, {0.15, -0.68}, {0.2, -0.34}, {0.08, 0}};
  f.body.push_back(p.box(bodyPts, 0.04));
  f.body.push_back(p.line({{-0.2, -0.36}, {0.02, -0.44}, {0.15, -0.68}}, 0.02, 0.7));
  f.body.push_back(p.line({{0.02, -0.44}, {0.08, 0}}, 0.02, 0.7));
  for (int k = 0; k < 4; ++k) {
    const double y = -rr(p.g, 0.25, 0.7);
    const double side = k % 2 ? 1 : -1;
    const double len = rr(p.g, 0.08, 0.18);
    const double a = rr(p.g, -0.5, 0.5);
    // Sets the root of a spike near the body's edge, which is widest around y = -0.4: there bx is
    // 0.18, at y = -0.7 it is 0.15. With side -1, len 0.1 and a 0.5, a spike at y = -0.4 has its
    // tip at (-0.28, -0.49).
    const double bx = side * (0.18 - 0.1 * std::abs(y + 0.4));
    f.limbs.push_back(p.line({{bx, y + 0.03}, {bx + side * len, y - len * a - 0.04}, {bx, y - 0.04}}, 0.025));
  }
  f.head.push_back(p.line({{-0.08, -0.78}, {0, -0.96}, {0.08, -0.78}}, 0.035));
}

void shrouded(FigureDrawing& f, const Pen& p) {
  Points hem;
  // The hem starts at (-0.22, -0.01), exactly where the left side of the cloak begins, and ends at
  // x = 0.22 under the right side. Its wave keeps y between -0.03 and 0.01.
  for (int k = 0; k < 9; ++k) hem.push_back({-0.22 + 0.44 * k / 8.0, -0.02 * ostmere::sin(1.7 * k) - 0.01});
  f.body.push_back(p.line({{-0.22, -0.01}, {-0.18, -0.4}, {-0.12, -0.7}, {-0.04, -0.86}}, 0.045));
  f.body.push_back(p.line({{0.22, -0.01}, {0.18, -0.4}, {0.12, -0.7}, {0.04, -0.86}}, 0.045));
  f.body.push_back(p.line(hem, 0.03, 0.85));
  f.head.push_back(p.line({{-0.12, -0.7}, {-0.12, -0.86}, {0, -0.97}, {0.12, -0.86}, {0.12, -0.7}}, 0.04));
  f.head.push_back(p.line({{-0.06, -0.78}, {0, -0.74}, {0.06, -0.78}}, 0.02, 0.6));
  f.detail.push_back(p.line({{-0.05, -0.62}, {-0.07, -0.3}, {-0.08, -0.04}}, 0.02, 0.6));
  f.detail.push_back(p.line({{0.06, -0.55}, {0.07, -0.25}, {0.1, -0.03}}, 0.02, 0.6));
}

void manyLegged(FigureDrawing& f, const Pen& p) {
  f.body.push_back(
      p.line({{-0.44, -0.38}, {-0.2, -0.5}, {0.14, -0.52}, {0.36, -0.44}, {0.34, -0.34}, {0, -0.3}, {-0.38, -0.32}},
             0.045, 0.95, true));
  for (int k = 0; k < 8; ++k) {
    // The integer division k / 2 is intended: it gives both legs of a pair the same x, at -0.36,
    // -0.14, 0.08 and 0.30, while k % 2 sends one to each side. The knee rises above the root
    // before the leg comes down to the ground.
    const double x = -0.36 + 0.66 * (k / 2) / 3.0;
    const double side = k % 2 ? 1 : -1;
    const double knee = rr(p.g, 0.12, 0.2);
    f.limbs.push_back(p.line({{x, -0.34}, {x + side * 0.08, -0.34 - knee}, {x + side * 0.14, 0}}, 0.025));
  }
  p.scribble(f.head, 0.42, -0.44, 0.09, 2, 0.035);
}

using FormDrawer = void (*)(FigureDrawing&, const Pen&);
// The one place where a form's name is tied to its drawer. The order here is also the order
// figureForms reports. The table is built on the first call and lives until the program ends, so
// the returned reference stays valid.
const std::vector<std::pair<std::string_view, FormDrawer>>& formTable() {
  static const std::vector<std::pair<std::string_view, FormDrawer>> table{
      {"humanoid", humanoid},
      {"smallCreature", smallCreature},
      {"tallCreature", tallCreature},
      {"floating", floating},
      {"plantLike", plantLike},
      {"masked", masked},
      {"animalLike", animalLike},
      {"objectCreature", objectCreature},
      {"armor", armor},
      {"crystalline", crystalline},
      {"shrouded", shrouded},
      {"manyLegged", manyLegged},
  };
  return table;
}

}  // namespace

const std::vector<std::string_view>& figureForms() {
  // Taken from formTable once, so a form added there appears here without a second list to
  // maintain.
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> out;
    for (const auto& [name, draw] : formTable()) out.push_back(name);
    return out;
  }();
  return names;
}

// An unknown form falls back to humanoid rather than failing. The hand position is scaled by hand
// because it does not pass through Pen: at height 200 it is (60, -84), the same for each form.
FigureDrawing figureForm(std::string_view form, double height, Random& g) {
  FormDrawer draw = humanoid;
  for (const auto& [name, drawer] : formTable())
    if (name == form) draw = drawer;
  FigureDrawing f;
  f.height = height;
  // A carried piece sits at the figure's right hand.
  f.hand = {0.3 * height, -0.42 * height};
  draw(f, Pen{height, g});
  return f;
}

}  // namespace ostmere
