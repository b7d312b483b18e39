// Shorthand shared by the glyph drawers. Each helper draws exactly what its builder draws.
#pragma once

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "ostmere/geometry.hpp"
#include "glyphs/drawers.hpp"

namespace ostmere::detail {

inline constexpr double kPi = 3.141592653589793;
using Points = std::vector<Point>;

inline Stroke curve(const Points& pts, Random& g, double j, double w, double o, bool closed = false) {
  return curveStroke(pts, g, w, o, j, closed);
}
inline Stroke line(const Points& pts, Random& g, double j, double w, double o, bool closed = false) {
  return lineStroke(pts, g, w, o, j, closed);
}
// A ruled path with no jitter and therefore no draws.
inline std::string straightPath(const Points& pts, bool closed = false) {
  std::string d;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    d += i ? " L " : "M ";
    appendPoint(d, pts[i]);
  }
  if (closed && !d.empty()) d += " Z";
  return d;
}
inline Stroke straight(const Points& pts, double w, double o, bool closed = false) {
  Stroke s;
  s.d = straightPath(pts, closed);
  s.w = w;
  s.o = o;
  return s;
}
// A finished path stroked at width w and opacity o.
inline Stroke stroked(std::string d, double w, double o) {
  Stroke s;
  s.d = std::move(d);
  s.w = w;
  s.o = o;
  return s;
}
// "M x y l dx dy": the short straight mark of grass, reeds, tufts, drips and ticks.
inline Stroke tick(Point at, Point delta, double w, double o) {
  std::string d = "M ";
  appendPoint(d, at);
  d += " l ";
  appendPoint(d, delta);
  return stroked(std::move(d), w, o);
}
inline Stroke filled(std::string d, double o) {
  Stroke s;
  s.d = std::move(d);
  s.w = 0;
  s.o = o;
  s.fill = true;
  return s;
}
inline Stroke occluder(std::string d) {
  Stroke s;
  s.d = std::move(d);
  s.w = 0;
  s.o = 1;
  s.occlude = true;
  return s;
}
inline void addAll(std::vector<Stroke>& out, const std::vector<std::string>& paths, double w, double o) {
  for (const std::string& d : paths) {
    Stroke s;
    s.d = d;
    s.w = w;
    s.o = o;
    out.push_back(std::move(s));
  }
}
inline void append(std::vector<Stroke>& out, const std::vector<Stroke>& more) {
  out.insert(out.end(), more.begin(), more.end());
}
inline Point polar(Point c, double angle, double r, double squash = 1) {
  return {c.x + ostmere::cos(angle) * r, c.y + ostmere::sin(angle) * r * squash};
}
// Evenly spaced points on an ellipse arc, without draws.
inline Points arc(Point c, double rx, double ry, double a0, double a1, int count) {
  Points pts;
  for (int i = 0; i < count; ++i) {
    const double a = a0 + (a1 - a0) * i / (count - 1);
    pts.push_back({c.x + ostmere::cos(a) * rx, c.y + ostmere::sin(a) * ry});
  }
  return pts;
}
// Rewrites every point of a path made only of absolute commands (M, L, C, Q, Z).
inline std::string mapAbsolutePath(const std::string& d, const std::function<Point(Point)>& f) {
  std::string out;
  std::vector<double> nums;
  std::size_t i = 0;
  auto flush = [&]() {
    for (std::size_t k = 0; k + 1 < nums.size(); k += 2) {
      if (k) out += ", ";
      appendPoint(out, f({nums[k], nums[k + 1]}));
    }
    nums.clear();
  };
  while (i < d.size()) {
    const char c = d[i];
    if ((c >= '0' && c <= '9') || c == '-' || c == '.') {
      std::size_t j = i;
      while (j < d.size() && ((d[j] >= '0' && d[j] <= '9') || d[j] == '-' || d[j] == '.' || d[j] == 'e' || d[j] == '+'))
        ++j;
      nums.push_back(std::strtod(d.c_str() + i, nullptr));
      i = j;
    } else if (c == 'M' || c == 'L' || c == 'C' || c == 'Q' || c == 'Z') {
      flush();
      if (!out.empty()) out += ' ';
      out += c;
      if (c != 'Z') out += ' ';
      ++i;
    } else {
      ++i;
    }
  }
  flush();
  return out;
}
inline double rr(Random& g, double lo, double hi) { return randRange(g, lo, hi); }
inline double jit(Random& g, double a) { return jitter(g, a); }
inline int countOf(double v) { return static_cast<int>(roundHalfUp(v)); }

}  // namespace ostmere::detail
