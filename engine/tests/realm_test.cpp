// Realm interiors and character figures: the same inputs draw the same tableau, every realm and
// form draws what it should, the fall-backs, and the digest the WebAssembly build must match.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "fixtures.hpp"
#include "ostmere/result.hpp"
#include "ostmere/scenes.hpp"
#include "scenes/realm/interior.hpp"

using namespace ostmere;
using nlohmann::json;

namespace ostmere {
// Found by argument lookup from the standard algorithms; local to this test.
static bool operator==(const Stroke& a, const Stroke& b) {
  return a.d == b.d && a.w == b.w && a.o == b.o && a.fill == b.fill && a.occlude == b.occlude && a.colour == b.colour;
}
}  // namespace ostmere

namespace {

json environments() { return world::data("realm-environments.json"); }

json environmentRecord(const std::string& slug) {
  for (const json& e : environments())
    if (e["slug"] == slug) return e;
  return json();
}

InteriorEnvironment environmentOf(const std::string& slug) {
  const json e = environmentRecord(slug);
  InteriorEnvironment env;
  if (e.is_null()) return env;
  env.stage = e["stage"].get<std::string>();
  env.sky = e["sky"].get<std::string>();
  env.interiorWeight = e["interiorWeight"].get<double>();
  env.air = e["air"].get<double>();
  return env;
}

std::vector<Stroke> all(const RealmScene& s) {
  std::vector<Stroke> out;
  for (const auto* layer : {&s.back, &s.far, &s.floor, &s.near, &s.front})
    out.insert(out.end(), layer->begin(), layer->end());
  return out;
}

// Every layer of a request's result, read back as the page reads it.
std::vector<Stroke> readLayers(const ResultBytes& bytes, int layers) {
  ResultReader r(bytes);
  EXPECT_TRUE(r.ok()) << r.rawText();
  std::vector<Stroke> out;
  for (int k = 0; k < layers; ++k) {
    const int n = static_cast<int>(r.number());
    for (int i = 0; i < n; ++i) out.push_back(r.stroke());
  }
  return out;
}

std::string sceneDigest(const json& request) {
  return strokeDigest(readLayers(answer("realm_scene", request.dump()), 5));
}
std::string figureDigest(const json& request) {
  return strokeDigest(readLayers(answer("realm_figure", request.dump()), 4));
}

}  // namespace

TEST(RealmScene, TheSameSlugDrawsTheSameLayersAndAnotherSlugDiffers) {
  for (std::string_view slug : interiorSceneSlugs()) {
    const InteriorEnvironment env = environmentOf(std::string(slug));
    const RealmScene a = realmScene(slug, env), b = realmScene(slug, env);
    EXPECT_TRUE(all(a) == all(b)) << slug;
  }
  // Same environment and the same scene definition, another seed.
  const InteriorEnvironment woods = environmentOf("warped-woods");
  EXPECT_FALSE(all(realmScene("warped-woods", woods)) == all(realmScene("no-such-realm", woods)));
}

TEST(RealmScene, EveryRealmDrawsEveryLayerItsSceneHas) {
  ASSERT_EQ(interiorSceneSlugs().size(), 13u);
  for (std::string_view slug : interiorSceneSlugs()) {
    const RealmScene s = realmScene(slug, environmentOf(std::string(slug)));
    EXPECT_FALSE(s.back.empty()) << slug;
    EXPECT_FALSE(s.far.empty()) << slug;
    EXPECT_FALSE(s.floor.empty()) << slug;
    EXPECT_FALSE(s.front.empty()) << slug;
    // The one empty layer: a near band of no features on a stage that draws no band ground.
    EXPECT_EQ(s.near.empty(), slug == "outer-drift") << slug;
    for (const auto* layer : {&s.back, &s.far, &s.floor, &s.near, &s.front})
      for (const Stroke& stroke : *layer)
        ASSERT_EQ(stroke.d.rfind("M ", 0), 0u) << slug << ": " << stroke.d.substr(0, 40);
  }
}

TEST(RealmScene, FallBacks) {
  EXPECT_EQ(interiorSceneOf("no-such-realm"), "warped-woods");
  EXPECT_EQ(interiorSceneOf("glass-veil"), "crystal-caves");
  EXPECT_EQ(interiorSceneOf("thalrose"), "thalrose");
  // An old slug is its current one, seed included.
  const InteriorEnvironment caves = environmentOf("crystal-caves");
  EXPECT_TRUE(all(realmScene("glass-veil", caves)) == all(realmScene("crystal-caves", caves)));
  // A request without an environment draws with "warped-woods"'s.
  const json woods = environmentRecord("warped-woods");
  EXPECT_EQ(sceneDigest({{"slug", "rebirth"}}), sceneDigest({{"slug", "rebirth"}, {"environment", woods}}));
  EXPECT_NE(sceneDigest({{"slug", "rebirth"}}),
            sceneDigest({{"slug", "rebirth"}, {"environment", environmentRecord("rebirth")}}));
  // An unknown form is the humanoid.
  Random g1 = seededRandom(7), g2 = seededRandom(7);
  const FigureDrawing unknown = figureForm("no-such-form", 70, g1), humanoid = figureForm("humanoid", 70, g2);
  EXPECT_TRUE(unknown.body == humanoid.body && unknown.head == humanoid.head && unknown.limbs == humanoid.limbs &&
              unknown.detail == humanoid.detail);
}

