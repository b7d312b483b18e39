// The plate's pen-drawn furniture. Each piece has its own generator so that changing one (or the
// territories the workings circle) never moves another.
#include "scenes/furniture.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "boundary/bucketed_paths.hpp"
#include "boundary/entries.hpp"
#include "boundary/request_fields.hpp"
#include "glyphs/draw.hpp"
#include "glyphs/ruled.hpp"
#include "ostmere/bucket.hpp"
#include "ostmere/terrain.hpp"

namespace ostmere {
namespace {
using namespace detail;

constexpr double kPlateWidth = plateWidth, kPlateHeight = plateHeight;
constexpr double kTitleX = 2944;

Random keyed(std::string_view key) { return seededRandom(hashString(key)); }

// A hand-ruled line: the points bowed a little, written as one smooth curve.
Stroke ruled(const Points& pts, Random& g, double jitterAmount, double w, double o, bool closed = false) {
  return stroked(smoothPath(jitterPoints(pts, g, jitterAmount), closed), w, o);
}

Stroke titleRule(double y, double half, Random& g, double w, double o) {
  return ruled({{kTitleX - half, y}, {kTitleX, y}, {kTitleX + half, y}}, g, 1.6, w, o);
}
}  // namespace

// Points every 96 units along the frame's edges keep the ruled rectangles on the paper (see ruledRing).
constexpr double kFrameStep = 96;

std::vector<Stroke> plateFrame() {
  struct Rule {
    double inset, w, o;
  };
  static constexpr Rule kRules[] = {{34, 2.4, 0.6}, {46, 0.7, 0.32}, {53, 0.5, 0.16}};
  Random g = keyed("plate-frame");
  std::vector<Stroke> out;
  for (const Rule& r : kRules) {
    const Points ring = ruledRing({r.inset, r.inset}, {kPlateWidth - r.inset, kPlateHeight - r.inset}, kFrameStep);
    out.push_back(ruled(ring, g, 1.6, r.w, r.o, true));
  }
  return out;
}

AtlasTitleStrokes atlasTitle() {
  Random g = keyed("atlas-title");
  AtlasTitleStrokes out;
  out.rules.push_back(titleRule(114, 560, g, 2.2, 0.7));
  out.rules.push_back(titleRule(122, 520, g, 0.8, 0.4));
  out.rules.push_back(titleRule(234, 430, g, 1.2, 0.5));
  constexpr double y = 360;
  addAll(out.ornament, scribbleCircle(kTitleX, y, 9, g, 1), 1.2, 1);
  out.ornament.push_back(ruled({{kTitleX - 130, y}, {kTitleX - 16, y}}, g, 1, 1, 1));
  out.ornament.push_back(ruled({{kTitleX + 16, y}, {kTitleX + 130, y}}, g, 1, 1, 1));
  return out;
}

// The panel spans the rules' width and more, from above the top rule to below the ornament, and stays
// inside the plate's frame (whose innermost rule is 53 from the edge).
constexpr double kCartoucheHalf = 600, kCartoucheTop = 78, kCartoucheBottom = 394;

std::vector<Stroke> titleCartouche() {
  Random g = keyed("atlas-cartouche");
  const Points edge = jitterPoints(
      ruledRing({kTitleX - kCartoucheHalf, kCartoucheTop}, {kTitleX + kCartoucheHalf, kCartoucheBottom}, kFrameStep), g,
      1.6);
  const std::string outline = smoothPath(edge, true);
  std::vector<Stroke> out;
  // The paper is cut along the very line that is inked round it, so no country shows between them.
  out.push_back(occluder(outline));
  out.push_back(stroked(outline, 1.6, 0.62));
  constexpr double kInner = 9;
  out.push_back(ruled(ruledRing({kTitleX - kCartoucheHalf + kInner, kCartoucheTop + kInner},
                                {kTitleX + kCartoucheHalf - kInner, kCartoucheBottom - kInner}, kFrameStep),
                      g, 1.2, 0.6, 0.34, true));
  return out;
}

std::vector<Stroke> workings(const std::vector<Point>& anchors) {
  Random g = keyed("workings");
  std::vector<Stroke> out;
  for (const Point& a : anchors) {
    if (g() < 0.5) continue;
    const double radius = 130 + 60 * g();
    addAll(out, scribbleCircle(a.x, a.y, radius, g, 1), 0.5, 0.14);
  }
  for (const double y : {768.0, 1536.0, 2304.0, 3072.0}) out.push_back(curve({{60, y}, {5828, y}}, g, 1.6, 0.4, 0.075));
  addAll(out, scribbleCircle(2760, 2020, 66, g, 2), 0.6, 0.2);
  out.push_back(curve({{2682, 1972}, {2838, 2068}}, g, 1.4, 1, 0.3));
  out.push_back(curve({{2682, 2068}, {2838, 1972}}, g, 1.4, 1, 0.3));
  return out;
}

// Optional `weight`, `tone` (the plate style's 1 and 0.96 otherwise) and `anchors`; the answer is five
// bucketed lists: frame, title rules, title ornament, workings, title cartouche.
ResultBytes entry::furniture(const nlohmann::json& j) {
  const double weight = num(j, "weight", 1), tone = num(j, "tone", 0.96);
  const AtlasTitleStrokes title = atlasTitle();
  ResultWriter w;
  writeBucketedPaths(w, plateFrame(), weight, tone);
  writeBucketedPaths(w, title.rules, weight, tone);
  writeBucketedPaths(w, title.ornament, weight, tone);
  writeBucketedPaths(w, workings(pointList(j, "anchors")), weight, tone);
  writeBucketedPaths(w, titleCartouche(), weight, tone);
  return w.finish();
}

}  // namespace ostmere
