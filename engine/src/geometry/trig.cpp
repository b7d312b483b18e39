// Sine and cosine of our own, so that native tools and the WebAssembly module (whose C libraries
// differ in the last bit) draw identical coordinates. Quadrant reduction by pi/2 in three parts
// (about 118 bits of pi/2), then minimax polynomials on [-pi/4, pi/4].
#include <cmath>
#include <limits>

#include "ostmere/geometry.hpp"

namespace ostmere {
namespace {

constexpr double kS1 = -1.66666666666666324348e-01;
constexpr double kS2 = 8.33333333332248946124e-03;
constexpr double kS3 = -1.98412698298579493134e-04;
constexpr double kS4 = 2.75573137070700676789e-06;
constexpr double kS5 = -2.50507602534068634195e-08;
constexpr double kS6 = 1.58969099521155010221e-10;

constexpr double kC1 = 4.16666666666666019037e-02;
constexpr double kC2 = -1.38888888888741095749e-03;
constexpr double kC3 = 2.48015872894767294178e-05;
constexpr double kC4 = -2.75573143513906633035e-07;
constexpr double kC5 = 2.08757232129817482790e-09;
constexpr double kC6 = -1.13596475577881948265e-11;

constexpr double kInvPio2 = 6.36619772367581382433e-01;
constexpr double kPio2_1 = 1.57079632673412561417e+00;
constexpr double kPio2_2 = 6.07710050630396597660e-11;
constexpr double kPio2_2t = 2.02226624879595063154e-21;

// Beyond this the three-part reduction loses bits; no drawing comes near it.
constexpr double kReductionLimit = 1e6;

double kernelSin(double x, double y) {
  const double z = x * x;
  const double v = z * x;
  const double r = kS2 + z * (kS3 + z * (kS4 + z * (kS5 + z * kS6)));
  return x - ((z * (0.5 * y - v * r) - y) - v * kS1);
}

double kernelCos(double x, double y) {
  const double z = x * x;
  const double r = z * (kC1 + z * (kC2 + z * (kC3 + z * (kC4 + z * (kC5 + z * kC6)))));
  const double hz = 0.5 * z;
  const double w = 1.0 - hz;
  return w + (((1.0 - w) - hz) + (z * r - x * y));
}

// x = n pi/2 + (y0 + y1), |y0 + y1| <= about pi/4.
int reduce(double x, double& y0, double& y1) {
  const double t = x * kInvPio2;
  const double fn = static_cast<double>(static_cast<long long>(t < 0 ? t - 0.5 : t + 0.5));
  const double r1 = x - fn * kPio2_1;  // exact: pi/2's first part has 33 bits
  double w = fn * kPio2_2;
  double r;
  r = r1 - w;
  w = fn * kPio2_2t - ((r1 - r) - w);
  y0 = r - w;
  y1 = (r - y0) - w;
  return static_cast<int>(static_cast<long long>(fn) & 3);
}

}  // namespace

double sin(double x) {
  const double a = std::fabs(x);
  if (a <= 0.7853981633974483) return kernelSin(x, 0.0);
  if (!(a < kReductionLimit)) return std::sin(x);
  double y0 = 0, y1 = 0;
  switch (reduce(x, y0, y1)) {
    case 0:
      return kernelSin(y0, y1);
    case 1:
      return kernelCos(y0, y1);
    case 2:
      return -kernelSin(y0, y1);
    default:
      return -kernelCos(y0, y1);
  }
}

double cos(double x) {
  const double a = std::fabs(x);
  if (a <= 0.7853981633974483) return kernelCos(x, 0.0);
  if (!(a < kReductionLimit)) return std::cos(x);
  double y0 = 0, y1 = 0;
  switch (reduce(x, y0, y1)) {
    case 0:
      return kernelCos(y0, y1);
    case 1:
      return -kernelSin(y0, y1);
    case 2:
      return -kernelCos(y0, y1);
    default:
      return kernelSin(y0, y1);
  }
}

double pow(double x, double a) {
  if (!(x > 0)) return x == 0 ? 0 : std::numeric_limits<double>::quiet_NaN();
  constexpr double ln2 = 0.6931471805599453;
  // ln x = e ln 2 + ln m with m in [sqrt(1/2), sqrt(2)), by the series of artanh.
  int e = 0;
  double m = std::frexp(x, &e);
  if (m < 0.7071067811865476) {
    m *= 2;
    --e;
  }
  const double s = (m - 1) / (m + 1), s2 = s * s;
  double term = s, series = 0;
  for (int k = 1; k < 40; k += 2) {
    series += term / k;
    term *= s2;
  }
  const double y = a * (e * ln2 + 2 * series);
  // exp y = 2^k exp r with |r| <= ln 2 / 2, by its Taylor series.
  const double k = std::floor(y / ln2 + 0.5);
  const double r = y - k * ln2;
  double sum = 1, t = 1;
  for (int n = 1; n < 24; ++n) {
    t *= r / n;
    sum += t;
  }
  return std::ldexp(sum, static_cast<int>(k));
}

}  // namespace ostmere
