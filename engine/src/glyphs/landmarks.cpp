// Realm landmarks: the centrepiece of each realm's interior (two also stand on the plate).
#include <algorithm>
#include <cmath>
#include <map>

#include "glyphs/draw.hpp"

namespace ostmere {
using namespace detail;

// Composes the centrepiece glyph of each realm; realmLandmark picks the builder by slug, and the
// builders do not call one another. Marks are placed around the foot (x, y), with smaller y higher
// up. Push order matters where there are occluders: one hides what was pushed earlier, so it must
// come before its own outline. sortY is the foot line, except in the two rings, where it moves
// down to the near side. The caller's generator supplies the wobble, apart from sameTreeRing,
// which leaves it untouched.
Glyph shardsLandmark(double x, double y, double n, Random& g) {
  Glyph out{{}, y};
  out.paths.push_back(curve({{x - 4 * n, y - 0.4 * n},
                             {x - 2 * n, y - 0.7 * n},
                             {x, y - 0.35 * n},
                             {x + 2 * n, y - 0.75 * n},
                             {x + 4 * n, y - 0.4 * n}},
                            g, 0.6, 0.8, 0.5));
  for (int i = 0; i < 7; ++i) {
    // Runs from -1 to 1 and sets height, lean and position: the middle shard is upright and about
    // 4.2n tall, the outer ones about 2n and leaning 0.5n outwards.
    const double f = (i - 3) / 3.0;
    const double h = n * (4.2 - 2.2 * std::fabs(f)) * rr(g, 0.9, 1.1);
    const double lean = f * 0.5 * n;
    const double bx = x + f * 2.4 * n;
    const double hw = n * rr(g, 0.35, 0.55);
    const Points shard{
        {bx - hw, y}, {bx + lean - 0.1 * n, y - h}, {bx + lean + 0.15 * n, y - h + 0.3 * n}, {bx + hw, y}};
    // Shards go in from left to right, so each can cover part of its left neighbour.
    out.paths.push_back(occluder(straightPath(shard, true)));
    out.paths.push_back(line(shard, g, 0.4, 1.3, 0.95, true));
    if (i % 2 == 1) {
      HatchOptions h2;
      h2.angle = 70;
      h2.spacing = 0.22 * n;
      h2.jitter = 0.3;
      addAll(out.paths, hatchFill(shard, g, h2), 0.5, 0.5);
    }
  }
  return out;
}

Glyph fingersLandmark(double x, double y, double n, Random& g) {
  Glyph out{{}, y};
  out.paths.push_back(curve({{x - 3 * n, y}, {x - 1.5 * n, y - 0.8 * n}, {x + 1.5 * n, y - 0.9 * n}, {x + 3 * n, y}}, g,
                            0.8, 1.4, 0.9));
  SketchOptions so;
  so.jitter = 0.05 * n;
  so.step = 0.4 * n;
  so.passSpread = 0.5;
  for (int i = 0; i < 4; ++i) {
    const double bx = x + (i - 1.5) * 0.9 * n;
    const double h = n * (3.2 + (i == 1 || i == 2 ? 0.9 : 0)) * rr(g, 0.9, 1.05);
    const double bend = jit(g, 0.4 * n);
    // The bend moves the tip in full, the joints by half and the base not at all, so the finger
    // curves while its foot stays put.
    const Points finger{{bx - 0.3 * n, y - 0.6 * n},
                        {bx - 0.28 * n + bend * 0.5, y - 0.6 * n - h * 0.55},
                        {bx + bend, y - 0.6 * n - h},
                        {bx + 0.28 * n + bend * 0.5, y - 0.6 * n - h * 0.55},
                        {bx + 0.3 * n, y - 0.6 * n}};
    addAll(out.paths, sketchStroke(finger, g, so), 1.4, 0.9);
  }
  for (int k = 0; k < 9; ++k) {
    const double cx = x + jit(g, 3.4 * n);
    const double cy = y - rr(g, -0.2, 0.4) * n;
    const double r = n * rr(g, 0.08, 0.22);
    addAll(out.paths, scribbleCircle(cx, cy, r, g, 1), 0.7, 0.7);
  }
  return out;
}

// Six shelves by five bays in a frame standing on y. Margins and book widths are in plain units,
// not shares of the width, so a case 20 wide or less has no room for books.
Glyph bookcaseLandmark(double x, double y, double width, double height, Random& g) {
  Glyph out{{}, y};
  const double l = x - width / 2, r = x + width / 2, t = y - height;
  out.paths.push_back(line({{l, y}, {l, t}, {r, t}, {r, y}}, g, 0.4, 1.6, 0.95, true));
  for (int s = 1; s < 6; ++s) {
    const double sy = t + height * s / 6;
    out.paths.push_back(line({{l, sy}, {r, sy}}, g, 0.4, 1.1, 0.9));
  }
  for (int b = 1; b < 5; ++b) {
    const double bx = l + width * b / 5;
    out.paths.push_back(line({{bx, t}, {bx, y}}, g, 0.4, 0.9, 0.85));
  }
  for (int s = 0; s < 6; ++s) {
    for (int b = 0; b < 5; ++b) {
      if (g() < 0.2) continue;  // an empty bay
      const double bx0 = l + width * b / 5 + 2, bx1 = l + width * (b + 1) / 5 - 2;
      const double floorY = t + height * (s + 1) / 6;
      const double shelfH = height / 6;
      // A 60-wide case leaves 8 units per bay, enough for two to four books. The step uses the
      // full book width while the drawn top is clipped at bx1. A book is only its left side and
      // top; the next one supplies its right side.
      for (double sx = bx0; sx < bx1;) {
        const double w = rr(g, 2.5, 5.5);
        const double h = shelfH * rr(g, 0.55, 0.9);
        out.paths.push_back(
            line({{sx, floorY}, {sx, floorY - h}, {std::min(bx1, sx + w), floorY - h}}, g, 0.2, 0.6, 0.75));
        sx += w;
      }
    }
  }
  HatchOptions h;
  h.angle = 80;
  h.spacing = std::max(2.0, width / 40);
  h.jitter = 0.4;
  h.skip = 0.4;
  addAll(out.paths, hatchFill({{l, y}, {l, t}, {r, t}, {r, y}}, g, h), 0.4, 0.3);
  return out;
}

// top climbs 0.45n with each of the four steps, so the throne stands 1.8n above y; its lines rely
// on the value top has after the loop.
Glyph daisLandmark(double x, double y, double n, Random& g) {
  Glyph out{{}, y};
  double top = y;
  for (int k = 0; k < 4; ++k) {
    const double half = n * (3.2 - 0.6 * k);
    const double h = 0.45 * n;
    out.paths.push_back(
        line({{x - half, top}, {x - half, top - h}, {x + half, top - h}, {x + half, top}}, g, 0.4, 1.3, 0.9));
    top -= h;
  }
  const double sw = 0.7 * n;
  out.paths.push_back(
      line({{x - sw, top}, {x - sw, top - 2.2 * n}, {x + sw, top - 2.2 * n}, {x + sw, top}}, g, 0.4, 1.5, 0.95));
  out.paths.push_back(
      line({{x - sw, top - 0.8 * n}, {x - 1.3 * sw, top - 0.8 * n}, {x - 1.3 * sw, top}}, g, 0.4, 1.2, 0.9));
  out.paths.push_back(
      line({{x + sw, top - 0.8 * n}, {x + 1.3 * sw, top - 0.8 * n}, {x + 1.3 * sw, top}}, g, 0.4, 1.2, 0.9));
  out.paths.push_back(line({{x - sw, top - 0.6 * n}, {x + sw, top - 0.6 * n}}, g, 0.4, 0.8, 0.8));
  return out;
}

Glyph fallenBoughLandmark(double x, double y, double n, Random& g) {
  Glyph out{{}, y};
  const Points trunk{{x - 3 * n, y}, {x - n, y - 0.5 * n}, {x + n, y - 0.4 * n}, {x + 3 * n, y - 0.9 * n}};
  out.paths.push_back(curve(trunk, g, 0.6, 2, 0.95));
  const Points along = resample(trunk, 0.6 * n);
  for (int k = 0; k < 9; ++k) {
    // With 11 points the picks are 1 to 9, leaving out both ends. The clamp acts only when a
    // single point is left; along must not be empty, because size() - 1 would wrap round.
    const Point at = along[std::min(along.size() - 1, static_cast<std::size_t>(1 + k * (along.size() - 1) / 9))];
    const double len = n * rr(g, 0.8, 1.6);
    const double side = jit(g, 0.6 * n);
    out.paths.push_back(
        curve({at, {at.x + side, at.y + 0.4 * len}, {at.x + 1.4 * side, at.y + len}}, g, 0.5, 0.8, 0.75));
  }
  addAll(out.paths, scribbleCircle(x, y - 0.45 * n, 0.3 * n, g, 3), 0.7, 0.8);
  return out;
}

Glyph gapRingLandmark(double x, double y, double n, Random& g) {
  // The lowest foot is about 1.28n below the centre (3n * 0.45 * sin 72°), so 1.6n sorts the ring
  // as standing just in front of it.
  Glyph out{{}, y + 1.6 * n};
  const int missing = 7;
  for (int i = 0; i < 10; ++i) {
    const Point at = polar({x, y}, 2 * kPi * i / 10, 3 * n, 0.45);
    // Station 7 is at 252 degrees, on the far side and a little left. It gets a scribble near the
    // ground instead of a stone and skips the stone's height draw.
    if (i == missing) {
      addAll(out.paths, scribbleCircle(at.x, at.y - 0.2 * n, 0.35 * n, g, 2), 0.8, 0.8);
      continue;
    }
    const double h = n * rr(g, 1.1, 1.6);
    const double hw = 0.3 * n;
    out.paths.push_back(occluder(
        straightPath({{at.x - hw, at.y}, {at.x - hw, at.y - h}, {at.x + hw, at.y - h}, {at.x + hw, at.y}}, true)));
    out.paths.push_back(
        line({{at.x - hw, at.y}, {at.x - hw, at.y - h}, {at.x + hw, at.y - h}, {at.x + hw, at.y}}, g, 0.4, 1.2, 0.9));
  }
  return out;
}

Glyph shrineHouseLandmark(double x, double y, double n, Random& g) {
  Glyph out{{}, y};
  const double w = 1.4 * n, h = 1.2 * n;
  const Points house{{x - w, y}, {x - w, y - h}, {x, y - 2 * h}, {x + w, y - h}, {x + w, y}};
  out.paths.push_back(line(house, g, 0.4, 1.4, 0.95));
  out.paths.push_back(line({{x - w, y - h}, {x + w, y - h}}, g, 0.4, 0.9, 0.85));
  out.paths.push_back(
      line({{x - 0.25 * n, y}, {x - 0.25 * n, y - 0.7 * n}, {x + 0.25 * n, y - 0.7 * n}, {x + 0.25 * n, y}}, g, 0.3,
           0.9, 0.9));
  Points reflection;
  // Mirrors each point about y, then drops it 0.2n: the wall foot lands at y + 0.2n and the ridge,
  // 2.4n up, at y + 2.6n.
  for (const Point& p : house) reflection.push_back({p.x, 2 * y - p.y + 0.2 * n});
  out.paths.push_back(line(reflection, g, 0.8, 0.6, 0.25));
  for (int k = 0; k < 4; ++k) {
    const double ly = y + 0.3 * n + 0.35 * n * k;
    out.paths.push_back(line({{x - 1.6 * w, ly}, {x + 1.6 * w, ly}}, g, 0.6, 0.5, 0.3));
  }
  return out;
}

Glyph gateLandmark(double x, double y, double n, Random& g) {
  Glyph out{{}, y};
  const double w = 1.8 * n, h = 3 * n;
  out.paths.push_back(line({{x - w, y}, {x - w, y - h}}, g, 0.4, 2, 0.95));
  out.paths.push_back(line({{x + w, y}, {x + w, y - h}}, g, 0.4, 2, 0.95));
  out.paths.push_back(line({{x - 1.25 * w, y - h}, {x + 1.25 * w, y - h - 0.1 * n}}, g, 0.4, 2.2, 0.95));
  for (int k = 0; k < 22; ++k) {
    // The half step centres each strand in one of 22 equal slots, so none starts on a post.
    const double sx = x - w + 2 * w * (k + 0.5) / 22;
    // At most 0.85 of the 3n height, or 2.55n; even with a bead 0.24n across hanging from its end,
    // the strand stops about 0.2n above the ground.
    const double len = h * rr(g, 0.3, 0.85);
    const double sway = jit(g, 0.15 * n);
    out.paths.push_back(curve({{sx, y - h}, {sx + sway, y - h + len}}, g, 0.3, 0.6, 0.75));
    if (g() < 0.3) addAll(out.paths, scribbleCircle(sx + sway, y - h + len + 0.12 * n, 0.12 * n, g, 1), 0.6, 0.8);
  }
  return out;
}

Glyph pathLandmark(double x, double y, double n, Random& g) {
  Glyph out{{}, y};
  const Points trunk{{x, y}, {x - 0.5 * n, y - 1.2 * n}, {x + 0.4 * n, y - 2.4 * n}, {x - 0.2 * n, y - 3.6 * n}};
  out.paths.push_back(curve(trunk, g, 0.6, 2, 0.95));
  for (int k = 0; k < 3; ++k) {
    // Branches leave trunk points 1 to 3, not the foot, going right, left, right. The same side
    // value sets the barbs behind the tip, so each arrow points outwards.
    const Point from = trunk[static_cast<std::size_t>(k + 1)];
    const double side = k % 2 ? -1 : 1;
    const Point tip{from.x + side * n * rr(g, 0.9, 1.4), from.y - n * rr(g, 0.2, 0.6)};
    out.paths.push_back(curve({from, {(from.x + tip.x) / 2, from.y - 0.1 * n}, tip}, g, 0.4, 1.1, 0.9));
    out.paths.push_back(
        line({{tip.x - side * 0.25 * n, tip.y - 0.18 * n}, tip, {tip.x - side * 0.25 * n, tip.y + 0.18 * n}}, g, 0.2,
             0.9, 0.9));
  }
  return out;
}

Glyph leaningStoneLandmark(double x, double y, double n, Random& g) {
  Glyph out{{}, y};
  const double h = 5.2 * n, w = 0.9 * n, lean = 0.9 * n;
  const Points slab{{x - w, y}, {x - w + lean, y - h}, {x + w + lean, y - h + 0.2 * n}, {x + w, y}};
  out.paths.push_back(occluder(straightPath(slab, true)));
  out.paths.push_back(line(slab, g, 0.5, 1.6, 0.95, true));
  for (int k = 1; k <= 9; ++k) {
    const double f = k / 10.0;
    // Each line shifts by the same share of the lean as of the height, which keeps its ends on the
    // sloping sides: at f = 0.5 it is 2.6n up and 0.45n across.
    out.paths.push_back(
        line({{x - w + lean * f, y - h * f}, {x + w + lean * f, y - h * f + 0.02 * n}}, g, 0.3, 0.6, 0.6));
  }
  for (int k = 0; k < 6; ++k) {
    const double cx = x + jit(g, 2 * n);
    const double r = n * rr(g, 0.1, 0.25);
    addAll(out.paths, scribbleCircle(cx, y + 0.1 * n, r, g, 1), 0.6, 0.7);
  }
  return out;
}

// Nine copies of one conifer stand round a flattened ring, with sortY at its near edge. Since g is
// not advanced, calling this leaves the caller's later draws as they were.
Glyph sameTreeRing(double x, double y, double n, Random& g) {
  (void)g;  // every copy draws from its own fixed seed so the nine trees are identical
  const double r = 3.1 * n;
  Glyph out{{}, y + 0.44 * r};
  for (int i = 0; i < 9; ++i) {
    const Point at = polar({x, y}, 2 * kPi * i / 9, r, 0.44);
    // Seeded afresh on every turn; a generator kept across turns would give trees that differ.
    Random own = seededRandom(4242);
    Glyph tree = coniferGlyph(at.x, at.y, n, own);
    if (i == 6) {  // the seventh hangs upside down from its foot
      // Reflecting about at.y keeps the foot in place: with the foot at 100, a point at 40 goes to
      // 160. The numbers are read as absolute x, y pairs, so relative commands in a tree path
      // would come out wrong.
      for (Stroke& s : tree.paths) s.d = mapAbsolutePath(s.d, [&at](Point p) { return Point{p.x, 2 * at.y - p.y}; });
    }
    append(out.paths, tree.paths);
    if (i == 2) {  // the third is doubled faintly, a hand's breadth aside
      Random again = seededRandom(4242);
      // Needs the same seed as the tree it doubles, or the two shapes would not match.
      Glyph ghost = coniferGlyph(at.x + 0.25 * n, at.y, n, again);
      for (Stroke& s : ghost.paths) s.o *= 0.3;
      append(out.paths, ghost.paths);
    }
  }
  return out;
}

Glyph youngTreeLandmark(double x, double y, double n, Random& g) {
  Glyph out{{}, y};
  SketchOptions so;
  so.jitter = 0.04 * n;
  so.step = 0.3 * n;
  so.passSpread = 0.3;
  const Points stemA{{x, y}, {x - 0.2 * n, y - 1.2 * n}, {x - 0.1 * n, y - 2.4 * n}};
  const Points stemB{{x + 0.1 * n, y}, {x + 0.4 * n, y - 1 * n}, {x + 0.6 * n, y - 1.9 * n}};
  addAll(out.paths, sketchStroke(stemA, g, so), 1.2, 0.95);
  addAll(out.paths, sketchStroke(stemB, g, so), 1, 0.9);
  for (int k = 0; k < 7; ++k) {
    // Even leaves go left from stemA and odd ones right from stemB, four and three. They sit on
    // the upper segment, so both stems need at least three points.
    const Points& stem = k % 2 ? stemB : stemA;
    const Point at = lerpPoint(stem[1], stem[2], rr(g, 0, 1));
    const double side = k % 2 ? 1 : -1;
    const double len = n * rr(g, 0.35, 0.6);
    const Point tip{at.x + side * len, at.y - 0.3 * len};
    out.paths.push_back(
        curve({at, {(at.x + tip.x) / 2, at.y - 0.4 * len}, tip, {(at.x + tip.x) / 2, at.y + 0.05 * len}, at}, g, 0.2,
              0.7, 0.85, true));
  }
  for (const Point& bud : {stemA.back(), stemB.back()})
    addAll(out.paths, scribbleCircle(bud.x, bud.y, 0.08 * n, g, 1), 0.7, 0.9);
  for (int k = 0; k < 4; ++k) {
    const double side = k < 2 ? -1 : 1;
    const Points root{{x, y},
                      {x + side * (0.3 + 0.3 * (k % 2)) * n, y + 0.2 * n},
                      {x + side * (0.5 + 0.4 * (k % 2)) * n, y + 0.35 * n}};
    out.paths.push_back(curve(root, g, 0.3, 0.7, 0.7));
  }
  return out;
}

Glyph thornLandmark(double x, double y, double n, Random& g, const ThornOptions& o) {
  Glyph out{{}, y};
  std::vector<Points> canes;
  for (int k = 0; k < o.canes; ++k) {
    const double a = -kPi / 2 + rr(g, -1.2, 1.2);
    const double len = n * rr(g, 1.6, 3);
    const double droop = rr(g, 0.3, 0.9);
    const Point mid = polar({x, y}, a, 0.6 * len);
    // Past the arch the cane keeps its sideways course but falls by 0.15 to 0.45 of len: with len
    // 2n and droop 0.6 the tip ends 0.6n below mid.
    const Point tip{mid.x + ostmere::cos(a) * 0.5 * len, mid.y + droop * len * 0.5};
    const Points cane{{x, y}, mid, tip};
    out.paths.push_back(curve(cane, g, 0.4, 1, 0.85));
    canes.push_back(cane);
    for (int t = 0; t < 3; ++t) {
      // Thorns sit 0.3, 0.55 and 0.8 of the way to the arch, on alternating sides. They take no
      // draws, so changing them leaves the rest of the plant as it was.
      const Point at = lerpPoint(cane[0], cane[1], 0.3 + 0.25 * t);
      const double ta = a + (t % 2 ? 0.9 : -0.9);
      out.paths.push_back(straight({at, polar(at, ta, 0.15 * n)}, 0.6, 0.8));
    }
  }
  // With no canes there is nothing to index, so the loop is skipped. A draw of 0.5 with 14 canes
  // picks index 7, and the same cane can come up twice, putting two blooms on one arch.
  for (int b = 0; b < o.blooms && !canes.empty(); ++b) {
    const Points& cane = canes[static_cast<std::size_t>(std::floor(g() * static_cast<double>(canes.size())))];
    addAll(out.paths, scribbleCircle(cane[1].x, cane[1].y, 0.22 * n, g, 2), 0.8, 0.9);
  }
  return out;
}

// These 13 slugs match the branches of realmLandmark; a realm added to one needs adding to the
// other, or it is either unlisted or drawn empty. The views point at string literals, so they stay
// valid for the whole run.
const std::vector<std::string_view>& landmarkSlugs() {
  static const std::vector<std::string_view> slugs{
      "crystal-caves", "titan-age",   "the-archives",    "the-throne",   "dead-flora-realm",
      "magik-sector",  "outer-drift", "eudaimonia-city", "warped-woods", "autumnal-realm",
      "dream-grove",   "rebirth",     "thalrose"};
  return slugs;
}

// An unknown slug takes no draws and keeps y as sortY. The bookcase gets its size here, 6n by 7n,
// so it holds books only when n is above about 3.3; the thorn uses its default 14 canes and 4
// blooms.
Glyph realmLandmark(std::string_view slug, double x, double y, double n, Random& g) {
  if (slug == "crystal-caves") return shardsLandmark(x, y, n, g);
  if (slug == "titan-age") return fingersLandmark(x, y, n, g);
  if (slug == "the-archives") return bookcaseLandmark(x, y, 6 * n, 7 * n, g);
  if (slug == "the-throne") return daisLandmark(x, y, n, g);
  if (slug == "dead-flora-realm") return fallenBoughLandmark(x, y, n, g);
  if (slug == "magik-sector") return gapRingLandmark(x, y, n, g);
  if (slug == "outer-drift") return shrineHouseLandmark(x, y, n, g);
  if (slug == "eudaimonia-city") return gateLandmark(x, y, n, g);
  if (slug == "warped-woods") return pathLandmark(x, y, n, g);
  if (slug == "autumnal-realm") return leaningStoneLandmark(x, y, n, g);
  if (slug == "dream-grove") return sameTreeRing(x, y, n, g);
  if (slug == "rebirth") return youngTreeLandmark(x, y, n, g);
  if (slug == "thalrose") return thornLandmark(x, y, n, g);
  return Glyph{{}, y};
}

}  // namespace ostmere
