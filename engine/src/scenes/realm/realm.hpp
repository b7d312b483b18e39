// Shared pieces of the realm interiors: the scene box, the stroke conventions every part of a
// tableau uses, and the drawers the composition calls in turn.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "glyphs/draw.hpp"
#include "ostmere/geometry.hpp"
#include "glyphs/drawers.hpp"
#include "scenes/drawers.hpp"
#include "scenes/realm/interior.hpp"

namespace ostmere::realm {

using detail::jit;
using detail::kPi;
using detail::Points;
using detail::rr;

inline constexpr double W = 1600;
inline constexpr double H = 900;

// A scene line: a smooth curve through jittered anchors.
inline Stroke ln(const Points& pts, Random& g, double w, double o, double j = 0.8, bool closed = false) {
  return curveStroke(pts, g, w, o, j, closed);
}
// A polygon's anchors with a point just inside each end of every side and its long sides broken
// every `step`, so that a smooth line through them runs straight along the sides and turns sharply
// at the corners. A closed polygon ends back at its first corner.
inline Points edged(const Points& pts, bool closed = false, double step = 48) {
  Points out;
  const std::size_t n = pts.size();
  if (n < 2) return pts;
  const std::size_t sides = closed ? n : n - 1;
  for (std::size_t i = 0; i < sides; ++i) {
    const Point a = pts[i], b = pts[(i + 1) % n];
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    out.push_back(a);
    if (len < 1e-9) continue;
    const double near = std::min(3.0, len / 4) / len;
    const int parts = std::max(1, static_cast<int>(std::ceil(len / step)));
    out.push_back(lerpPoint(a, b, near));
    for (int k = 1; k < parts; ++k) out.push_back(lerpPoint(a, b, static_cast<double>(k) / parts));
    out.push_back(lerpPoint(a, b, 1 - near));
  }
  out.push_back(closed ? pts.front() : pts.back());
  return out;
}
// Paper laid over what lies behind a shape.
inline Stroke hide(const Points& pts, bool smooth = true) {
  return detail::occluder(smooth ? smoothPath(pts, true) : detail::straightPath(pts, true));
}
// Each pass of a scribbled circle is one stroke.
inline void scribble(std::vector<Stroke>& out, double cx, double cy, double r, Random& g, int passes, double w,
                     double o) {
  detail::addAll(out, scribbleCircle(cx, cy, r, g, passes), w, o);
}
// The hatching of landmarks, frames and stage pieces: heavier toward the bottom right.
void localHatch(std::vector<Stroke>& out, const Points& polygon, Random& g, double angle, double spacing, double o);
// N short strokes along a segment, at (k + 0.5) / N (or k / N when `centred` is false), each
// dropping (dir 1) or rising (dir -1) a random part of `length`.
void hatchRow(std::vector<Stroke>& out, Point a, Point b, int n, double length, double dir, Random& g, double w,
              double o, bool centred = true);
// Every opacity of a list scaled, occluders left opaque.
void fade(std::vector<Stroke>& strokes, double factor);

// ---- Stages ----

struct StageDrawing {
  std::vector<Stroke> back, front, floor;
  double horizonFrom = 0.48, horizonTo = 0.94;
  bool suppressBandGround = false;
};
StageDrawing drawStage(const InteriorEnvironment& env, Random& g);

// ---- Band features, frames, strange marks, near field ----

// A feature of `kind` standing at `foot`, with the feature's size factor.
void drawFeature(std::vector<Stroke>& out, std::string_view kind, Point foot, double sizeFactor, Random& g);

// A frame at the box edge on `side` ("left" or "right").
void drawFrame(std::vector<Stroke>& out, std::string_view kind, std::string_view side, Random& g);

struct StrangeMark {
  enum class Kind { None, Ring, Ticks, Doorway, WaverLines, GrowthRings } kind = Kind::None;
  double a = 0, b = 0, c = 0, d = 0;
};
void drawStrange(std::vector<Stroke>& out, const StrangeMark& mark, Random& g);

// The near-field foreground of the realms that have one; nothing for the others.
void drawNearField(std::vector<Stroke>& out, std::string_view slug, Random& g);

// ---- The interior scene table ----

struct FigureAt {
  bool present = false;
  double x = 0, y = 0, h = 0;
};
struct InteriorScene {
  std::string_view slug;
  double landmarkX = 0.5, landmarkBase = 0.8, landmarkScale = 50;
  std::string_view bands[3];
  double horizons[3] = {0.5, 0.7, 0.9};
  int counts[3] = {0, 0, 0};
  std::string_view frame, frameSide, frame2;
  FigureAt figureAt;
  StrangeMark strange;
};
const std::vector<InteriorScene>& interiorScenes();
// The definition for a slug, or "warped-woods"'s for any other.
const InteriorScene& interiorSceneFor(std::string_view slug);

// The realm landmark at the ground point, with the sizes the interiors give it.
Glyph interiorLandmark(const InteriorScene& scene, Point foot, Random& g);

}  // namespace ostmere::realm
