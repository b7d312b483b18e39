// Stroke merging and plate tiling. The page holds one path element per bucket, so the key decides
// how many elements a scene costs; keys and numbers are written exactly as the page would.
#include "ostmere/bucket.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <unordered_map>

#include "ostmere/terrain.hpp"

namespace ostmere {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

constexpr double exactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// A signed decimal at `i`: optional sign, digits with an optional fraction (or a bare fraction).
// Every path start is read this way, tens of thousands per plate, so the usual short decimal is
// converted from its digits: an integer of at most 2^53 divided by an exact power of ten is one
// correctly rounded operation, the same double strtod gives. Anything longer goes through strtod.
bool readDecimal(const std::string& d, std::size_t& i, double& out) {
  const std::size_t start = i, n = d.size();
  const char* s = d.data();
  std::size_t j = i;
  bool negative = false;
  if (j < n && (s[j] == '-' || s[j] == '+')) negative = s[j++] == '-';
  std::uint64_t mantissa = 0;
  std::size_t digits = 0, fraction = 0;
  while (j < n && isDigit(s[j])) {
    if (digits < 19) mantissa = mantissa * 10 + static_cast<unsigned>(s[j] - '0');
    ++j, ++digits;
  }
  if (j < n && s[j] == '.') {
    std::size_t k = j + 1;
    while (k < n && isDigit(s[k])) {
      if (digits + fraction < 19) mantissa = mantissa * 10 + static_cast<unsigned>(s[k] - '0');
      ++k, ++fraction;
    }
    if (fraction) {
      j = k;
      digits += fraction;
    } else if (digits) {
      j = k;  // "12." reads as 12
    }
  }
  if (!digits) return false;
  if (digits <= 19 && mantissa <= (std::uint64_t{1} << 53) && fraction <= 22) {
    const double v = static_cast<double>(mantissa) / exactPowersOfTen[fraction];
    out = negative ? -v : v;
  } else {
    // strtod on a bounded copy, so that nothing past the matched decimal is read.
    char buf[64];
    const std::size_t len = j - start;
    if (len < sizeof buf) {
      std::memcpy(buf, s + start, len);
      buf[len] = 0;
      out = std::strtod(buf, nullptr);
    } else {
      out = std::strtod(d.substr(start, len).c_str(), nullptr);
    }
  }
  i = j;
  return true;
}

long cellOf(double v) {
  // Clamped so that an absurd coordinate cannot overflow the conversion.
  return static_cast<long>(std::clamp(std::floor(v / bucketCell), -1e9, 1e9));
}

// What decides a bucket, compared as numbers so that no key text is built per stroke. Width and
// opacity are compared by their bits, with -0 folded into 0 and every NaN into one, as their
// written forms would be.
struct Look {
  std::uint64_t width, opacity;
  long cx, cy;
  char kind;
  bool operator==(const Look&) const = default;
};

std::uint64_t bitsOf(double v) {
  if (v == 0) return 0;
  if (std::isnan(v)) return 0x7ff8000000000000ULL;
  std::uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

struct LookHash {
  std::size_t operator()(const Look& k) const {
    std::uint64_t h = k.width * 0x9E3779B97F4A7C15ULL;
    h ^= k.opacity + 0x632BE59BD9B4E019ULL + (h << 6) + (h >> 2);
    h ^= static_cast<std::uint64_t>(k.cx) * 0xC2B2AE3D27D4EB4FULL + (h << 6) + (h >> 2);
    h ^= static_cast<std::uint64_t>(k.cy) * 0x165667B19E3779F9ULL + (h << 6) + (h >> 2);
    h ^= static_cast<std::uint64_t>(static_cast<unsigned char>(k.kind));
    return static_cast<std::size_t>(h ^ (h >> 29));
  }
};

// Pieces of at most the limit, cut only at the spaces that come before an "M". Parts joined into a
// piece are neighbours in the path, so each piece is one range of it: the ranges are found first
// and each piece is copied once.
std::vector<std::string> splitPath(const std::string& d) {
  std::vector<std::pair<std::size_t, std::size_t>> ranges;
  std::size_t begin = 0, end = 0;  // the piece being gathered; empty while they are equal
  auto take = [&](std::size_t from, std::size_t to) {
    if (begin == end) {
      begin = from;
      end = to;
    } else if ((end - begin) + 1 + (to - from) > bucketPathLimit) {
      ranges.emplace_back(begin, end);
      begin = from;
      end = to;
    } else {
      end = to;
    }
  };
  // Found by their "M", which is far rarer than a space.
  const char* s = d.data();
  const std::size_t n = d.size();
  std::size_t from = 0;
  for (const char* m = n > 1 ? static_cast<const char*>(std::memchr(s + 1, 'M', n - 1)) : nullptr; m;
       m = static_cast<const char*>(std::memchr(m + 1, 'M', static_cast<std::size_t>(s + n - m - 1)))) {
    const std::size_t i = static_cast<std::size_t>(m - s) - 1;
    if (s[i] == ' ') {
      take(from, i);
      from = i + 1;
    }
  }
  take(from, d.size());
  ranges.emplace_back(begin, end);
  std::vector<std::string> pieces;
  pieces.reserve(ranges.size());
  for (const auto& [b, e] : ranges) pieces.emplace_back(d, b, e - b);
  return pieces;
}

}  // namespace

std::optional<Point> pathStart(const std::string& d) {
  if (d.empty() || d[0] != 'M') return std::nullopt;
  std::size_t i = 1;
  while (i < d.size() && isSpace(d[i])) ++i;
  double x = 0, y = 0;
  if (!readDecimal(d, i, x)) return std::nullopt;
  const std::size_t gap = i;
  while (i < d.size() && (isSpace(d[i]) || d[i] == ',')) ++i;
  if (i == gap) return std::nullopt;
  if (!readDecimal(d, i, y)) return std::nullopt;
  return Point{x, y};
}

std::string shortestNumber(double value) {
  if (value == 0) return "0";
  if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : value < 0 ? "-Infinity" : "Infinity";
  if (std::fabs(value) < 1e21 && value == std::trunc(value)) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", value);
    return buf;
  }
  char buf[64];
  int precision = 1;
  for (; precision <= 17; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, value);
    if (std::strtod(buf, nullptr) == value) break;
  }
  const int exponent = static_cast<int>(std::strtol(std::strchr(buf, 'e') + 1, nullptr, 10));
  if (exponent >= -7 && exponent < 21) {
    std::snprintf(buf, sizeof buf, "%.*f", std::max(0, precision - 1 - exponent), value);
    return buf;
  }
  return buf;  // exponent form; never reached for widths and opacities
}

