// The few strange marks every tableau carries (a ring in the air, a row of ticks, a door standing on
// nothing), and the near-field foregrounds of the realms that have one.
#include <algorithm>
#include <cmath>

#include "scenes/realm/realm.hpp"

namespace ostmere::realm {
namespace {

using detail::polar;
using detail::straight;
using detail::stroked;
using detail::tick;

void ring(std::vector<Stroke>& out, double fx, double fy, double r, Random& g) {
  const Points pts = detail::arc({fx * W, fy * H}, r, r, 0, 2 * kPi, 37);
  out.push_back(ln(pts, g, 0.8, 0.22));
}

// The span is a fraction of the box width and is cut into `count` steps with a mark at the start
// of each, so the last mark stands one step short of the end: 7 marks over 0.1 are 160 / 7, about
// 22.9 units, apart.
void ticks(std::vector<Stroke>& out, double fx, double fy, int count, double span, Random& g) {
  const double x0 = fx * W, y0 = fy * H, step = span * W / count;
  for (int k = 0; k < count; ++k) {
    const double y = y0 + 6 * ostmere::sin(1.7 * k);
    const double len = 10 + 6 * g();
    out.push_back(ln({{x0 + k * step, y}, {x0 + k * step, y - len}}, g, 1, 0.4));
  }
  // The base line overshoots the span by 6 units at both ends and climbs 4 units from left to
  // right.
  out.push_back(ln({{x0 - 6, y0 + 8}, {x0 - 6 + span * W + 12, y0 + 8 - 4}}, g, 0.8, 0.34));
}

// `size` is the width and the height is twice that. With 0.2, 0.8 and 26 the foot is at (320, 720)
// and the lintel at y 668, before the corners are shaken.
void doorway(std::vector<Stroke>& out, double fx, double fy, double size, Random& g) {
  const double x = fx * W, y = fy * H;
  Points door{{x - size / 2, y}, {x - size / 2, y - 2 * size}, {x + size / 2, y - 2 * size}, {x + size / 2, y}};
  for (Point& p : door) {
    // The two draws go into named values so that x takes its number from g before y does; swapping
    // them would change the picture a seed gives.
    const double dx = rr(g, -1, 1);
    const double dy = rr(g, -1, 1);
    p = {p.x + dx, p.y + dy};
  }
  // The polygon is left open, so the two posts and the lintel are drawn but no bottom side; the
  // wider line below serves as the sill.
  out.push_back(ln(edged(door), g, 1.8, 0.85));
  out.push_back(straight({{x + 0.28 * size, y - size}, {x + 0.28 * size, y - size + 3}}, 1.8, 0.85));
  out.push_back(ln({{x - 0.8 * size, y + 1}, {x + 0.8 * size, y + 1}}, g, 0.9, 0.4));
}

// Two passes over the same sine, the second 3 units lower, thinner and fainter. Each anchor draws
// its own wobble, so the gap between the lines varies along their length.
void waverLines(std::vector<Stroke>& out, Random& g) {
  for (int k = 0; k < 2; ++k) {
    Points pts;
    for (double x = -70; x <= W + 70; x += 70) {
      const double wobble = (g() - 0.5) * 5;
      pts.push_back({x, 0.36 * H + 9 * ostmere::sin(x / 260) + wobble + 3 * k});
    }
    out.push_back(ln(pts, g, k == 0 ? 1 : 0.5, k == 0 ? 0.3 : 0.16));
  }
}

void growthRings(std::vector<Stroke>& out, Random& g) {
  const Point c{0.2 * W, 0.82 * H};
  for (int k = 6; k >= 1; --k) {
    const double r = 30.0 * k / 6;
    Points pts;
    // The angle stops one step short of the full turn because the curve is drawn closed; repeating
    // the first anchor would put two differently shaken points at the seam.
    for (int i = 0; i < 29; ++i) {
      const double a = 2 * kPi * i / 29;
      const double noise = 1 + rr(g, -0.045, 0.045);
      pts.push_back({c.x + ostmere::cos(a) * r * noise, c.y + ostmere::sin(a) * r * noise * 0.62});
    }
    const bool outer = k == 6;
    out.push_back(ln(pts, g, outer ? 1.4 : 0.7, outer ? 0.6 : 0.32, 0.3, true));
  }
  out.push_back(ln({{c.x + 6, c.y - 2}, {c.x + 22, c.y + 5}}, g, 0.8, 0.5, 0.3));
}

// ---- Near fields ----

void autumnal(std::vector<Stroke>& out, Random& g) {
  // The band is centred on y 792 and is about `t`, 49.5 units, thick; the offsets of both edges
  // below are fractions of `t`, so it can be thickened in one place.
  const double y = 0.88 * H, t = 0.055 * H;
  const Points top{{-40, y - 0.5 * t}, {0.3 * W, y - 0.6 * t}, {0.62 * W, y - 0.4 * t}, {W + 40, y - 0.55 * t}};
  const Points bottom{{-40, y + 0.5 * t}, {0.3 * W, y + 0.45 * t}, {0.62 * W, y + 0.6 * t}, {W + 40, y + 0.5 * t}};
  // The top edge runs left to right and the bottom is appended backwards, which makes one outline
  // that doesn't cross itself.
  Points body = top;
  body.insert(body.end(), bottom.rbegin(), bottom.rend());
  out.push_back(hide(body));
  SketchOptions so;
  so.jitter = 1.6;
  so.step = 18;
  so.passes = 1;
  detail::addAll(out, sketchStroke(top, g, so), 4, 0.92);
  detail::addAll(out, sketchStroke(bottom, g, so), 3, 0.88);
  for (int k = 0; k < 26; ++k) {
    const double x = rr(g, 0, W);
    // Grain stays within 0.3 of `t` from the middle, inside the nearest edge anchors at 0.4 above
    // and 0.45 below.
    const double dy = rr(g, -0.3, 0.3) * t;
    const double len = rr(g, 18, 60);
    out.push_back(ln({{x, y + dy}, {x + 0.5 * len, y + dy + 1.5}, {x + len, y + dy}}, g, 0.9, 0.6, 0.5));
  }
  for (double bx : {0.3 * W, 0.68 * W}) {
    const double reach = rr(g, 0.16, 0.26) * H;
    const double lean = jit(g, 60);
    const Points limb{{bx, y - 0.45 * t}, {bx + 0.4 * lean, y - 0.5 * reach}, {bx + lean, y - reach}};
    out.push_back(ln(limb, g, 2.6, 0.9, 1));
    for (int k = 0; k < 5; ++k) {
      // Twigs sit at the middles of five equal parts of the limb's upper stretch, 0.1, 0.3 up to
      // 0.9 of the way, on alternating sides.
      const Point at = lerpPoint(limb[1], limb[2], (k + 0.5) / 5);
      const double side = k % 2 ? 1 : -1;
      const double len = rr(g, 16, 40);
      out.push_back(ln({at, {at.x + side * 0.7 * len, at.y - 0.6 * len}}, g, 1, 0.8, 0.5));
    }
  }
  for (int k = 0; k < 46; ++k) {
    const double x = rr(g, -10, W + 10);
    // The marks begin at 0.6 of `t` below the middle, which is the lowest anchor of the band's
    // bottom edge, so they scatter over the ground under it.
    const double ly = rr(g, y + 0.6 * t, H + 6);
    const double s = rr(g, 3, 7);
    out.push_back(ln({{x - s, ly - 0.6 * s}, {x, ly}, {x + s, ly - 0.6 * s}}, g, 1, 0.75, 0.3));
  }
}

// Everything hangs from the waterline near y 720: the paper runs from it to below the box, and
// ripples and stalks are placed by their distance beneath it.
void deadFlora(std::vector<Stroke>& out, Random& g) {
  const double y = 0.8 * H;
  const Points water{{-40, y}, {0.35 * W, y + 3}, {0.7 * W, y - 2}, {W + 40, y + 1}};
  Points cover = water;
  cover.push_back({W + 40, H + 40});
  cover.push_back({-40, H + 40});
  out.push_back(hide(cover));
  out.push_back(ln(water, g, 1.8, 0.85, 1));
  for (int k = 0; k < 16; ++k) {
    const double x = rr(g, 0, W);
    const double ry = y + rr(g, 8, 0.18 * H);
    const double len = rr(g, 20, 90);
    out.push_back(ln({{x, ry}, {x + len, ry}}, g, 0.7, 0.35, 0.6));
  }
  for (int k = 0; k < 30; ++k) {
    const double x = rr(g, 0, W);
    const double foot = y + rr(g, 4, 60);
    const double h = rr(g, 50, 190);
    const double bend = jit(g, 26);
    const Point tip{x + bend, foot - h};
    out.push_back(ln({{x, foot}, {x + 0.3 * bend, foot - 0.55 * h}, tip}, g, 1.3, 0.85, 0.5));
    // About two stalks in five end in a short thick stroke across the tip. The test takes a number
    // from g for each stalk, but the stroke takes more only when it is drawn, so changing the
    // threshold alters the stalks that follow.
    if (g() < 0.4) out.push_back(ln({{tip.x, tip.y + 12}, {tip.x + 0.05 * bend, tip.y - 4}}, g, 3.6, 0.95, 0.2));
  }
}

// Four tapering shapes rise from below the box, 92 units apart at the base. Their leans go from
// 0.1 to -0.24 radians, so the first tilts right and the other three tilt left.
void titan(std::vector<Stroke>& out, Random& g) {
  static constexpr double kLength[4] = {0.4, 0.52, 0.46, 0.3};
  static constexpr double kLean[4] = {0.1, -0.04, -0.14, -0.24};
  for (int k = 0; k < 4; ++k) {
    const double len = kLength[k] * H;
    const double hw = 34 - 2 * k;
    const Point base{0.05 * W + 92 * k, H + 30};
    // Since y grows downward, a lean of 0 gives the direction (0, -1), straight up, and the normal
    // (1, 0), to the right. All later points are built in this frame, so they follow the lean.
    const Point dir{ostmere::sin(kLean[k]), -ostmere::cos(kLean[k])};
    const Point nrm{-dir.y, dir.x};
    // `f` is the part of the length from the base, `side` the part of the half width (-1 left, 1
    // right), and `taper` narrows that width. The tip at f = 1 spans 0.4 * 0.8, or 0.32, of the
    // half width each way.
    auto at = [&](double f, double side, double taper) {
      return Point{base.x + dir.x * len * f + nrm.x * side * hw * taper,
                   base.y + dir.y * len * f + nrm.y * side * hw * taper};
    };
    const Points left{at(0, -1, 1), at(0.5, -1, 0.98), at(0.9, -1, 0.88), at(1, -0.4, 0.8)};
    const Points right{at(1, 0.4, 0.8), at(0.9, 1, 0.88), at(0.5, 1, 0.98), at(0, 1, 1)};
    Points body = left;
    body.insert(body.end(), right.begin(), right.end());
    out.push_back(hide(body));
    out.push_back(ln(body, g, 3.2, 0.92, 1.2, true));
    for (double f : {0.34, 0.62}) {
      out.push_back(ln({at(f, -0.7, 1), at(f + 0.015, 0, 1), at(f, 0.7, 1)}, g, 1.2, 0.75, 0.6));
      out.push_back(ln({at(f + 0.03, -0.5, 1), at(f + 0.04, 0.5, 1)}, g, 0.8, 0.55, 0.6));
    }
    // Shading covers only the strip from 0.2 of the half width to the right edge.
    localHatch(out, {at(0, 0.2, 1), at(0.9, 0.2, 0.9), at(0.9, 1, 0.88), at(0, 1, 1)}, g, 70, 6, 0.45);
  }
  for (int k = 0; k < 26; ++k) {
    const double x = rr(g, 0, 0.5 * W);
    const double y = rr(g, 0.4 * H, H);
    const double dx = rr(g, -4, 4);
    out.push_back(tick({x, y}, {dx, 4 + 5 * g()}, 1, 0.5));
  }
}

void rebirth(std::vector<Stroke>& out, Random& g) {
  const Point c{0.74 * W, 0.72 * H};
  const double rx = 0.26 * W, ry = 0.075 * H;
  const Points face = detail::arc(c, rx, ry, 0, 2 * kPi, 41);
  // With y downward the angles 0 to pi trace the lower rim, from right to left; the two added
  // points carry it below the box. The upper half of the ellipse is covered by the separate paper
  // of `face`.
  Points body = detail::arc(c, rx, ry, 0, kPi, 21);
  body.push_back({c.x - rx, H + 40});
  body.push_back({c.x + rx, H + 40});
  out.push_back(hide(body, false));
  out.push_back(hide(face, false));
  out.push_back(ln(face, g, 2.8, 0.92, 1, true));
  out.push_back(ln({{c.x - rx, c.y}, {c.x - rx - 6, H + 20}}, g, 2.6, 0.9, 1));
  out.push_back(ln({{c.x + rx, c.y}, {c.x + rx + 8, H + 20}}, g, 2.6, 0.9, 1));
  for (int k = 1; k <= 8; ++k) {
    // Dividing by 9 while counting to 8 keeps the outermost inner ring at 8/9 of the rim.
    const double f = k / 9.0;
    Points ringPts;
    for (int i = 0; i < 33; ++i) {
      const double a = 2 * kPi * i / 33;
      const double noise = 1 + jit(g, 0.03);
      ringPts.push_back({c.x + ostmere::cos(a) * rx * f * noise, c.y + ostmere::sin(a) * ry * f * noise});
    }
    out.push_back(ln(ringPts, g, 0.7, 0.45, 0.3, true));
  }
  for (int k = 0; k < 22; ++k) {
    const double x = c.x - rx + (k + 0.5) / 22 * 2 * rx;
    const double u = (x - c.x) / rx;
    // The vertical lines start just under the front rim, found from the ellipse equation: in the
    // middle u is 0 and the rim is at 648 + 67.5 = 715.5. The clamp keeps a rounding error at u
    // near 1 from giving the root of a negative number.
    const double top = c.y + ry * std::sqrt(std::max(0.0, 1 - u * u));
    const double len = rr(g, 30, 110);
    out.push_back(ln({{x, top + 4}, {x + jit(g, 4), top + 4 + len}}, g, 0.9, 0.6, 0.5));
  }
  for (int k = 0; k < 7; ++k) {
    const double x = c.x + jit(g, 0.7 * rx);
    const double y = c.y + jit(g, 0.5 * ry);
    const double h = rr(g, 14, 30);
    out.push_back(ln({{x, y}, {x + 1, y - h}}, g, 1, 0.85, 0.3));
    for (int l = 0; l < 3; ++l) {
      const double side = l == 1 ? 1 : -1;
      // Three leaves sit at 0.55, 0.77 and 0.99 of the sprout's height, the middle one to the
      // right and the others to the left; the outline returns to its own start.
      const Point at{x + 1, y - h * (0.55 + 0.22 * l)};
      out.push_back(ln({at, {at.x + side * 5, at.y - 5}, {at.x + side * 9, at.y - 3}, {at.x + side * 4, at.y + 1}, at},
                       g, 0.8, 0.85, 0.2));
    }
  }
}

void outerDrift(std::vector<Stroke>& out, Random& g) {
  const double px = 0.16 * W, top = 0.62 * H;
  const Points post{{px - 16, H + 20}, {px - 14, top}, {px + 14, top - 4}, {px + 16, H + 20}};
  out.push_back(hide(post, false));
  out.push_back(ln({{px - 16, H + 20}, {px - 14, top}}, g, 3.2, 0.95, 0.8));
  out.push_back(ln({{px + 16, H + 20}, {px + 14, top - 4}}, g, 3.2, 0.95, 0.8));
  out.push_back(ln({{px - 18, top + 2}, {px, top - 8}, {px + 18, top - 2}}, g, 2.2, 0.9, 0.6));
  localHatch(out, post, g, 80, 5, 0.45);
  Point at{px + 16, top + 30};
  for (int k = 0; k < 16 && at.x < W + 20 && at.y < H + 20; ++k) {
    const double f = k / 15.0;
    const double dx = rr(g, 22, 30);
    // The drop per link goes from 22 down to -10, so the chain sinks through k = 10 (0.67) and
    // climbs from k = 11 (-1.47). Over all 16 links it ends 96 units below where it began.
    const double dy = 16 * (1 - 2 * f) + 6;
    scribble(out, at.x + dx / 2, at.y + dy / 2, 9, g, 1, 1.6, 0.85);
    at = {at.x + dx, at.y + dy};
  }
}

void dreamGrove(std::vector<Stroke>& out, Random& g) {
  for (int side = 0; side < 2; ++side) {
    const double x = side == 0 ? 0.09 * W : 0.93 * W;
    const double hw = 40;
    const double eyeY = side == 0 ? 0.36 * H : 0.52 * H;
    const Points left{{x - hw - 12, H + 20}, {x - hw + 4, 0.5 * H}, {x - hw, -20}};
    const Points right{{x + hw + 12, H + 20}, {x + hw - 4, 0.5 * H}, {x + hw, -20}};
    Points body = left;
    body.insert(body.end(), right.rbegin(), right.rend());
    out.push_back(hide(body));
    out.push_back(ln(left, g, 3, 0.95, 1));
    out.push_back(ln(right, g, 3, 0.95, 1));
    for (int k = 0; k < 16; ++k) {
      const double y = rr(g, 0, H);
      // No bark stroke starts within 30 units of the eye's height. A skipped stroke has used one
      // number from g instead of its full share, so moving the eye also shifts the bark after it.
      if (std::abs(y - eyeY) < 30) continue;
      const double bx = x + jit(g, 0.7 * hw);
      const double len = rr(g, 16, 50);
      out.push_back(ln({{bx, y}, {bx + 2, y + len}}, g, 0.9, 0.6, 0.5));
    }
    out.push_back(ln({{x - 24, eyeY}, {x, eyeY - 13}, {x + 24, eyeY}}, g, 1.6, 0.9, 0.4));
    out.push_back(ln({{x - 24, eyeY}, {x, eyeY + 12}, {x + 24, eyeY}}, g, 1.6, 0.9, 0.4));
    scribble(out, x, eyeY, 5.5, g, 2, 1.4, 0.95);
  }
}

void thalrose(std::vector<Stroke>& out, Random& g) {
  for (int side = 0; side < 2; ++side) {
    const double cx = side == 0 ? -20 : W + 20;
    // `in` points from the box edge toward the middle, so one set of formulas serves both sides.
    const double in = side == 0 ? 1 : -1;
    for (int k = 0; k < 7; ++k) {
      const double reach = rr(g, 0.12, 0.32) * W;
      const double rise = rr(g, 0.12, 0.4) * H;
      const Points cane{{cx, H + 20},
                        {cx + in * 0.35 * reach, H - 0.9 * rise},
                        {cx + in * 0.75 * reach, H - rise},
                        {cx + in * reach, H - 0.55 * rise}};
      out.push_back(ln(cane, g, 2.4 - 0.15 * k, 0.9, 1));
      const Points along = resample(cane, 24);
      // Thorns begin at the second resampled point, leaving the root bare, and alternate up and
      // down along the cane.
      for (std::size_t i = 1; i < along.size(); ++i) {
        const double up = i % 2 ? -1 : 1;
        out.push_back(straight({along[i], {along[i].x + in * 6, along[i].y + up * 7}}, 1, 0.85));
      }
    }
  }
}

}  // namespace

// The four numbers mean different things by kind: `a` and `b` are the place as fractions of the
// box, `c` is the ring's radius, the number of ticks or the door's width, and `d` is the span of
// the ticks. The last two kinds have fixed places and ignore them all.
void drawStrange(std::vector<Stroke>& out, const StrangeMark& m, Random& g) {
  using K = StrangeMark::Kind;
  switch (m.kind) {
    case K::Ring:
      ring(out, m.a, m.b, m.c, g);
      break;
    case K::Ticks:
      ticks(out, m.a, m.b, static_cast<int>(m.c), m.d, g);
      break;
    case K::Doorway:
      doorway(out, m.a, m.b, m.c, g);
      break;
    case K::WaverLines:
      waverLines(out, g);
      break;
    case K::GrowthRings:
      growthRings(out, g);
      break;
    case K::None:
      break;
  }
}

// Slugs are compared exactly, so an older spelling must be made canonical first or it draws
// nothing. In that case g is left untouched.
void drawNearField(std::vector<Stroke>& out, std::string_view slug, Random& g) {
  if (slug == "autumnal-realm")
    autumnal(out, g);
  else if (slug == "dead-flora-realm")
    deadFlora(out, g);
  else if (slug == "titan-age")
    titan(out, g);
  else if (slug == "rebirth")
    rebirth(out, g);
  else if (slug == "outer-drift")
    outerDrift(out, g);
  else if (slug == "dream-grove")
    dreamGrove(out, g);
  else if (slug == "thalrose")
    thalrose(out, g);
}

}  // namespace ostmere::realm
