// The land outline: eleven blobs read along 420 rays, and the banded land test over it.
#include <algorithm>
#include <cmath>
#include <limits>

#include "ostmere/terrain.hpp"

namespace ostmere {

namespace {
// Makes the land outline and answers whether a point lies inside it. buildCoast gathers points
// from all the blobs, castCoastRays reduces them to one point per direction from the centre, and
// the ring is then averaged, jittered and clamped. Coast keeps an outline and files its edges by
// horizontal band, so a land test reads one band rather than the whole ring. The bands hold
// indices into outline_, so the two must stay in step.
constexpr double kPi = 3.141592653589793;
constexpr int kRays = 420;
constexpr int kBands = 96;
constexpr Point kCentre{2944, 1920};

struct BlobSpec {
  double x, y, r;
  int points;
  double roughness, squash;
};
// Order matters: buildCoast passes one generator through the entries in turn, so inserting or
// moving a blob changes the shape of later ones.
constexpr BlobSpec kBlobs[] = {
    {922, 1152, 896, 86, 0.26, 0.95},  {1050, 2176, 845, 80, 0.24, 0.95}, {1126, 2995, 691, 68, 0.3, 0.86},
    {2432, 794, 794, 76, 0.28, 0.9},   {2816, 1920, 947, 88, 0.22, 0.95}, {2611, 3200, 768, 72, 0.28, 0.8},
    {3456, 512, 512, 56, 0.3, 0.78},   {4429, 922, 973, 88, 0.24, 0.9},   {4557, 2074, 870, 84, 0.24, 0.95},
    {4198, 2970, 845, 80, 0.28, 0.84}, {5197, 1856, 550, 60, 0.26, 0.95},
};
}  // namespace

std::vector<Point> castCoastRays(const std::vector<Point>& blobPoints) {
  std::vector<Point> ring(kRays);
  for (int k = 0; k < kRays; ++k) {
    const double th = 2 * kPi * k / kRays;
    const double dx = ostmere::cos(th), dy = ostmere::sin(th);
    double reach = -1;
    for (const Point& q : blobPoints) {
      const double rx = q.x - kCentre.x, ry = q.y - kCentre.y;
      const double along = rx * dx + ry * dy;
      // Drops points behind the centre or level with it. Written as a negation, it also drops NaN.
      if (!(along > 0)) continue;
      // The direction has unit length, so this cross product is the distance from the ray. For the
      // ray along +x, a point 1000 right and 40 down counts with a reach of 1000, while one 70
      // down is skipped.
      if (std::fabs(rx * dy - ry * dx) > 60) continue;
      reach = std::max(reach, along);
    }
    // No accepted point can leave reach negative, so -1 means nothing lay near this ray, and a
    // fixed radius keeps the ring closed.
    if (reach < 0) reach = 700;
    ring[static_cast<std::size_t>(k)] = {kCentre.x + dx * reach, kCentre.y + dy * reach};
  }
  return ring;
}

std::vector<Point> buildCoast(Random& g) {
  std::vector<Point> blobPoints;
  for (const BlobSpec& b : kBlobs) {
    const auto blob = blobOutline(b.x, b.y, b.r, g, {b.points, b.roughness, b.squash});
    blobPoints.insert(blobPoints.end(), blob.begin(), blob.end());
  }
  const std::vector<Point> ring = castCoastRays(blobPoints);
  std::vector<Point> smooth(kRays);
  for (int k = 0; k < kRays; ++k) {
    // Adding kRays - 1 rather than subtracting 1 keeps the index from going negative: ray 0 takes
    // ray 419 as its neighbour.
    const Point a = ring[static_cast<std::size_t>((k + kRays - 1) % kRays)];
    const Point b = ring[static_cast<std::size_t>(k)];
    const Point c = ring[static_cast<std::size_t>((k + 1) % kRays)];
    smooth[static_cast<std::size_t>(k)] = {(a.x + 2 * b.x + c.x) / 4, (a.y + 2 * b.y + c.y) / 4};
  }
  std::vector<Point> out = jitterPoints(smooth, g, 5);
  for (Point& p : out) {
    // Clamped after the jitter, which could otherwise push points past the limits. Both ranges are
    // centred on kCentre: (66 + 5822) / 2 = 2944.
    p.x = std::clamp(p.x, 66.0, 5822.0);
    p.y = std::clamp(p.y, 66.0, 3774.0);
  }
  return out;
}

namespace {
// The crossing rule of the even-odd test, for the edge from vertex i to vertex j.
inline bool crosses(Point p, Point a, Point b) {
  // The first test is true only when the ends lie on different sides of p.y, so the division never
  // meets a zero height. Its strict comparison counts a vertex level with p as below the line for
  // both of its edges.
  return (a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x;
}
}  // namespace

bool onLand(Point p, const std::vector<Point>& outline) { return outline.size() >= 3 && pointInPolygon(p, outline); }

double coastDistance(Point p, const std::vector<Point>& outline) {
  double best = std::numeric_limits<double>::infinity();
  // Samples every fifth vertex, 84 of 420, so the result can be larger than the true distance to
  // the outline. An empty outline gives infinity.
  for (std::size_t i = 0; i < outline.size(); i += 5) {
    const double dx = p.x - outline[i].x, dy = p.y - outline[i].y;
    best = std::min(best, std::sqrt(dx * dx + dy * dy));
  }
  return best;
}

Coast::Coast(std::vector<Point> outline) : outline_(std::move(outline)) {
  const std::size_t n = outline_.size();
  // With fewer than three points the bands stay empty, which onLand reads as no land.
  if (n < 3) return;
  minY_ = std::numeric_limits<double>::infinity();
  maxY_ = -std::numeric_limits<double>::infinity();
  for (const Point& p : outline_) {
    minY_ = std::min(minY_, p.y);
    maxY_ = std::max(maxY_, p.y);
  }
  bandHeight_ = (maxY_ - minY_) / kBands;
  // A flat outline would give zero height and a division by zero in bandOf.
  if (!(bandHeight_ > 0)) bandHeight_ = 1;
  bands_.assign(kBands, {});
  auto bandOf = [this](double y) {
    const double b = std::floor((y - minY_) / bandHeight_);
    // A point at maxY_ computes as band 96 and is clamped to 95. onLand must use the same formula,
    // or it would look in the wrong band.
    return static_cast<int>(std::clamp(b, 0.0, static_cast<double>(kBands - 1)));
  };
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    const Point a = outline_[i], b = outline_[j];
    if (a.y == b.y) continue;  // a horizontal edge never crosses a scan line
    const int lo = bandOf(std::min(a.y, b.y));
    const int hi = bandOf(std::max(a.y, b.y));
    // An edge is filed in each band it spans, yet a query reads one band and so meets it once.
    // Storing i is enough, since the other end is the vertex before it.
    for (int k = lo; k <= hi; ++k) bands_[static_cast<std::size_t>(k)].push_back(static_cast<std::uint32_t>(i));
  }
}

bool Coast::onLand(Point p) const {
  if (bands_.empty() || !(p.y >= minY_ && p.y <= maxY_)) return false;
  const double b = std::floor((p.y - minY_) / bandHeight_);
  const auto band = static_cast<std::size_t>(std::clamp(b, 0.0, static_cast<double>(kBands - 1)));
  const std::size_t n = outline_.size();
  bool inside = false;
  for (const std::uint32_t i : bands_[band]) {
    const std::size_t j = i == 0 ? n - 1 : i - 1;
    if (crosses(p, outline_[i], outline_[j])) inside = !inside;
  }
  return inside;
}

// The qualifier is needed: inside the class, the member's name hides the free function.
double Coast::coastDistance(Point p) const { return ostmere::coastDistance(p, outline_); }

}  // namespace ostmere