std::vector<PathBucket> bucketStrokes(const std::vector<Stroke>& strokes, double weight, double tone) {
  // First each stroke's bucket and each bucket's final length, then every merged path is built in
  // one allocation of its exact size.
  struct Pending {
    double width, opacity;
    bool fill, occlude;
    long cx, cy;
    std::size_t bytes;
  };
  std::vector<Pending> pending;
  std::vector<std::uint32_t> bucketOf(strokes.size(), UINT32_MAX);
  std::unordered_map<Look, std::uint32_t, LookHash> index;
  index.reserve(64);
  for (std::size_t i = 0; i < strokes.size(); ++i) {
    const Stroke& s = strokes[i];
    if (s.d.empty()) continue;
    const bool occlude = s.occlude;
    const bool fill = !occlude && (s.fill || s.w == 0);
    const double width = fill ? 0 : roundHalfUp(s.w * weight * 10) / 10;
    const double opacity = std::max(0.02, roundHalfUp(25 * std::min(1.0, s.o * tone)) / 25);
    long cx = 0, cy = 0;
    if (const auto start = pathStart(s.d)) {
      cx = cellOf(start->x);
      cy = cellOf(start->y);
    }
    const char kind = occlude ? 'o' : fill ? 'f' : 's';
    const auto [it, fresh] = index.try_emplace(Look{bitsOf(width), bitsOf(opacity), cx, cy, kind},
                                               static_cast<std::uint32_t>(pending.size()));
    if (fresh) {
      pending.push_back({width, opacity, fill, occlude, cx, cy, s.d.size()});
    } else {
      pending[it->second].bytes += 1 + s.d.size();
    }
    bucketOf[i] = it->second;
  }
  // A scene has only a few dozen distinct widths and opacities; each is written once.
  std::unordered_map<double, std::string> written;
  auto number = [&written](double v) -> const std::string& {
    auto it = written.find(v);
    if (it == written.end()) it = written.emplace(v, shortestNumber(v)).first;
    return it->second;
  };
  std::vector<PathBucket> buckets(pending.size());
  for (std::size_t b = 0; b < pending.size(); ++b) {
    const Pending& p = pending[b];
    PathBucket& out = buckets[b];
    out.key = p.occlude ? "o-" : p.fill ? "f-" : "s-";
    out.key += number(p.width);
    out.key += '-';
    out.key += number(p.opacity);
    out.key += '-';
    out.key += std::to_string(p.cx);
    out.key += '.';
    out.key += std::to_string(p.cy);
    out.d.reserve(p.bytes);
    out.w = p.width;
    out.o = p.opacity;
    out.fill = p.fill;
    out.occlude = p.occlude;
  }
  for (std::size_t i = 0; i < strokes.size(); ++i) {
    if (bucketOf[i] == UINT32_MAX) continue;
    std::string& d = buckets[bucketOf[i]].d;
    if (!d.empty()) d += ' ';
    d += strokes[i].d;
  }
  std::vector<PathBucket> out;
  out.reserve(buckets.size());
  for (PathBucket& b : buckets) {
    if (b.d.size() <= bucketPathLimit) {
      out.push_back(std::move(b));
      continue;
    }
    std::vector<std::string> pieces = splitPath(b.d);
    if (pieces.size() == 1) {
      out.push_back(std::move(b));
      continue;
    }
    for (std::size_t i = 0; i < pieces.size(); ++i)
      out.push_back({b.key + "~" + std::to_string(i), std::move(pieces[i]), b.w, b.o, b.fill, b.occlude});
  }
  return out;
}

