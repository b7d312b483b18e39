// The sample kernel: every stroke builder, mixed by the generator over plate-sized coordinates.
// It feeds the native/WebAssembly identity check and the benchmarks.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "ostmere/result.hpp"

namespace ostmere {

namespace {
// The centre is drawn first, then x before y for each point. This order is part of the output:
// swapping two draws changes every stroke after them. Points may fall outside the plate by up to
// the spread.
std::vector<Point> scatter(Random& g, int n, double spread) {
  const double cx = randRange(g, 0, 5888);
  const double cy = randRange(g, 0, 3840);
  std::vector<Point> pts;
  for (int i = 0; i < n; ++i) {
    const double x = cx + randRange(g, -spread, spread);
    const double y = cy + randRange(g, -spread, spread);
    pts.push_back({x, y});
  }
  return pts;
}

void add(std::vector<Stroke>& out, std::string d, double w, double o) {
  Stroke s;
  s.d = std::move(d);
  s.w = w;
  s.o = o;
  out.push_back(std::move(s));
}
}  // namespace

// Strokes depend only on the seed and the count. An op may add several strokes at once, hence the
// spare room reserved beyond the count.
std::vector<Stroke> sampleStrokes(std::uint32_t seed, int count) {
  Random g = seededRandom(seed);
  std::vector<Stroke> out;
  if (count <= 0) return out;
  out.reserve(static_cast<std::size_t>(count) + 32);
  while (static_cast<int>(out.size()) < count) {
    // A draw of 0.4 gives 3.2 and so case 3; draws from 0.875 upwards reach the default case.
    const int op = static_cast<int>(std::floor(g() * 8));
    switch (op) {
      case 0:
        out.push_back(curveStroke(scatter(g, 6, 60), g, 1.1, 0.8, 1.2));
        break;
      case 1:
        out.push_back(lineStroke(scatter(g, 5, 40), g, 0.9, 0.7, 0.8, true));
        break;
      case 2: {
        SketchOptions so;
        so.overshoot = 4;
        // Scatter runs before the builder's body, so the points use up their draws first.
        for (std::string& d : sketchStroke(scatter(g, 3, 80), g, so)) add(out, std::move(d), 1.3, 0.9);
        break;
      }
      case 3: {
        Stroke s;
        s.d = taperedStroke(scatter(g, 4, 70), g, 0.4, 3.2, 1.1);
        s.fill = true;
        s.o = 0.62;
        out.push_back(std::move(s));
        break;
      }
      case 4: {
        HatchOptions h;
        h.spacing = 4;
        // Density rises from 0.3 at (0, 0) to 1 at (1, 1).
        h.density = [](double fx, double fy) { return 0.3 + 0.5 * fx + 0.2 * fy; };
        for (std::string& d : hatchFill(scatter(g, 4, 30), g, h)) add(out, std::move(d), 0.5, 0.5);
        break;
      }
      case 5: {
        // Declarators are evaluated left to right, which fixes the draw order.
        const double x = randRange(g, 0, 5888), y = randRange(g, 0, 3840), r = randRange(g, 2, 20);
        for (std::string& d : scribbleCircle(x, y, r, g, 2)) add(out, std::move(d), 0.7, 0.8);
        break;
      }
      case 6: {
        const double x = randRange(g, 0, 5888), y = randRange(g, 0, 3840), r = randRange(g, 8, 60);
        add(out, smoothPath(blobOutline(x, y, r, g, {22, 0.3, 0.8}), true), 1, 0.9);
        break;
      }
      default: {
        const auto pts = resample(scatter(g, 3, 90), 11);
        add(out, polylinePath(pts, g, 1.5), 0.6, 0.4);
        break;
      }
    }
  }
  // Cuts what the last op added beyond the count.
  out.resize(static_cast<std::size_t>(count));
  return out;
}

std::string strokeDigest(const std::vector<Stroke>& strokes) {
  std::string data;
  char buf[64];
  for (const Stroke& s : strokes) {
    std::uint64_t wb, ob;
    // Width and opacity enter the digest as their raw bits, so even a difference in the last
    // binary digit, which rounded decimals would hide, changes the hash.
    std::memcpy(&wb, &s.w, 8);
    std::memcpy(&ob, &s.o, 8);
    data += s.d;
    std::snprintf(buf, sizeof buf, "\n%016llx %016llx %d%d\n", static_cast<unsigned long long>(wb),
                  static_cast<unsigned long long>(ob), s.fill ? 1 : 0, s.occlude ? 1 : 0);
    data += buf;
  }
  return sha256Hex(data);
}

}  // namespace ostmere
