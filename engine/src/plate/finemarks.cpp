// The last stages of the detail pass: each realm's surround of small glyphs, eleven fixed
// curiosities, the fine ground detail, the micro marks seen only close up, and the dotted borders.
// Draws happen in statement order; a braced point list draws left to right.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <string>

#include "plate/detail.hpp"

namespace ostmere::plate {

using detail::countOf;
using detail::curve;
using detail::filled;
using detail::jit;
using detail::kPi;
using detail::rr;
using detail::straight;
using detail::stroked;
using detail::tick;

namespace {

using Strokes = std::vector<Stroke>;

void put(Strokes& out, const Glyph& g) { detail::append(out, g.paths); }
// Traces the circle with the given number of passes. The random wobble comes from g, so each call
// moves the generator on for whatever is drawn next.
void scribble(Strokes& out, Point c, double r, Random& g, int passes, double w, double o) {
  detail::addAll(out, scribbleCircle(c.x, c.y, r, g, passes), w, o);
}
std::string pathOf(const char* cmd, Point at, std::initializer_list<double> rel) {
  std::string d = "M ";
  appendPoint(d, at);
  d += " ";
  d += cmd;
  for (const double v : rel) {
    d += " ";
    appendCoord(d, v);
  }
  return d;
}

// --- realm approaches -----------------------------------------------------------------------------

using Drawer = void (*)(Strokes&, Point, double, Random&);

// p is the middle of the foot and y grows downwards, so height is subtracted. The second, fainter
// stroke falls from near the peak inside the outline and shades one flank.
void crag(Strokes& o, Point p, double s, Random& g) {
  const double h = s * rr(g, 0.7, 1.3);
  const double w = 1.6 * s;
  o.push_back(curve({{p.x - w, p.y}, {p.x - 0.3 * w, p.y - h}, {p.x + 0.2 * w, p.y - 0.8 * h}, {p.x + w, p.y}}, g, 0.4, 0.9, 0.8));
  o.push_back(curve({{p.x - 0.1 * w, p.y - 0.8 * h}, {p.x + 0.4 * w, p.y - 0.1 * h}}, g, 0.3, 0.5, 0.45));
}
// The outline goes up the left side, over the top and down the right, leaving the foot open. The
// three ticks hang from the top edge at a quarter, half and three quarters of the width: with w =
// 20 they stand at p.x - 5, p.x and p.x + 5.
void wallAt(Strokes& o, Point p, double s, Random& g) {
  const double w = s * rr(g, 1.6, 3);
  const double h = s * rr(g, 0.9, 1.6);
  o.push_back(curve({{p.x - w / 2, p.y}, {p.x - w / 2, p.y - h}, {p.x + w / 2, p.y - h}, {p.x + w / 2, p.y}}, g, 0.3, 0.9, 0.85));
  for (int k = 1; k <= 3; ++k) {
    const double x = p.x - w / 2 + w * k / 4;
    o.push_back(tick({x, p.y - h}, {0, 0.3 * h}, 0.5, 0.6));
  }
}
void smallWall(Strokes& o, Point p, double s, Random& g) { wallAt(o, p, 0.7 * s, g); }
void lowWall(Strokes& o, Point p, double s, Random& g) { wallAt(o, p, 0.6 * s, g); }
// Rings share the centre p and grow by 0.6 * s each time, so s = 10 gives radii of 6, 12, 18 and
// so on.
void ringScribbles(Strokes& o, Point p, double s, Random& g) {
  const int n = countOf(rr(g, 2, 4));
  for (int k = 1; k <= n; ++k) scribble(o, p, 0.6 * s * k, g, 1, 0.6, 0.6);
}
void smallRings(Strokes& o, Point p, double s, Random& g) { ringScribbles(o, p, 0.7 * s, g); }
// The second end lies 0.8 to 2.4 radians past the first, less than a full turn, so the two ends
// never fall together and no chord shrinks to a dot.
void chords(Strokes& o, Point p, double s, Random& g) {
  const int n = countOf(rr(g, 3, 6));
  for (int k = 0; k < n; ++k) {
    const double a = rr(g, 0, 2 * kPi);
    const double b = a + rr(g, 0.8, 2.4);
    o.push_back(straight({detail::polar(p, a, s, 0.6), detail::polar(p, b, s, 0.6)}, 0.6, 0.6));
  }
}
void mound(Strokes& o, Point p, double s, Random& g) {
  const double w = s * rr(g, 2.4, 4);
  const double h = s * rr(g, 0.6, 1.1);
  o.push_back(curve({{p.x - w / 2, p.y}, {p.x - w / 4, p.y - 0.85 * h}, {p.x + w / 6, p.y - h}, {p.x + w / 2, p.y}}, g, 0.5, 0.9, 0.8));
  o.push_back(curve({{p.x + w / 8, p.y - 0.7 * h}, {p.x + w / 3, p.y - 0.2 * h}}, g, 0.3, 0.5, 0.4));
}
// The ticks follow a sine arch that matches the drawn curve at its ends and middle: at f = 0.5 it
// is 0.3 * s above p.y, the curve's middle point. With s = 10 and len = 40 the ticks run from
// -17.5 to 17.5 in steps of 5, eight in number.
void hedge(Strokes& o, Point p, double s, Random& g) {
  const double len = s * rr(g, 3, 6);
  o.push_back(curve({{p.x - len / 2, p.y}, {p.x, p.y - 0.3 * s}, {p.x + len / 2, p.y}}, g, 0.5, 0.9, 0.8));
  for (double t = -len / 2 + 0.25 * s; t < len / 2; t += 0.5 * s) {
    const double f = (t + len / 2) / len;
    const double y = p.y - 0.3 * s * ostmere::sin(kPi * f);
    o.push_back(tick({p.x + t, y}, {0.3 * s, -0.35 * s}, 0.5, 0.6));
  }
}
// The fill uses the three points exactly and draws nothing from g. Only the outline over it
// wobbles, so the two edges differ slightly.
void crystalPeak(Strokes& o, Point p, double s, Random& g) {
  const double h = 0.6 * s, w = 0.35 * s;
  const std::string d = smoothPath({{p.x - w, p.y}, {p.x, p.y - h}, {p.x + w, p.y}}, true);
  o.push_back(filled(d, 0.5));
  o.push_back(curve({{p.x - w, p.y}, {p.x, p.y - h}, {p.x + w, p.y}}, g, 0.2, 0.8, 0.9, true));
}
void wallRemnant(Strokes& o, Point p, double s, Random& g) {
  o.push_back(curve({{p.x - 3 * s, p.y}, {p.x, p.y - 0.2 * s}, {p.x + 3 * s, p.y + 0.1 * s}}, g, 0.6, 0.9, 0.7));
}
void slants(Strokes& o, Point p, double s, Random& g) {
  // A unit vector (the squares of its parts add up to 1), so the slants are parallel and each is
  // 0.8 * s long. Only their starting points are random.
  const Point u{0.8253356149096783, 0.5646424733950354};
  for (int k = 0; k < 8; ++k) {
    const double x = p.x + rr(g, -s, s);
    const double y = p.y + rr(g, -0.5 * s, 0.5 * s);
    o.push_back(straight({{x, y}, {x + u.x * 0.8 * s, y + u.y * 0.8 * s}}, 0.6, 0.6));
  }
}
// Twelve points at 30 degree steps, each moved in or out along its own ray because one k scales
// both axes. The three level lines end at half of rx and at most 0.35 of ry, well inside the ring.
void bogRing(Strokes& o, Point p, double s, Random& g) {
  const double rx = s * rr(g, 1.2, 2.2);
  const double ry = s * rr(g, 0.6, 1.1);
  Points ring;
  for (int i = 0; i < 12; ++i) {
    const double a = 2 * kPi * i / 12;
    const double k = 1 + jit(g, 0.08);
    ring.push_back({p.x + ostmere::cos(a) * rx * k, p.y + ostmere::sin(a) * ry * k});
  }
  o.push_back(curve(ring, g, 0.4, 0.8, 0.7, true));
  for (int k = -1; k <= 1; ++k) o.push_back(straight({{p.x - 0.5 * rx, p.y + 0.35 * ry * k}, {p.x + 0.5 * rx, p.y + 0.35 * ry * k}}, 0.5, 0.45));
}
void deadTree22(Strokes& o, Point p, double s, Random& g) { put(o, deadTreeGlyph(p.x, p.y, 2.2 * s, g)); }
void deadTree24(Strokes& o, Point p, double s, Random& g) { put(o, deadTreeGlyph(p.x, p.y, 2.4 * s, g)); }
void broadleaf20(Strokes& o, Point p, double s, Random& g) { put(o, broadleafGlyph(p.x, p.y, 2 * s, g)); }
void broadleaf26(Strokes& o, Point p, double s, Random& g) { put(o, broadleafGlyph(p.x, p.y, 2.6 * s, g)); }
void broadleaf18(Strokes& o, Point p, double s, Random& g) { put(o, broadleafGlyph(p.x, p.y, 1.8 * s, g)); }
void broadleaf14(Strokes& o, Point p, double s, Random& g) { put(o, broadleafGlyph(p.x, p.y, 1.4 * s, g)); }
void conifer20(Strokes& o, Point p, double s, Random& g) { put(o, coniferGlyph(p.x, p.y, 2 * s, g)); }
// Five joined pieces, each starting at the exact point where the last one aimed. The turn is 0 for
// k = 0, so the first piece keeps the random heading. Later turns follow a fixed sine pattern, so
// trails share one shape and differ by rotation. Opacity falls from 0.7 to 0.46.
void bentTrail(Strokes& o, Point p, double s, Random& g) {
  Point at = p;
  double heading = rr(g, 0, 2 * kPi);
  for (int k = 0; k < 5; ++k) {
    heading += 0.9 * ostmere::sin(1.9 * k);
    const Point next{at.x + ostmere::cos(heading) * 2 * s, at.y + ostmere::sin(heading) * 1.4 * s};
    o.push_back(curve({at, next}, g, 0.4, 0.7, std::max(0.05, 0.7 - 0.06 * k)));
    at = next;
  }
}
// Nine dashes start 0.75 * s apart between p.x - 3 * s and p.x + 3 * s. Each is 0.3 * s long,
// which leaves gaps of 0.45 * s.
void driftLine(Strokes& o, Point p, double s, Random& g) {
  for (int k = 0; k < 9; ++k) {
    const double x = p.x - 3 * s + 6 * s * k / 8;
    o.push_back(tick({x, p.y + jit(g, 0.2 * s)}, {0.3 * s, 0}, 0.6, 0.6));
  }
}
void post(Strokes& o, Point p, double s, Random& g) { o.push_back(curve({p, {p.x, p.y - 1.6 * s}}, g, 0.2, 0.9, 0.85)); }
// The second bank lies a fixed 2 units below the first whatever s is, so small and large pieces
// show the same channel width.
void canalPiece(Strokes& o, Point p, double s, Random& g) {
  const double len = s * rr(g, 4, 8);
  o.push_back(curve({{p.x - len / 2, p.y}, {p.x + len / 2, p.y}}, g, 0.3, 0.8, 0.75));
  o.push_back(curve({{p.x - len / 2, p.y + 2}, {p.x + len / 2, p.y + 2}}, g, 0.3, 0.6, 0.6));
}

// Returns null for a slug with no set, which makes approachScatter skip that realm. The map is
// static, so the returned pointer stays valid. A drawer listed twice is picked twice as often:
// with {crag, crystalPeak, crag}, crag comes up in two of three picks. Changing a list's length
// also changes which drawer a given random draw selects.
const std::vector<Drawer>* glyphSet(std::string_view slug) {
  static const std::map<std::string_view, std::vector<Drawer>> sets{
      {"crystal-caves", {crag, crystalPeak, crag}},
      {"the-throne", {wallAt, wallRemnant, wallAt}},
      {"the-archives", {slants, wallAt}},
      {"dead-flora-realm", {bogRing, deadTree22}},
      {"autumnal-realm", {deadTree24, broadleaf20}},
      {"warped-woods", {bentTrail, conifer20}},
      {"outer-drift", {driftLine, post}},
      {"magik-sector", {chords, chords, smallRings}},
      {"titan-age", {mound, mound, crag}},
      {"eudaimonia-city", {canalPiece, smallWall}},
      {"dream-grove", {broadleaf26, broadleaf18, ringScribbles}},
      {"rebirth", {ringScribbles, broadleaf14}},
      {"thalrose", {hedge, hedge, lowWall}},
  };
  const auto it = sets.find(slug);
  return it == sets.end() ? nullptr : &it->second;
}

// --- curiosities -----------------------------------------------------------------------------------

struct Curiosity {
  // Serves both as the generator key in drawCuriosities and as the branch name in drawCuriosity. A
  // new id changes the wobble, and an id with no branch draws nothing.
  const char* id;
  Point at;
  // True sends the drawing to the near layer, false to the mid layer.
  bool near;
};
// Row order matters beyond drawing order: drawCuriosities copies the points in this order, and
// microMarks seeds each trail of prints by its index. Moving a row changes the prints of the rows
// that shift.
const std::vector<Curiosity>& curiosities() {
  static const std::vector<Curiosity> table{
      {"an-house-no-door", {1510, 2278}, true},   {"an-road-ends", {2893, 2893}, false},
      {"an-empty-circle", {4378, 1510}, false},   {"an-leaning-tower", {1024, 1203}, false},
      {"an-footprint", {3968, 2578}, false},      {"an-stair-down", {1997, 753}, true},
      {"an-throne-open", {5069, 3277}, true},     {"an-well-stars", {550, 3226}, true},
      {"an-wrong-field", {3046, 973}, true},      {"an-hole", {5361, 1946}, true},
      {"an-door-open-ground", {5190, 701}, true},
  };
  return table;
}

// Appends one curiosity around p, mostly measured in fixed units, so these do not scale. Each
// branch may use g freely, because the caller makes a fresh generator for each id. An unknown id
// leaves o as it was.
void drawCuriosity(Strokes& o, std::string_view id, Point p, Random& g) {
  const double x = p.x, y = p.y;
  if (id == "an-house-no-door") {
    o.push_back(curve({{x - 6.5, y}, {x - 6.5, y - 9}, {x + 6.5, y - 9}, {x + 6.5, y}}, g, 0.3, 1.1, 0.95));
    o.push_back(curve({{x - 8, y - 9}, {x, y - 15}, {x + 8, y - 9}}, g, 0.3, 1.2, 1));
    o.push_back(straight({{x + 3, y - 12}, {x + 3, y - 16}, {x + 5, y - 16}, {x + 5, y - 10.5}}, 0.8, 0.9));
    o.push_back(curve({{x + 4, y - 17}, {x + 6, y - 21}, {x + 3, y - 25}, {x + 6, y - 29}}, g, 0.6, 0.5, 0.4));
    o.push_back(straight({{x - 4.5, y - 6}, {x - 2, y - 6}, {x - 2, y - 3.5}, {x - 4.5, y - 3.5}}, 0.6, 0.8, true));
    o.push_back(straight({{x + 2, y - 6}, {x + 4.5, y - 6}, {x + 4.5, y - 3.5}, {x + 2, y - 3.5}}, 0.6, 0.8, true));
    detail::append(o, dashedPath({{x - 6, y + 40}, {x - 3, y + 22}, {x, y + 9}}, g));
  } else if (id == "an-road-ends") {
    detail::append(o, dashedPath({{x - 96, y + 10}, {x - 48, y - 4}, {x - 6, y}}, g));
    put(o, broadleafGlyph(x, y, 22, g));
  } else if (id == "an-empty-circle") {
    scribble(o, p, 30, g, 2, 0.9, 0.8);
    // Grass ticks stand 36 to 60 units out, clear of the circle of radius 30, so the inside stays
    // bare. Angle and radius are named first because C++ does not fix the order in which function
    // arguments are evaluated.
    for (int i = 0; i < 40; ++i) {
      const double a = rr(g, 0, 2 * kPi);
      const double r = rr(g, 36, 60);
      const Point at = detail::polar(p, a, r);
      o.push_back(tick(at, {jit(g, 1.5), -rr(g, 2.5, 5)}, 0.55, 0.55));
    }
  } else if (id == "an-leaning-tower") {
    // Added to the x of the points at the top, 34 or more units up. Both walls get the same shift,
    // so they stay parallel, and the cap moves with them.
    const double lean = -8.84;
    o.push_back(curve({{x - 5, y}, {x - 5 + lean, y - 34}}, g, 0.3, 1.2, 0.95));
    o.push_back(curve({{x + 5, y}, {x + 5 + lean, y - 34}}, g, 0.3, 1.2, 0.95));
    o.push_back(curve({{x - 7 + lean, y - 34}, {x + lean, y - 42}, {x + 7 + lean, y - 34}}, g, 0.3, 1.2, 1, true));
    o.push_back(curve({{x - 14, y + 0.5}, {x + 14, y}}, g, 0.5, 1, 0.7));
  } else if (id == "an-footprint") {
    o.push_back(stroked(smoothPath({{x - 9, y}, {x - 12, y - 14}, {x - 8, y - 30}, {x, y - 34}, {x + 9, y - 28}, {x + 9, y - 12}, {x + 5, y + 2}, {x - 3, y + 6}}, true),
                        1.2, 0.85));
    // Toe centres are 6 apart, from x - 9 to x + 9. The two middle ones sit 2 units higher, and
    // the radius shrinks from 2.2 to 1.6.
    for (int t = 0; t < 4; ++t) {
      const Point toe{x - 9 + 6 * t, y - 39 - (t == 1 || t == 2 ? 2 : 0)};
      scribble(o, toe, 2.2 - 0.2 * t, g, 1, 0.9, 0.85);
    }
  } else if (id == "an-stair-down") {
    o.push_back(curve({{x - 10, y - 4}, {x - 6, y + 22}}, g, 0.3, 1, 0.9));
    o.push_back(curve({{x + 10, y - 4}, {x + 6, y + 22}}, g, 0.3, 1, 0.9));
    for (int k = 0; k < 7; ++k) {
      // Dividing by 7.0 keeps the fraction out of integer arithmetic. As f grows the treads narrow
      // and move down: k = 0 is 20 wide at y - 4, while k = 6 is about 13.1 wide at about y +
      // 16.6, just above the dark fill at the bottom.
      const double f = k / 7.0, half = 10 - 4 * f, sy = y - 4 + 24 * f;
      o.push_back(straight({{x - half, sy}, {x + half, sy}}, 0.7, 0.85));
    }
    o.push_back(filled(smoothPath({{x - 6, y + 20}, {x + 6, y + 20}, {x + 6, y + 24}, {x - 6, y + 24}}, true), 0.9));
  } else if (id == "an-throne-open") {
    // Steps of 24, 20 and 16 units in width, each 3 units above the last. The top one is at y - 6,
    // under the seat line at y - 9.
    for (int k = 0; k < 3; ++k) o.push_back(straight({{x - 12 + 2 * k, y - 3 * k}, {x + 12 - 2 * k, y - 3 * k}}, 0.9, 0.85));
    o.push_back(curve({{x - 5, y - 9}, {x - 5, y - 26}, {x + 5, y - 26}, {x + 5, y - 9}}, g, 0.3, 1.1, 0.95));
    o.push_back(curve({{x - 7, y - 9}, {x - 7, y - 15}, {x + 7, y - 15}, {x + 7, y - 9}}, g, 0.3, 1, 0.9));
    o.push_back(straight({{x - 9, y - 9}, {x + 9, y - 9}}, 1, 0.9));
  } else if (id == "an-well-stars") {
    scribble(o, p, 6.5, g, 2, 1, 0.9);
    for (int k = 0; k < 26; ++k) {
      const double a = 2 * kPi * k / 26;
      o.push_back(straight({detail::polar(p, a, 1.2), detail::polar(p, a, 5.6)}, 0.3, 0.35));
    }
    for (int k = 0; k < 9; ++k) {
      const double a = rr(g, 0, 2 * kPi);
      const double r = rr(g, 1, 5);
      const Point s = detail::polar(p, a, r);
      // One path draws a plus sign centred on s: 1.6 across, then a move back to the middle and up
      // 0.8, then 1.6 down.
      o.push_back(stroked(pathOf("l", {s.x - 0.8, s.y}, {1.6, 0}) + " m -0.8 -0.8 l 0 1.6", 0.4, 0.8));
    }
  } else if (id == "an-wrong-field") {
    o.push_back(curve({{x - 22, y + 13}, {x - 22, y - 13}, {x + 22, y - 13}, {x + 22, y + 13}}, g, 0.5, 0.8, 0.6, true));
    // The left half gets six parallel furrows, at sevenths of the field's height so that none
    // falls on the top or bottom edge. Each rises 3 units towards the middle.
    for (int k = 1; k < 7; ++k) {
      const double fy = y - 13 + 26 * k / 7.0;
      o.push_back(straight({{x - 20, fy}, {x - 2, fy - 3}}, 0.45, 0.4));
    }
    // The right half is ploughed as a fan instead: seven lines of length 24 from one point. k = 3
    // points straight up at -kPi / 2, and the others spread in steps of 0.22 radians to 0.66 on
    // either side.
    for (int k = 0; k < 7; ++k) {
      const double a = -kPi / 2 + (k - 3) * 0.22;
      o.push_back(straight({{x + 11, y + 12}, {x + 11 + ostmere::cos(a) * 24, y + 12 + ostmere::sin(a) * 24}}, 0.45, 0.4));
    }
  } else if (id == "an-hole") {
    o.push_back(filled(smoothPath(blobOutline(x, y, 7.2, g, {16, 0.12, 0.6}), true), 0.95));
    scribble(o, p, 9, g, 1, 0.9, 0.8);
    for (int i = 0; i < 14; ++i) {
      const double a = rr(g, 0, 2 * kPi);
      const double r = rr(g, 12, 22);
      const Point at = detail::polar(p, a, r, 0.6);
      o.push_back(tick(at, {jit(g, 1.2), -rr(g, 2, 4)}, 0.5, 0.55));
    }
  } else if (id == "an-door-open-ground") {
    o.push_back(curve({{x - 5, y}, {x - 5, y - 16}, {x + 5, y - 16}, {x + 5, y}}, g, 0.3, 1.2, 0.95));
    // The open leaf starts and ends on the frame's right post at x + 5, so that post acts as the
    // hinge.
    o.push_back(curve({{x + 5, y}, {x + 11, y - 2}, {x + 11, y - 17}, {x + 5, y - 16}}, g, 0.3, 0.9, 0.85));
    o.push_back(straight({{x - 10, y + 0.5}, {x + 14, y + 0.5}}, 0.7, 0.6));
  }
}

// --- micro marks -----------------------------------------------------------------------------------

// The small straight mark of the micro layer, its end moved by jit(0.4).
void mark(Strokes& o, Point a, Point b, Random& g, double w = 0.35, double op = 0.42) {
  // Only the end b moves; a stays exact, so marks that share a start, such as the blades of a
  // tuft, still meet there. The two offsets are drawn on each call, so adding or removing a mark
  // shifts what later code gets from the same generator.
  const double ex = jit(g, 0.4);
  const double ey = jit(g, 0.4);
  o.push_back(straight({a, {b.x + ex, b.y + ey}}, w, op));
}
void tuft(Strokes& o, Point p, Random& g) {
  mark(o, p, {p.x - 1.2, p.y - 2.6}, g);
  mark(o, p, {p.x + 0.2, p.y - 3.2}, g);
  mark(o, p, {p.x + 1.4, p.y - 2.4}, g);
}
void cross(Strokes& o, Point p, Random& g) {
  mark(o, {p.x - 1.6, p.y}, {p.x + 1.6, p.y}, g);
  mark(o, {p.x, p.y - 1.6}, {p.x, p.y + 1.6}, g);
}
// Each line is 1.6 shorter than the one above and 1.4 lower: 6, 4.4 and 2.8 units long before the
// jitter.
void ripples(Strokes& o, Point p, Random& g) {
  for (int k = 0; k < 3; ++k) mark(o, {p.x - 3 + k * 0.8, p.y + 1.4 * k}, {p.x + 3 - k * 0.8, p.y + 1.4 * k}, g);
}
// One factor k scales both axes of a point, which moves it along its own ray, and 0.7 flattens the
// shape. The corners are joined by straight lines, so a small count keeps the stone angular.
void pebble(Strokes& o, Point p, double r, Random& g, int points = 6) {
  Points ring;
  for (int i = 0; i < points; ++i) {
    const double a = 2 * kPi * i / points;
    const double k = 1 + jit(g, 0.2);
    ring.push_back({p.x + ostmere::cos(a) * r * k, p.y + ostmere::sin(a) * r * k * 0.7});
  }
  o.push_back(stroked(detail::straightPath(ring, true), 0.35, 0.42));
}
void row(Strokes& o, Point p, int n, Random& g) {
  for (int k = 0; k < n; ++k) mark(o, {p.x + 1.6 * k, p.y}, {p.x + 1.6 * k, p.y - 2.4}, g);
}
// Steps alternate 0.8 to each side of the line of travel, using (-uy, ux) as the sideways
// direction. For heading 0 the first print is at p.y - 0.8 and the next is 2.2 to 3 units further
// on at p.y + 0.8. The print itself is a 0.7 by 0.9 box that does not turn with the heading.
void prints(Strokes& o, Point p, double heading, Random& g) {
  const double ux = ostmere::cos(heading), uy = ostmere::sin(heading);
  double t = 0;
  for (int k = 0; k < 4; ++k) {
    const double side = k % 2 ? 0.8 : -0.8;
    const Point at{p.x + ux * t - uy * side, p.y + uy * t + ux * side};
    // Advanced after the position is taken, so the first print has no forward offset from p.
    t += rr(g, 2.2, 3);
    o.push_back(filled(pathOf("l", at, {0.7, 0}) + " l 0 0.9 l -0.7 0 Z", 0.5));
  }
}

// A point in a box around c, 2 * r wide and 1.4 * r high, rather than in a circle. A corner can
// therefore lie further than r from c.
Point spot(Point c, double r, Random& g) {
  const double dx = rr(g, -r, r);
  const double dy = rr(g, -0.7 * r, 0.7 * r);
  return {c.x + dx, c.y + dy};
}

// Picks marks by the site's kind. Kinds without a branch of their own, plots and barns among them,
// get a single cross. The branches use different numbers of draws, which is harmless because
// microMarks gives each site its own generator.
void siteMarks(Strokes& o, const PlateSite& s, Random& g) {
  const std::string& k = s.kind;
  if (k == "milestone") {
    tuft(o, spot(s.at, 6, g), g);
    tuft(o, spot(s.at, 6, g), g);
  } else if (k == "graves" || k == "lone-chimney") {
    const Point a = spot(s.at, 20, g);
    const Point b = spot(s.at, 20, g);
    // A small fence: posts 2.6 high along the line from a to b, then two rails at 0.9 and 2 above
    // it, below the post tops. The rails follow the same random line because a and b are kept.
    const Points posts = resample({a, b}, 6);
    for (const Point& q : posts) mark(o, q, {q.x, q.y - 2.6}, g);
    mark(o, {a.x, a.y - 0.9}, {b.x, b.y - 0.9}, g);
    mark(o, {a.x, a.y - 2}, {b.x, b.y - 2}, g);
    tuft(o, spot(s.at, 24, g), g);
  } else if (k == "bridge" || k == "collapsed-bridge" || k == "ford" || k == "jetty" || k == "mill") {
    ripples(o, spot(s.at, 14, g), g);
    ripples(o, spot(s.at, 18, g), g);
  } else if (k == "cave-mouth" || k == "quarry") {
    // The position and size are stored before the call so that they are drawn in a known order. As
    // two arguments of one call, their order would be up to the compiler.
    for (const double r : {12.0, 16.0}) {
      const Point at = spot(s.at, r, g);
      const double size = rr(g, 0.8, 1.4);
      pebble(o, at, size, g);
    }
    const Point r = spot(s.at, 14, g);
    // With g() below 1 this gives 2 to 5 uprights.
    row(o, r, 2 + static_cast<int>(std::floor(4 * g())), g);
  } else if (k == "stone-ring" || k == "cairn-row" || k == "monolith") {
    const Point r = spot(s.at, 12, g);
    row(o, r, 3 + static_cast<int>(std::floor(5 * g())), g);
    cross(o, spot(s.at, 18, g), g);
  } else if (k == "marked-tree" || k == "clearing" || k == "charcoal-burn") {
    const Point p = spot(s.at, 20, g);
    prints(o, p, rr(g, 0, 2 * kPi), g);
  } else {
    cross(o, spot(s.at, 16, g), g);
  }
}

// Ground classes of the texture grid and their marks.
void groundMarks(Strokes& o, std::string_view cls, Point p, Random& g) {
  if (cls == "wet") {
    double half = rr(g, 3, 9);
    for (int k = 0; k < 3; ++k) {
      mark(o, {p.x - half, p.y + 1.6 * k}, {p.x + half, p.y + 1.6 * k}, g);
      // Each line keeps 0.8 of the one above: half = 5 gives lengths of 10, 8 and 6.4.
      half *= 0.8;
    }
  } else if (cls == "reed") {
    const int n = 3 + static_cast<int>(std::floor(4 * g()));
    for (int k = 0; k < n; ++k) {
      const double h = rr(g, 4, 9);
      const double lean = rr(g, -1.6, 1.6);
      const Point base{p.x + 1.4 * k, p.y};
      mark(o, base, {base.x + lean, base.y - h}, g);
      // Every other reed, starting with the first, gets a bent leaf. It starts at the aimed tip,
      // not at the jittered one, so the join is loose by up to the jitter.
      if (k % 2 == 0) mark(o, {base.x + lean, base.y - h}, {base.x + lean + 1.4, base.y - h + 1.2}, g);
    }
  } else if (cls == "shore") {
    for (int k = 0; k < 5; ++k) mark(o, {p.x + 3 * k, p.y}, {p.x + 3 * k + 1.6, p.y}, g);
  } else if (cls == "scree") {
    // Away from the nearest spine vertex of the nearest range.
    const Range* nearest = nullptr;
    double best = std::numeric_limits<double>::infinity();
    for (const Range& r : ranges()) {
      const double d = polylineDistance(p, r.spine);
      if (d < best) {
        best = d;
        nearest = &r;
      }
    }
    Point from = p;
    double vbest = std::numeric_limits<double>::infinity();
    for (const Point& v : nearest->spine)
      if (dist(v, p) < vbest) {
        vbest = dist(v, p);
        from = v;
      }
    const Point u = unitOf(from, p);
    const int n = 3 + static_cast<int>(std::floor(4 * g()));
    for (int k = 0; k < n; ++k) {
      const double len = rr(g, 1.2, 2.8);
      // Starts are 2.2 apart, and the odd ones lie 1.5 lower, so the stones form two staggered
      // rows instead of one line.
      const Point a{p.x + 2.2 * k - 3, p.y + (k % 2) * 1.5};
      mark(o, a, {a.x + u.x * len, a.y + u.y * len}, g);
    }
  } else if (cls == "rock") {
    const double half = rr(g, 5, 12);
    const double a = rr(g, -0.5, 0.5);
    const Point u{ostmere::cos(a), ostmere::sin(a)};
    mark(o, {p.x - u.x * half, p.y - u.y * half}, {p.x + u.x * half, p.y + u.y * half}, g);
    // Two short marks drop from the long line, at 0.4 of its half length on one side of the centre
    // and 0.3 on the other, like cracks in a ledge.
    for (const double t : {-0.4, 0.3}) {
      const Point q{p.x + u.x * half * t, p.y + u.y * half * t};
      mark(o, q, {q.x + 0.4, q.y + 2}, g);
    }
  } else if (cls == "wood-floor") {
    if (g() < 0.22) {
      const double len = rr(g, 7, 16);
      mark(o, p, {p.x + len, p.y + jit(g, 2)}, g);
    } else {
      for (int k = 0; k < 4; ++k) mark(o, {p.x + 2.5 * k, p.y + (k % 2)}, {p.x + 2.5 * k + 1.4, p.y + (k % 2) - 0.8}, g);
    }
  } else if (cls == "tilled") {
    const int n = 3 + static_cast<int>(std::floor(3 * g()));
    const double len = rr(g, 8, 18);
    const double gap = rr(g, 2.4, 3.6);
    // Furrow direction depends only on the 260-unit block holding p, so patches in one block run
    // parallel. For p = (600, 300) the block is 31 * 2 + 17 * 1 = 79, 79 % 8 = 7, and the angle is
    // 7 * kPi / 8. Adding 8 and taking the remainder again keeps the result at 0 to 7 for negative
    // coordinates too.
    const long block = ((31 * static_cast<long>(std::floor(p.x / 260)) + 17 * static_cast<long>(std::floor(p.y / 260))) % 8 + 8) % 8;
    const double a = static_cast<double>(block) * kPi / 8;
    const Point u{ostmere::cos(a), ostmere::sin(a)};
    for (int k = 0; k < n; ++k) {
      // Rows are set apart along (-u.y, u.x), at right angles to the furrows, so gap is the true
      // distance between neighbouring lines before the jitter.
      const Point c{p.x - u.y * gap * k, p.y + u.x * gap * k};
      mark(o, {c.x - u.x * len / 2, c.y - u.y * len / 2}, {c.x + u.x * len / 2, c.y + u.y * len / 2}, g);
    }
  } else if (cls == "heath") {
    const int n = 2 + static_cast<int>(std::floor(2 * g()));
    for (int k = 0; k < n; ++k) {
      const double r = rr(g, 1.4, 2.6);
      detail::addAll(o, scribbleCircle(p.x + 4 * k, p.y + (k % 2) * 2, r, g, 1), 0.35, 0.42);
    }
  } else if (cls == "dry") {
    const int n = 2 + static_cast<int>(std::floor(3 * g()));
    Point at = p;
    for (int k = 0; k < n; ++k) {
      const double dx = rr(g, 2, 5);
      const double dy = jit(g, 2.5);
      // dx is positive, so the crack runs towards larger x. The next piece starts from the aimed
      // point rather than the jittered end, which keeps the jitter from adding up along the chain.
      const Point next{at.x + dx, at.y + dy};
      mark(o, at, next, g);
      at = next;
    }
  } else if (cls == "burnt") {
    const int n = 2 + static_cast<int>(std::floor(3 * g()));
    for (int k = 0; k < n; ++k) {
      const double h = rr(g, 2, 5);
      mark(o, {p.x + 2 * k, p.y}, {p.x + 2 * k, p.y - h}, g);
    }
  } else {  // pasture
    if (g() < 0.78) {
      const int blades = 2 + static_cast<int>(std::floor(3 * g()));
      for (int k = 0; k < blades; ++k) {
        const double h = rr(g, 1.6, 3.2);
        // Blades lean away from the middle of the tuft: four blades shift by -1.2, -0.6, 0 and 0.6
        // at the tip. Dividing by 2.0 keeps the half when the count is odd.
        mark(o, {p.x + 0.8 * k, p.y}, {p.x + 0.8 * k + (k - blades / 2.0) * 0.6, p.y - h}, g);
      }
    } else {
      pebble(o, p, rr(g, 0.8, 1.8), g);
    }
  }
}

}  // namespace

// For each realm with a glyph set, scatters items over a flattened band around its seat. An item
// gets a direction u and a fraction f across the band, the layout may replace both, and the point
// they give is tested before a glyph is drawn. Glyphs shrink and fade outwards.
void approachScatter(DetailWorld& world, DetailOut& out, double density, const std::vector<RealmEnvironment>& table,
                     const std::vector<PlateRealm>& realms) {
  // The same for each realm. Density counts as at least 0.5, so even at 0 a realm tries 34 * 0.5 =
  // 17 items.
  const int items = countOf(34 * std::max(0.5, density));
  for (const PlateRealm& realm : realms) {
    const std::vector<Drawer>* set = glyphSet(realm.slug);
    if (!set) continue;
    const Point seat = seatOf(realm.slug);
    const RealmEnvironment env = environmentOf(realm.slug, table);
    const std::string layout = realm.slug == "dream-grove" ? "rings" : realm.slug == "warped-woods" ? "thicket" : "scatter";
    // Keyed by slug, so adding or reordering realms leaves the scatter of the others unchanged.
    Random g = keyed("approach-" + realm.slug);
    // Inner and outer edge of the band, as distances from the seat before the vertical flattening.
    const double d = 1.05 * env.influence, c = 2.4 * env.influence;
    // Angle and fraction are polar values around the seat; fraction 0 means the inner edge d and 1
    // the outer edge c. Thickets store a radius of 0 and spread by angle and fraction instead.
    struct Centre {
      double angle, fraction, radius;
    };
    std::vector<Centre> thickets, rings;
    // Thickets and rings are both drawn for every realm, whatever its layout. Skipping the list a
    // layout does not need would shift the draws that follow and move its items.
    for (int i = 0; i < 7; ++i) {
      const double a = rr(g, 0, 2 * kPi);
      const double f = std::sqrt(rr(g, 0.05, 1));
      thickets.push_back({a, f, 0});
    }
    for (int i = 0; i < 6; ++i) {
      const double a = rr(g, 0, 2 * kPi);
      const double f = std::sqrt(rr(g, 0.08, 1));
      const double r = rr(g, 54, 96);
      rings.push_back({a, f, r});
    }
    for (int item = 0; item < items; ++item) {
      const double a = rr(g, 0, 2 * kPi);
      // The square root pushes fractions outwards, where the band is longer, so items do not bunch
      // near the seat.
      double f = std::sqrt(g());
      const double h = g();
      const double v = g();
      Point u{ostmere::cos(a), ostmere::sin(a)};  // the item's direction from the seat
      if (layout == "rings") {
        // h picks one of six rings, and the min keeps the index valid if h is exactly 1.
        const Centre& ring = rings[std::min<std::size_t>(5, static_cast<std::size_t>(std::floor(6 * h)))];
        const double reach = d + (c - d) * ring.fraction;
        const Point centre{seat.x + ostmere::cos(ring.angle) * reach, seat.y + 0.78 * ostmere::sin(ring.angle) * reach};
        const double b = 2 * kPi * g();
        const double rr2 = ring.radius * (0.88 + 0.24 * v);
        const Point point{centre.x + ostmere::cos(b) * rr2, centre.y + 0.78 * ostmere::sin(b) * rr2};
        // Works back from the point on the ring to the u and f that the shared code below expects.
        // Dividing by 0.78 undoes the flattening, so an unclamped f gives the same point again. A
        // point nearer than d or beyond c is pulled along its direction to the clamped fraction.
        const double dx = point.x - seat.x, dy = (point.y - seat.y) / 0.78;
        double len = std::sqrt(dx * dx + dy * dy);
        // A point exactly on the seat has no direction; a length of 1 avoids dividing by zero and
        // leaves u at (0, 0).
        if (len == 0) len = 1;
        u = {dx / len, dy / len};
        f = std::clamp((len - d) / (c - d), 0.04, 1.0);
      } else if (layout == "thicket") {
        const Centre& t = thickets[std::min<std::size_t>(6, static_cast<std::size_t>(std::floor(7 * h)))];
        // Items spread up to 0.45 radians either side of the thicket's angle and, below, up to
        // 0.13 either side of its fraction.
        const double ta = t.angle + (v - 0.5) * 0.9;
        u = {ostmere::cos(ta), ostmere::sin(ta)};
        const double k = g();
        f = std::clamp(t.fraction + (k - 0.5) * 0.26, 0.04, 1.0);
      }
      // For influence 200 the band runs from 210 to 480, so f = 0.5 gives a reach of 345. Straight
      // down from the seat that becomes 345 * 0.78 = 269.1 units.
      const double reach = d + (c - d) * f;
      const Point p{seat.x + u.x * reach, seat.y + 0.78 * u.y * reach};
      // A rejected item stops before size and drawer are drawn from g. Any change to land, voids
      // or roads that alters a rejection therefore also moves the realm's later items.
      if (!world.land(p) || inVoid(p) || world.roads.near(p, 26)) continue;
      // Falls from near 1 at the inner edge to 0.45 at the outer. It scales the size here and sets
      // the fade below, where 0.45 becomes 0.45 + 0.55 * 0.45 = 0.6975.
      const double w = 1 - 0.55 * f;
      double size = rr(g, 5, 9) * w;
      // h also chose the ring. Values above 0.88 make 6 * h greater than 5.28, so the enlarged
      // glyphs all belong to the last ring.
      if (layout == "rings" && h > 0.88) size *= 2.4;
      const Drawer drawer = (*set)[std::min(set->size() - 1, static_cast<std::size_t>(std::floor(g() * static_cast<double>(set->size()))))];
      // The glyph has its own generator, keyed by realm and rounded position. However many draws a
      // drawer makes, the placement of later items from g is unaffected.
      Random ig = keyed("ap-" + realm.slug + "-" + roundKey(p.x) + "-" + roundKey(p.y));
      Strokes strokes;
      drawer(strokes, p, size, ig);
      fade(strokes, 0, 0.45 + 0.55 * w);
      detail::append(f < 0.55 ? out.mid : out.near, strokes);
    }
  }
}

// Has to run before microMarks, which leads its prints from the points stored here. The points are
// appended, not replaced, so a second call on the same world would double them.
void drawCuriosities(DetailWorld& world, DetailOut& out) {
  for (const Curiosity& c : curiosities()) {
    Random g = keyed(c.id);
    Strokes strokes;
    drawCuriosity(strokes, c.id, c.at, g);
    detail::append(c.near ? out.near : out.mid, strokes);
    world.curiosityPoints.push_back(c.at);
  }
}

// Throws points over the plate and keeps those on land, off water and outside voids. One draw, s,
// then selects the kind of mark by thresholds. A single generator serves the whole pass, so a
// change in the draws of one branch moves everything after it.
void fineDetail(DetailWorld& world, DetailOut& out, double density) {
  Random g = keyed("fine-detail");
  const int attempts = countOf(2600 * density);
  Strokes& o = out.near;
  for (int i = 0; i < attempts; ++i) {
    const double x = rr(g, 80, 5808);
    const double y = rr(g, 80, 3760);
    const Point p{x, y};
    if (!world.coast.onLand(p) || waterAt(p) || inVoid(p)) continue;
    const double s = g();
    const double ridge = ridgeHeight(p);
    const auto forest = forestAt(p);
    const double forestDensity = forest ? forest->density : 0;
    // Thresholds are tested in order, and a failed side condition falls through to the next
    // branch. Outside dense forest, s = 0.3 lands in the small closed shapes under 0.52. Likewise
    // s = 0.75 on low ground ends up with the arcs under 0.85.
    if (forestDensity > 0.3 && s < 0.4) {
      const int n = countOf(rr(g, 2, 6));
      for (int k = 0; k < n; ++k) {
        const double tx = x + jit(g, 12);
        const double ty = y + jit(g, 8);
        const double lx = jit(g, 3);
        const double ly = -rr(g, 2, 5);
        const double op = rr(g, 0.3, 0.6);
        o.push_back(tick({tx, ty}, {lx, ly}, 0.5, op));
      }
    } else if (s < 0.52) {
      const int n = countOf(rr(g, 1, 4));
      for (int k = 0; k < n; ++k) {
        const double px = x + jit(g, 14);
        const double py = y + jit(g, 9);
        const double z = rr(g, 2, 5);
        o.push_back(curve({{px - z / 2, py}, {px, py - z / 2}, {px + z / 2, py}, {px, py + z / 3}}, g, 0.3, 0.8, 0.7, true));
      }
    } else if (s < 0.62) {
      const double half = rr(g, 3, 6);
      o.push_back(curve({{x - half, y}, {x, y - 0.7 * half}, {x + half, y}}, g, 0.3, 0.7, 0.6));
      const int n = countOf(rr(g, 2, 4));
      for (int k = 0; k < n; ++k) {
        // The + 0.5 centres the ticks in equal slots: with half = 4 and n = 2 they stand at x - 2
        // and x + 2.
        const double tx = x - half + 2 * half * (k + 0.5) / n;
        o.push_back(tick({tx, y - 0.3 * half}, {0, 0.8 * half}, 0.45, 0.45));
      }
      if (g() < 0.5) o.push_back(tick({x + half, y}, {1.6, -1.2}, 0.45, 0.45));
    } else if (s < 0.7) {
      const double arm = rr(g, 4, 8);
      o.push_back(straight({{x - arm, y}, {x + arm, y}}, 0.7, 0.55));
      o.push_back(straight({{x, y - arm}, {x, y + arm}}, 0.7, 0.55));
      scribble(o, p, 1.5 * arm, g, 1, 0.5, 0.3);
    } else if (s < 0.78 && ridge > 0.3) {
      for (int k = 0; k < 8; ++k) {
        const double tx = x + jit(g, 18);
        const double ty = y + jit(g, 12);
        const double lx = rr(g, 1, 3);
        o.push_back(tick({tx, ty}, {lx, 0.5 * lx}, 0.5, 0.45));
      }
    } else if (s < 0.85) {
      const int n = countOf(rr(g, 2, 5));
      for (int k = 0; k < n; ++k) {
        const double i2 = rr(g, 2, 4);
        const double bx = x + jit(g, 26);
        const double by = y + jit(g, 16);
        const double op = rr(g, 0.4, 0.7);
        // A quadratic arc from bx - i2 to bx + i2. A curve of this kind rises to half its control
        // point's height, so i2 = 3 gives an arch 1.2 high.
        o.push_back(stroked(pathOf("q", {bx - i2, by}, {i2, -0.8 * i2, 2 * i2, 0}), 0.6, op));
      }
    } else if (s < 0.92) {
      const double z = rr(g, 4, 9);
      const int sign = std::min(3, static_cast<int>(std::floor(4 * g())));
      if (sign == 0) {
        scribble(o, p, z / 2, g, 1, 0.6, 0.6);
        o.push_back(straight({{x - z / 2, y + z / 2 + 1.5}, {x + z / 2, y + z / 2 + 1.5}}, 0.6, 0.6));
      } else if (sign == 1) {
        o.push_back(straight({{x - z / 2, y}, {x, y - z / 2}, {x + z / 2, y}}, 0.6, 0.6));
      } else if (sign == 2) {
        for (int k = -1; k <= 1; ++k) o.push_back(straight({{x + k * z / 3, y}, {x + k * z / 3, y - z / 2}}, 0.6, 0.6));
      } else {
        o.push_back(straight({{x - z / 2, y - z / 2}, {x + z / 2, y + z / 2}}, 0.6, 0.6));
        o.push_back(straight({{x + z / 2, y - z / 2}, {x - z / 2, y + z / 2}}, 0.6, 0.6));
      }
    } else if (world.coast.coastDistance(p) < 180) {
      for (int k = 0; k < 6; ++k) {
        const double tx = x + jit(g, 22);
        const double ty = y + jit(g, 10);
        const double lx = rr(g, 2, 4);
        o.push_back(tick({tx, ty}, {lx, 0}, 0.5, 0.4));
      }
    }
  }
}

// Six passes into the micro layer. The curiosity points, sites and roads in world must be filled
// beforehand, and the third pass gathers the farm positions the sixth one reads. In the first five
// passes each item is seeded by its index, so inserting one changes the marks of those after it.
void microMarks(DetailWorld& world, DetailOut& out, double density, const std::vector<Point>& portals) {
  Strokes& o = out.micro;
  // 1. Sigils round the portals.
  for (std::size_t i = 0; i < portals.size(); ++i) {
    Random g = keyed("sigil-" + std::to_string(i));
    const double r0 = rr(g, 26, 40);
    const double a = rr(g, 0, 2 * kPi);
    const Point c = detail::polar(portals[i], a, r0);
    const double r = rr(g, 3.4, 5);
    detail::addAll(o, scribbleCircle(c.x, c.y, r, g, 1), 0.45, 0.5);
    const int spokes = 3 + static_cast<int>(std::floor(3 * g()));
    // Three to five spokes, evenly spaced, starting on the circle and reaching half a radius
    // beyond it.
    for (int k = 0; k < spokes; ++k) {
      const double sa = 2 * kPi * k / spokes;
      mark(o, detail::polar(c, sa, r), detail::polar(c, sa, 1.5 * r), g);
    }
    const double cx = jit(g, 14);
    const double cy = jit(g, 10);
    cross(o, {c.x + cx, c.y + cy}, g);
  }
  // 2. Prints leading from the curiosities.
  for (std::size_t i = 0; i < world.curiosityPoints.size(); ++i) {
    Random g = keyed("prints-" + std::to_string(i));
    const double n = rr(g, 0, 2 * kPi);
    const Point c = world.curiosityPoints[i];
    // The trail starts on an oval 30 by 22 around the curiosity and heads in that same direction
    // n, so the prints lead away from it.
    prints(o, {c.x + 30 * ostmere::cos(n), c.y + 22 * ostmere::sin(n)}, n, g);
  }
  // 3. Marks round every site.
  CellHash tilled(300);
  for (std::size_t i = 0; i < world.sites.size(); ++i) {
    const PlateSite& s = world.sites[i];
    // These positions decide where the texture pass sees tilled ground, so the loop over the sites
    // has to finish before that pass starts.
    if (s.kind == "plot" || s.kind == "farmhouse" || s.kind == "barn") tilled.add(s.at);
    Random g = keyed("micro-site-" + std::to_string(i));
    siteMarks(o, s, g);
  }
  // 4. Ripples along the rivers.
  for (std::size_t i = 0; i < rivers().size(); ++i) {
    Random g = keyed("micro-river-" + std::to_string(i));
    const Points pts = resample(rivers()[i].points, 70);
    for (std::size_t k = 1; k < pts.size(); ++k) {
      // Keeps about 45 in 100 points. The test uses a draw even when the point is skipped.
      if (g() >= 0.45) continue;
      const Point u = unitOf(pts[k - 1], pts[k]);
      for (int r = 0; r < 3; ++r) {
        // Three marks 5 units apart along the river, set 3 units to one side. For u = (1, 0) they
        // start at (x, y + 3), (x + 5, y + 3) and (x + 10, y + 3).
        const Point a{pts[k].x + u.x * 5 * r - u.y * 3, pts[k].y + u.y * 5 * r + u.x * 3};
        mark(o, a, {a.x + u.x * 3, a.y + u.y * 3}, g);
      }
    }
  }
  // 5. Grass on the road verges.
  for (std::size_t i = 0; i < world.roads.routes.size(); ++i) {
    Random g = keyed("micro-road-" + std::to_string(i));
    const Points pts = resample(world.roads.routes[i], 26);
    for (std::size_t k = 1; k < pts.size(); ++k) {
      const Point n = normalOf(pts[k - 1], pts[k]);
      // Each side makes its own draw, so a point may get grass on both verges, on one or on
      // neither.
      for (const double side : {-1.0, 1.0})
        if (g() < 0.6) tuft(o, {pts[k].x + n.x * 7 * side, pts[k].y + n.y * 7 * side}, g);
    }
  }
  // 6. Ground texture: each 46-unit cell draws from its own generator.
  if (density <= 0) return;
  const int columns = static_cast<int>(std::ceil(plateWidth / 46)), rows = static_cast<int>(std::ceil(plateHeight / 46));
  for (int e = 0; e < rows; ++e)
    for (int a = 0; a < columns; ++a) {
      // The column and row are hashed with unsigned products, where overflow wraps in a defined
      // way. Column 1 of row 0 is seeded with 73856093 and cell (0, 0) with 0. Because the seed
      // depends only on the cell, whatever one cell draws cannot disturb its neighbours.
      const auto ha = static_cast<std::int32_t>(static_cast<std::uint32_t>(73856093u * static_cast<std::uint32_t>(a)));
      const auto he = static_cast<std::int32_t>(static_cast<std::uint32_t>(19349663u * static_cast<std::uint32_t>(e)));
      Random g = seededRandom(static_cast<std::uint32_t>(ha ^ he));
      // The offset stays 4 units inside the cell on each side, so points in neighbouring cells are
      // at least 8 apart.
      const double x = 46 * a + rr(g, 4, 42);
      const double y = 46 * e + rr(g, 4, 42);
      const Point p{x, y};
      if (x < 60 || y < 60 || x > plateWidth - 60 || y > plateHeight - 60) continue;
      const double fd = fieldDensity(p);
      if (fd < 0.38) continue;
      // The chance rises from 0 at the cut-off of 0.38 to density at fd = 1. With density 1, fd =
      // 0.69 gives 0.31 / 0.62 = 0.5.
      if (g() > (fd - 0.38) / 0.62 * density) continue;
      if (inVoid(p) || world.roads.near(p, 12) || waterAt(p) || !world.coast.onLand(p)) continue;
      const double river = riverDistance(p);
      const double ridge = ridgeHeight(p);
      const auto forest = forestAt(p);
      const OpenLand* open = openLandAt(p);
      std::string_view cls = "pasture";
      // The first match wins, so the order sets the priority: a point 20 units from a river is wet
      // even on a ridge of 0.8. Shore comes last and applies only near the plate's edges, where
      // nothing earlier fitted.
      if (river < 34) cls = "wet";
      else if (river < 90) cls = "reed";
      else if (ridge > 0.74) cls = "rock";
      else if (ridge > 0.56) cls = "scree";
      else if (forest && forest->density > 0.3) cls = "wood-floor";
      else if (tilled.crowded(p, 210)) cls = "tilled";
      else if (open && open->kind == "ash") cls = "burnt";
      else if (open && open->kind == "arid") cls = "dry";
      else if (open && (open->kind == "heath" || open->kind == "downs")) cls = "heath";
      else if (x < 240 || x > 5648 || y < 240 || y > 3600) cls = "shore";
      groundMarks(o, cls, p, g);
    }
}

void realmBorders(const std::vector<Territory>& territories, std::vector<Stroke>& mid) {
  for (const Territory& t : territories) {
    Random g = keyed(t.slug + "-border");
    Points ring = t.hit;
    // The outline is closed by repeating its first point, so the border also covers the last side.
    // The test is needed because front() on an empty list is undefined.
    if (!ring.empty()) ring.push_back(ring.front());
    const Points pts = resample(ring, 18);
    // Draws every second piece, giving dashes with equal gaps. Writing i + 1 < size() instead of
    // subtracting 1 avoids unsigned wrap-around when pts is empty.
    for (std::size_t i = 0; i + 1 < pts.size(); i += 2) mid.push_back(curve({pts[i], pts[i + 1]}, g, 0.9, 0.7, 0.2));
  }
}

}  // namespace ostmere::plate