std::vector<PathBucket> occludersFirst(std::vector<PathBucket> buckets) {
  std::stable_partition(buckets.begin(), buckets.end(), [](const PathBucket& b) { return b.occlude; });
  return buckets;
}

std::vector<PlateTile> tileBuckets(const std::vector<Stroke>& strokes) {
  return tileBuckets(strokes, plateWidth, plateHeight);
}

std::vector<PlateTile> tileBuckets(const std::vector<Stroke>& strokes, double width, double height) {
  const double tileW = width / plateTileColumns;
  const double tileH = height / plateTileRows;
  std::vector<PlateTile> grid(plateTileColumns * plateTileRows);
  std::vector<int> cellOf(strokes.size(), -1);
  std::vector<std::size_t> sizes(grid.size(), 0);
  for (std::size_t i = 0; i < strokes.size(); ++i) {
    const auto start = pathStart(strokes[i].d);
    if (!start) continue;
    const int col = static_cast<int>(std::clamp(std::floor(start->x / tileW), 0.0, plateTileColumns - 1.0));
    const int row = static_cast<int>(std::clamp(std::floor(start->y / tileH), 0.0, plateTileRows - 1.0));
    cellOf[i] = row * plateTileColumns + col;
    ++sizes[static_cast<std::size_t>(cellOf[i])];
  }
  for (std::size_t c = 0; c < grid.size(); ++c) grid[c].paths.reserve(sizes[c]);
  for (std::size_t i = 0; i < strokes.size(); ++i)
    if (cellOf[i] >= 0) grid[static_cast<std::size_t>(cellOf[i])].paths.push_back(strokes[i]);
  std::vector<PlateTile> out;
  for (int row = 0; row < plateTileRows; ++row) {
    for (int col = 0; col < plateTileColumns; ++col) {
      PlateTile& t = grid[static_cast<std::size_t>(row * plateTileColumns + col)];
      if (t.paths.empty()) continue;
      t.key = std::to_string(col) + "-" + std::to_string(row);
      t.x = col * tileW;
      t.y = row * tileH;
      t.w = tileW;
      t.h = tileH;
      out.push_back(std::move(t));
    }
  }
  return out;
}

}  // namespace ostmere
