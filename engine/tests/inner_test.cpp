// The Inner Lands drawings: every location and figure form draws, the same id always draws the same
// vignette, the stage's rules hold, and the native build matches the shared digest.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "fixtures.hpp"
#include "ostmere/inner.hpp"
#include "ostmere/result.hpp"

using namespace ostmere;

namespace {

nlohmann::json siteData(const std::string& name) {
  std::ifstream in(std::string(OSTMERE_SITE_DATA) + "/" + name);
  return nlohmann::json::parse(in);
}

InnerStage stageOf(const nlohmann::json& s) {
  return {s.value("ground", ""),     s.value("horizon", ""),    s.value("distant", ""),
          s.value("foreground", ""), s.value("atmosphere", ""), s.value("landmark", "")};
}

std::vector<double> numbersOf(const std::string& d) {
  static const std::regex number(R"(-?\d+(\.\d+)?)");
  std::vector<double> out;
  for (auto it = std::sregex_iterator(d.begin(), d.end(), number); it != std::sregex_iterator(); ++it)
    out.push_back(std::stod(it->str()));
  return out;
}

// The largest |x - cx| over every coordinate pair of the strokes.
double reach(const std::vector<Stroke>& strokes, double cx) {
  double e = 0;
  for (const Stroke& s : strokes) {
    const std::vector<double> n = numbersOf(s.d);
    for (std::size_t i = 0; i < n.size(); i += 2) e = std::max(e, std::abs(n[i] - cx));
  }
  return e;
}

struct Catalogue {
  std::vector<std::string> ids;
  std::map<std::string, InnerStage> stages;
};

Catalogue catalogue() {
  Catalogue c;
  const nlohmann::json realms = siteData("inner-realms.json"), stages = siteData("inner-stages.json");
  for (const auto& r : realms["innerRealms"]) c.ids.push_back(r["id"]);
  for (const auto& s : stages["innerStages"]) c.stages[s["id"]] = stageOf(s);
  return c;
}

}  // namespace

TEST(InnerVignettes, EveryLocationHasAStageACentrepieceAndDrawsTheSameTwice) {
  const Catalogue c = catalogue();
  ASSERT_EQ(c.ids.size(), 21u);
  for (const std::string& id : c.ids) {
    ASSERT_TRUE(c.stages.count(id)) << id;
    EXPECT_TRUE(hasInnerCentrepiece(id)) << id;
    const InnerStage& stage = c.stages.at(id);
    EXPECT_NE(innerLandmarkSide(stage.landmark), 0) << id << " " << stage.landmark;
    const std::vector<Stroke> a = innerVignette(id, &stage, {1200, 900});
    const std::vector<Stroke> b = innerVignette(id, &stage, {1200, 900});
    EXPECT_GT(a.size(), 20u) << id;
    EXPECT_EQ(strokeDigest(a), strokeDigest(b)) << id;
    // Moving the centre moves the drawing and nothing else.
    const std::vector<Stroke> origin = innerVignette(id, &stage, {0, 0});
    ASSERT_EQ(origin.size(), a.size()) << id;
    EXPECT_NEAR(innerVignetteTop(origin, {0, 0}), innerVignetteTop(a, {1200, 900}), 0.11) << id;
  }
}

// Each kind of every stage part draws something on an otherwise empty stage, so no kind of the
// table is silently missing.
TEST(InnerVignettes, EveryStageKindOfTheTableDraws) {
  const Catalogue c = catalogue();
  const InnerStage empty;
  const std::size_t bare = innerVignette("inner-rebirth", &empty, {0, 0}).size();
  ASSERT_EQ(bare, innerVignette("inner-rebirth", nullptr, {0, 0}).size());
  std::set<std::string> seen;
  for (const auto& [id, stage] : c.stages) {
    for (int part = 0; part < 6; ++part) {
      InnerStage one;
      std::string kind;
      switch (part) {
        case 0: one.ground = kind = stage.ground; break;
        case 1: one.horizon = kind = stage.horizon; break;
        case 2: one.distant = kind = stage.distant; break;
        case 3: one.foreground = kind = stage.foreground; break;
        case 4: one.atmosphere = kind = stage.atmosphere; break;
        default: one.landmark = kind = stage.landmark; break;
      }
      if (!seen.insert(std::to_string(part) + kind).second) continue;
      EXPECT_GT(innerVignette("inner-rebirth", &one, {0, 0}).size(), bare) << "part " << part << " kind " << kind;
    }
  }
  EXPECT_EQ(seen.size(), 11u + 8u + 10u + 11u + 8u + 21u);
}

