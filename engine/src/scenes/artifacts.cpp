// The outer artifacts drawn piece by piece: one recipe per form makes every piece at once, each
// about its own origin with its offset in the assembled object.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "glyphs/draw.hpp"
#include "scenes/drawers.hpp"

namespace ostmere {
namespace {
using namespace detail;

// The recipe builders. Each jitters its points through jitterPoints, as every hand-drawn line does.
Stroke straightB(const Points& pts, Random& g, double w, bool closed = false, double o = 1, double j = 0.5) {
  return lineStroke(pts, g, w, o, j, closed);
}
Stroke smoothB(const Points& pts, Random& g, double w, bool closed = false, double o = 1, double j = 0.7) {
  return curveStroke(pts, g, w, o, j, closed);
}
// k short hanging strokes spaced evenly along a to b.
void tickRow(std::vector<Stroke>& out, Point a, Point b, int k, double length, Random& g, double o = 1) {
  // The half step keeps ticks off both ends: five of them sit at 0.1, 0.3, 0.5, 0.7 and 0.9 of the
  // way.
  for (int j = 0; j < k; ++j) {
    const Point p = lerpPoint(a, b, (j + 0.5) / k);
    // Three separate draws, in a fixed order: sideways lean, length, then opacity. Swapping them
    // would change every drawing made from the same seed.
    const double dx = jit(g, 1.5);
    const double dy = length * rr(g, 0.6, 1);
    const double opacity = o * rr(g, 0.6, 1);
    out.push_back(tick(p, {dx, dy}, 0.5, opacity));
  }
}
// With y pointing down the page, a positive angle turns clockwise: (1, 0) turned by a quarter
// becomes (0, 1), which is below the origin.
Point rotate(Point p, double angle) {
  const double c = ostmere::cos(angle), s = ostmere::sin(angle);
  return {p.x * c - p.y * s, p.x * s + p.y * c};
}
Points rotated(const Points& pts, double angle) {
  Points out;
  out.reserve(pts.size());
  for (const Point& p : pts) out.push_back(rotate(p, angle));
  return out;
}
double centredRow(int i, int n) { return i - (n - 1) / 2.0; }

// A piece generated in the assembled object's coordinates, moved so that its origin is its offset.
PieceDrawing aroundOffset(std::vector<Stroke> strokes, Point at) {
  // The shift is the exact opposite of the one wholeDrawing applies later, so moving the piece by
  // its offset returns it to where the recipe drew it.
  return {translateStrokes(strokes, {-at.x, -at.y}), at};
}

using Recipe = std::function<PieceDrawing(double s, int i, int n, Random& g)>;

PieceDrawing facetedKey(double s, int i, int n, Random& g) {
  const double h = s * rr(g, 0.5, 0.9);
  const double w = s * rr(g, 0.16, 0.26);
  const double t = rr(g, -0.18, 0.18);
  std::vector<Stroke> out;
  // Named because the facet lines below start at these same two corners of the outline.
  const Point shoulder{-0.7 * w, -0.1 * h}, apex{t * h, -h / 2};
  out.push_back(straightB({{-w, h / 2}, shoulder, apex, {0.8 * w, -0.06 * h}, {w, h / 2}}, g, 1.6, true, 1, 0.35));
  out.push_back(straightB({shoulder, {-0.25 * w, h / 2}}, g, 0.7, false, 0.6));
  out.push_back(straightB({apex, {0.3 * w, h / 2}}, g, 0.7, false, 0.6));
  // Teeth cycle 2, 3, 4 with the index. Each stands in the middle of its equal share of the foot,
  // so two teeth sit at -0.5 w and 0.5 w.
  const int teeth = 2 + i % 3;
  for (int k = 0; k < teeth; ++k) {
    const double x = -w + 2 * w * (k + 0.5) / teeth;
    const double len = h * rr(g, 0.1, 0.22);
    const double foot = w * rr(g, 0.12, 0.24);
    out.push_back(straightB({{x, h / 2}, {x, h / 2 + len}, {x + foot, h / 2 + len}}, g, 1.2, false, 0.9, 0.3));
  }
  // The offset takes its draw after all the strokes, so a stroke added above also shifts the key's
  // height in the row.
  const Point at{centredRow(i, n) * 0.42 * s, rr(g, -0.06, 0.06) * s};
  return {std::move(out), at};
}

PieceDrawing brokenCrown(double s, int i, int n, Random& g) {
  const double r = 0.52 * s, inner = 0.62 * r;
  // The gap is cut from both ends of a segment, so neighbours stand two gaps apart. The 0.05 cap
  // holds up to ten pieces; from eleven on, 8% of the span is smaller and keeps narrow segments
  // from being eaten away.
  const double span = 2 * kPi / n, gap = std::min(0.05, span * 0.08);
  const double a0 = -kPi / 2 + i * span + gap, a1 = -kPi / 2 + (i + 1) * span - gap;
  const Point c{0, 0};
  // Outer arc forwards, inner arc backwards: the closed outline then runs round the band without
  // crossing itself.
  Points ring = arc(c, r, r, a0, a1, 6);
  const Points in = arc(c, inner, inner, a1, a0, 6);
  ring.insert(ring.end(), in.begin(), in.end());
  std::vector<Stroke> out;
  out.push_back(straightB(ring, g, 1.8, true));
  const double d = a1 - a0;
  // The spike stands on the middle 40% of the outer arc and rises to 1.34 times its radius.
  out.push_back(
      straightB({polar(c, a0 + 0.3 * d, r), polar(c, a0 + 0.5 * d, 1.34 * r), polar(c, a0 + 0.7 * d, r)}, g, 1.5));
  // The ticks hang from the straight chord between the inner corners, not from the inner arc, and
  // stop 8% short of each corner.
  const Point chordA = polar(c, a0, inner), chordB = polar(c, a1, inner);
  tickRow(out, lerpPoint(chordA, chordB, 0.08), lerpPoint(chordA, chordB, 0.92), 5, 0.05 * s, g, 0.8);
  out.push_back(straightB({chordB, polar(c, a1, inner * 0.86)}, g, 1, false, 0.85, 0.3));
  return aroundOffset(std::move(out), polar(c, (a0 + a1) / 2, 0.82 * r));
}

PieceDrawing shelfPlate(double s, int i, int n, Random& g) {
  const double hw = 0.25 * s, hh = 0.15 * s;
  std::vector<Stroke> out;
  out.push_back(straightB({{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}}, g, 1.6, true));
  for (int k = 1; k <= 3; ++k) {
    const double y = -hh + 2 * hh * k / 4;
    out.push_back(straightB({{-0.78 * hw, y}, {0.82 * hw, y + jit(g, 0.6)}}, g, 0.55, false, 0.6, 0.3));
  }
  const int marks = 2 + i % 3;
  for (int k = 0; k < marks; ++k) {
    // Marks start at -0.2 s and step by 0.11 s, so even the fourth begins at 0.13 s, well inside
    // the plate's half width of 0.25 s.
    const double x = -0.8 * hw + k * 0.11 * s;
    out.push_back(straightB({{x, -0.85 * hh}, {x + 0.03 * s, -0.85 * hh + 0.06 * s}}, g, 0.9, false, 0.85, 0.2));
  }
  // The 1.5 is in drawing units and does not grow with the size.
  tickRow(out, {-hw, hh + 1.5}, {hw, hh + 1.5}, 6, 0.035 * s, g, 0.7);
  // Two columns, rows rounded up: five plates make three rows at -0.336 s, 0 and 0.336 s, with the
  // last plate alone on the left. The integer division i / 2 is what puts two plates in one row.
  const int rows = (n + 1) / 2;
  const Point at{((i % 2) - 0.5) * 0.54 * s, ((i / 2) - (rows - 1) / 2.0) * 0.336 * s};
  return {std::move(out), at};
}

PieceDrawing pressedBloom(double s, int i, int n, Random& g) {
  // q sets the whole sheet, whose half side is 1.5 q. Even the smallest sheet is 0.6 s wide while
  // the row steps by 0.56 s, so neighbours overlap a little.
  const double q = s * rr(g, 0.2, 0.3);
  const double h = 1.5 * q;
  std::vector<Stroke> out;
  out.push_back(straightB({{-h, -h}, {h, -h}, {h, h}, {-h, h}}, g, 1.3, true));
  const Point centre{0, -0.35 * q};
  const int petals = 5 + i % 3;
  // One turn for the whole flower, drawn before the loop, keeps the petals evenly spaced.
  const double turn = rr(g, 0, 2 * kPi);
  for (int k = 0; k < petals; ++k) {
    const double a = turn + 2 * kPi * k / petals;
    const double pr = q * rr(g, 0.8, 1.1);
    // A petal fills 80% of its share of the circle: with five petals it reaches 28.8 degrees to
    // each side of its axis, leaving 14.4 degrees to the next.
    const double spread = kPi / petals * 0.8;
    out.push_back(
        smoothB({polar(centre, a - spread, 0.18 * q), polar(centre, a - spread * 0.5, pr * 0.8), polar(centre, a, pr),
                 polar(centre, a + spread * 0.5, pr * 0.8), polar(centre, a + spread, 0.18 * q)},
                g, 0.9, false, 0.9, 0.4));
  }
  addAll(out, scribbleCircle(centre.x, centre.y, 0.14 * q, g, 2), 0.8, 0.9);
  // The stem starts below the flower's heart and ends at 0.92 h, just short of the sheet's lower
  // edge.
  out.push_back(smoothB(
      {{centre.x, centre.y + 0.2 * q}, {centre.x + 0.12 * q, centre.y + 0.7 * q}, {centre.x - 0.05 * q, h * 0.92}}, g,
      1, false, 0.9));
  const Point at{centredRow(i, n) * 0.56 * s, rr(g, -0.05, 0.05) * s};
  return {std::move(out), at};
}

PieceDrawing leafBlade(double s, int i, int n, Random& g) {
  const double L = s * rr(g, 0.42, 0.6);
  const double W = L * rr(g, 0.22, 0.3);
  const double angle = 2 * kPi * i / n;
  // Drawn along +x (base at -L/2, tip at +L/2), the outer (sharpened) edge on the -y side.
  Points outerEdge, innerEdge;
  for (int k = 0; k <= 8; ++k) {
    const double f = k / 8.0, x = -L / 2 + L * f;
    // The power moves the belly towards the base: the sine peaks at f near 0.42 instead of 0.5.
    // The factor 1 - 0.25 f then narrows the tip side further.
    const double bulge = ostmere::sin(kPi * ostmere::pow(f, 0.8));
    outerEdge.push_back({x, -W / 2 * bulge * (1 - 0.25 * f)});
  }
  innerEdge.push_back({L / 2, 0});
  // Walks back from tip to base, cutting teeth. Each step adds a point on a half-sine edge, then
  // one half a step on, pushed 18% outwards and 0.03 L further towards the base. For k = 4 these
  // are (0.125 L, 0.92 W/2) and (0.0325 L, 1.16 W/2). The step k = 0 adds nothing, so the edge
  // runs straight into the base.
  for (int k = 7; k >= 0; --k) {
    const double f0 = (k + 1) / 8.0, fm = (k + 0.5) / 8.0;
    const double b0 = ostmere::sin(kPi * f0) * W / 2, bm = ostmere::sin(kPi * fm) * W / 2;
    if (k >= 1) {
      innerEdge.push_back({-L / 2 + L * f0, b0});
      innerEdge.push_back({-L / 2 + L * fm - 0.03 * L, bm * 1.18});
    }
  }
  innerEdge.push_back({-L / 2, 0});
  std::vector<Stroke> out;
  out.push_back(smoothB(rotated(outerEdge, angle), g, 1.5, false, 1, 0.4));
  // Straight segments keep the teeth pointed; a smooth curve would round them off like the outer
  // edge.
  out.push_back(straightB(rotated(innerEdge, angle), g, 1.1, false, 0.95, 0.3));
  out.push_back(smoothB(rotated({{-L / 2, 0}, {0, -0.03 * W}, {0.45 * L, 0}}, angle), g, 0.8, false, 0.8, 0.3));
  for (int k = 0; k < 4; ++k) {
    const double x = -0.3 * L + 0.18 * L * k;
    const double side = k % 2 == 0 ? -1 : 1;
    out.push_back(straightB(rotated({{x, 0}, {x + 0.12 * L, side * W * 0.3}}, angle), g, 0.5, false, 0.65, 0.25));
  }
  // The strokes are already turned, so the offset only pushes the leaf outwards along its own
  // angle. As L is 0.42 s to 0.6 s, the base ends between 0.09 s from the centre and the centre
  // itself.
  const Point at{0.3 * s * ostmere::cos(angle), 0.3 * s * ostmere::sin(angle)};
  return {std::move(out), at};
}

PieceDrawing lostPath(double s, int i, int n, Random& g) {
  const double hw = 0.18 * s, hh = 0.31 * s;
  std::vector<Stroke> out;
  out.push_back(straightB({{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}}, g, 1.4, true));
  Points trail;
  // Sideways the trail wanders, but downwards it advances evenly from -0.82 hh to 0.68 hh, clear
  // of the three dashes at 0.88 hh.
  for (int k = 0; k < 6; ++k) trail.push_back({rr(g, -0.6, 0.6) * hw, -0.82 * hh + 1.5 * hh * k / 5});
  // Dashed: every other piece of the resampled trail.
  const Points samples = resample(trail, 0.045 * s);
  // Written as k + 1 < size() because the size is unsigned: size() - 1 would wrap round on an
  // empty list. An unpaired last sample is left out.
  for (std::size_t k = 0; k + 1 < samples.size(); k += 2)
    out.push_back(straightB({samples[k], samples[k + 1]}, g, 0.9, false, 0.85, 0.25));
  for (int k = 0; k < 3; ++k) {
    const double x = (-0.5 + 0.5 * k) * hw;
    out.push_back(straightB({{x - 0.03 * s, 0.88 * hh}, {x + 0.03 * s, 0.88 * hh}}, g, 0.8, false, 0.8, 0.2));
  }
  // Only the last piece is crossed by this line. Since it is also the last to be generated, its
  // extra draws disturb no other piece.
  if (i == n - 1) out.push_back(straightB({{-0.85 * hw, 0.85 * hh}, {0.85 * hw, -0.85 * hh}}, g, 1.1, false, 0.9));
  return {std::move(out), {centredRow(i, n) * 0.414 * s, 0}};
}

PieceDrawing fogBell(double s, int i, int, Random& g) {
  const double a = 0.3 * s;
  // Tops fall by 0.5 a per index while a bell is 0.86 a tall, so each bell overlaps the next by
  // 0.36 a. The count plays no part: the bell of index 1 stays near the centre however many there
  // are.
  const double top = -a * (1 - 0.5 * i), bottom = top + 0.86 * a;
  // The widths chain: a bell's mouth is as wide as the next one's shoulder, 0.66 a for index 0 and
  // 1.
  const double th = a * (0.42 + 0.24 * i), lh = a * (0.66 + 0.24 * i);
  std::vector<Stroke> out;
  out.push_back(
      smoothB({{-th, top}, {-(th * 0.55 + lh * 0.45) - 0.03 * a, (top + bottom) / 2}, {-lh, bottom}}, g, 1.5));
  out.push_back(smoothB({{th, top}, {(th * 0.55 + lh * 0.45) + 0.03 * a, (top + bottom) / 2}, {lh, bottom}}, g, 1.5));
  out.push_back(smoothB({{-th, top}, {0, top - 0.16 * a}, {th, top}}, g, 1.3));
  out.push_back(smoothB({{-lh, bottom}, {0, bottom + 0.1 * a}, {lh, bottom}}, g, 1.4));
  tickRow(out, {-0.8 * lh, bottom + 0.12 * a}, {0.8 * lh, bottom + 0.12 * a}, 6, 0.1 * a, g, 0.8);
  for (int k = 0; k < 3; ++k) {
    const double y = top + 0.86 * a * (k + 1) / 4;
    // The half width follows the straight taper from shoulder to mouth, and the line is drawn 10%
    // past it on either side.
    const double half = th + (lh - th) * (k + 1) / 4;
    out.push_back(smoothB({{-1.1 * half, y}, {0, y + jit(g, 0.04 * a)}, {1.1 * half, y}}, g, 0.5, false, 0.3, 0.6));
  }
  return aroundOffset(std::move(out), {0, (top + bottom) / 2});
}

PieceDrawing sigilDisc(double s, int i, int n, Random& g) {
  const double R = 0.42 * s;
  const double a0 = -kPi / 2 + 2 * kPi * i / n, a1 = -kPi / 2 + 2 * kPi * (i + 1) / n;
  const Point c{0, 0};
  // Starting the outline at the centre makes the closed path a wedge: out along one radius, round
  // the edge and back.
  Points slice{c};
  const Points edge = arc(c, R, R, a0, a1, 9);
  slice.insert(slice.end(), edge.begin(), edge.end());
  std::vector<Stroke> out;
  out.push_back(straightB(slice, g, 1.5, true));
  // Addresses the slice by fractions, u across its angle and v along its radius, so (0.5, 0.5) is
  // the point that becomes the piece's origin below.
  auto inside = [&](double u, double v) { return polar(c, a0 + (a1 - a0) * u, R * v); };
  // One draw per statement: the order of a call's arguments is the compiler's, not ours.
  auto drawnInside = [&](double u0, double u1, double v0, double v1) {
    const double u = rr(g, u0, u1);
    const double v = rr(g, v0, v1);
    return inside(u, v);
  };
  // The margins in u and v keep the ends of these lines off the cut edges and away from the
  // crowded point at the centre.
  for (int k = 0; k < 3; ++k) {
    const Point p = drawnInside(0.05, 0.95, 0.25, 0.95);
    const Point q = drawnInside(0.05, 0.95, 0.25, 0.95);
    out.push_back(straightB({p, q}, g, 0.8, false, 0.75, 0.3));
  }
  const Point ringAt = drawnInside(0.3, 0.7, 0.45, 0.7);
  addAll(out, scribbleCircle(ringAt.x, ringAt.y, 0.045 * s, g, 1), 0.9, 0.85);
  return aroundOffset(std::move(out), polar(c, (a0 + a1) / 2, R / 2));
}

PieceDrawing colossusJoint(double s, int i, int n, Random& g) {
  const double hw = s * rr(g, 0.2, 0.3);
  const double hh = s * rr(g, 0.24, 0.36) / 2;
  Points outline;
  for (int k = 0; k < 10; ++k) {
    const double a = 2 * kPi * k / 10;
    // Applies to the width only. The ends, k = 0 and k = 5, get 1 + 0.08 + 0.06 = 1.14 of the half
    // width.
    const double bump = 1 + 0.08 * ostmere::cos(2 * a) + (k % 5 == 0 ? 0.06 : 0);
    // Points 2 and 7 lie opposite each other; pulling both in to 0.86 dents the joint on two sides
    // and breaks the oval.
    outline.push_back({ostmere::cos(a) * hw * bump, ostmere::sin(a) * hh * (k == 2 || k == 7 ? 0.86 : 1)});
  }
  std::vector<Stroke> out;
  out.push_back(smoothB(outline, g, 2, true, 1, 0.6));
  tickRow(out, {-0.6 * hw, -0.35 * hh}, {0.6 * hw, -0.35 * hh}, 7, 0.12 * hh, g, 0.7);
  for (int k = 0; k < 2; ++k) {
    const double x = (k == 0 ? -0.35 : 0.3) * hw + jit(g, 0.08 * hw);
    const double y0 = (k == 0 ? 0.2 : -0.05) * hh;
    out.push_back(straightB(
        {{x, y0}, {x + 0.12 * hw, y0 + 0.22 * hh}, {x + 0.02 * hw, y0 + 0.42 * hh}, {x + 0.14 * hw, y0 + 0.62 * hh}}, g,
        0.7, false, 0.75, 0.3));
  }
  // hh is half a height, so one step down the column is this piece's own height and a tenth more.
  const Point at{rr(g, -0.05, 0.05) * s, centredRow(i, n) * 1.1 * 2 * hh};
  return {std::move(out), at};
}

PieceDrawing maskFragment(double s, int i, int, Random& g) {
  // Each band starts where the one before it ends, so the fragments meet when assembled. A gap or
  // overlap here would show in the whole mask.
  static constexpr double kBands[4][2] = {{-0.5, -0.22}, {-0.22, 0.02}, {0.02, 0.26}, {0.26, 0.5}};
  const double H = 0.56 * s;
  // A fifth piece takes the first band again, at the same place.
  const int band = i % 4;
  const double y0 = kBands[band][0] * H, y1 = kBands[band][1] * H;
  // Half the face's width at height y: 0.42 s across the middle, narrowing to 45% of that, 0.189
  // s, at the top and bottom, where |y| = 0.28 s. The absolute value is needed because a
  // fractional power of a negative number is not a real number.
  auto half = [&](double y) { return 0.42 * s * (1 - 0.55 * ostmere::pow(std::abs(y / (0.28 * s)), 2.2)); };
  Points outline;
  // Down the left side, then up the right, so that the closed outline does not cross itself.
  for (int k = 0; k <= 4; ++k) {
    const double y = y0 + (y1 - y0) * k / 4;
    outline.push_back({-half(y), y});
  }
  for (int k = 4; k >= 0; --k) {
    const double y = y0 + (y1 - y0) * k / 4;
    outline.push_back({half(y), y});
  }
  std::vector<Stroke> out;
  out.push_back(straightB(outline, g, 1.5, true, 1, 0.4));
  const double mid = (y0 + y1) / 2;
  if (band == 0) {
    // The row reaches 0.26 s to each side, inside the outline, which is about 0.3 s from the
    // middle at this height.
    tickRow(out, {-0.26 * s, y0 + 0.45 * (y1 - y0)}, {0.26 * s, y0 + 0.45 * (y1 - y0)}, 7, 0.04 * s, g, 0.8);
  } else if (band == 1) {
    for (int side = -1; side <= 1; side += 2) {
      const double cx = side * 0.14 * s, ew = 0.075 * s, eh = 0.03 * s;
      out.push_back(smoothB({{cx - ew, mid}, {cx, mid - eh}, {cx + ew, mid}, {cx, mid + eh}}, g, 1.1, true, 0.95, 0.3));
    }
  } else if (band == 2) {
    for (int k = 0; k < 3; ++k) {
      const double x = (k - 1) * 0.12 * s + (k == 1 ? 0 : 0.01 * s);
      out.push_back(straightB({{x, mid - 0.03 * s}, {x + 0.015 * s, mid + 0.035 * s}}, g, 0.7, false, 0.7, 0.25));
    }
  } else {
    out.push_back(smoothB({{-0.11 * s, mid - 0.02 * s}, {0, mid + 0.025 * s}, {0.11 * s, mid - 0.02 * s}}, g, 1.2,
                          false, 0.95, 0.4));
  }
  return aroundOffset(std::move(out), {0, mid});
}

PieceDrawing groveEye(double s, int i, int n, Random& g) {
  const double angle = -kPi / 2 + 2 * kPi * i / n;
  const double R = 0.42 * s * rr(g, 0.9, 1.1);
  // The width is the same for every petal; only the length R varies.
  const double hw = 0.42 * 0.42 * s;
  // Drawn along +x from the centre to the tip, then turned to the petal's angle.
  Points almond;
  for (int k = 0; k <= 8; ++k) {
    const double f = k / 8.0;
    almond.push_back({R * f, -hw * ostmere::sin(kPi * f)});
  }
  // Runs from 7 to 1 since both tips are already in the list; repeating them would put a doubled
  // point at each end of the closed curve.
  for (int k = 7; k >= 1; --k) {
    const double f = k / 8.0;
    almond.push_back({R * f, hw * ostmere::sin(kPi * f)});
  }
  std::vector<Stroke> out;
  out.push_back(smoothB(rotated(almond, angle), g, 1.4, true, 1, 0.5));
  // The circles are round, so it is enough to turn their centre, not their strokes. 0.52 R lies
  // almost at the almond's widest point.
  const Point eye = rotate({0.52 * R, 0}, angle);
  addAll(out, scribbleCircle(eye.x, eye.y, 0.5 * hw, g, 1), 1, 0.9);
  addAll(out, scribbleCircle(eye.x, eye.y, 0.2 * hw, g, 1), 1.4, 0.95);
  for (int k = 0; k < 4; ++k) {
    const double f = 0.3 + 0.14 * k;
    // The lashes are rooted on the upper edge by the same sine that drew it; change one and the
    // other must follow.
    const double y = -hw * ostmere::sin(kPi * f);
    out.push_back(straightB(rotated({{R * f, y}, {R * f + 0.02 * s, y - 0.06 * s}}, angle), g, 0.6, false, 0.7, 0.2));
  }
  return aroundOffset(std::move(out), rotate({R / 2, 0}, angle));
}

PieceDrawing seedRing(double s, int i, int n, Random& g) {
  // The rings shrink inwards: with three pieces they are 1, 0.79 and 0.59 of the outer radius. As
  // i stays below n, none falls under 0.38 of it.
  const double r = 0.46 * s * (1 - 0.62 * i / std::max(1, n));
  Points ring;
  for (int k = 0; k < 27; ++k) {
    const double th = 2 * kPi * k / 27;
    // Three lobes round the ring, nine points to each; adding i turns the lobes of every ring so
    // that they do not line up.
    const double rad = r * (1 + 0.06 * ostmere::sin(3 * th + i) + rr(g, -0.03, 0.03));
    ring.push_back({ostmere::cos(th) * rad, ostmere::sin(th) * rad * 0.94});
  }
  std::vector<Stroke> out;
  out.push_back(smoothB(ring, g, i == 0 ? 1.8 : 1.3, true, 1, 0.4));
  const double notch = 0.6 + 0.2 * i;
  const Point c{0, 0};
  // The ring strays at most 0.06 + 0.03 = 0.09 of r from its radius before jitter, so a notch from
  // 0.9 r to 1.1 r is sure to cross it.
  out.push_back(straightB({polar(c, notch, r * 0.9, 0.94), polar(c, notch, r * 1.1, 0.94)}, g, 1.1, false, 0.9, 0.2));
  const int sprouts = 2 + 2 * i;
  for (int k = 0; k < sprouts; ++k) {
    const double a = rr(g, 0, 2 * kPi);
    const double len = s * rr(g, 0.03, 0.06);
    const Point root = polar(c, a, r, 0.94);
    out.push_back(
        smoothB({root, polar(root, a - 0.3, len * 0.6), polar(root, a + 0.2, len)}, g, 0.6, false, 0.75, 0.2));
  }
  // The rings share one centre, so no piece needs an offset.
  return {std::move(out), {0, 0}};
}

PieceDrawing thornCrown(double s, int i, int n, Random& g) {
  const double R = 0.42 * s;
  // The extra 0.2 radians carry each branch past the start of the next, so the branches of the
  // assembled crown overlap at their ends.
  const double a0 = 2 * kPi * i / n, a1 = 2 * kPi * (i + 1) / n + 0.2;
  const Point c{0, 0};
  Points pts;
  for (int k = 0; k < 10; ++k) {
    const double a = a0 + (a1 - a0) * k / 9;
    pts.push_back(polar(c, a, R * (1 + 0.08 * ostmere::sin(1.6 * k + i))));
  }
  std::vector<Stroke> out;
  out.push_back(smoothB(pts, g, 1.6, false, 1, 0.5));
  for (int k = 0; k < 10; k += 2) {
    const double a = a0 + (a1 - a0) * k / 9;
    // Thorns change sides in pairs: k = 0 and 2 point outwards, 4 and 6 inwards, 8 outwards again.
    // The negative length below is what turns a thorn inwards.
    const double side = (k / 4) % 2 == 0 ? 1 : -1;
    const double len = s * rr(g, 0.05, 0.09);
    const Point tip = polar(pts[static_cast<std::size_t>(k)], a + side * 0.35, side * len);
    out.push_back(straightB({pts[static_cast<std::size_t>(k)], tip}, g, 0.9, false, 0.9, 0.2));
  }
  // The bloom sits on the free end of the last branch, and its draws come after those of every
  // other piece.
  if (i == n - 1) {
    const Point bloom = pts.back();
    addAll(out, scribbleCircle(bloom.x, bloom.y, 0.06 * s, g, 1), 1, 0.9);
    addAll(out, scribbleCircle(bloom.x, bloom.y, 0.025 * s, g, 1), 1.2, 0.95);
  }
  return aroundOffset(std::move(out), polar(c, (a0 + a1) / 2, R));
}

// Order matters twice: the first entry is what recipeFor falls back on, and artifactForms lists
// the names in this order. The table is built on the first call and lasts for the program's run.
const std::vector<std::pair<std::string_view, Recipe>>& recipes() {
  static const std::vector<std::pair<std::string_view, Recipe>> table = {
      {"faceted-key", facetedKey},     {"broken-crown", brokenCrown}, {"shelf-plate", shelfPlate},
      {"pressed-bloom", pressedBloom}, {"leaf-blade", leafBlade},     {"lost-path", lostPath},
      {"fog-bell", fogBell},           {"sigil-disc", sigilDisc},     {"colossus-joint", colossusJoint},
      {"mask-fragment", maskFragment}, {"grove-eye", groveEye},       {"seed-ring", seedRing},
      {"thorn-crown", thornCrown},
  };
  return table;
}

// The returned reference points into the static table, so it may be kept.
const Recipe& recipeFor(std::string_view form) {
  for (const auto& [name, recipe] : recipes())
    if (name == form) return recipe;
  return recipes().front().second;
}

// The commands whose numbers are nothing but x, y pairs. H, V and A mix other kinds of numbers and
// have their own branches in translatePath.
bool absoluteCommand(char c) { return c == 'M' || c == 'L' || c == 'C' || c == 'Q' || c == 'S' || c == 'T'; }
}  // namespace

const std::vector<std::string_view>& artifactForms() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> out;
    for (const auto& entry : recipes()) out.push_back(entry.first);
    return out;
  }();
  return names;
}

