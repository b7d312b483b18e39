// The Inner Lands map's drawings: the static layer (the mirrored land, the far strokes, the inner
// ladder and the title's rules) built once, and the location layer (inhabitants, vignettes and
// rings of every location) rebuilt when what is open or visited changes.
#include <cmath>

#include "glyphs/drawers.hpp"
#include "scenes/drawers.hpp"
#include "scenes/inner/drawers.hpp"
#include "scenes/inner/kit.hpp"
#include "ostmere/terrain.hpp"

namespace ostmere {

// Each block below seeds its own generator from a fixed name, so the result is the same on every
// run and a change to one block's strokes leaves the random numbers of the others alone.
InnerLandsDrawing innerLandsDrawing(const std::vector<Point>& mirroredOutline, Point ladder) {
  using namespace inner;
  constexpr double W = plateWidth, H = plateHeight;
  InnerLandsDrawing out;
  {
    Random g = seededRandom(hashString("inner-lands"));
    // Fewer than three points enclose no area, so both coast strokes are left out. The echo's
    // jitter then takes nothing from g, and the far strokes below start from an earlier place in
    // the sequence.
    if (mirroredOutline.size() >= 3) {
      Stroke coast;
      coast.d = smoothPath(mirroredOutline, true);
      coast.w = 3.2;
      coast.o = 1;
      out.far.push_back(coast);
      Stroke echo;
      echo.d = smoothPath(jitterPoints(mirroredOutline, g, 7), true);
      echo.w = 1;
      echo.o = 0.4;
      out.far.push_back(echo);
    }
    for (int k = 0; k < 60; ++k) {
      const double y = randRange(g, 240, H - 240);
      // A stroke starts at least 700 short of the right edge but may be 900 long, so it can run up
      // to 200 past the plate. Separate statements fix the order of the random draws.
      const double x = randRange(g, 200, W - 700);
      const double length = randRange(g, 180, 900);
      const double end = y + jitter(g, 4);
      const double w = randRange(g, 0.5, 1.2);
      const double o = randRange(g, 0.12, 0.34);
      curve(out.far, {{x, y}, {x + length, end}}, g, w, o, 3);
    }
  }
  {
    Random g = seededRandom(hashString("the-inner-ladder"));
    out.ladder = ladderGlyph(ladder, 620, g);
  }
  {
    Random g = seededRandom(hashString("inner-title"));
    const double cx = W / 2;
    // A rule is two strokes with a gap for the middle: at r = 700 it is open from 196 left to 210
    // right of the centre. Only the inner ends are shifted up or down.
    auto rule = [&](double y, double r, double w, double o) {
      const double j1 = jitter(g, 3);
      curve(out.title, {{cx - r, y}, {cx - 0.28 * r, y + j1}}, g, w, o, 2.4);
      const double j2 = jitter(g, 3);
      curve(out.title, {{cx + 0.3 * r, y + j2}, {cx + r, y}}, g, w, o, 2.4);
    };
    rule(192, 700, 2.6, 0.85);
    rule(344, 540, 1.4, 0.6);
    // Only the first stroke is kept, which relies on scribbleCircle returning at least one.
    out.titleMark = scribbleCircle(cx, 496, 11, g, 1).front();
  }
  return out;
}

std::vector<Stroke> innerLocationLayer(const std::vector<InnerLocationDrawing>& locations, std::vector<double>* tops,
                                       int parts) {
  using namespace inner;
  std::vector<Stroke> out;
  for (const InnerLocationDrawing& l : locations) {
    // Seeding by id makes a location's ring independent of its neighbours. Figures have their own
    // generator and the vignette is not given this one, so the ring also comes out the same
    // whether or not scenery is drawn.
    Random g = seededRandom(hashString("inner-" + l.id));
    const double s = 0.44 * l.radius;
    double top = 0;
    const bool scenery = (parts & kInnerScenery) != 0, rings = (parts & kInnerRings) != 0;
    if (l.open) {
      if (scenery) {
        for (const InnerLocationDrawing::Figure& f : l.inhabitants) {
          Random fg = seededRandom(hashString("inner-npc-" + f.id));
          const std::vector<Stroke> figure = innerFigure(f.form, f.height, fg);
          for (const Stroke& st : translateStrokes(figure, {l.at.x + f.at.x, l.at.y + f.at.y})) out.push_back(st);
        }
        const std::vector<Stroke> vignette = innerVignette(l.id, l.staged ? &l.stage : nullptr, l.at);
        top = innerVignetteTop(vignette, l.at);
        out.insert(out.end(), vignette.begin(), vignette.end());
      }
      if (rings) ring(out, l.at, s, g, 1, l.visited ? 1.4 : 0.9, l.visited ? 0.5 : 0.3);
    } else if (rings) {
      Pts circle;
      for (int k = 0; k <= 20; ++k) {
        const double a = 2 * kPi * k / 20;
        circle.push_back({l.at.x + s * ostmere::cos(a), l.at.y + s * ostmere::sin(a)});
      }
      // The computed last point can miss the first by a rounding error; copying it closes the
      // circle exactly.
      circle.back() = circle.front();
      const Pts pts = resample(circle, s / 3);
      const double n = static_cast<double>(pts.size());
      // Draws the circle piece by piece so that some can be skipped. With 20 points, for example,
      // pieces 13 to 17 are left out.
      for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        // The gap: the figure is not finished.
        if (i > 0.62 * n && i < 0.86 * n) continue;
        curve(out, {pts[i], pts[i + 1]}, g, 0.9, 0.3, 2);
      }
      line(out, {{l.at.x - 9, l.at.y}, {l.at.x + 9, l.at.y}}, g, 1, 0.28, 1);
    }
    // Closed locations and calls without scenery push 0, which keeps the entries in step with the
    // list of locations.
    if (tops) tops->push_back(top);
  }
  return out;
}

}  // namespace ostmere
