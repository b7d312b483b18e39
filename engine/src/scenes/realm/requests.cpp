// The realm entries: a realm's tableau as five bucketed layers, and a character's figure as four
// bucketed groups with the point where a carried piece is held.
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "boundary/bucketed_paths.hpp"
#include "boundary/entries.hpp"
#include "boundary/request_fields.hpp"
#include "scenes/drawers.hpp"
#include "scenes/realm/interior.hpp"

namespace ostmere {
namespace {
using detail::num;
using detail::str;
using nlohmann::json;

// The fields of the page's environment record; anything missing keeps "warped-woods"'s value.
InteriorEnvironment environmentOf(const json& j) {
  InteriorEnvironment env;
  const auto it = j.find("environment");
  if (it == j.end() || !it->is_object()) return env;
  env.stage = str(*it, "stage", env.stage);
  env.sky = str(*it, "sky", env.sky);
  env.interiorWeight = num(*it, "interiorWeight", env.interiorWeight);
  env.air = num(*it, "air", env.air);
  return env;
}

}  // namespace

ResultBytes entry::realmScene(const json& j) {
  const InteriorEnvironment env = environmentOf(j);
  const double weight = num(j, "weight", 1);
  if (!std::isfinite(weight) || !std::isfinite(env.interiorWeight) || !std::isfinite(env.air))
    return errorResult("weight, interiorWeight and air must be numbers");
  const RealmScene scene = realmScene(str(j, "slug"), env);
  const double scale = env.interiorWeight * weight;
  ResultWriter w;
  for (const std::vector<Stroke>* layer : {&scene.back, &scene.far, &scene.floor, &scene.near, &scene.front})
    writeBucketedPaths(w, *layer, scale, 1);
  return w.finish();
}

namespace {

// Characters are a few dozen to a hundred units tall; a figure of no height draws nothing useful.
constexpr double kDefaultFigureHeight = 60;

}  // namespace

ResultBytes entry::realmFigure(const json& j) {
  const double height = num(j, "height", kDefaultFigureHeight), weight = num(j, "weight", 1);
  if (!std::isfinite(height) || !(height > 0) || !std::isfinite(weight))
    return errorResult("height must be a positive number and weight a number");
  Random g = seededRandom(hashString(str(j, "key")));
  const FigureDrawing f = figureForm(str(j, "form"), height, g);
  ResultWriter w;
  for (const std::vector<Stroke>* group : {&f.body, &f.limbs, &f.head, &f.detail})
    writeBucketedPaths(w, *group, weight, 1);
  w.number(f.hand.x);
  w.number(f.hand.y);
  w.number(f.height);
  return w.finish();
}

}  // namespace ostmere