// Lets a caller tell a known form from one that formPieces would quietly draw as the fallback.
bool hasArtifactForm(std::string_view form) {
  const auto& f = artifactForms();
  return std::find(f.begin(), f.end(), form) != f.end();
}

std::vector<PieceDrawing> formPieces(std::string_view form, double size, Random& g, int count) {
  std::vector<PieceDrawing> pieces;
  // Returning here leaves the generator untouched and means no recipe ever divides by a count of
  // zero.
  if (count < 1) return pieces;
  const Recipe& recipe = recipeFor(form);
  pieces.reserve(static_cast<std::size_t>(count));
  // Each piece continues the sequence where the one before it stopped, so piece i depends on all
  // the earlier ones and cannot be generated alone.
  for (int i = 0; i < count; ++i) pieces.push_back(recipe(size, i, count, g));
  return pieces;
}

std::vector<Stroke> pieceDrawing(std::string_view form, int index, int count, double size, Random& g) {
  // All pieces are made even though one is wanted: with the same seed and count, this is the only
  // way to get the piece as wholeDrawing shows it.
  auto pieces = formPieces(form, size, g, count);
  if (pieces.empty()) return {};
  // Must come after the empty check, because std::clamp is undefined when its upper bound, here
  // count - 1, is below the lower one.
  const int i = std::clamp(index, 0, count - 1);
  return std::move(pieces[static_cast<std::size_t>(i)].paths);
}

