// The plate's overlays: what changes with progress or moves (finding marks and rings, portals,
// revealed corrections, pieces on the ground, the wormhole, the ghost ship). The plate view places
// and fades them; these are their shapes.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "glyphs/draw.hpp"
#include "glyphs/drawers.hpp"
#include "scenes/drawers.hpp"
#include "ostmere/terrain.hpp"

namespace ostmere {
namespace {
using namespace detail;

Random keyed(std::string_view key) { return seededRandom(hashString(key)); }

// A number as JavaScript's String(n) writes it, for keys built from numbers.
std::string jsNumber(double v) {
  if (std::isfinite(v) && v == std::trunc(v) && std::abs(v) < 1e15) {
    char buf[32];
    // Minus zero is folded into plain zero, since printf would write -0 where JavaScript writes 0.
    std::snprintf(buf, sizeof buf, "%.0f", v == 0 ? 0.0 : v);
    return buf;
  }
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  char buf[40];
  // Tries more and more digits until the text reads back as the same double, which gives the
  // shortest form: 0.25 fails as 0.2 with one digit and passes with two. Seventeen digits are
  // enough for a double, so the loop ends on a match.
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*g", precision, v);
    if (std::strtod(buf, nullptr) == v) break;
  }
  return buf;
}

constexpr const char* kDeepBlue = "#0A1A5C";
constexpr const char* kNeonRed = "#FF1F3D";
constexpr const char* kCoreBlack = "#05060A";

Stroke coloured(Stroke s, const char* colour) {
  s.colour = colour;
  return s;
}
}  // namespace

std::vector<Stroke> findingMarks(const std::vector<OverlayFinding>& findings) {
  std::vector<Stroke> out;
  for (const OverlayFinding& f : findings) {
    Random g = keyed(f.id);
    if (f.kind == "tower" || f.kind == "ruin")
      append(out, ruinGlyph(f.at.x, f.at.y, f.kind == "tower" ? 11 : 8, g).paths);
    else
      append(out, findingGlyph(f.at.x, f.at.y, f.kind, g).paths);
  }
  return out;
}

std::vector<std::string> foundRings(const std::vector<OverlayFinding>& found) {
  std::vector<std::string> out;
  for (const OverlayFinding& f : found) {
    // The prefix gives the ring a different seed from the mark that findingMarks draws for the
    // same id.
    Random g = keyed("f-" + f.id);
    for (std::string& d : scribbleCircle(f.at.x, f.at.y - 20, 4.5, g, 1)) out.push_back(std::move(d));
  }
  return out;
}

// Two half circles of radius 34 round the origin. A single arc that ends where it starts would
// draw nothing, so the circle has to be split.
std::string foundPulsePath() { return "M -34 0 A 34 34 0 1 0 34 0 A 34 34 0 1 0 -34 0 Z"; }

PortalLayers portalDrawings(const std::vector<OverlayPortal>& portals, const std::vector<std::string>& granted) {
  PortalLayers out;
  for (const OverlayPortal& p : portals) {
    const bool open = std::find(granted.begin(), granted.end(), p.id) != granted.end();
    // A portal on the opened layer stays out until its id is granted, and then lands in near, as
    // does any layer other than mid. Portals of other layers are drawn either way, with open
    // passed on to the glyph.
    if (p.layer == "opened" && !open) continue;
    Random g = keyed(p.id);
    append(p.layer == "mid" ? out.mid : out.near, portalGlyph(p.form, p.at.x, p.at.y, 46, g, open));
  }
  return out;
}

std::vector<Stroke> revealedDrawings(const std::vector<std::pair<std::string, std::string>>& completed) {
  std::vector<Stroke> out;
  for (const auto& [id, realmSlug] : completed) append(out, surveyCorrection(id, surveySeat(realmSlug)));
  return out;
}

std::vector<Stroke> groundPieces(const std::vector<OverlayPiece>& pieces) {
  std::vector<Stroke> out;
  for (const OverlayPiece& p : pieces) {
    Random g = keyed(p.id);
    append(out, translateStrokes(pieceDrawing(p.form, p.index, p.count, 34, g), p.at));
  }
  return out;
}

