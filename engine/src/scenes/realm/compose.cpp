// A realm's tableau: the stage, three bands of features at receding depths, the landmark, the small
// distant figure, the side frames, the strange marks, haze and the near field, gathered into the five
// layers the interior view stacks. Every part has its own generator, so each can change alone.
#include <algorithm>
#include <cmath>
#include <string>

#include "scenes/realm/realm.hpp"

namespace ostmere {
namespace realm {

// Hatches a polygon with a density that climbs from 0.25 at u = v = 0 to 1.1 at u = v = 1,
// weighted mostly by u.
void localHatch(std::vector<Stroke>& out, const Points& polygon, Random& g, double angle, double spacing, double o) {
  HatchOptions h;
  h.angle = angle;
  h.spacing = spacing;
  h.jitter = 0.4;
  h.skip = 0.12;
  h.density = [](double u, double v) { return 0.25 + 0.6 * u + 0.25 * v; };
  detail::addAll(out, hatchFill(polygon, g, h), 0.6, o);
}

// Ticks of random length up to `length`, downward for a positive dir. With n = 4, centred ticks
// sit at 0.125, 0.375, 0.625 and 0.875 of the way; otherwise at 0, 0.25, 0.5 and 0.75, so b itself
// gets none.
void hatchRow(std::vector<Stroke>& out, Point a, Point b, int n, double length, double dir, Random& g, double w,
              double o, bool centred) {
  for (int k = 0; k < n; ++k) {
    const Point at = lerpPoint(a, b, (k + (centred ? 0.5 : 0.0)) / n);
    const double len = length * g();
    out.push_back(detail::tick(at, {0, dir * len}, w, o));
  }
}

// Scales the opacity in place, so repeated calls compound. Strokes marked occlude keep theirs.
void fade(std::vector<Stroke>& strokes, double factor) {
  for (Stroke& s : strokes)
    if (!s.occlude) s.o *= factor;
}

namespace {

void drawDistantFigure(std::vector<Stroke>& out, Point feet, double h, Random& g) {
  const double lean = jit(g, 0.06 * h);
  // The width has a floor so a very small figure keeps a visible body: below h = 10 it stays at
  // 0.9.
  out.push_back(ln({feet, {feet.x + lean, feet.y - 0.62 * h}, {feet.x - 0.02 * h, feet.y - 0.78 * h}}, g,
                   std::max(0.9, 0.09 * h), 0.85, 0.3));
  const std::vector<std::string> head = scribbleCircle(feet.x, feet.y - 0.88 * h, 0.12 * h, g, 2);
  out.push_back(detail::stroked(head.front(), std::max(0.7, 0.06 * h), 0.85));
  out.push_back(ln({{feet.x - 0.16 * h, feet.y}, {feet.x + 0.16 * h, feet.y}}, g, 0.6, 0.3));
}

void drawHaze(std::vector<Stroke>& out, const StageDrawing& stage, double air, Random& g) {
  // Written as a negation so that a NaN air also draws nothing.
  if (!(air > 0.01)) return;
  const int n = detail::countOf(6 + 12 * air);
  const double a = stage.horizonFrom - 0.22, b = stage.horizonTo;
  for (int l = 0; l < n; ++l) {
    const double y = H * (a + static_cast<double>(l) / n * (b - a)) + jit(g, 12);
    // Each value has its own declaration to fix the order of draws. The two ranges never meet, so
    // a streak is at least 320 long.
    const double x0 = rr(g, -60, 640);
    const double x1 = rr(g, 960, 1660);
    const double midY = y + jit(g, 5);
    const double w = rr(g, 0.4, 0.9);
    const double o = air * rr(g, 0.06, 0.16);
    out.push_back(ln({{x0, y}, {(x0 + x1) / 2, midY}, {x1, y}}, g, w, o, 2.6));
  }
}

}  // namespace
}  // namespace realm

// The stage comes first because the bands, landmark, figure and haze are placed by its horizon.
// The finished parts are then moved into the layers.
RealmScene realmScene(std::string_view requested, const InteriorEnvironment& env) {
  using namespace realm;
  const std::string slug = canonicalRealmSlug(requested);
  const InteriorScene& scene = interiorSceneFor(slug);
  // Taken from the canonical slug, so every spelling that resolves to it gives the same scene. The
  // offsets added below may wrap, which is well defined for unsigned values.
  const std::uint32_t r = hashString("interior-" + slug);
  RealmScene out;

  Random stageGen = seededRandom(r + 8101u);
  StageDrawing stage = drawStage(env, stageGen);
  const double span = stage.horizonTo - stage.horizonFrom;
  // Rescales 0.48 to 0.94 onto the stage's own ground, clamped at both ends; 0.71 lands halfway.
  auto bandFraction = [&](double v) { return stage.horizonFrom + std::clamp((v - 0.48) / 0.46, 0.0, 1.0) * span; };
  // The same scale without the clamp, so a base may stand outside the ground, but no lower than
  // 0.97 of the height.
  auto baseFraction = [&](double v) { return std::min(0.97, stage.horizonFrom + (v - 0.48) / 0.46 * span); };

  static constexpr double kScale[3] = {0.42, 0.66, 1};
  static constexpr double kTone[3] = {0.52, 0.78, 1};
  std::vector<Stroke> bands[3];
  for (int t = 0; t < 3; ++t) {
    Random g = seededRandom(r + 977u * static_cast<std::uint32_t>(t));
    std::vector<Stroke>& band = bands[t];
    const double s = kScale[t];
    const double y0 = H * bandFraction(scene.horizons[t]);
    Points ground;
    for (double x = -100; x <= 1700; x += 110) {
      const double wave = 14 * ostmere::sin(x / 300 + 2 * t) * s;
      ground.push_back({x, y0 + wave + jit(g, 8)});
    }
    const Points along = resample(ground, 30);
    if (!stage.suppressBandGround) band.push_back(ln(along, g, 1.5 * s + 0.4, 0.45 + 0.2 * t, 2));
    for (int i = 0; i < scene.counts[t]; ++i) {
      const int slot = static_cast<int>(std::floor(3 * g()));
      // All three positions are drawn whichever slot wins, so the choice never changes how many
      // values a feature uses.
      const double left = rr(g, -40, 544);
      const double middle = rr(g, 480, 1152);
      const double right = rr(g, 1056, 1640);
      const double x = slot <= 0 ? left : slot == 1 ? middle : right;
      // Turns x into an index on the ground line, so the feature stands on the wave: x = 800 is
      // halfway along. The point found is near x, not exactly at it.
      const double at = roundHalfUp((x + 100) / 1800 * static_cast<double>(along.size() - 1));
      const auto index = static_cast<std::size_t>(std::clamp(at, 0.0, static_cast<double>(along.size() - 1)));
      const double factor = s * rr(g, 0.85, 1.2);
      drawFeature(band, scene.bands[t], along[index], factor, g);
    }
    // Runs once the band is complete, so the ground line fades along with the features.
    fade(band, kTone[t]);
  }

  std::vector<Stroke> landmark;
  {
    Random g = seededRandom(r + 5501u);
    landmark = interiorLandmark(scene, {W * scene.landmarkX, H * baseFraction(scene.landmarkBase)}, g).paths;
  }
  std::vector<Stroke> figure;
  if (scene.figureAt.present) {
    Random g = seededRandom(r + 31u);
    drawDistantFigure(figure, {W * scene.figureAt.x, H * baseFraction(scene.figureAt.y)}, scene.figureAt.h, g);
  }
  std::vector<Stroke> frame, frame2;
  // Side frames are drawn only when the stage brings no front of its own. This has to be read
  // before stage.front is moved out below.
  if (stage.front.empty()) {
    Random g = seededRandom(r + 7717u);
    drawFrame(frame, scene.frame, scene.frameSide, g);
    if (!scene.frame2.empty()) {
      // Takes the side opposite the first frame and continues its generator, so a change to the
      // first frame's draws alters this one.
      drawFrame(frame2, scene.frame2, scene.frameSide == "left" ? "right" : "left", g);
      fade(frame2, 0.7);
    }
  }
  std::vector<Stroke> strange;
  {
    Random g = seededRandom(r + 99u);
    drawStrange(strange, scene.strange, g);
  }
  std::vector<Stroke> haze;
  {
    Random g = seededRandom(r + 1213u);
    drawHaze(haze, stage, env.air, g);
  }
  std::vector<Stroke> nearField;
  {
    Random g = seededRandom(hashString("near-field-" + slug));
    drawNearField(nearField, slug, g);
  }

  using detail::append;
  // The order of appending is the order of strokes within a layer. The stage's parts are moved
  // from here on and must not be read again.
  out.back = std::move(stage.back);
  append(out.back, haze);
  append(out.back, strange);
  out.far = std::move(bands[0]);
  out.floor = std::move(stage.floor);
  append(out.floor, bands[1]);
  append(out.floor, landmark);
  append(out.floor, figure);
  out.near = std::move(bands[2]);
  out.front = std::move(stage.front);
  append(out.front, frame);
  append(out.front, frame2);
  append(out.front, nearField);
  return out;
}

}  // namespace ostmere
