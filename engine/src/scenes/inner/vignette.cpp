// One inner location's vignette put together (back, landmark, centrepiece, front), and the Inner
// Lands entry points that hand vignettes and inhabitants to the page already bucketed.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include <nlohmann/json.hpp>

#include "boundary/bucketed_paths.hpp"
#include "boundary/entries.hpp"
#include "boundary/request_fields.hpp"
#include "scenes/drawers.hpp"
#include "scenes/inner/drawers.hpp"
#include "scenes/inner/kit.hpp"

namespace ostmere {
namespace {

// A landmark never reaches further than this from the centre, so every vignette keeps one width.
constexpr double kLandmarkReach = 294;

// Calls `visit(index, value)` for every number of a path that is made of absolute coordinate pairs
// (what the builders write), and optionally rewrites each through `map`.
template <typename Visit>
void eachNumber(std::string_view d, Visit&& visit) {
  std::size_t i = 0;
  int index = 0;
  while (i < d.size()) {
    const char c = d[i];
    if (!((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.')) {
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    // A sign carries a number on only straight after an e; anywhere else it starts the next one.
    // The text 12-3.5e-2 therefore gives 12 as index 0 and -3.5e-2 as index 1.
    while (j < d.size() && ((d[j] >= '0' && d[j] <= '9') || d[j] == '.' || d[j] == 'e' ||
                            ((d[j] == '-' || d[j] == '+') && d[j - 1] == 'e')))
      ++j;
    visit(index++, i, j, std::strtod(std::string(d.substr(i, j - i)).c_str(), nullptr));
    i = j;
  }
}

// Scales a path about a point, copying the text between numbers as it stands. With about.x 100 and
// k 0.5, an x of 300 becomes 100 + 200 * 0.5 = 200. Even indices are taken as x and odd ones as y,
// so a command with an odd count of numbers, such as an arc with its seven, would upset the
// pairing for the rest of the path.
std::string mapPairs(std::string_view d, Point about, double k) {
  std::string out;
  out.reserve(d.size());
  std::size_t copied = 0;
  eachNumber(d, [&](int index, std::size_t from, std::size_t to, double v) {
    out.append(d.substr(copied, from - copied));
    const double base = index % 2 == 0 ? about.x : about.y;
    appendCoord(out, base + (v - base) * k);
    copied = to;
  });
  out.append(d.substr(copied));
  return out;
}

// Control points count like end points here, so the result can exceed what the curve really covers
// but not fall short of it. No strokes give 0.
double widestX(const std::vector<Stroke>& strokes, double cx) {
  double e = 0;
  for (const Stroke& s : strokes)
    eachNumber(s.d, [&](int index, std::size_t, std::size_t, double v) {
      if (index % 2 == 0) e = std::max(e, std::abs(v - cx));
    });
  return e;
}

}  // namespace

std::vector<Stroke> innerVignette(std::string_view id, const InnerStage* stage, Point at) {
  using namespace inner;
  Marks centre;
  {
    // The centrepiece has a generator of its own, seeded from the id, so it comes out the same
    // whether or not a stage is given.
    Random g = seededRandom(hashString("inner-env-" + std::string(id)));
    // An id that draws no centrepiece gives no vignette at all, even when there is a stage.
    if (!drawCentrepiece(centre, id, at, g)) return {};
  }
  if (!stage) return centre;

  const Frame frame(at);
  Marks back, front;
  {
    Random g = seededRandom(hashString("inner-stage-" + std::string(id)));
    // The five stage layers share one generator, so keep the order of these calls; in back it also
    // decides what lies over what.
    drawHorizon(back, stage->horizon, frame, g);
    drawDistant(back, stage->distant, frame, g);
    drawGround(back, stage->ground, frame, g);
    drawAtmosphere(back, stage->atmosphere, frame, g);
    drawForeground(front, stage->foreground, frame, g);
  }
  Marks landmark;
  if (const int side = innerLandmarkSide(stage->landmark); side != 0) {
    Random g = seededRandom(hashString("inner-landmark-" + std::string(id)));
    drawLandmark(landmark, stage->landmark, {at.x + side * 195, at.y - 110}, g);
    const double e = widestX(landmark, at.x);
    // The shrinking is about at, not about the landmark's own middle, so it also pulls the
    // landmark towards at. A reach of 392 gives a factor of 294 / 392 = 0.75. The test leaves
    // smaller landmarks at their size and keeps a zero reach out of the division.
    if (e > kLandmarkReach)
      for (Stroke& s : landmark) s.d = mapPairs(s.d, at, kLandmarkReach / e);
  }

  Marks out;
  out.reserve(back.size() + landmark.size() + centre.size() + front.size());
  for (Marks* part : {&back, &landmark, &centre, &front})
    for (Stroke& s : *part) out.push_back(std::move(s));
  return out;
}

// Offsets are taken from at with y growing downwards, so a vignette rising 180 above its point
// gives -180. Strokes without any y give 0.
double innerVignetteTop(const std::vector<Stroke>& strokes, Point at) {
  double top = std::numeric_limits<double>::infinity();
  for (const Stroke& s : strokes)
    eachNumber(s.d, [&](int index, std::size_t, std::size_t, double v) {
      if (index % 2 == 1) top = std::min(top, v - at.y);
    });
  return std::isfinite(top) ? top : 0;
}

namespace {
using detail::num;
using detail::pointOf;
using detail::str;
using nlohmann::json;

bool stageOf(const json& j, InnerStage& stage) {
  const auto it = j.find("stage");
  if (it == j.end() || !it->is_object()) return false;
  // Filled by position, so this order has to match the order of the fields in InnerStage.
  stage = {str(*it, "ground"),     str(*it, "horizon"),    str(*it, "distant"),
           str(*it, "foreground"), str(*it, "atmosphere"), str(*it, "landmark")};
  return true;
}

double finiteOr(double v, double fallback) { return std::isfinite(v) ? v : fallback; }

}  // namespace

// The vignette of `id` round `at` (the map point, or the origin for the place view): its top offset
// from `at`, then its buckets.
ResultBytes entry::innerVignette(const json& j) {
  InnerStage stage;
  const bool staged = stageOf(j, stage);
  const Point at = pointOf(j.value("at", json()));
  if (!std::isfinite(at.x) || !std::isfinite(at.y)) return errorResult("at must be a point");
  const std::vector<Stroke> strokes = innerVignette(str(j, "id"), staged ? &stage : nullptr, at);
  ResultWriter w;
  w.number(innerVignetteTop(strokes, at));
  writeBucketedPaths(w, strokes, finiteOr(num(j, "weight", 1), 1), finiteOr(num(j, "tone", 1), 1));
  return w.finish();
}

// One inhabitant, feet at `at` (the origin unless given), seeded by `key`.
ResultBytes entry::innerFigure(const json& j) {
  const double height = num(j, "height", 60);
  if (!std::isfinite(height)) return errorResult("height must be a number");
  Random g = seededRandom(hashString(str(j, "key")));
  // The figure is drawn at the origin first and moved afterwards, so its shape depends on key,
  // form and height but not on where it stands.
  std::vector<Stroke> strokes = innerFigure(str(j, "form"), height, g);
  const Point at = pointOf(j.value("at", json()));
  if (at.x != 0 || at.y != 0) strokes = translateStrokes(strokes, at);
  ResultWriter w;
  writeBucketedPaths(w, strokes, finiteOr(num(j, "weight", 1), 1), finiteOr(num(j, "tone", 1), 1));
  return w.finish();
}

// The map's static drawing round the mirrored land outline the page sends.
ResultBytes entry::innerLands(const json& j) {
  const InnerLandsDrawing d = innerLandsDrawing(detail::pointList(j, "outline"), pointOf(j.value("ladder", json())));
  const double weight = finiteOr(num(j, "weight", 1), 1), tone = finiteOr(num(j, "tone", 1), 1);
  ResultWriter w;
  writeBucketedPaths(w, d.far, weight, tone);
  writeBucketedPaths(w, d.ladder, weight, tone);
  writeBucketedPaths(w, d.title, weight, tone);
  w.text(d.titleMark);
  return w.finish();
}

// The location layer: every location's tops, then all of it bucketed together.
ResultBytes entry::innerLocations(const json& j) {
  std::vector<InnerLocationDrawing> list;
  for (const json& l : detail::listOf(j, "locations")) {
    if (!l.is_object()) continue;
    InnerLocationDrawing d;
    d.id = str(l, "id");
    d.at = pointOf(l.value("at", json()));
    d.radius = finiteOr(num(l, "radius", 150), 150);
    d.open = detail::boolean(l, "open", false);
    d.visited = detail::boolean(l, "visited", false);
    d.staged = stageOf(l, d.stage);
    for (const json& f : detail::listOf(l, "inhabitants"))
      if (f.is_object())
        d.inhabitants.push_back(
            {str(f, "id"), str(f, "form"), pointOf(f.value("at", json())), finiteOr(num(f, "height", 60), 60)});
    // A location without a finite point is left out, as is an entry that is not an object, so a
    // place in the list need not match its place in the request.
    if (!std::isfinite(d.at.x) || !std::isfinite(d.at.y)) continue;
    list.push_back(std::move(d));
  }
  std::vector<double> tops;
  const std::string part = str(j, "part");
  // The two values are flags that can be joined. A missing or unknown part asks for both scenery
  // and rings.
  const int parts = part == "scenery" ? kInnerScenery : part == "rings" ? kInnerRings : kInnerScenery | kInnerRings;
  const std::vector<Stroke> strokes = innerLocationLayer(list, &tops, parts);
  ResultWriter w;
  w.number(static_cast<double>(tops.size()));
  for (const double t : tops) w.number(t);
  writeBucketedPaths(w, strokes, finiteOr(num(j, "weight", 1), 1), finiteOr(num(j, "tone", 1), 1));
  return w.finish();
}

}  // namespace ostmere