TEST(InnerVignettes, LandmarksReachAtMost294FromTheCentreAndSmallOnesAreLeftAsDrawn) {
  const InnerStage empty;
  const std::vector<Stroke> centre = innerVignette("inner-the-throne", &empty, {500, 400});
  int scaled = 0;
  for (const std::string_view kind : innerLandmarkKinds()) {
    InnerStage one;
    one.landmark = std::string(kind);
    const std::vector<Stroke> all = innerVignette("inner-the-throne", &one, {500, 400});
    // Back (empty), landmark, centrepiece, front (empty): the landmark is what comes first.
    const std::vector<Stroke> landmark(all.begin(), all.end() - static_cast<long>(centre.size()));
    ASSERT_FALSE(landmark.empty()) << kind;
    const double e = reach(landmark, 500);
    EXPECT_LE(e, 294.05) << kind;
    if (e > 293.9) ++scaled;
  }
  // The wide ones (the closed lid, the continuing case, the belfry's rings) are scaled in; not all are.
  EXPECT_GE(scaled, 2);
  EXPECT_LT(scaled, static_cast<int>(innerLandmarkKinds().size()));
}

TEST(InnerVignettes, AnIdWithoutACentrepieceDrawsNothingAndOneWithoutAStageTheCentrepieceAlone) {
  const Catalogue c = catalogue();
  EXPECT_TRUE(innerVignette("inner-nowhere", &c.stages.at("inner-rebirth"), {0, 0}).empty());
  EXPECT_TRUE(innerVignette("", nullptr, {0, 0}).empty());
  const std::vector<Stroke> alone = innerVignette("inner-rebirth", nullptr, {0, 0});
  const std::vector<Stroke> staged = innerVignette("inner-rebirth", &c.stages.at("inner-rebirth"), {0, 0});
  ASSERT_FALSE(alone.empty());
  ASSERT_GT(staged.size(), alone.size());
  // The centrepiece has its own generator, so it is the same strokes inside the staged vignette.
  const auto at = std::search(staged.begin(), staged.end(), alone.begin(), alone.end(),
                              [](const Stroke& a, const Stroke& b) { return a.d == b.d; });
  EXPECT_NE(at, staged.end());
}

TEST(InnerVignettes, DustHangsIsOneLatticeForEveryLocation) {
  InnerStage dust;
  dust.atmosphere = "dust-hangs";
  const InnerStage empty;
  for (const char* id : {"inner-the-archives", "inner-dream-grove", "inner-the-lit-street"}) {
    const std::vector<Stroke> all = innerVignette(id, &dust, {0, 0});
    const std::size_t centre = innerVignette(id, &empty, {0, 0}).size();
    ASSERT_EQ(all.size(), centre + 60) << id;
    for (int k = 0; k < 60; ++k) {
      const std::vector<double> n = numbersOf(all[static_cast<std::size_t>(k)].d);
      ASSERT_GE(n.size(), 2u);
      EXPECT_NEAR(n[0], -300 + (137 * k) % 600, 0.5) << id << " mote " << k;
      EXPECT_NEAR(n[1], -110 - 60 + (89 * k) % 380, 0.5) << id << " mote " << k;
    }
  }
}

