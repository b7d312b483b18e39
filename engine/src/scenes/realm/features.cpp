// The features scattered along the three bands of a tableau: the countryside glyphs at interior
// sizes, and the few kinds only the interiors draw.
#include <algorithm>
#include <cmath>

#include "scenes/realm/realm.hpp"

namespace ostmere::realm {
namespace {

// Four canes leave the same foot, even k to the left and odd k to the right. Each peaks at 0.3 of
// its span, then droops to 0.3 of its height: with n = 96 and both random factors at 1, it tops
// out 96 up and 29 across, and ends 96 across and 29 up.
void thorn(std::vector<Stroke>& out, Point f, double n, Random& g) {
  for (int k = 0; k < 4; ++k) {
    const double side = k % 2 ? 1 : -1;
    const double span = n * rr(g, 0.5, 1.1);
    const double height = n * rr(g, 0.5, 1.15);
    const Points cane{{f.x, f.y},
                      {f.x + side * 0.3 * span, f.y - height},
                      {f.x + side * 0.8 * span, f.y - 0.8 * height},
                      {f.x + side * span, f.y - 0.3 * height}};
    out.push_back(ln(cane, g, std::max(0.7, 0.012 * n), 0.85, 0.6));
    for (int b = 0; b < 4; ++b) {
      // Barbs 0 and 1 sit between cane[1] and cane[2], barbs 2 and 3 between cane[2] and cane[3],
      // at 0.2 or 0.6 of the way. The rising part from the foot stays bare.
      const Point at = lerpPoint(cane[b < 2 ? 1 : 2], cane[b < 2 ? 2 : 3], b % 2 ? 0.6 : 0.2);
      const Point tip{at.x + side * 0.05 * n, at.y - (b % 2 ? -0.04 : 0.06) * n};
      out.push_back(detail::straight({at, tip}, 0.6, 0.8));
    }
  }
}

void youngTree(std::vector<Stroke>& out, Point f, double n, Random& g) {
  const double mid = jit(g, 0.04 * n);
  const double top = jit(g, 0.06 * n);
  const Points stem{{f.x, f.y}, {f.x + mid, f.y - 0.5 * n}, {f.x + top, f.y - n}};
  out.push_back(ln(stem, g, std::max(0.8, 0.016 * n), 0.9, 0.5));
  for (int k = 0; k < 6; ++k) {
    const double side = k % 2 ? 1 : -1;
    // Goes from 0.42 of the height at k = 0 to 0.90 at k = 5, so no branch starts at the very tip.
    // The branches shorten on the way up, from 0.22 of n to 0.12 before the random factor.
    const double a = 0.42 + 0.58 * k / 6.0;
    const Point at{f.x, f.y - a * n};
    const double len = n * (0.22 - 0.02 * k) * rr(g, 0.8, 1.2);
    out.push_back(ln({at, {at.x + side * 0.6 * len, at.y - 0.3 * len}, {at.x + side * len, at.y - 0.45 * len}}, g, 0.7,
                     0.8, 0.3));
  }
}

// The lean moves the tip in full, the shoulders by 0.8 of it and the feet not at all. With h =
// 130, hw = 32.5 and lean = 13, the tip stands 13 right of f and the shoulders at -12.4 and 36.4.
void shard(std::vector<Stroke>& out, Point f, double n, Random& g) {
  const double h = n * rr(g, 0.7, 1.3);
  const double hw = h * rr(g, 0.16, 0.34);
  const double lean = rr(g, -0.2, 0.2) * h;
  const Point tip{f.x + lean, f.y - h};
  const Points outline{{f.x - hw, f.y},
                       {f.x - 0.7 * hw + 0.8 * lean, f.y - 0.78 * h},
                       tip,
                       {f.x + 0.8 * hw + 0.8 * lean, f.y - 0.7 * h},
                       {f.x + hw, f.y}};
  out.push_back(hide(outline, false));
  out.push_back(ln(edged(outline, true), g, std::max(0.8, 0.012 * n), 0.9, 0.5));
  out.push_back(ln({{f.x + 0.1 * hw, f.y}, {f.x + 0.05 * hw + 0.6 * lean, f.y - 0.6 * h}, tip}, g, 0.6, 0.6, 0.4));
  // Joins the two shoulders by index, so it depends on the order of the points in outline.
  out.push_back(ln({outline[1], {f.x + 0.2 * lean, f.y - 0.45 * h}, outline[3]}, g, 0.6, 0.5, 0.4));
}

void bookCase(std::vector<Stroke>& out, Point f, double n, Random& g) {
  const double w = 0.84 * n;
  const double h = n * rr(g, 0.9, 1.25);
  const int shelves = 3 + static_cast<int>(std::floor(4 * g()));
  const double l = f.x - w / 2, r = f.x + w / 2, t = f.y - h;
  out.push_back(hide({{l, f.y}, {l, t}, {r, t}, {r, f.y}}, false));
  out.push_back(ln(edged({{l, f.y}, {l, t}, {r, t}, {r, f.y}}), g, std::max(0.8, 0.012 * n), 0.9, 0.5));
  const double shelfH = h / shelves;
  // Starts at 1 because the frame has already drawn the top edge. The last shelf, s = shelves,
  // lands on f.y.
  for (int s = 1; s <= shelves; ++s) {
    const double sy = t + s * shelfH;
    out.push_back(ln({{l, sy}, {r, sy}}, g, 0.7, 0.8, 0.4));
    for (double x = l + 2; x < r - 2;) {
      const double sw = rr(g, 0.025, 0.05) * n;
      const double sh = shelfH * rr(g, 0.55, 0.9);
      out.push_back(detail::tick({x + sw / 2, sy - 0.5}, {0, -sh}, 0.5, 0.7));
      x += sw;
    }
  }
}

void plinth(std::vector<Stroke>& out, Point f, double n, Random& g) {
  const double bw = 0.34 * n, sw = 0.22 * n;
  const double bh = 0.1 * n, sh = 0.62 * n, ch = 0.08 * n;
  const double w = std::max(0.8, 0.012 * n);
  const Points base{{f.x - bw, f.y}, {f.x - bw, f.y - bh}, {f.x + bw, f.y - bh}, {f.x + bw, f.y}};
  const Points shaft{{f.x - sw, f.y - bh}, {f.x - sw, f.y - bh - sh}, {f.x + sw, f.y - bh - sh}, {f.x + sw, f.y - bh}};
  const double ct = f.y - bh - sh - ch;
  const Points cap{{f.x - bw, f.y - bh - sh}, {f.x - bw, ct}, {f.x + bw, ct}, {f.x + bw, f.y - bh - sh}};
  // One silhouette of the three blocks: up the left side through base, shaft and cap, then down
  // the right. The indices must keep this order, or the outline crosses itself; the notches beside
  // the shaft stay outside it.
  out.push_back(
      hide({base[0], base[1], shaft[0], shaft[1], cap[0], cap[1], cap[2], cap[3], shaft[2], shaft[3], base[2], base[3]},
           false));
  out.push_back(ln(edged(base), g, w, 0.9, 0.4));
  out.push_back(ln(edged(shaft), g, w, 0.9, 0.4));
  out.push_back(ln(edged(cap, true), g, w, 0.9, 0.4));
  // An urn-shaped outline stands on the cap in some of the draws. It adds 1.8 * u, so a plinth of
  // 0.8 * n becomes about 1.09 * n tall.
  if (g() < 0.55) {
    const double u = 0.16 * n;
    out.push_back(ln({{f.x - 0.5 * u, ct},
                      {f.x - 1.1 * u, ct - 0.8 * u},
                      {f.x - 0.6 * u, ct - 1.5 * u},
                      {f.x - 0.35 * u, ct - 1.8 * u},
                      {f.x + 0.35 * u, ct - 1.8 * u},
                      {f.x + 0.6 * u, ct - 1.5 * u},
                      {f.x + 1.1 * u, ct - 0.8 * u},
                      {f.x + 0.5 * u, ct}},
                     g, 0.8 * w, 0.85, 0.4));
  }
}

void brazier(std::vector<Stroke>& out, Point f, double n, Random& g) {
  const double w = std::max(0.8, 0.012 * n);
  const double bowlY = f.y - 0.5 * n, bw = 0.26 * n;
  // The legs end 0.04 * n above the underside of the bowl and go into out before its hide shape,
  // so their tops fall within the bowl's outline.
  for (int k = -1; k <= 1; ++k)
    out.push_back(ln({{f.x + k * 0.2 * n, f.y}, {f.x + k * 0.08 * n, bowlY + 0.08 * n}}, g, w, 0.85, 0.4));
  out.push_back(hide(
      {{f.x - bw, bowlY}, {f.x - 0.6 * bw, bowlY + 0.12 * n}, {f.x + 0.6 * bw, bowlY + 0.12 * n}, {f.x + bw, bowlY}}));
  out.push_back(
      ln({{f.x - bw, bowlY}, {f.x - 0.6 * bw, bowlY + 0.12 * n}, {f.x + 0.6 * bw, bowlY + 0.12 * n}, {f.x + bw, bowlY}},
         g, w, 0.9, 0.4));
  out.push_back(ln({{f.x - 1.08 * bw, bowlY}, {f.x + 1.08 * bw, bowlY}}, g, 1.2 * w, 0.95, 0.4));
  for (int k = -1; k <= 1; ++k) {
    const double fx = f.x + k * 0.12 * n;
    const double fh = n * rr(g, 0.22, 0.42) * (k == 0 ? 1.3 : 1);
    const double sway = jit(g, 0.05 * n);
    const double lick = jit(g, 0.08 * n);
    out.push_back(ln({{fx, bowlY - 2}, {fx + sway, bowlY - 0.5 * fh}, {fx + lick, bowlY - fh}}, g, 0.8 * w, 0.7, 0.5));
  }
}

}  // namespace

// Each kind has its own base size, multiplied by factor. Glyph functions return paths that are
// appended, while the local shapes push straight into out. An unknown kind adds nothing and takes
// nothing from g.
void drawFeature(std::vector<Stroke>& out, std::string_view kind, Point f, double factor, Random& g) {
  using detail::append;
  if (kind == "sameTree") {
    // A fresh generator with a fixed seed makes the tree's random choices start from the same
    // point on each call, and leaves the sequence of g untouched for the features that follow.
    Random own = seededRandom(4242);
    append(out, coniferGlyph(f.x, f.y, 124 * factor, own).paths);
  } else if (kind == "conifer") {
    append(out, coniferGlyph(f.x, f.y, 120 * factor, g).paths);
  } else if (kind == "deadTree") {
    append(out, deadTreeGlyph(f.x, f.y, 130 * factor, g).paths);
  } else if (kind == "mountain") {
    append(out, mountainGlyph(f.x, f.y, 340 * factor, 210 * factor, g).paths);
  } else if (kind == "dune") {
    append(out, duneGlyph(f.x, f.y, 420 * factor, g).paths);
  } else if (kind == "house") {
    append(out, houseGlyph(f.x, f.y, 62 * factor, g).paths);
  } else if (kind == "tower") {
    append(out, towerGlyph(f.x, f.y, 48 * factor, g).paths);
  } else if (kind == "ruin") {
    append(out, ruinGlyph(f.x, f.y, 34 * factor, g).paths);
  } else if (kind == "stone") {
    Glyph stone = findingGlyph(f.x, f.y, "stone", g);
    // findingGlyph is given no size here, so factor reaches the stone through the w of its strokes
    // alone. At factor 0.5 each w is multiplied by 0.8. This has to happen before the paths are
    // appended.
    for (Stroke& s : stone.paths) s.w *= 1.6 * factor;
    append(out, stone.paths);
  } else if (kind == "thorn") {
    thorn(out, f, 96 * factor, g);
  } else if (kind == "youngTree") {
    youngTree(out, f, 118 * factor, g);
  } else if (kind == "shard") {
    shard(out, f, 130 * factor, g);
  } else if (kind == "bookCase") {
    bookCase(out, f, 150 * factor, g);
  } else if (kind == "plinth") {
    plinth(out, f, 150 * factor, g);
  } else if (kind == "brazier") {
    brazier(out, f, 140 * factor, g);
  }
}

}  // namespace ostmere::realm