// Tries up to 48 random points and takes the first on land, falling back to the ladder when none
// is. The key is made from step, so a step of 3 seeds from wormhole-3, and the same step and
// outline give the same place. With g() from 0 to 1, x runs from 340 to 5548 and y from 340 to
// 3500.
Point wormholeAt(const std::vector<Point>& outline, double step, Point ladder) {
  Random g = keyed("wormhole-" + jsNumber(step));
  for (int k = 0; k < 48; ++k) {
    const double x = 340 + g() * 5208;
    const double y = 340 + g() * 3160;
    if (onLand({x, y}, outline)) return {x, y};
  }
  return ladder;
}

std::vector<Stroke> wormholeDrawing() {
  constexpr double S = 62;
  Random g = keyed("the-wormhole");
  std::vector<Stroke> out;
  Points core;
  // Twenty-seven points at steps of 1/27 of a turn: the last stops one step short, because the
  // closed path joins back to the first by itself.
  for (int k = 0; k <= 26; ++k) {
    const double a = 2 * kPi * k / 27;
    const double r = 0.3 * S * (1 + 0.1 * ostmere::sin(3 * a) + rr(g, -0.05, 0.05));
    core.push_back({ostmere::cos(a) * r, ostmere::sin(a) * r * 0.88});
  }
  Stroke body = filled(smoothPath(core, true), 1);
  out.push_back(coloured(std::move(body), kCoreBlack));
  for (int k = 0; k <= 10; ++k) {
    const double r = k / 10.0;
    const double radius = S * (1 - 0.72 * r), squash = 0.88 - 0.26 * r, twist = 1.5 * r;
    // Between 82% and 94% of a full turn, so a gap is left in the ring, and the random start
    // spreads the gaps around.
    const double sweep = 2 * kPi * (0.82 + rr(g, 0, 0.12));
    const double start = rr(g, 0, 2 * kPi);
    Points ring;
    for (int j = 0; j <= 30; ++j) {
      const double t = sweep * j / 30;
      const double u = static_cast<double>(j) / 30;
      const double a = start + t + twist * u * u;
      const double rad = radius * (1 + 0.035 * ostmere::sin(4 * t + k)) * (1 - 0.1 * u);
      ring.push_back({ostmere::cos(a) * rad, ostmere::sin(a) * rad * squash});
    }
    const bool blue = r < 0.55;
    out.push_back(coloured(curveStroke(ring, g, 2.4 - 1.1 * r, blue ? 0.55 + 0.5 * r : 0.95, 0.012 * S),
                           blue ? kDeepBlue : kNeonRed));
  }
  for (int k = 0; k < 22; ++k) {
    const double a = rr(g, 0, 2 * kPi);
    const double from = S * rr(g, 1.08, 1.75), len = S * rr(g, 0.12, 0.4);
    const double w = rr(g, 0.5, 1.1), o = rr(g, 0.2, 0.5);
    const Point p0{ostmere::cos(a) * from, ostmere::sin(a) * from * 0.9};
    const Point p1{ostmere::cos(a) * (from + len), ostmere::sin(a) * (from + len) * 0.9};
    out.push_back(coloured(straight({p0, p1}, w, o), kDeepBlue));
  }
  for (int k = 0; k < 3; ++k) {
    const double a = rr(g, 0, 2 * kPi);
    // Taking 0.16 off the upper bound leaves room for the dash's own length, so its outer end
    // stays within 1.9 * S, about 118.
    const double from = S * rr(g, 1.2, 1.9 - 0.16);
    const Point p0{ostmere::cos(a) * from, ostmere::sin(a) * from};
    const Point p1{ostmere::cos(a) * (from + 0.16 * S), ostmere::sin(a) * (from + 0.16 * S)};
    out.push_back(coloured(straight({p0, p1}, 1.3, 0.8), kNeonRed));
  }
  return out;
}

std::vector<Stroke> shipMark() {
  Random g = keyed("ghost-ship-mark");
  std::vector<Stroke> out;
  out.push_back(curve({{-46, 0}, {-18.4, 7.82}, {22.08, 7.36}, {46, -0.92}}, g, 0.5, 1.5, 0.92));
  out.push_back(curve({{-42, -1.2}, {0, 0.4}, {42, -1.6}}, g, 0.4, 1.1, 0.7));
  const double xs[3] = {-23.92, 1.84, 25.76}, hs[3] = {36.8, 47.84, 33.12};
  for (int k = 0; k < 3; ++k) out.push_back(line({{xs[k], 0}, {xs[k] - 0.09 * hs[k], -hs[k]}}, g, 0.4, 1.2, 0.85));
  return out;
}

