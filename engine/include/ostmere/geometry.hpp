// Seeded randomness, point operations and the builders that turn points into hand-drawn path text.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostmere {

struct Point {
  double x = 0;
  double y = 0;
};

// One drawn mark. `o` defaults to 1 (an absent opacity); `colour` is empty unless a drawing must
// not be in ink.
struct Stroke {
  std::string d;
  double w = 0;
  double o = 1;
  bool fill = false;
  bool occlude = false;
  std::string colour;
};

// Mulberry32. A drawing owns its generator; copying one forks an identical sequence.
class Random {
 public:
  explicit Random(std::uint32_t seed) : state_(seed) {}
  double operator()();
  std::uint32_t state() const { return state_; }

 private:
  std::uint32_t state_;
};

Random seededRandom(std::uint32_t seed);

// The seed of the world's fixed drawing: the plate and its coast come out the same on every machine.
inline constexpr std::uint32_t kWorldSeed = 20260912;

// FNV-1a over the UTF-16 code units of UTF-8 text (malformed bytes count as U+FFFD, as a browser
// decodes them).
std::uint32_t hashString(std::string_view utf8);

double randRange(Random& g, double lo, double hi);
double jitter(Random& g, double amount);
Point lerpPoint(Point a, Point b, double t);
std::vector<Point> resample(const std::vector<Point>& points, double step);
std::vector<Point> jitterPoints(const std::vector<Point>& points, Random& g, double amount);

std::string smoothPath(const std::vector<Point>& points, bool closed = false);
std::string polylinePath(const std::vector<Point>& points, Random& g, double jitterAmount, bool closed = false);
Stroke curveStroke(const std::vector<Point>& points, Random& g, double width, double opacity, double jitterAmount,
                   bool closed = false);
Stroke lineStroke(const std::vector<Point>& points, Random& g, double width, double opacity, double jitterAmount,
                  bool closed = false);

struct SketchOptions {
  double jitter = 1.1;
  double step = 9;
  int passes = 2;
  double passSpread = 0.9;
  double overshoot = 0;
  bool closed = false;
};
std::vector<std::string> sketchStroke(const std::vector<Point>& points, Random& g, const SketchOptions& options = {});

std::string taperedStroke(const std::vector<Point>& points, Random& g, double startWidth, double endWidth,
                          double jitterAmount = 0.6);

// A density weight over the fractions (fx, fy) of a shape's bounding box.
using DensityFn = std::function<double(double fx, double fy)>;

struct HatchOptions {
  double angle = 40;  // degrees
  double spacing = 7;
  double jitter = 0.7;
  DensityFn density;
  double skip = 0.08;
  std::optional<double> maxLength;
};
std::vector<std::string> hatchFill(const std::vector<Point>& polygon, Random& g, const HatchOptions& options = {});

std::vector<Point> scatterInPolygon(const std::vector<Point>& polygon, Random& g, int count,
                                    const DensityFn& density = {});

struct BlobOptions {
  int points = 46;
  double roughness = 0.3;
  double squash = 1;
};
std::vector<Point> blobOutline(double cx, double cy, double radius, Random& g, const BlobOptions& options = {});

std::vector<std::string> scribbleCircle(double cx, double cy, double radius, Random& g, int passes = 2);

// Even-odd crossing test shared by the polygon operations and the land test.
bool pointInPolygon(Point p, const std::vector<Point>& polygon);

// JavaScript's Math.round (halves toward +infinity), which every count in the drawings uses.
double roundHalfUp(double x);

// Engine trigonometry: identical results natively and in WebAssembly, independent of the C library.
double sin(double x);
double cos(double x);
// x to the power a for x >= 0, from plain arithmetic: the C libraries' pow may differ in the last bit.
double pow(double x, double a);

// Path text. A coordinate is written exactly as JavaScript's Number.prototype.toFixed(1) writes it:
// the exact binary value rounded to the nearest tenth, ties away from zero, "-0.0" kept for small
// negatives. Magnitudes of 1e21 and above, NaN and the infinities are written as JavaScript's
// String(x) writes them ("1e+21", "NaN", "-Infinity"), which toFixed also does.
std::string formatCoord(double value);
void appendCoord(std::string& out, double value);
void appendPoint(std::string& out, Point p);

}  // namespace ostmere
