// Countryside glyphs: trees, mountains, buildings, dunes, curiosities, findings and the marks the
// plate lays along rivers, shores, paths and open land.
// Draws happen in statement order; a braced point list draws left to right, never inside a call's
// argument list, whose order C++ leaves open.
#include <algorithm>
#include <cmath>

#include "glyphs/draw.hpp"

namespace ostmere {
using namespace detail;

// Draws landscape features as lists of strokes built on the geometry helpers. The single-glyph
// builders take a foot point on the ground and subtract from y to go up, since y grows downwards;
// they append to out.paths in order and keep the foot's y as the sort key. hamletCluster combines
// houses and towers and orders them by that key, while the river, shore, path and stipple builders
// follow point lists from the caller. Everything random comes from the shared generator g, so a
// conditional draw shifts the look of whatever is built next.
Glyph coniferGlyph(double x, double y, double n, Random& g) {
  Glyph out{{}, y};
  const double c = n * rr(g, 0.42, 0.58);
  // At least three tiers, so a small tree still has a layered outline.
  const int tiers = std::max(3, countOf(n / 7));
  const double tx = x + jit(g, 0.6);
  out.paths.push_back(straight({{x, y}, {tx, y - 0.22 * n}}, 0.9, 0.85));
  for (int t = 0; t < tiers; ++t) {
    const double h = static_cast<double>(t) / tiers;
    const double yb = y - 0.18 * n - 0.8 * n * h;
    // Branches shorten towards the top: with c = 14 and four tiers, the half width falls from 7.6
    // at h = 0 to 3.505 at h = 0.75.
    const double d = c / 2 * (1 - 0.78 * h) + 0.6;
    // Drawn once per tier so both sides hang at the same slope; the inner end and the opacity vary
    // per side.
    const double droop = rr(g, 0.3, 0.75);
    for (int side = -1; side <= 1; side += 2) {
      const Points branch{{x + side * d, yb + d * droop}, {x + jit(g, 0.5), yb - 0.1 * n}};
      const double o = rr(g, 0.65, 1);
      out.paths.push_back(curve(branch, g, 0.45, 0.85, o));
    }
  }
  return out;
}

Glyph broadleafGlyph(double x, double y, double n, Random& g) {
  Glyph out{{}, y};
  const double c = n * rr(g, 0.3, 0.42);
  const double cy = y - 0.62 * n;
  // The trunk stops half a crown radius below the crown's centre, so its top lies inside the
  // crown.
  const Points trunk{{x, y}, {x + jit(g, 1.2), cy + c / 2}};
  out.paths.push_back(curve(trunk, g, 0.4, 1, 0.85));
  const Points crown = blobOutline(x, cy, c, g, {14, 0.34, 1});
  // Filled in by hand because blobOutline has already made the outline uneven; smoothPath adds no
  // jitter and takes no draws.
  Stroke crownStroke;
  crownStroke.d = smoothPath(crown, true);
  crownStroke.w = 1;
  crownStroke.o = 0.9;
  out.paths.push_back(std::move(crownStroke));
  const int m = countOf(rr(g, 5, 9));
  // A spiral of 1.6 turns from 0.25 to 0.75 of the crown radius, which suggests foliage while
  // staying clear of the nominal outline.
  Points spiral;
  for (int j = 0; j <= m; ++j) {
    const double a = 3.2 * kPi * j / m;
    const double r = c * (0.25 + 0.5 * j / m);
    spiral.push_back(polar({x, cy}, a, r, 0.8));
  }
  out.paths.push_back(curve(spiral, g, 0.7, 0.6, 0.45));
  return out;
}

Glyph deadTreeGlyph(double x, double y, double n, Random& g) {
  Glyph out{{}, y};
  const Points trunk{{x, y}, {x + jit(g, 0.05 * n), y - 0.46 * n}, {x + jit(g, 0.07 * n), y - 0.72 * n}};
  SketchOptions so;
  // Jitter and step scale with the tree. At n = 50 the step is 8 and the two passes jitter by 0.7
  // and 1.2, because passSpread is a fixed 0.5.
  so.jitter = 0.014 * n;
  so.step = 0.16 * n;
  so.passes = 2;
  so.passSpread = 0.5;
  addAll(out.paths, sketchStroke(trunk, g, so), std::max(1.0, 0.035 * n), 0.95);
  const int branches = countOf(rr(g, 4, 7));
  for (int b = 0; b < branches; ++b) {
    const double a = rr(g, 0.4, 0.95);
    const Point base{x + jit(g, 0.05 * n), y - a * n};
    // Straight up is about -1.57 radians, so this range leans branches to either side but keeps
    // them pointing upwards.
    const double s = rr(g, -2.5, -0.7);
    // Higher branches are shorter: the last factor is 0.8 at a = 0.5 and 0.62 at a = 0.95.
    const double h = n * rr(g, 0.16, 0.4) * (1 - 0.4 * a);
    const Point knee = polar(base, s, 0.6 * h);
    // The two bends are named so that x is drawn before y; they turn the outer half of the branch
    // away from the direction of the inner half.
    const double bx = rr(g, -0.5, 0.5);
    const double by = rr(g, -0.4, 0.4);
    const Point tip{knee.x + 0.5 * h * (ostmere::cos(s) + bx), knee.y + 0.5 * h * (ostmere::sin(s) + by)};
    const double o = rr(g, 0.7, 1);
    out.paths.push_back(curve({base, knee, tip}, g, 0.012 * n, std::max(0.7, 0.02 * n), o));
    // This draw is spent on each branch, but a twig takes further draws, so the branches after it
    // differ.
    if (g() < 0.45) {
      const Point twig = polar(tip, s - 0.8, 0.28 * h);
      out.paths.push_back(curve({tip, twig}, g, 0.01 * n, std::max(0.5, 0.012 * n), 0.6));
    }
  }
  return out;
}

// Both flanks share the peak P, whose sideways shift is drawn once. The left flank gets two passes
// and heavier ink, the right one pass plus hatching.
Glyph mountainGlyph(double x, double y, double W, double H, Random& g) {
  Glyph out{{}, y};
  const Point P{x + jit(g, 0.1 * W), y - H};
  const Points left{{x - W / 2, y}, {x - 0.22 * W, y - 0.46 * H}, {x - 0.1 * W, y - 0.74 * H}, P};
  const Points right{P, {x + 0.14 * W, y - 0.68 * H}, {x + 0.26 * W, y - 0.38 * H}, {x + W / 2, y}};
  SketchOptions flank;
  flank.jitter = 0.7;
  flank.step = 6;
  flank.passes = 2;
  flank.passSpread = 0.5;
  addAll(out.paths, sketchStroke(left, g, flank), 1.5, 0.95);
  // The options object is reused, so this must stay after the left flank is sketched.
  flank.passes = 1;
  addAll(out.paths, sketchStroke(right, g, flank), 1.3, 0.85);
  Points shadow = resample(right, 8);
  // Brings the polygon back along the ground to just right of centre; hatchFill closes the final
  // edge up to the peak itself.
  shadow.push_back({x + 0.1 * W, y});  // the resampled flank already starts at the peak
  HatchOptions hatch;
  hatch.angle = 68;
  hatch.spacing = rr(g, 2.6, 3.6);
  hatch.jitter = 0.35;
  hatch.skip = 0.1;
  // Shade thickens downwards, from 0.35 at the top to 1.1 at the foot. Above 1 the density no
  // longer thins the lines, though skip still does.
  hatch.density = [](double, double fy) { return 0.35 + 0.75 * fy; };
  addAll(out.paths, hatchFill(shadow, g, hatch), 0.6, 0.55);
  const int ticks = countOf(rr(g, 2, 5));
  for (int t = 0; t < ticks; ++t) {
    const double e = rr(g, 0.08, 0.34);
    // Marks widen with their distance below the peak, as the flanks do. For W = 100 and e = 0.2
    // one runs from 8.4 left of the peak to 5.88 right of it.
    const double half = 0.42 * W * e;
    const double ty = P.y + H * e;
    const Points tick{{P.x - half, ty}, {P.x + 0.7 * half, ty + jit(g, 1)}};
    out.paths.push_back(curve(tick, g, 0.5, 0.55, 0.4));
  }
  return out;
}

Glyph houseGlyph(double x, double y, double n, Random& g) {
  Glyph out{{}, y};
  const double L = n * rr(g, 0.8, 1.2);
  const double S = n * rr(g, 0.7, 1.1);
  // One lean shared by the wall tops and the whole roof, so the house tilts without the two coming
  // apart.
  const double h = jit(g, 0.08 * n);
  const Points walls{{x - L / 2, y}, {x - L / 2 + h, y - S}, {x + L / 2 + h, y - S}, {x + L / 2, y}};
  out.paths.push_back(curve(walls, g, 0.35, 1.1, 0.95));
  // The eaves reach 0.62 L from the centre against 0.5 L for the walls, an overhang of 1.2 on each
  // side when L is 10.
  const Points roof{
      {x - 0.62 * L + h, y - S}, {x + h + jit(g, 0.6), y - S - n * rr(g, 0.45, 0.75)}, {x + 0.62 * L + h, y - S}};
  out.paths.push_back(curve(roof, g, 0.35, 1.2, 1));
  HatchOptions hatch;
  hatch.angle = 52;
  hatch.spacing = 1.9;
  hatch.jitter = 0.2;
  hatch.skip = 0.15;
  // The roof list is open, but hatchFill joins its last point to its first and shades the
  // triangle.
  addAll(out.paths, hatchFill(roof, g, hatch), 0.4, 0.5);
  // A single upright line on the wall, present for about half of the houses.
  if (g() < 0.5) out.paths.push_back(straight({{x - 0.2 * L, y}, {x - 0.2 * L, y - 0.55 * S}}, 0.5, 0.5));
  return out;
}

Glyph towerGlyph(double x, double y, double n, Random& g) {
  Glyph out{{}, y};
  const double half = 0.3 * n;
  const double S = n * rr(g, 2.1, 3.1);
  const Points body{{x - half, y}, {x - half + jit(g, 0.7), y - S}, {x + half + jit(g, 0.7), y - S}, {x + half, y}};
  out.paths.push_back(curve(body, g, 0.4, 1.2, 1));
  HatchOptions hatch;
  hatch.angle = 84;
  hatch.spacing = 2.2;
  hatch.jitter = 0.25;
  // Shading rises from 0.2 at the left edge to 1.1 at the right, giving the tower a dark side.
  hatch.density = [](double fx, double) { return 0.2 + 0.9 * fx; };
  addAll(out.paths, hatchFill(body, g, hatch), 0.4, 0.45);
  // Either a pointed roof wider than the body or a row of three battlements; the roof takes one
  // more draw for its height.
  if (g() < 0.5) {
    const Points roof{{x - 1.5 * half, y - S}, {x, y - S - n * rr(g, 0.9, 1.5)}, {x + 1.5 * half, y - S}};
    out.paths.push_back(curve(roof, g, 0.35, 1.2, 1));
  } else {
    const double m = 0.28 * n;
    for (int k = 0; k < 3; ++k) {
      // Centres lie at one, three and five sixths of the width. With half = 3 they are x - 2, x
      // and x + 2, and each battlement is 2 units wide whatever the tower's size.
      const double cx = x - half + (2 * half) * (k + 0.5) / 3;
      out.paths.push_back(
          straight({{cx - 1, y - S}, {cx - 1, y - S - m}, {cx + 1, y - S - m}, {cx + 1, y - S}}, 0.9, 0.9));
    }
  }
  return out;
}

Glyph ruinGlyph(double x, double y, double n, Random& g) {
  Glyph out{{}, y};
  const int stubs = countOf(rr(g, 2, 5));
  for (int i = 0; i < stubs; ++i) {
    // Dividing by 2.0 centres the row for even counts: four stubs sit at -1.5, -0.5, 0.5 and 1.5
    // times 0.55 n.
    const double sx = x + (i - (stubs - 1) / 2.0) * 0.55 * n;
    const double h = n * rr(g, 0.5, 1.5);
    out.paths.push_back(curve({{sx, y}, {sx, y - h}}, g, 0.4, 1.3, 0.95));
    // A slanted stroke across the top of the stub, rising to the right, gives it a broken edge.
    out.paths.push_back(straight({{sx - 0.16 * n, y - h + 0.12 * n}, {sx + 0.2 * n, y - h - 0.08 * n}}, 0.9, 0.8));
  }
  out.paths.push_back(curve({{x - 1.1 * n, y}, {x, y + 0.05 * n}, {x + 1.1 * n, y}}, g, 0.5, 1, 0.7));
  for (int k = 0; k < 4; ++k) {
    // Rubble size does not scale with n. Radius and centre are named first because the call that
    // follows also draws from g.
    const double r = rr(g, 0.7, 1.8);
    const double cx = x + jit(g, 1.1 * n);
    const double cy = y + 0.15 * n + jit(g, 0.2 * n);
    addAll(out.paths, scribbleCircle(cx, cy, r, g, 1), 0.5, 0.5);
  }
  return out;
}

Glyph duneGlyph(double x, double y, double n, Random& g) {
  Glyph out{{}, y};
  const double h = n * rr(g, 0.13, 0.24);
  const Points profile{{x - n / 2, y}, {x - 0.16 * n, y - h}, {x + 0.2 * n, y - 0.82 * h}, {x + n / 2, y}};
  // The body continues the profile 60 units below the foot line. It is pushed ahead of the ridge
  // and hatching so they come after it in the list, and straightPath takes no draws.
  Points body = profile;
  body.push_back({x + n / 2, y + 60});
  body.push_back({x - n / 2, y + 60});
  out.paths.push_back(occluder(straightPath(body, true)));
  out.paths.push_back(curve(profile, g, 1.2, 2.2, 0.95));
  // Ends the hatched area at 0.32 n instead of 0.5 n, leaving the right toe of the dune bare.
  const Points upper{profile[0], profile[1], profile[2], {x + 0.32 * n, y}};
  HatchOptions hatch;
  hatch.angle = 12;
  hatch.spacing = 5.5;
  hatch.jitter = 0.5;
  hatch.skip = 0.3;
  hatch.density = [](double, double fy) { return 0.2 + 0.6 * fy; };
  addAll(out.paths, hatchFill(upper, g, hatch), 0.8, 0.42);
  return out;
}

Glyph oddMarkGlyph(double x, double y, double n, Random& g) {
  Glyph out{{}, y};
  // Maps a draw in [0, 1) to 0 to 4, with 4 handled by the default branch. Variants use different
  // numbers of draws, so the choice also affects later glyphs.
  const int variant = static_cast<int>(std::floor(5 * g()));
  switch (variant) {
    case 0:  // a post with a crossbar
      out.paths.push_back(curve({{x, y}, {x, y - 2 * n}}, g, 0.3, 1, 0.9));
      out.paths.push_back(curve({{x - 0.6 * n, y - 1.5 * n}, {x + 0.6 * n, y - 1.6 * n}}, g, 0.3, 0.8, 0.85));
      break;
    case 1: {  // a spiral
      Points s;
      for (int i = 0; i < 27; ++i) {
        const double t = static_cast<double>(i) / 26;
        // The largest radius equals the centre's height above the foot, so before jitter the
        // spiral does not reach below the ground.
        s.push_back(polar({x, y - 1.4 * n}, 3.4 * kPi * t, 1.4 * n * t));
      }
      out.paths.push_back(curve(s, g, 0.3, 0.8, 0.85));
      break;
    }
    case 2: {  // an eye
      const Point c{x, y - n};
      // The upper and lower lids are separate strokes that start and end at the same corners, 0.7
      // n above and below the centre at their middle point.
      out.paths.push_back(curve({{c.x - n, c.y}, {c.x, c.y - 0.7 * n}, {c.x + n, c.y}}, g, 0.3, 0.9, 0.9));
      out.paths.push_back(curve({{c.x - n, c.y}, {c.x, c.y + 0.7 * n}, {c.x + n, c.y}}, g, 0.3, 0.9, 0.9));
      addAll(out.paths, scribbleCircle(c.x, c.y, 0.32 * n, g, 1), 0.8, 0.9);
      break;
    }
    case 3: {  // a flag
      out.paths.push_back(curve({{x, y}, {x, y - 2.2 * n}}, g, 0.3, 1, 0.9));
      out.paths.push_back(curve({{x, y - 2.2 * n}, {x + 1.2 * n, y - 1.95 * n}, {x, y - 1.7 * n}}, g, 0.3, 0.8, 0.9));
      break;
    }
    default:  // five scratches
      for (int i = 0; i < 5; ++i) {
        // Offsets run from -0.7 n to 0.7 n, so the five slanted strokes are centred on x.
        const double sx = x + (i - 2) * 0.35 * n;
        out.paths.push_back(curve({{sx - 0.3 * n, y}, {sx + 0.3 * n, y - 0.7 * n}}, g, 0.2, 0.7, 0.8));
      }
  }
  return out;
}

// Picks a drawing by the exact text of kind. Sizes are fixed in drawing units, with no scale
// parameter, and an unknown or empty kind falls through to the last branch rather than failing.
Glyph findingGlyph(double x, double y, std::string_view kind, Random& g) {
  Glyph out{{}, y};
  auto& p = out.paths;
  if (kind == "stone") {
    const Points stone = blobOutline(x, y - 9, 7, g, {16, 0.2, 1.7});
    Stroke s;
    s.d = smoothPath(stone, true);
    s.w = 1.2;
    s.o = 0.9;
    p.push_back(std::move(s));
    p.push_back(curve({{x - 2, y - 12}, {x, y - 8}, {x + 2, y - 12}}, g, 0.3, 0.7, 0.9));
    p.push_back(curve({{x - 10, y + 1}, {x + 10, y + 1}}, g, 0.4, 1, 0.9));
  } else if (kind == "creature") {
    const Points body = blobOutline(x, y - 7, 4.5, g, {14, 0.2, 0.8});
    Stroke s;
    s.d = smoothPath(body, true);
    s.w = 1.1;
    s.o = 0.9;
    p.push_back(std::move(s));
    for (int leg = 0; leg < 4; ++leg) {
      const double lx = x - 3 + 2 * leg;
      p.push_back(curve({{lx, y - 4.5}, {lx + 0.4, y}}, g, 0.2, 0.8, 0.9));
    }
    p.push_back(filled(
        straightPath({{x + 2.6, y - 8.4}, {x + 3.4, y - 8.4}, {x + 3.4, y - 7.6}, {x + 2.6, y - 7.6}}, true), 0.9));
  } else if (kind == "note") {
    p.push_back(line({{x - 4.5, y}, {x - 4.5, y - 11}, {x + 4.5, y - 11}, {x + 4.5, y}}, g, 0.3, 1, 0.9, true));
    for (int i = 0; i < 3; ++i) p.push_back(line({{x - 3, y - 8 + 3 * i}, {x + 3, y - 8 + 3 * i}}, g, 0.2, 0.5, 0.9));
  } else if (kind == "symbol") {
    p.push_back(curve({{x - 9, y - 6}, {x, y - 12}, {x + 9, y - 6}}, g, 0.3, 1, 0.9));
    p.push_back(curve({{x - 9, y - 6}, {x, y}, {x + 9, y - 6}}, g, 0.3, 1, 0.9));
    addAll(p, scribbleCircle(x, y - 6, 3, g, 1), 0.8, 0.9);
  } else if (kind == "cassette") {
    p.push_back(line({{x - 8, y}, {x - 8, y - 9}, {x + 8, y - 9}, {x + 8, y}}, g, 0.3, 1.2, 0.9, true));
    addAll(p, scribbleCircle(x - 3.5, y - 5, 1.7, g, 1), 0.7, 0.9);
    addAll(p, scribbleCircle(x + 3.5, y - 5, 1.7, g, 1), 0.7, 0.9);
  } else if (kind == "fragment") {
    p.push_back(line({{x - 5, y}, {x - 3, y - 13}, {x + 4, y - 10}, {x + 5, y - 1}}, g, 0.4, 1.2, 0.9, true));
    p.push_back(curve({{x - 2, y - 10}, {x, y - 6}, {x + 1, y - 2}}, g, 0.3, 0.5, 0.9));
  } else {
    p.push_back(curve({{x, y}, {x, y - 13}}, g, 0.3, 1.5, 0.9));
    for (int k = 0; k < 5; ++k) {
      // Five rays fan out from the top of the stem, 0.55 radians apart, from 1.1 left of upright
      // to 1.1 right of it.
      const double a = -kPi / 2 + (k - 2) * 0.55;
      p.push_back(curve({{x, y - 13}, polar({x, y - 13}, a, 5)}, g, 0.2, 0.6, 0.9));
    }
  }
  return out;
}

std::vector<Glyph> hamletCluster(Point centre, double radius, int count, Random& g, double scale) {
  std::vector<Glyph> out;
  for (int i = 0; i < count; ++i) {
    const double a = rr(g, 0, 2 * kPi);
    // The square root spreads buildings evenly over the disc's area; a plain draw would crowd the
    // centre. A draw of 0.25 gives half the radius, which encloses a quarter of the area.
    const double d = radius * std::sqrt(g());
    // Squashing y by 0.55 makes the hamlet look like ground seen at a slant: radius 40 reaches
    // only 22 up or down.
    const Point at{centre.x + ostmere::cos(a) * d, centre.y + ostmere::sin(a) * d * 0.55};
    const double size = rr(g, 4, 7) * scale;
    if (g() < 0.16)
      out.push_back(towerGlyph(at.x, at.y, 0.8 * size, g));
    else
      out.push_back(houseGlyph(at.x, at.y, size, g));
  }
  // Orders the buildings from far to near by foot line, so lower ones come later in the list. The
  // stable sort keeps ties in creation order, which makes the result the same with any standard
  // library.
  std::stable_sort(out.begin(), out.end(), [](const Glyph& a, const Glyph& b) { return a.sortY < b.sortY; });
  return out;
}

// Cuts the evenly resampled path into random runs of points. A run of four points is a dash 18
// units long, and skipping two points leaves an 18-unit gap, because the gap spans three steps.
std::vector<Stroke> dashedPath(const std::vector<Point>& points, Random& g) {
  std::vector<Stroke> out;
  const Points pts = resample(points, 6);
  std::size_t i = 0;
  while (i < pts.size()) {
    const auto run = static_cast<std::size_t>(countOf(rr(g, 2, 5)));
    const std::size_t end = std::min(pts.size(), i + run);
    // A lone point left at the end has no length to draw; it is passed over without an opacity
    // draw.
    if (end - i >= 2) {
      const Points seg(pts.begin() + static_cast<std::ptrdiff_t>(i), pts.begin() + static_cast<std::ptrdiff_t>(end));
      const double o = rr(g, 0.45, 0.75);
      out.push_back(curve(seg, g, 0.7, 0.8, o));
    }
    i = end + static_cast<std::size_t>(countOf(rr(g, 1, 3)));
  }
  return out;
}

// The ribbon widens from 0.35 at the first point to width at the last, so points should run
// downstream. The last point's y is the sort key, or 0 for an empty list.
Glyph riverRibbon(const std::vector<Point>& points, Random& g, double width) {
  Glyph out{{}, points.empty() ? 0 : points.back().y};
  out.paths.push_back(filled(taperedStroke(points, g, 0.35, width, 1.1), 0.62));
  // Two faint lines follow the ribbon. Their different resampling steps, 12 and 16, and separate
  // jitter keep them from tracing each other.
  Points ghost = resample(points, 12);
  for (Point& p : ghost) {
    p.x += jit(g, 2.4);
    p.y += jit(g, 2.4);
  }
  out.paths.push_back(curve(ghost, g, 1.4, 0.4, 0.22));
  Points ghost2 = resample(points, 16);
  for (Point& p : ghost2) {
    p.x -= jit(g, 3.2);
    p.y -= jit(g, 3.2);
  }
  out.paths.push_back(curve(ghost2, g, 1.2, 0.35, 0.16));
  return out;
}

std::vector<Stroke> shoreRipples(const std::vector<Point>& outline, Random& g, int rings, double spacing, double step) {
  std::vector<Stroke> out;
  // Without this, the mean below would divide by zero and ring.front() would read from an empty
  // list.
  if (outline.empty()) return out;
  Point c{0, 0};
  for (const Point& p : outline) {
    c.x += p.x;
    c.y += p.y;
  }
  // The mean of the vertices, not of the area, so closely spaced points pull the centre towards
  // them.
  c.x /= static_cast<double>(outline.size());
  c.y /= static_cast<double>(outline.size());
  auto outward = [&c](Point p) {
    const double dx = p.x - c.x, dy = p.y - c.y;
    double len = std::sqrt(dx * dx + dy * dy);
    // A point exactly on the centre gets a zero direction instead of NaN and stays where it is.
    if (len == 0) len = 1;
    return Point{dx / len, dy / len};
  };
  for (int s = 1; s <= rings; ++s) {
    Points ring;
    ring.reserve(outline.size() + 1);
    for (const Point& p : outline) {
      const Point u = outward(p);
      ring.push_back({p.x + u.x * s * spacing, p.y + u.y * s * spacing});
    }
    ring.push_back(ring.front());  // the outline is a closed ring
    for (const Point& q : resample(ring, step)) {
      // Outer rings are sparser: the chance of skipping is 0.5, 0.66 and 0.82 for rings 1 to 3.
      // From ring 5 it passes 1, so no tick is drawn there and the opacity below, negative by
      // then, goes unused.
      if (g() < 0.34 + 0.16 * s) continue;
      const double half = 3.4 + 3 * g();
      const Point u = outward(q);
      // Turning the outward direction by a quarter turn lays the tick along the shore, 6.8 to 12.8
      // units long.
      const Points tick{{q.x - u.y * half, q.y + u.x * half}, {q.x + u.y * half, q.y - u.x * half}};
      out.push_back(curve(tick, g, 0.5, 0.5, 0.42 - 0.09 * s));
    }
  }
  return out;
}

std::vector<Stroke> landStipple(const std::vector<Point>& outline, Random& g, int count) {
  std::vector<Stroke> out;
  const Points pts =
      scatterInPolygon(outline, g, count, [](double fx, double fy) { return 0.15 + 0.5 * (1 - fy) + 0.1 * fx; });
  for (const Point& p : pts) {
    const double dx = rr(g, 0.6, 1.8);
    const double dy = rr(g, -0.5, 0.5);
    const double o = rr(g, 0.18, 0.4);
    out.push_back(tick(p, {dx, dy}, 0.45, o));
  }
  return out;
}

}  // namespace ostmere