std::vector<Stroke> shipFull() {
  Random g = keyed("ghost-ship-full");
  std::vector<Stroke> out;
  // The hull, stern to the left (-x), bow to the right.
  const Points top{{-50, -12}, {-40, -4}, {0, -2}, {40, -3}, {58, -9}};
  const Points bottom{{-48, -10}, {-38, 9}, {0, 14}, {38, 9}, {58, -9}};
  out.push_back(curve(top, g, 0.5, 1.5, 0.92));
  out.push_back(curve(bottom, g, 0.5, 1.6, 0.95));
  for (int k = 1; k <= 3; ++k) {
    const double f = k / 4.0;
    Points plank;
    // Points are paired by index, so top and bottom need the same number of them. Halfway down,
    // the middle pair (0, -2) and (0, 14) gives (0, 6). The ends are added apart, because the
    // stern end goes only 0.6 as far down as the rest.
    for (std::size_t i = 1; i + 1 < top.size(); ++i) plank.push_back(lerpPoint(top[i], bottom[i], f));
    plank.insert(plank.begin(), lerpPoint(top.front(), bottom.front(), f * 0.6));
    plank.push_back(lerpPoint(top.back(), bottom.back(), f));
    out.push_back(curve(plank, g, 0.5, 0.6, 0.55));
  }
  out.push_back(line({{-50, -12}, {-51, -24}, {-30, -23}, {-28, -4}}, g, 0.4, 1.2, 0.88));
  for (int k = 0; k < 2; ++k) {
    const double x = -46 + 7 * k, y = -19;
    out.push_back(straight({{x, y}, {x + 3.4, y}, {x + 3.4, y + 3.4}, {x, y + 3.4}}, 0.7, 0.8, true));
  }
  out.push_back(line({{54, -7}, {80, -19}}, g, 0.4, 1.1, 0.85));
  const double xs[3] = {-25.76, 0, 25.76}, hs[3] = {57.04, 73.6, 50.6};
  for (int m = 0; m < 3; ++m) {
    const double x = xs[m], h = hs[m], base = -2;
    out.push_back(line({{x, base}, {x - 0.04 * h, base - h}}, g, 0.4, 1.3, 0.9));
    const double yards[2] = {0.42, 0.72};
    for (int y = 0; y < 2; ++y) {
      const double yy = base - h * yards[y];
      const double half = h * (y == 0 ? 0.3 : 0.22);
      const double mx = x - 0.04 * h * yards[y];
      out.push_back(line({{mx - half, yy}, {mx + half, yy + 0.6}}, g, 0.4, 1, 0.85));
      const double drop = h * (y == 0 ? 0.3 : 0.26);
      for (int sIdx = 0; sIdx < 6; ++sIdx) {
        // Skips about a third of the strands. A skipped strand uses one random number and a drawn
        // one several, so changing this limit alters everything drawn after it.
        if (g() < 0.34) continue;
        const double sx = mx - half + 2 * half * (sIdx + 0.5) / 6;
        const double len = drop * rr(g, 0.55, 1);
        const Points sail{{sx, yy + 1}, {sx + jit(g, 1.2), yy + len * 0.5}, {sx + rr(g, 1, 3), yy + len}};
        const double o = rr(g, 0.4, 0.7);
        out.push_back(curve(sail, g, 0.4, 0.6, o));
      }
    }
    const Point head{x - 0.04 * h, base - h};
    out.push_back(line({head, {x - 0.3 * h - 8, -4}}, g, 0.5, 0.5, 0.55));
    out.push_back(line({head, {x + 0.3 * h + 8, -3}}, g, 0.5, 0.5, 0.55));
  }
  // Added last so that the circle and its cross lie over the hull lines. The two bars below span
  // its diameter, 2.6 either side of (-33, 3), so all three have to move together.
  addAll(out, scribbleCircle(-33, 3, 2.6, g, 1), 0.8, 0.85);
  out.push_back(straight({{-35.6, 3}, {-30.4, 3}}, 0.5, 0.6));
  out.push_back(straight({{-33, 0.4}, {-33, 5.6}}, 0.5, 0.6));
  return out;
}

}  // namespace ostmere
