// Point operations and the stroke builders; the order of generator draws in each is fixed.
#include <algorithm>
#include <cmath>
#include <limits>

#include "geometry/coord.hpp"
#include "ostmere/geometry.hpp"

namespace ostmere {

namespace {
// Turns lists of points into SVG path strings and makes random outlines, fills and scatters. A
// stroke typically passes through resample for even spacing, jitterPoints for wobble, then
// smoothPath or polylinePath for the text. hatchFill and scatterInPolygon work on a polygon's
// interior, while blobOutline and scribbleCircle create points from angles around a centre. The
// state shared between calls is the caller's Random, so a draw added, dropped or moved changes
// what is drawn after it.
constexpr double kPi = 3.141592653589793;

// IEEE 754 requires a correctly rounded square root, so std::sqrt gives the same bits on every
// conforming platform, unlike the library sine and cosine.
double length(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }

struct Box {
  double minX, minY, maxX, maxY;
};

// An empty list gives an inverted box of infinities; both callers turn away polygons under three
// points before they get here.
Box boundsOf(const std::vector<Point>& pts) {
  Box b{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
  for (const Point& p : pts) {
    b.minX = std::min(b.minX, p.x);
    b.minY = std::min(b.minY, p.y);
    b.maxX = std::max(b.maxX, p.x);
    b.maxY = std::max(b.maxY, p.y);
  }
  return b;
}
}  // namespace

Point lerpPoint(Point a, Point b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

// Walks the line and emits a point every step units of length, measured across corners. With step
// 10 and segments of 7 and 8, the first emits nothing and leaves carry 7; the second starts at u =
// -7 and emits at 3 of its 8 units.
std::vector<Point> resample(const std::vector<Point>& points, double step) {
  // A step that is not positive would never advance; the points are returned as they are.
  if (points.size() < 2 || !(step > 0)) return points;
  std::vector<Point> out;
  out.reserve(points.size() + 8);
  out.push_back(points.front());
  // Length walked since the last emitted point; it stays below step, so u is positive whenever a
  // point is emitted.
  double carry = 0;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const Point a = points[i];
    const Point b = points[i + 1];
    const double h = length(b.x - a.x, b.y - a.y);
    // Skipping a near-zero segment avoids dividing by h below and leaves carry as it was.
    if (h < 0.000001) continue;
    double u = -carry;
    while (u + step <= h) {
      u += step;
      out.push_back(lerpPoint(a, b, u / h));
    }
    carry = h - u;
  }
  // The end point is kept whatever the remainder, so the last gap can be shorter than step, or
  // zero when the length is an exact multiple of it.
  out.push_back(points.back());
  return out;
}

std::vector<Point> jitterPoints(const std::vector<Point>& points, Random& g, double amount) {
  std::vector<Point> out;
  out.reserve(points.size());
  const std::size_t last = points.empty() ? 0 : points.size() - 1;
  for (std::size_t i = 0; i < points.size(); ++i) {
    // Ends move less so that strokes still meet what they were drawn to.
    const double k = (i == 0 || i == last) ? 0.25 : 1;
    // Two named draws fix x before y; as arguments of one call their order would be open.
    const double dx = jitter(g, amount * k);
    const double dy = jitter(g, amount * k);
    out.push_back({points[i].x + dx, points[i].y + dy});
  }
  return out;
}

// Passes a Catmull-Rom spline through the points, written as one cubic Bezier per segment. Under
// two points there is no segment and the result is empty.
std::string smoothPath(const std::vector<Point>& points, bool closed) {
  if (points.size() < 2) return {};
  std::vector<Point> list;
  std::size_t first = 0, last = 0;
  if (closed) {
    // Wraps the neighbours round the seam: four points become a list of seven, and segments 1 to 4
    // include the one from the last point back to the first.
    list.reserve(points.size() + 3);
    list.push_back(points.back());
    list.insert(list.end(), points.begin(), points.end());
    list.push_back(points[0]);
    list.push_back(points[1]);
    first = 1;
    last = list.size() - 3;
  } else {
    list = points;
    first = 0;
    // An open path of n points has n - 1 segments; at the ends the missing neighbour is replaced
    // by the end point itself.
    last = list.size() - 2;
  }
  const std::size_t count = list.size();
  std::string d;
  d.reserve(24 + (last - first + 1) * 56);
  d += "M ";
  appendPoint(d, points[0]);
  for (std::size_t i = first; i <= last; ++i) {
    const Point p0 = list[i == 0 ? 0 : i - 1];
    const Point p1 = list[i];
    const Point p2 = list[i + 1];
    const Point p3 = list[std::min(count - 1, i + 2)];
    // The tangent at p1 is (p2 - p0) / 2 and a Bezier handle is a third of it, hence the division
    // by 6.
    const Point c1{p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6};
    const Point c2{p2.x - (p3.x - p1.x) / 6, p2.y - (p3.y - p1.y) / 6};
    // All six values must pass, since writeCoord handles only magnitudes below 2^53. The 16 spare
    // bytes cover the ten separator characters.
    if (fastCoord(c1.x) && fastCoord(c1.y) && fastCoord(c2.x) && fastCoord(c2.y) && fastCoord(p2.x) &&
        fastCoord(p2.y)) {
      // The common case: one segment formatted on the stack and appended once.
      char buf[6 * kCoordChars + 16];
      char* e = buf;
      *e++ = ' ';
      *e++ = 'C';
      *e++ = ' ';
      e = detail::writeCoord(e, c1.x);
      *e++ = ' ';
      e = detail::writeCoord(e, c1.y);
      *e++ = ',';
      *e++ = ' ';
      e = detail::writeCoord(e, c2.x);
      *e++ = ' ';
      e = detail::writeCoord(e, c2.y);
      *e++ = ',';
      *e++ = ' ';
      e = detail::writeCoord(e, p2.x);
      *e++ = ' ';
      e = detail::writeCoord(e, p2.y);
      d.append(buf, e);
      continue;
    }
    d += " C ";
    appendPoint(d, c1);
    d += ", ";
    appendPoint(d, c2);
    d += ", ";
    appendPoint(d, p2);
  }
  if (closed) d += " Z";
  return d;
}

// A single point yields a lone move command; an empty list returns before anything is drawn from
// g.
std::string polylinePath(const std::vector<Point>& points, Random& g, double jitterAmount, bool closed) {
  if (points.empty()) return {};
  const std::vector<Point> moved = jitterPoints(points, g, jitterAmount);
  std::string d;
  d.reserve(moved.size() * 16 + 4);
  d += "M ";
  for (std::size_t i = 0; i < moved.size(); ++i) {
    if (i) d += " L ";
    appendPoint(d, moved[i]);
  }
  if (closed) d += " Z";
  return d;
}

Stroke curveStroke(const std::vector<Point>& points, Random& g, double width, double opacity, double jitterAmount,
                   bool closed) {
  Stroke s;
  s.d = smoothPath(jitterPoints(points, g, jitterAmount), closed);
  s.w = width;
  s.o = opacity;
  return s;
}

Stroke lineStroke(const std::vector<Point>& points, Random& g, double width, double opacity, double jitterAmount,
                  bool closed) {
  Stroke s;
  s.d = polylinePath(points, g, jitterAmount, closed);
  s.w = width;
  s.o = opacity;
  return s;
}

// Resamples once and jitters that same list afresh for each pass, so the passes wander around one
// shared line. At least one pass is made, even for a zero or negative count.
std::vector<std::string> sketchStroke(const std::vector<Point>& points, Random& g, const SketchOptions& o) {
  std::vector<Point> pts = resample(points, o.step);
  if (o.overshoot > 0 && !o.closed && pts.size() >= 2) {
    const Point a = pts[pts.size() - 2];
    const Point b = pts.back();
    double h = length(b.x - a.x, b.y - a.y);
    // The last two points can coincide after resampling; dividing by 1 then keeps NaN out of the
    // path.
    if (h == 0) h = 1;
    pts.push_back({b.x + (b.x - a.x) / h * o.overshoot, b.y + (b.y - a.y) / h * o.overshoot});
  }
  std::vector<std::string> out;
  const int passes = std::max(1, o.passes);
  out.reserve(static_cast<std::size_t>(passes));
  for (int k = 0; k < passes; ++k) {
    // With jitter 0.7 and passSpread 0.5 the passes use 0.7, 1.2 and 1.7.
    const double amount = k == 0 ? o.jitter : o.jitter + o.passSpread * k;
    out.push_back(smoothPath(jitterPoints(pts, g, amount), o.closed));
  }
  return out;
}

// Builds a filled outline whose width runs from w0 at the first point to w1 at the last,
// offsetting each point to both sides along its normal.
std::string taperedStroke(const std::vector<Point>& points, Random& g, double w0, double w1, double jitterAmount) {
  const std::vector<Point> pts = jitterPoints(resample(points, 7), g, jitterAmount);
  const std::size_t n = pts.size();
  if (n < 2) return {};
  std::vector<Point> left(n), right(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Point a = pts[i == 0 ? 0 : i - 1];
    const Point b = pts[std::min(n - 1, i + 1)];
    const double tx = b.x - a.x;
    const double ty = b.y - a.y;
    double len = length(tx, ty);
    if (len == 0) len = 1;
    const double nx = -ty / len;
    const double ny = tx / len;
    const double t = static_cast<double>(i) / static_cast<double>(n - 1);
    // Smoothstep keeps the width nearly constant at both ends. For w0 = 1, w1 = 5 and t = 0.25, s
    // is 0.15625 and the full width 1.625.
    const double s = t * t * (3 - 2 * t);
    const double half = (w0 + s * (w1 - w0)) / 2;
    left[i] = {pts[i].x + nx * half, pts[i].y + ny * half};
    // Stored in reverse so that the right side runs back from the end to the start and the two
    // sides form one loop.
    right[n - 1 - i] = {pts[i].x - nx * half, pts[i].y - ny * half};
  }
  std::string d = smoothPath(left);
  std::string back = smoothPath(right);
  // Replacing the leading M joins the second side to the first in a single subpath; n >= 2
  // guarantees the string is not empty.
  back[0] = 'L';
  d += ' ';
  d += back;
  d += " Z";
  return d;
}

// Rotates the polygon by minus the angle so hatch lines become horizontal scanlines, clips them by
// the even-odd rule, and rotates the surviving pieces back.
std::vector<std::string> hatchFill(const std::vector<Point>& polygon, Random& g, const HatchOptions& o) {
  std::vector<std::string> out;
  // Written as a negation so that NaN spacing is refused too; a spacing of zero would keep the
  // scanline loop from advancing.
  if (polygon.size() < 3 || !(o.spacing > 0)) return out;
  const double a = o.angle * kPi / 180;
  const double cn = ostmere::cos(-a), sn = ostmere::sin(-a);
  const double ca = ostmere::cos(a), sa = ostmere::sin(a);
  std::vector<Point> rotated;
  rotated.reserve(polygon.size());
  double ymin = std::numeric_limits<double>::infinity();
  double ymax = -std::numeric_limits<double>::infinity();
  for (const Point& p : polygon) {
    const Point r{p.x * cn - p.y * sn, p.x * sn + p.y * cn};
    ymin = std::min(ymin, r.y);
    ymax = std::max(ymax, r.y);
    rotated.push_back(r);
  }
  const Box box = boundsOf(polygon);
  const double spanX = std::max(0.000001, box.maxX - box.minX);
  const double spanY = std::max(0.000001, box.maxY - box.minY);
  const std::size_t n = rotated.size();
  std::vector<double> xs;
  auto back = [&](double c, double y) { return Point{c * ca - y * sa, c * sa + y * ca}; };
  for (double y = ymin + o.spacing / 2; y < ymax; y += o.spacing) {
    xs.clear();
    for (std::size_t i = 0; i < n; ++i) {
      const Point p = rotated[i];
      const Point q = rotated[(i + 1) % n];
      // The half-open test counts a vertex on the scanline once and ignores horizontal edges, so
      // the divisor is not zero.
      if ((p.y > y) != (q.y > y)) xs.push_back(p.x + (y - p.y) / (q.y - p.y) * (q.x - p.x));
    }
    std::sort(xs.begin(), xs.end());
    for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
      const double u = xs[k], v = xs[k + 1];
      if (v - u < 0.35 * o.spacing) continue;
      const Point mid = back((u + v) / 2, y);
      // Density is asked about the span's midpoint, as fractions of the unrotated bounding box.
      const double m = o.density ? o.density((mid.x - box.minX) / spanX, (mid.y - box.minY) / spanY) : 1;
      if (m <= 0.02) continue;
      if (g() > m) continue;
      if (g() < o.skip) continue;
      const double start = u + 0.3 * o.spacing + jitter(g, 0.4 * o.spacing);
      const double end = v - 0.3 * o.spacing + jitter(g, 0.4 * o.spacing);
      // Insets can outgrow a narrow span: with spacing 2 and width 0.8, start is u + 0.6 and end u
      // + 0.2 before jitter. The draws are spent either way.
      if (!(end > start)) continue;
      std::vector<std::pair<double, double>> runs;
      if (!o.maxLength || end - start <= *o.maxLength) {
        runs.emplace_back(start, end);
      } else {
        for (double e = start; e < end;) {
          // Breaks a long line into runs; with maxLength 20 and a draw of 0.2 the run is 11.2
          // long. Stubs up to half a spacing are dropped, though their draws still count.
          const double next = std::min(end, e + *o.maxLength * (0.45 + 0.55 * g()));
          if (next - e > o.spacing / 2) runs.emplace_back(e, next);
          e = next + o.spacing * (0.5 + 2 * g());
        }
      }
      for (const auto& [c0, c1] : runs) {
        const Point p0 = back(c0, y);
        const Point p1 = back(c1, y);
        const double jx = jitter(g, 2 * o.jitter);
        const double jy = jitter(g, 2 * o.jitter);
        // A quadratic curve moves by half its control point's offset at the middle, which offsets
        // the doubled jitter.
        const Point control{(p0.x + p1.x) / 2 + jx, (p0.y + p1.y) / 2 + jy};
        std::string d;
        d.reserve(40);
        d += "M ";
        appendPoint(d, p0);
        d += " Q ";
        appendPoint(d, control);
        d += ' ';
        appendPoint(d, p1);
        out.push_back(std::move(d));
      }
    }
  }
  return out;
}

// Casts a ray towards larger x and flips the result at each edge crossed. An empty polygon gives
// false, because the loop does not run.
bool pointInPolygon(Point p, const std::vector<Point>& polygon) {
  bool inside = false;
  const std::size_t n = polygon.size();
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    const Point a = polygon[i];
    const Point b = polygon[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

// Rejection sampling in the bounding box. It stops after 14 tries per wanted point, so a thin
// polygon or low density can return fewer than count.
std::vector<Point> scatterInPolygon(const std::vector<Point>& polygon, Random& g, int count, const DensityFn& density) {
  std::vector<Point> out;
  if (polygon.size() < 3 || count <= 0) return out;
  const Box box = boundsOf(polygon);
  const double spanX = std::max(0.000001, box.maxX - box.minX);
  const double spanY = std::max(0.000001, box.maxY - box.minY);
  const long long attempts = 14LL * count;
  out.reserve(static_cast<std::size_t>(count));
  for (long long i = 0; i < attempts && static_cast<int>(out.size()) < count; ++i) {
    const double x = randRange(g, box.minX, box.maxX);
    const double y = randRange(g, box.minY, box.maxY);
    if (!pointInPolygon({x, y}, polygon)) continue;
    // Tested after the polygon, so points outside it cost two draws and points inside cost a third
    // when a density is given.
    if (density && g() > density((x - box.minX) / spanX, (y - box.minY) / spanY)) continue;
    out.push_back({x, y});
  }
  return out;
}

std::vector<Point> blobOutline(double cx, double cy, double r, Random& g, const BlobOptions& o) {
  const double f1 = randRange(g, 2, 4);
  const double f2 = randRange(g, 5, 8);
  const double f3 = randRange(g, 9, 14);
  const double p1 = randRange(g, 0, 2 * kPi);
  const double p2 = randRange(g, 0, 2 * kPi);
  const double p3 = randRange(g, 0, 2 * kPi);
  const double R = o.roughness;
  std::vector<Point> out;
  out.reserve(static_cast<std::size_t>(std::max(0, o.points)));
  for (int i = 0; i < o.points; ++i) {
    const double th = 2 * kPi * i / o.points;
    const double radius = r * (1 + 0.55 * R * ostmere::sin(th * f1 + p1) + 0.3 * R * ostmere::sin(th * f2 + p2) +
                               0.16 * R * ostmere::sin(th * f3 + p3) + jitter(g, 0.09 * R));
    out.push_back({cx + ostmere::cos(th) * radius, cy + ostmere::sin(th) * radius * o.squash});
  }
  return out;
}

std::vector<std::string> scribbleCircle(double cx, double cy, double r, Random& g, int passes) {
  std::vector<std::string> out;
  std::vector<Point> pts(25);
  for (int p = 0; p < passes; ++p) {
    const double s = randRange(g, 0, 2 * kPi);
    // Sweeping 0.12 to 0.4 radians past a full turn makes the end overlap the start, so the open
    // path still reads as a ring.
    const double sweep = 2 * kPi + randRange(g, 0.12, 0.4);
    for (int k = 0; k <= 24; ++k) {
      const double a = s + sweep * k / 24;
      const double rr = r * (1 + jitter(g, 0.05));
      pts[static_cast<std::size_t>(k)] = {cx + ostmere::cos(a) * rr, cy + ostmere::sin(a) * rr};
    }
    out.push_back(smoothPath(pts));
  }
  return out;
}

}  // namespace ostmere
