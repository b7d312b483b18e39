// A place drawing's pen: one generator and the strokes drawn with it, in order, so each drawing reads as
// the list of its features.
#pragma once

#include <cmath>
#include <string_view>
#include <vector>

#include "glyphs/draw.hpp"
#include "ostmere/geometry.hpp"

namespace ostmere::places {

using detail::kPi;
using detail::Points;

struct Pen {
  explicit Pen(std::string_view key, double jitterAmount = 0.8) : g(seededRandom(hashString(key))), j(jitterAmount) {}

  Random g;
  double j;
  std::vector<Stroke> out;

  double r() { return g(); }
  double range(double lo, double hi) { return randRange(g, lo, hi); }

  void curve(const Points& pts, double w, double o, bool closed = false) {
    out.push_back(curveStroke(pts, g, w, o, j, closed));
  }
  void curveJ(const Points& pts, double jit, double w, double o, bool closed = false) {
    out.push_back(curveStroke(pts, g, w, o, jit, closed));
  }
  // Straight segments between the points, each point shaken a little: built things, not grown ones.
  void line(const Points& pts, double w, double o, bool closed = false) {
    out.push_back(lineStroke(pts, g, w, o, j, closed));
  }
  // A closed blob drawn as one curve.
  void blob(Point c, double radius, int points, double roughness, double w, double o, double squash = 1) {
    BlobOptions opt;
    opt.points = points;
    opt.roughness = roughness;
    opt.squash = squash;
    curve(blobOutline(c.x, c.y, radius, g, opt), w, o, true);
  }
  void fill(const Points& pts, double o) {
    Stroke s;
    s.d = smoothPath(pts, true);
    s.w = 0;
    s.o = o;
    s.fill = true;
    out.push_back(std::move(s));
  }
};

// `count` points from a to b, both ends included.
inline Points span(Point a, Point b, int count) {
  Points pts;
  for (int i = 0; i < count; ++i) pts.push_back(lerpPoint(a, b, count == 1 ? 0 : static_cast<double>(i) / (count - 1)));
  return pts;
}

// A full ellipse as `count` points (not repeating the first).
inline Points ring(Point c, double rx, double ry, int count, double start = 0) {
  Points pts;
  for (int i = 0; i < count; ++i) {
    const double a = start + 2 * kPi * i / count;
    pts.push_back({c.x + ostmere::cos(a) * rx, c.y + ostmere::sin(a) * ry});
  }
  return pts;
}

// Points turned by `angle` about `c`.
inline Point turned(Point p, Point c, double angle) {
  const double cs = ostmere::cos(angle), sn = ostmere::sin(angle);
  const double dx = p.x - c.x, dy = p.y - c.y;
  return {c.x + dx * cs - dy * sn, c.y + dx * sn + dy * cs};
}
inline Points turned(const Points& pts, Point c, double angle) {
  Points out;
  for (const Point& p : pts) out.push_back(turned(p, c, angle));
  return out;
}

}  // namespace ostmere::places