std::vector<Stroke> wholeDrawing(std::string_view form, int count, double size, Random& g) {
  std::vector<Stroke> out;
  for (const PieceDrawing& p : formPieces(form, size, g, count)) append(out, translateStrokes(p.paths, p.at));
  return out;
}

std::vector<Stroke> partialDrawing(std::string_view form, int count, double size, const std::vector<int>& held,
                                   Random& g) {
  std::vector<Stroke> out;
  // Pieces not held are generated too, so finding one changes how it is inked but never the shape
  // of any piece.
  const auto pieces = formPieces(form, size, g, count);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    // Repeated or out-of-range numbers in `held` have no effect.
    const bool have = std::find(held.begin(), held.end(), static_cast<int>(i)) != held.end();
    for (Stroke s : translateStrokes(pieces[i].paths, pieces[i].at)) {
      if (!have) {
        // Thinner strokes keep their width, while the opacity is replaced outright, so all missing
        // pieces look equally faint.
        s.w = std::min(s.w, 0.5);
        s.o = 0.16;
      }
      out.push_back(std::move(s));
    }
  }
  return out;
}

// Walks the path token by token: the numbers of absolute commands are points (and are moved);
// relative commands and everything else are copied as written.
std::string translatePath(std::string_view d, Point offset) {
  std::string out;
  out.reserve(d.size() + 8);
  char command = 0;
  int index = 0;  // number index within the current command
  std::size_t i = 0;
  while (i < d.size()) {
    const char c = d[i];
    const bool numberStart = (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
    if (!numberStart) {
      // Only a letter starts a new command. Spaces and commas leave the count running, so further
      // pairs after one letter still alternate x and y.
      if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
        command = c;
        index = 0;
      }
      out += c;
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    // A sign belongs to the number only straight after an exponent's e; elsewhere it starts the
    // next one, so "10-5" is read as 10 and -5.
    while (j < d.size() && ((d[j] >= '0' && d[j] <= '9') || d[j] == '.' || d[j] == 'e' ||
                            ((d[j] == '-' || d[j] == '+') && (d[j - 1] == 'e'))))
      ++j;
    const std::string_view token = d.substr(i, j - i);
    if (absoluteCommand(command)) {
      const double v = std::strtod(std::string(token).c_str(), nullptr);
      // Even positions are x, odd ones y: "M10 20L30 40" moved by (5, -5) gets the values 15, 15,
      // 35 and 35.
      appendCoord(out, v + (index % 2 == 0 ? offset.x : offset.y));
    } else if (command == 'H') {
      appendCoord(out, std::strtod(std::string(token).c_str(), nullptr) + offset.x);
    } else if (command == 'V') {
      appendCoord(out, std::strtod(std::string(token).c_str(), nullptr) + offset.y);
    } else if (command == 'A' && (index % 7 == 5 || index % 7 == 6)) {
      // An absolute arc has seven numbers, and only the last two are a point. Radii, rotation and
      // flags must pass through unchanged.
      appendCoord(out, std::strtod(std::string(token).c_str(), nullptr) + (index % 7 == 5 ? offset.x : offset.y));
    } else {
      // Copied as text, without parsing, so these numbers keep their exact spelling.
      out += token;
    }
    ++index;
    i = j;
  }
  return out;
}

std::vector<Stroke> translateStrokes(const std::vector<Stroke>& strokes, Point offset) {
  std::vector<Stroke> out;
  out.reserve(strokes.size());
  for (const Stroke& s : strokes) {
    // The copy carries width, opacity and the rest over; only the path is rewritten.
    Stroke t = s;
    t.d = translatePath(s.d, offset);
    out.push_back(std::move(t));
  }
  return out;
}

std::vector<Stroke> applyLook(std::vector<Stroke> strokes, double weight, double tone) {
  for (Stroke& s : strokes) {
    s.w *= weight;
    // Opacity is capped at 1, so 0.9 with a tone of 1.2 gives 1 and not 1.08. Widths have no cap.
    s.o = std::min(1.0, s.o * tone);
  }
  return strokes;
}

}  // namespace ostmere
