// The quick pass's terrain: ranges, forests, waters, rivers and open lands, each from its own keyed
// generator so that density changes how many marks are drawn, never which generator draws them.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "plate/stages.hpp"

namespace ostmere::plate {

// The drawing kit shared by the plate's stages.
using namespace detail;

namespace {

// Repeats the first point at the end, so that a walk along the list also covers the side from the
// last point back to the first. An empty ring stays empty, since it has no front to copy.
Points closedRing(Points ring) {
  if (!ring.empty()) ring.push_back(ring.front());
  return ring;
}

std::string num(double v) { return formatCoord(v); }

}  // namespace

void drawRanges(Layers& out) {
  for (const Range& range : ranges()) {
    const std::string id(range.id);
    Random g = keyed("range-" + id);
    const Points samples = resample(range.spine, 46);
    const auto count = samples.size();
    if (count < 2) continue;
    struct Peak {
      Point at;
      double width, height;
    };
    std::vector<Peak> peaks;
    const int peakCount = countOf(2.6 * static_cast<double>(count));
    for (int i = 0; i < peakCount; ++i) {
      const double t = g();
      const auto index = static_cast<std::size_t>(std::floor(t * static_cast<double>(count - 1)));
      const Point a = samples[index];
      const Point b = samples[std::min(index + 1, count - 1)];
      double dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
      if (len == 0) len = 1;
      const Point normal{-dy / len, dx / len};
      const double side = g() < 0.5 ? -1 : 1;
      const double offset = side * ostmere::pow(g(), 1.7) * 0.85 * range.reach;
      const double f = 0.5 + 0.5 * (ostmere::sin(5.7 * t + 1.3) + 0.55 * ostmere::sin(13.1 * t)) / 1.55;
      const double p = 1 - std::min(1.0, std::fabs(offset) / (0.9 * range.reach));
      const double m = range.scale * (0.58 + 0.62 * f) * (0.46 + 0.78 * p);
      const double jx = jit(g, 26), jy = jit(g, 20);
      const Point at{a.x + normal.x * offset + jx, a.y + normal.y * offset + jy};
      const double width = rr(g, 58, 132) * m;
      const double height = rr(g, 34, 86) * m;
      peaks.push_back({at, width, height});
    }
    std::stable_sort(peaks.begin(), peaks.end(), [](const Peak& a, const Peak& b) { return a.at.y < b.at.y; });
    out.part("range-" + id + " peaks", [&] {
      for (std::size_t i = 0; i < peaks.size(); ++i) {
        Random pg = keyed("peak-" + id + "-" + std::to_string(i));
        const Peak& k = peaks[i];
        put(k.width > 46 ? out.far : out.mid, mountainGlyph(k.at.x, k.at.y, k.width, k.height, pg));
      }
    });
    const int foothills = countOf(1.3 * static_cast<double>(count) * out.density);
    out.part("range-" + id + " foothills", [&] {
      for (int i = 0; i < foothills; ++i) {
        const Point s =
            samples[std::min(count - 1, static_cast<std::size_t>(std::floor(g() * static_cast<double>(count))))];
        const double side = g() < 0.5 ? -1 : 1;
        const double x = s.x + side * rr(g, 0.7 * range.reach, 1.25 * range.reach);
        const double y = s.y + jit(g, 0.6 * range.reach);
        const double width = rr(g, 26, 54) * range.scale;
        const double height = rr(g, 13, 27) * range.scale;
        put(out.mid, mountainGlyph(x, y, width, height, g));
      }
    });
  }
}

void drawForests(Layers& out) {
  for (const Forest& forest : forests()) {
    Random g = keyed("forest-" + std::string(forest.id));
    const double rx = forest.rx, ry = forest.ry;
    const int trees = countOf(kPi * rx * ry / 3900 * forest.density * out.density * 1.78);
    const int ringPoints = std::max(40, countOf((rx + ry) / 9));
    const std::string id(forest.id);
    out.part("forest-" + id + " outline", [&] {
      for (int e = 0; e < 3; ++e) {
        const double scale = 1 - 0.17 * e;
        Points ring;
        for (int i = 0; i < ringPoints; ++i) {
          const double r = 2 * kPi * i / ringPoints;
          const double k = 1 + 0.09 * ostmere::sin(3.1 * r + 2.2 * e) + 0.05 * ostmere::sin(7.7 * r + e);
          ring.push_back(
              tilted(forest.centre, ostmere::cos(r) * rx * scale * k, ostmere::sin(r) * ry * scale * k, forest.tilt));
        }
        const Points samples = resample(closedRing(std::move(ring)), 26);
        const double w = e == 0 ? 1.1 : 0.6;
        const double o = (e == 0 ? 0.5 : 0.26) * forest.density;
        for (std::size_t i = 0; i + 1 < samples.size(); ++i) {
          if (g() >= 0.26) out.far.push_back(curve({samples[i], samples[i + 1]}, g, 4, w, o));
          if (e == 0 && i % 2 == 0) {
            // A canopy bump standing on the rim.
            const double a = rr(g, 7, 15);
            const Point s = samples[i];
            std::string d =
                "M " + num(s.x - a) + " " + num(s.y) + " q " + num(a) + " " + num(-1.15 * a) + " " + num(2 * a) + " 0";
            out.far.push_back(stroked(std::move(d), 0.8, 0.42 * forest.density));
          }
        }
      }
    });
    out.part("forest-" + id + " trees", [&] {
      for (int i = 0; i < trees; ++i) {
        const double angle = rr(g, 0, 2 * kPi);
        const double fraction = 0.98 * std::sqrt(g());
        const Point at = tilted(forest.centre, ostmere::cos(angle) * fraction * rx, ostmere::sin(angle) * fraction * ry,
                                forest.tilt);
        if (at.x < 40 || at.y < 40 || at.x > plateWidth - 40 || at.y > plateHeight - 40 || waterAt(at)) continue;
        if (g() > 0.25 + 1.15 * (1 - fraction)) continue;
        const double canopy = std::clamp(
            1.35 * (0.68 * valueNoise(at.x + 1700, at.y - 900, 260) + 0.32 * valueNoise(at.x, at.y, 88)) - 0.12, 0.0,
            1.0);
        if (g() > canopy) continue;
        const bool big = g() < 0.12;
        const double size = big ? rr(g, 18, 30) : rr(g, 9, 18);
        std::string_view kind = forest.kind;
        if (kind == "mixed") {
          const double pick = g();
          kind = pick < 0.55 ? "conifer" : pick < 0.9 ? "broadleaf" : "dead";
        }
        const Glyph tree = kind == "conifer" ? coniferGlyph(at.x, at.y, size, g)
                           : kind == "dead"  ? deadTreeGlyph(at.x, at.y, size, g)
                                             : broadleafGlyph(at.x, at.y, size, g);
        put(big ? out.far : out.mid, tree);
      }
    });
  }
}

void drawWaters(Layers& out) {
  for (const Water& water : waters()) {
    out.part("water-" + std::string(water.id), [&] {
      Random g = keyed("water-" + std::string(water.id));
      const bool marsh = water.kind == "marsh";
      BlobOptions blob;
      blob.points = countOf(18 + water.rx / 12);
      blob.roughness = marsh ? 0.34 : 0.2;
      blob.squash = water.ry / water.rx;
      Points ring = blobOutline(water.centre.x, water.centre.y, std::max(water.rx, water.ry), g, blob);
      for (Point& p : ring) p = tilted(water.centre, p.x - water.centre.x, p.y - water.centre.y, water.tilt);
      if (marsh) {
        const Points samples = resample(closedRing(ring), 26);
        for (std::size_t i = 0; i + 1 < samples.size(); i += 2)
          out.far.push_back(curve({samples[i], samples[i + 1]}, g, 2.4, 0.8, 0.45));
        if (samples.empty()) return;
        for (int i = 0; i < 60; ++i) {
          const Point s = samples[std::min(
              samples.size() - 1, static_cast<std::size_t>(std::floor(g() * static_cast<double>(samples.size()))))];
          const double px = rr(g, 0, 0.9), py = rr(g, 0, 0.9);
          const Point at{s.x + (water.centre.x - s.x) * px, s.y + (water.centre.y - s.y) * py};
          const double dx = jit(g, 3), dy = -rr(g, 5, 12);
          out.far.push_back(tick(at, {dx, dy}, 0.6, rr(g, 0.3, 0.6)));
        }
        return;
      }
      out.far.push_back(stroked(smoothPath(ring, true), 1.8, 0.95));
      const int lines = countOf(water.ry / 11);
      for (int k = 1; k < lines; ++k) {
        const double y = water.centre.y - water.ry + 2 * water.ry * k / lines;
        const double v = (y - water.centre.y) / water.ry;
        const double half = 0.88 * water.rx * std::sqrt(std::max(0.0, 1 - v * v));
        if (half < 12) continue;
        const double right = water.centre.x + half;
        double start = water.centre.x - half;
        while (start < right) {
          const double end = std::min(right, start + rr(g, 22, 90));
          if (g() > 0.28) {
            const double drift = jit(g, 1.6);
            const double o = rr(g, 0.16, 0.4);
            out.far.push_back(curve({{start, y}, {end, y + drift}}, g, 1, 0.5, o));
          }
          start = end + rr(g, 12, 54);
        }
      }
    });
  }
}

void drawRivers(Layers& out) {
  for (const River& river : rivers()) {
    out.part("river-" + std::string(river.id), [&] {
      Random g = keyed("river-" + std::string(river.id));
      Points pts = resample(river.points, 46);
      for (std::size_t k = 0; k < pts.size(); ++k) {
        const double a = 6 + 22 * (1 - ridgeHeight(pts[k]));
        const double kk = static_cast<double>(k);
        const double dx = ostmere::sin(0.7 * kk) * a + jit(g, 5);
        const double dy = 0.7 * ostmere::cos(0.53 * kk) * a + jit(g, 5);
        pts[k].x += dx;
        pts[k].y += dy;
      }
      put(out.far, riverRibbon(pts, g, river.width));
    });
  }
}

void drawOpenLands(Layers& out) {
  for (const OpenLand& land : openLands()) {
    out.part("open-" + std::string(land.id), [&] {
      Random g = keyed("open-" + std::string(land.id));
      const double rx = land.rx, ry = land.ry, area = kPi * rx * ry;
      auto inside = [&](double fractionScale, bool rotate) {
        const double angle = rr(g, 0, 2 * kPi);
        const double fraction = fractionScale * std::sqrt(g());
        const double u = ostmere::cos(angle) * fraction * rx, v = ostmere::sin(angle) * fraction * ry;
        return rotate ? tilted(land.centre, u, v, land.tilt) : Point{land.centre.x + u, land.centre.y + v};
      };
      if (land.kind == "downs") {
        const int count = countOf(ry / 34);
        for (int k = 0; k < count; ++k) {
          Points line;
          for (int j = 0; j < 17; ++j) {
            const double u = -0.95 * rx + 1.9 * rx * j / 16;
            const double v = (static_cast<double>(k) / count - 0.5) * 1.8 * ry + 0.12 * ry * ostmere::sin(0.8 * j + k);
            line.push_back(tilted(land.centre, u, v, land.tilt));
          }
          const double w = rr(g, 0.5, 0.9), o = rr(g, 0.18, 0.36);
          out.far.push_back(curve(line, g, 3, w, o));
        }
      } else if (land.kind == "heath" || land.kind == "arid") {
        const int spots = countOf(area / 9000 * out.density);
        for (int i = 0; i < spots; ++i) {
          const Point at = inside(1, true);
          if (waterAt(at) || inVoid(at)) continue;
          const int tufts = countOf(rr(g, 2, 5));
          for (int t = 0; t < tufts; ++t) {
            const double x = at.x + jit(g, 7);
            const double dx = jit(g, 2.5), dy = -rr(g, 3, 8);
            out.mid.push_back(tick({x, at.y}, {dx, dy}, 0.55, rr(g, 0.3, 0.6)));
          }
        }
      } else if (land.kind == "ash") {
        const int flakes = countOf(area / 3400 * out.density);
        for (int i = 0; i < flakes; ++i) {
          const Point at = inside(1, true);
          if (inVoid(at)) continue;
          std::string d = "M ";
          appendPoint(d, at);
          d += " l " + num(rr(g, 0.6, 1.8)) + " 0";
          out.mid.push_back(stroked(std::move(d), 0.6, rr(g, 0.1, 0.32)));
        }
      } else {
        const int fields = countOf(area / 42000 * out.density);
        for (int i = 0; i < fields; ++i) {
          const Point at = inside(0.9, false);
          if (waterAt(at)) continue;
          const double length = rr(g, 60, 150);
          const double angle = rr(g, 0, kPi);
          const double hx = ostmere::cos(angle) * 0.5 * length, hy = ostmere::sin(angle) * 0.3 * length;
          const double mx = jit(g, 9), my = jit(g, 6);
          const Points samples = resample({{at.x - hx, at.y - hy}, {at.x + mx, at.y + my}, {at.x + hx, at.y + hy}}, 9);
          for (std::size_t s = 0; s + 1 < samples.size(); ++s) {
            if (g() < 0.2) continue;
            out.mid.push_back(curve({samples[s], samples[s + 1]}, g, 1.1, 0.7, 0.36));
          }
        }
      }
    });
  }
}

}  // namespace ostmere::plate