TEST(InnerVignettes, TheTopIsTheHighestCoordinateAboveTheCentre) {
  std::vector<Stroke> strokes(2);
  strokes[0].d = "M 10.0 -40.5 C 0 0, 5 -90.2, 7 3";
  strokes[1].d = "M -80.0 -20.0 L -60.0 -12.0";
  EXPECT_DOUBLE_EQ(innerVignetteTop(strokes, {0, 0}), -90.2);
  EXPECT_DOUBLE_EQ(innerVignetteTop(strokes, {0, -100}), 9.8);
  EXPECT_EQ(innerVignetteTop({}, {0, 0}), 0);
}

TEST(InnerFigures, EveryFormDrawsStandingOnTheOriginAndOthersDrawNothing) {
  ASSERT_EQ(innerFigureForms().size(), 7u);
  const nlohmann::json catalogue = siteData("inhabitants.json");
  for (const auto& inh : catalogue["inhabitants"]) {
    const std::string form = inh["form"];
    EXPECT_NE(std::find(innerFigureForms().begin(), innerFigureForms().end(), form), innerFigureForms().end()) << form;
  }
  for (const std::string_view form : innerFigureForms()) {
    for (const double t : {54.0, 120.0}) {
      Random g = seededRandom(hashString("inner-npc-test"));
      const std::vector<Stroke> strokes = innerFigure(form, t, g);
      ASSERT_FALSE(strokes.empty()) << form;
      double low = -1e9, high = 1e9, wide = 0;
      for (const Stroke& s : strokes) {
        const std::vector<double> n = numbersOf(s.d);
        for (std::size_t i = 0; i + 1 < n.size(); i += 2) {
          low = std::max(low, n[i + 1]);
          high = std::min(high, n[i + 1]);
          wide = std::max(wide, std::abs(n[i]));
        }
      }
      // A closed smooth outline swings a little below its feet; the pen's jitter a little above the top.
      EXPECT_LT(low, 0.1 * t) << form << " feet at the origin";
      EXPECT_GT(high, -1.02 * t) << form << " no taller than its height";
      EXPECT_LT(high, -0.5 * t) << form << " reaches up";
      EXPECT_LT(wide, 0.6 * t) << form;
    }
  }
  Random g = seededRandom(1);
  EXPECT_TRUE(innerFigure("winged", 60, g).empty());
  EXPECT_TRUE(innerFigure("silhouette", 0, g).empty());
  EXPECT_TRUE(innerFigure("silhouette", NAN, g).empty());
}

TEST(InnerRequests, BadRequestsAreErrorsAndGoodOnesMatchTheSharedDigest) {
  for (const auto& [entry, request] : std::vector<std::pair<const char*, const char*>>{
           {"inner_vignette", "[1]"}, {"inner_vignette", "nope"}, {"inner_figure", "7"},
           {"inner_nothing", "{}"}}) {
    ResultReader bad(handleInnerRequest(entry, request));
    EXPECT_FALSE(bad.ok()) << entry << " " << request;
  }
  const nlohmann::json fx = loadFixture("inner.json");
  std::string text;
  std::vector<double> tops;
  for (const nlohmann::json& request : fx["vignettes"]) {
    ResultReader r(handleInnerRequest("inner_vignette", request.dump()));
    ASSERT_TRUE(r.ok()) << r.rawText();
    tops.push_back(r.number());
    for (const Stroke& s : r.strokes()) text += s.d + "\n";
    EXPECT_TRUE(r.atEnd());
  }
  for (const nlohmann::json& request : fx["figures"]) {
    ResultReader r(handleInnerRequest("inner_figure", request.dump()));
    ASSERT_TRUE(r.ok()) << r.rawText();
    for (const Stroke& s : r.strokes()) text += s.d + "\n";
  }
  EXPECT_EQ(sha256Hex(text), fx["digest"].get<std::string>());
  ASSERT_EQ(tops.size(), fx["tops"].size());
  for (std::size_t i = 0; i < tops.size(); ++i) EXPECT_DOUBLE_EQ(tops[i], fx["tops"][i].get<double>()) << i;
}
