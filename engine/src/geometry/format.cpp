// The one writer of path coordinates: JavaScript's toFixed(1), reproduced from the exact binary value.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "geometry/coord.hpp"
#include "ostmere/geometry.hpp"

namespace ostmere {
namespace {

void appendUnsigned(std::string& out, std::uint64_t v) {
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, res.ptr);
}

// JavaScript's Number::toString for the values toFixed hands over to it (|x| >= 1e21, NaN,
// infinities): the shortest digits that read back to the same double, in exponent form.
void appendJsNumber(std::string& out, double v) {
  if (std::isnan(v)) {
    out += "NaN";
    return;
  }
  if (v < 0) out += '-';
  const double a = std::fabs(v);
  if (std::isinf(a)) {
    out += "Infinity";
    return;
  }
  char buf[40];
  for (int precision = 0; precision < 17; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*e", precision, a);
    if (std::strtod(buf, nullptr) == a) break;
  }
  // buf is d[.ddd]e+XX; JavaScript drops trailing zeros of the digits and the exponent's padding.
  char* e = std::strchr(buf, 'e');
  std::string mantissa(buf, e);
  if (mantissa.find('.') != std::string::npos) {
    while (mantissa.back() == '0') mantissa.pop_back();
    if (mantissa.back() == '.') mantissa.pop_back();
  }
  const int exponent = std::atoi(e + 1);
  out += mantissa;
  out += exponent < 0 ? "e-" : "e+";
  appendUnsigned(out, static_cast<std::uint64_t>(exponent < 0 ? -exponent : exponent));
}

}  // namespace

namespace detail {

char* writeCoord(char* p, double value) {
  // a = m * 2^-shift exactly, with m < 2^53, so 10a = 10m * 2^-shift fits 57 bits and the tie
  // test on the discarded bits is exact (half of 2^shift or more rounds away from zero). The
  // fields are read from the bits directly: this runs for every coordinate of every drawing.
  // toFixed tests the sign with x < 0, so -0 prints without a minus and -0.01 prints "-0.0".
  if (value < 0) *p++ = '-';
  const double a = std::fabs(value);
  std::uint64_t bits = 0;
  std::memcpy(&bits, &a, sizeof bits);
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  std::uint64_t tenths = 0;
  if (biased != 0) {  // subnormals are far below a twentieth
    const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const int shift = 1075 - biased;
    const std::uint64_t scaled = m * 10u;
    if (shift <= 0) {
      tenths = scaled << -shift;
    } else if (shift < 58) {
      tenths = scaled >> shift;
      const std::uint64_t rest = scaled & ((std::uint64_t{1} << shift) - 1);
      if (rest >= (std::uint64_t{1} << (shift - 1))) ++tenths;
    }
  }
  char digits[24];
  char* d = digits + sizeof digits;
  if (tenths <= 0xFFFFFFFFu) {
    // 32-bit digits: WebAssembly has no 64-bit multiply-high, so a 64-bit division by ten stays a
    // real division there, while a 32-bit one becomes a multiply.
    auto small = static_cast<std::uint32_t>(tenths);
    *--d = static_cast<char>('0' + small % 10);
    *--d = '.';
    small /= 10;
    do {
      *--d = static_cast<char>('0' + small % 10);
      small /= 10;
    } while (small);
  } else {
    *--d = static_cast<char>('0' + tenths % 10);
    *--d = '.';
    std::uint64_t whole = tenths / 10;
    do {
      *--d = static_cast<char>('0' + whole % 10);
      whole /= 10;
    } while (whole);
  }
  const char* e = digits + sizeof digits;
  while (d < e) *p++ = *d++;
  return p;
}

}  // namespace detail

void appendCoord(std::string& out, double value) {
  if (!(std::fabs(value) < 1e21)) {
    appendJsNumber(out, value);
    return;
  }
  if (std::fabs(value) >= 9007199254740992.0) {  // 2^53 and above: an integer, whose exact digits printf gives
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.0f", std::fabs(value));
    if (value < 0) out += '-';
    out += buf;
    out += ".0";
    return;
  }
  char buf[kCoordChars];
  out.append(buf, detail::writeCoord(buf, value));
}

std::string formatCoord(double value) {
  std::string s;
  appendCoord(s, value);
  return s;
}

void appendPoint(std::string& out, Point p) {
  if (fastCoord(p.x) && fastCoord(p.y)) {
    char buf[2 * kCoordChars + 1];
    char* e = detail::writeCoord(buf, p.x);
    *e++ = ' ';
    e = detail::writeCoord(e, p.y);
    out.append(buf, e);
    return;
  }
  appendCoord(out, p.x);
  out += ' ';
  appendCoord(out, p.y);
}

double roundHalfUp(double x) {
  if (!std::isfinite(x)) return x;
  double r = std::floor(x);
  if (x - r >= 0.5) r += 1;
  return r;
}

}  // namespace ostmere
