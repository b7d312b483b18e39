// The plate's entries' handlers: the realm list, the environment table and the options as JSON
// in; the scene out already bucketed and tiled, so it crosses as a few hundred strings.
#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "ostmere/plate.hpp"
#include "boundary/bucketed_paths.hpp"
#include "boundary/entries.hpp"
#include "boundary/request_fields.hpp"

namespace ostmere {

namespace {
using detail::json;

using detail::boolean;
using detail::num;
using detail::str;
using detail::toUint32;

std::vector<RealmEnvironment> environmentsOf(const json& list) {
  std::vector<RealmEnvironment> out;
  if (!list.is_array()) return out;
  for (const json& e : list) {
    if (!e.is_object() || str(e, "slug").empty()) continue;
    RealmEnvironment env;
    env.slug = str(e, "slug");
    env.map = str(e, "map");
    env.biome = str(e, "biome");
    env.influence = num(e, "influence", 0);
    env.ceremonialApproach = boolean(e, "ceremonialApproach", false);
    env.unreachableByRoad = boolean(e, "unreachableByRoad", false);
    if (const std::string layout = str(e, "approachLayout"); !layout.empty()) env.approachLayout = layout;
    if (const auto glyphs = e.find("approachGlyphs"); glyphs != e.end() && glyphs->is_array())
      for (const json& g : *glyphs)
        if (g.is_object() && !str(g, "glyph").empty())
          env.approachGlyphs.push_back({str(g, "glyph"), num(g, "scale", 1)});
    out.push_back(std::move(env));
  }
  return out;
}

// Strokes bucketed in the plate style's weight and tone, unless the request sets its own.
ResultBytes bucketedAnswer(const json& j, const std::vector<Stroke>& strokes) {
  ResultWriter w;
  writeKeyedBuckets(w, occludersFirst(bucketStrokes(strokes, num(j, "weight", 1), num(j, "tone", 0.96))));
  return w.finish();
}

}  // namespace

ResultBytes entry::plate(const json& j) {
  std::vector<PlateRealm> realms;
  if (const auto it = j.find("realms"); it != j.end() && it->is_array())
    for (const json& r : *it)
      if (r.is_object()) realms.push_back({str(r, "slug"), str(r, "name"), str(r, "artist")});
  PlateOptions options;
  options.seed = toUint32(num(j, "seed", kWorldSeed));
  // Counts grow with density; an absurd density would exhaust memory, so it is held to a sane range.
  const double density = num(j, "density", 1);
  options.density = std::isfinite(density) ? std::clamp(density, 0.0, 4.0) : 1;
  options.borders = boolean(j, "borders", true);
  options.detailPass = !(j.contains("detailPass") && j["detailPass"].is_boolean() && !j["detailPass"].get<bool>());
  if (const auto it = j.find("environments"); it != j.end()) options.environments = environmentsOf(*it);
  // The portals' points, as {x, y} or {at: {x, y}} records; anything else is skipped.
  if (const auto it = j.find("portals"); it != j.end() && it->is_array())
    for (const json& p : *it) {
      const json& at = p.is_object() && p.contains("at") ? p["at"] : p;
      if (at.is_object() && at.contains("x") && at.contains("y") && at["x"].is_number() && at["y"].is_number())
        options.portals.push_back({at["x"].get<double>(), at["y"].get<double>()});
    }
  const double weight = num(j, "weight", 1), tone = num(j, "tone", 0.96);

  const PlateScene scene = generatePlate(realms, options);
  const auto buckets = [&](const std::vector<Stroke>& list) {
    return occludersFirst(bucketStrokes(list, weight, tone));
  };
  ResultWriter w;
  w.points(scene.land.outline);
  w.text(scene.land.path);
  writeKeyedBuckets(w, buckets(scene.land.shore));
  writeKeyedBuckets(w, buckets(scene.land.sea));
  writeKeyedBuckets(w, buckets(scene.far));
  writeKeyedBuckets(w, buckets(scene.mid));
  writeTiles(w, scene.midTiles, weight, tone);
  writeTiles(w, scene.nearTiles, weight, tone);
  writeTiles(w, scene.microTiles, weight, tone);
  w.number(static_cast<double>(scene.territories.size()));
  for (const Territory& t : scene.territories) {
    w.text(t.slug);
    w.points(t.hit);
    w.number(t.label.x);
    w.number(t.label.y);
    w.number(t.anchor.x);
    w.number(t.anchor.y);
  }
  w.number(scene.cost);
  w.flag(scene.detail);
  w.text(boolean(j, "digest", false) ? strokeDigest(allStrokes(scene)) : std::string());
  w.number(static_cast<double>(scene.stages.size()));
  for (const StageTime& s : scene.stages) {
    w.text(s.stage);
    w.number(s.ms);
  }
  return w.finish();
}

ResultBytes entry::wanderer(const json& j) {
  const double height = num(j, "height", 30);
  const WandererShapes s = wandererShapes(std::isfinite(height) ? height : 30);
  ResultWriter w;
  w.texts({s.cloak, s.hood, s.folds[0], s.folds[1], s.hem, s.staff, s.arms[0], s.arms[1]});
  return w.finish();
}

// With exceptions turned off, a parse failure yields a discarded value; that is not an array, so
// malformed text gives an empty table.
std::vector<RealmEnvironment> realmEnvironmentsFromJson(std::string_view text) {
  return environmentsOf(json::parse(text.begin(), text.end(), nullptr, false));
}

// The land hatch of the seed's coast at the style's spacing; bucketed.
ResultBytes entry::plateHatch(const json& j) {
  Random g = seededRandom(toUint32(num(j, "seed", kWorldSeed)));
  return bucketedAnswer(j, landHatch(buildCoast(g), num(j, "spacing", 14)));
}

// The authored marks; bucketed.
ResultBytes entry::plateMarks(const json& j) { return bucketedAnswer(j, authoredMarks()); }

}  // namespace ostmere
