// The fast path of the coordinate writer, shared with the path builders so a whole segment is
// formatted into one stack buffer and appended once.
#pragma once

#include <cmath>

namespace ostmere {

// Room for one coordinate on the fast path: sign, 16 digits, point, tenth.
inline constexpr int kCoordChars = 24;

// Below 2^53 every value takes the fast path; larger ones (and NaN, infinities) the general one.
inline bool fastCoord(double v) { return std::fabs(v) < 9007199254740992.0; }

namespace detail {
// Writes a fast-path value as toFixed(1) at p and returns the end.
char* writeCoord(char* p, double value);
}  // namespace detail

}  // namespace ostmere
