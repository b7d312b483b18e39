// Stroke merging and plate tiling. The page holds one path element per bucket, so the key decides
// how many elements a scene costs; keys and numbers are written exactly as the page would.
#include "ostmere/bucket.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "ostmere/terrain.hpp"

namespace ostmere {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A signed decimal at `i`: optional sign, digits with an optional fraction (or a bare fraction).
bool readDecimal(const std::string& d, std::size_t& i, double& out) {
  const std::size_t start = i;
  std::size_t j = i;
  if (j < d.size() && (d[j] == '-' || d[j] == '+')) ++j;
  std::size_t digits = 0;
  while (j < d.size() && isDigit(d[j])) ++j, ++digits;
  if (j < d.size() && d[j] == '.') {
    std::size_t k = j + 1, fraction = 0;
    while (k < d.size() && isDigit(d[k])) ++k, ++fraction;
    if (fraction) {
      j = k;
      digits += fraction;
    } else if (digits) {
      j = k;  // "12." reads as 12
    }
  }
  if (!digits) return false;
  // strtod on a bounded copy, so that nothing past the matched decimal is read.
  char buf[64];
  const std::size_t n = j - start;
  if (n < sizeof buf) {
    std::memcpy(buf, d.data() + start, n);
    buf[n] = 0;
    out = std::strtod(buf, nullptr);
  } else {
    out = std::strtod(d.substr(start, n).c_str(), nullptr);
  }
  i = j;
  return true;
}

std::string cellKey(const std::optional<Point>& start) {
  long cx = 0, cy = 0;
  if (start) {
    // Clamped so that an absurd coordinate cannot overflow the conversion.
    cx = static_cast<long>(std::clamp(std::floor(start->x / bucketCell), -1e9, 1e9));
    cy = static_cast<long>(std::clamp(std::floor(start->y / bucketCell), -1e9, 1e9));
  }
  return std::to_string(cx) + "." + std::to_string(cy);
}

// Pieces of at most the limit, cut only at the spaces that come before an "M".
std::vector<std::string> splitPath(const std::string& d) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (std::size_t i = 0; i + 1 < d.size(); ++i) {
    if (d[i] == ' ' && d[i + 1] == 'M') {
      parts.push_back(d.substr(from, i - from));
      from = i + 1;
    }
  }
  parts.push_back(d.substr(from));
  std::vector<std::string> pieces;
  std::string current;
  for (std::string& part : parts) {
    if (current.empty()) {
      current = std::move(part);
    } else if (current.size() + 1 + part.size() > bucketPathLimit) {
      pieces.push_back(std::move(current));
      current = std::move(part);
    } else {
      current += ' ';
      current += part;
    }
  }
  pieces.push_back(std::move(current));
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
  std::vector<PathBucket> buckets;
  std::unordered_map<std::string, std::size_t> index;
  // A scene has only a few dozen distinct widths and opacities; each is written once.
  std::unordered_map<double, std::string> written;
  auto number = [&written](double v) -> const std::string& {
    auto it = written.find(v);
    if (it == written.end()) it = written.emplace(v, shortestNumber(v)).first;
    return it->second;
  };
  for (const Stroke& s : strokes) {
    if (s.d.empty()) continue;
    const bool occlude = s.occlude;
    const bool fill = !occlude && (s.fill || s.w == 0);
    const double width = fill ? 0 : roundHalfUp(s.w * weight * 10) / 10;
    const double opacity = std::max(0.02, roundHalfUp(25 * std::min(1.0, s.o * tone)) / 25);
    std::string key = occlude ? "o-" : fill ? "f-" : "s-";
    key += number(width);
    key += '-';
    key += number(opacity);
    key += '-';
    key += cellKey(pathStart(s.d));
    const auto [it, fresh] = index.try_emplace(key, buckets.size());
    if (fresh) {
      buckets.push_back({std::move(key), s.d, width, opacity, fill, occlude});
    } else {
      std::string& d = buckets[it->second].d;
      d += ' ';
      d += s.d;
    }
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
  constexpr double tileW = plateWidth / plateTileColumns;
  constexpr double tileH = plateHeight / plateTileRows;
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