namespace ostmere {

using detail::countOf;
using detail::curve;
using detail::jit;
using detail::kPi;
using detail::rr;

std::vector<Stroke> landHatch(const std::vector<Point>& outline, double spacing) {
  std::vector<Stroke> out;
  // Written as a negated test so that NaN is turned away too, along with zero and negative
  // spacing. The result is then empty.
  if (!(spacing > 0)) return out;
  Random g = plate::keyed("land-hatch");
  HatchOptions h;
  h.angle = 32;
  h.spacing = spacing;
  h.jitter = 1.4;
  h.skip = 0.55;
  h.maxLength = 300;
  // Grows in a straight line with fy: 0.08 at 0, 0.22 at one half and 0.36 at 1. The first
  // argument is ignored.
  h.density = [](double, double fy) { return 0.08 + 0.28 * fy; };
  detail::addAll(out, hatchFill(outline, g, h), 0.42, 0.15);
  return out;
}

// Draws the fixed and scattered marks of the plate from a single generator, in statement order. A
// change in an early group, or in which of its points are skipped, therefore shifts the random
// positions of the groups after it.
std::vector<Stroke> authoredMarks() {
  std::vector<Stroke> out;
  Random g = plate::keyed("authored-marks");
  auto put = [&out](const Glyph& glyph) { detail::append(out, glyph.paths); };
  // Broken bridges where the old roads crossed the rivers.
  for (const Point b : {Point{2176, 2906}, Point{2163, 1792}, Point{2906, 1600}, Point{1280, 2406}, Point{4250, 1664}, Point{3354, 3021}}) {
    if (inVoid(b)) continue;
    // Two deck halves leave a gap from b.x - 11.2 to b.x + 12. The four piers stand two under each
    // half, so none is in the gap.
    out.push_back(curve({{b.x - 40, b.y}, {b.x - 11.2, b.y}}, g, 0.4, 1.4, 0.9));
    out.push_back(curve({{b.x + 12, b.y}, {b.x + 40, b.y}}, g, 0.4, 1.4, 0.9));
    for (const double px : {-32.8, -14.4, 15.2, 33.6}) out.push_back(curve({{b.x + px, b.y}, {b.x + px, b.y + 20}}, g, 0.4, 0.9, 0.7));
  }
  // Stone stacks.
  for (int i = 0; i < 34; ++i) {
    const double x = rr(g, 300, 5588);
    const double y = rr(g, 260, 3580);
    if (inVoid({x, y}) || waterAt({x, y})) continue;
    const int stones = countOf(rr(g, 3, 6));
    double size = rr(g, 5, 10), sy = y;
    for (int s = 0; s < stones; ++s) {
      // Centred 0.35 * size above sy, half of the 0.7 * size that each stone adds to the stack, so
      // it rests on the one below.
      const std::vector<Point> blob = blobOutline(x, sy - 0.35 * size, size / 2, g, {9, 0.3, 0.7});
      out.push_back(detail::stroked(smoothPath(blob, true), 1, 0.85));
      // sy has to move before size shrinks, since the rise belongs to the stone just drawn. From
      // size 10 the stack grows by 7, then 5.95, and so on.
      sy -= 0.7 * size;
      size *= 0.85;
    }
  }
  // Houses.
  for (int i = 0; i < 22; ++i) {
    const double x = rr(g, 340, 5548);
    const double y = rr(g, 300, 3540);
    // Houses also keep off ridges above 0.5, a test the other scattered groups do not make.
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
  const std::pair<Point, Point> trails[] = {{{896, 1280}, {1152, 1510}}, {{3814, 1126}, {4224, 1434}}, {{1408, 2432}, {1792, 2637}},
                                           {{4762, 794}, {5197, 1152}}, {{2816, 3328}, {3226, 3482}}};
  for (const auto& [a, b] : trails) {
    // Moves only the middle point, so a trail bends but keeps its two fixed ends.
    const double mx = jit(g, 70);
    const double my = jit(g, 50);
    const std::vector<Point> pts = resample({a, {(a.x + b.x) / 2 + mx, (a.y + b.y) / 2 + my}, b}, 11);
    // The number of pieces, so k / last starts at 0 and stays below 1. The sine then takes the
    // opacity from 0.34 at the start to 0.34 * 0.15 = 0.051 halfway and back up.
    const double last = static_cast<double>(pts.size() - 1);
    for (std::size_t k = 0; k + 1 < pts.size(); ++k)
      out.push_back(curve({pts[k], pts[k + 1]}, g, 1.3, 0.6, 0.34 * (1 - 0.85 * ostmere::sin(kPi * static_cast<double>(k) / last))));
  }
  // Towers and ruins, then odd marks.
  for (int i = 0; i < 14; ++i) {
    const double x = rr(g, 300, 5588);
    const double y = rr(g, 260, 3580);
    if (inVoid({x, y}) || waterAt({x, y})) continue;
    // An even choice between tower and ruin. This draw comes before the size, whose range depends
    // on the result.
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