// The older slugs come from world/data/realm-slugs.json, compiled in: each names a realm that has a scene,
// and the current slugs and any other text are their own.
TEST(RealmScene, OlderSlugsAreTheWorldTables) {
  const json aliases = world::readJson(world::dataPath("realm-slugs.json"))["aliases"];
  ASSERT_TRUE(aliases.is_object());
  ASSERT_FALSE(aliases.empty());
  const auto& scenes = interiorSceneSlugs();
  for (const auto& [older, current] : aliases.items()) {
    EXPECT_EQ(canonicalRealmSlug(older), current.get<std::string>()) << older;
    EXPECT_NE(std::find(scenes.begin(), scenes.end(), current.get<std::string>()), scenes.end()) << current;
    EXPECT_EQ(std::find(scenes.begin(), scenes.end(), older), scenes.end()) << older;
  }
  for (const std::string slug : {"crystal-caves", "the-throne", "no-such-realm", "", "Glass-Veil", "glass-veil "})
    EXPECT_EQ(canonicalRealmSlug(slug), slug);
}

TEST(RealmScene, HazeOnlyWithAir) {
  InteriorEnvironment still = environmentOf("autumnal-realm"), hazy = still;
  still.air = 0.01;
  hazy.air = 0.02;
  const std::size_t base = realmScene("autumnal-realm", still).back.size();
  // round(6 + 12 · 0.02) haze lines appear once the air is above 0.01; nothing else changes.
  EXPECT_EQ(realmScene("autumnal-realm", hazy).back.size(), base + 6);
  EXPECT_TRUE(realmScene("autumnal-realm", still).front == realmScene("autumnal-realm", hazy).front);
}

TEST(RealmFigure, EveryFormDrawsItsGroupsAndHoldsAtTheHand) {
  // Forms without limbs or without detail strokes.
  const std::vector<std::string_view> noLimbs{"shrouded"};
  const std::vector<std::string_view> noDetail{"humanoid", "tallCreature", "objectCreature", "crystalline",
                                               "manyLegged"};
  ASSERT_EQ(figureForms().size(), 12u);
  for (std::string_view form : figureForms()) {
    Random g = seededRandom(hashString("npc-test"));
    const FigureDrawing f = figureForm(form, 80, g);
    EXPECT_FALSE(f.body.empty()) << form;
    EXPECT_FALSE(f.head.empty()) << form;
    EXPECT_EQ(f.limbs.empty(), std::find(noLimbs.begin(), noLimbs.end(), form) != noLimbs.end()) << form;
    EXPECT_EQ(f.detail.empty(), std::find(noDetail.begin(), noDetail.end(), form) != noDetail.end()) << form;
    EXPECT_EQ(f.height, 80);
    EXPECT_DOUBLE_EQ(f.hand.x, 24);
    EXPECT_DOUBLE_EQ(f.hand.y, -33.6);
  }
  for (const char* height : {"0", "-4", "\"tall\""}) {
    ResultReader bad(
        answer("realm_figure", std::string(R"({"form":"humanoid","key":"npc-x","height":)") + height + "}"));
    EXPECT_EQ(bad.ok(), std::string(height) == "\"tall\"")
        << height;  // a height that is not a number reads as the default
  }
}

// The digest of every realm's layers and every form, which the WebAssembly build checks too. Set
// OSTMERE_UPDATE_REALM_FIXTURE=1 to rewrite the fixture after a deliberate change of the drawings.
TEST(RealmScene, DigestMatchesTheSharedFixture) {
  const std::string path = world::fixturePath("realm.json");
  if (std::getenv("OSTMERE_UPDATE_REALM_FIXTURE")) {
    json out;
    out["comment"] =
        "Realm interiors and figures that the native engine and the WebAssembly module must draw identically: the "
        "SHA-256 (strokeDigest) of every bucketed path of each request's result, read back in order. A scene request "
        "takes the realm's record from world/data/realm-environments.json as its environment.";
    json scenes = json::array();
    std::vector<std::string> slugs(interiorSceneSlugs().begin(), interiorSceneSlugs().end());
    slugs.push_back("glass-veil");
    slugs.push_back("no-such-realm");
    for (const std::string& slug : slugs) {
      json request = {{"slug", slug}};
      if (!environmentRecord(slug).is_null()) request["environment"] = environmentRecord(slug);
      scenes.push_back({{"slug", slug}, {"sha256", sceneDigest(request)}});
    }
    out["scenes"] = scenes;
    json figures = json::array();
    std::vector<std::string> forms(figureForms().begin(), figureForms().end());
    forms.push_back("no-such-form");
    for (const std::string& form : forms) {
      const json request = {{"form", form}, {"key", "npc-" + form}, {"height", 64}, {"weight", 2.1}};
      figures.push_back({{"request", request}, {"sha256", figureDigest(request)}});
    }
    out["figures"] = figures;
    std::ofstream(path) << out.dump(1) << "\n";
  }
  const json fx = loadFixture("realm.json");
  ASSERT_EQ(fx["scenes"].size(), 15u);
  for (const json& c : fx["scenes"]) {
    const std::string slug = c["slug"];
    json request = {{"slug", slug}};
    if (!environmentRecord(slug).is_null()) request["environment"] = environmentRecord(slug);
    EXPECT_EQ(sceneDigest(request), c["sha256"].get<std::string>()) << slug;
  }
  ASSERT_EQ(fx["figures"].size(), 13u);
  for (const json& c : fx["figures"])
    EXPECT_EQ(figureDigest(c["request"]), c["sha256"].get<std::string>()) << c["request"].dump();
}
