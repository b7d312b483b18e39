// The vignette frame and the few mark-making shorthands every part of an inner vignette shares.
// A drawer never draws inside an argument list: draws go into locals first (see engine/README.md).
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "ostmere/geometry.hpp"

namespace ostmere::inner {

inline constexpr double kPi = 3.141592653589793;

using Marks = std::vector<Stroke>;
using Pts = std::vector<Point>;

// The stage round the centre P: horizon yh, ground down to yg with depth d at yh + (yg - yh) d²,
// foreground base yf, and a side fade that empties the stage toward ±300.
struct Frame {
  Point p;
  double yh, yg, yf;
  explicit Frame(Point at) : p(at), yh(at.y - 110), yg(at.y + 250), yf(at.y + 250) {}
  double depthY(double d) const { return yh + (yg - yh) * d * d; }
  static double widthAt(double d) { return 0.4 + 1.6 * d; }
  static double opacityAt(double d) { return 0.18 + 0.5 * d; }
  double fade(double x) const {
    const double m = std::min(1.0, std::abs(x - p.x) / 300);
    return std::max(0.0, 1 - m * m * m);
  }
};

inline void curve(Marks& out, const Pts& pts, Random& g, double w, double o, double j = 2, bool closed = false) {
  out.push_back(curveStroke(pts, g, w, o, j, closed));
}
inline void line(Marks& out, const Pts& pts, Random& g, double w, double o, double j = 0.8, bool closed = false) {
  out.push_back(lineStroke(pts, g, w, o, j, closed));
}
inline void ring(Marks& out, Point c, double r, Random& g, int passes, double w, double o) {
  for (std::string& d : scribbleCircle(c.x, c.y, r, g, passes)) {
    Stroke s;
    s.d = std::move(d);
    s.w = w;
    s.o = o;
    out.push_back(std::move(s));
  }
}
// An ellipse of n points, starting at angle a0; closed curves use it for faces, rings and ovals.
inline Pts ellipse(Point c, double rx, double ry, int n, double a0 = 0) {
  Pts pts;
  pts.reserve(static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k) {
    const double a = a0 + 2 * kPi * k / n;
    pts.push_back({c.x + ostmere::cos(a) * rx, c.y + ostmere::sin(a) * ry});
  }
  return pts;
}

// The stage kinds, each drawn with the stage's one generator, and the landmarks and centrepieces,
// each with its own.
void drawHorizon(Marks& out, std::string_view kind, const Frame& f, Random& g);
void drawDistant(Marks& out, std::string_view kind, const Frame& f, Random& g);
void drawGround(Marks& out, std::string_view kind, const Frame& f, Random& g);
void drawAtmosphere(Marks& out, std::string_view kind, const Frame& f, Random& g);
void drawForeground(Marks& out, std::string_view kind, const Frame& f, Random& g);
// Landmarks are drawn about their anchor; the caller scales them in toward the centre.
bool drawLandmark(Marks& out, std::string_view kind, Point anchor, Random& g);
bool drawCentrepiece(Marks& out, std::string_view id, Point p, Random& g);

}  // namespace ostmere::inner
