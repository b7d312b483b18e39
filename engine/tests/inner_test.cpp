// The Inner Lands drawings: every location and figure form draws, the same id always draws the same
// vignette, the stage's rules hold, and the native build matches the shared digest.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "fixtures.hpp"
#include "path_numbers.hpp"
#include "ostmere/result.hpp"
#include "scenes/inner/drawers.hpp"

using namespace ostmere;

namespace {

// The values are positional and must follow the member order of InnerStage. An absent key becomes
// an empty string, which stands for a stage without that part.
InnerStage stageOf(const nlohmann::json& s) {
  return {s.value("ground", ""),     s.value("horizon", ""),    s.value("distant", ""),
          s.value("foreground", ""), s.value("atmosphere", ""), s.value("landmark", "")};
}

// The largest |x - cx| over every coordinate pair of the strokes.
double reach(const std::vector<Stroke>& strokes, double cx) {
  double e = 0;
  for (const Stroke& s : strokes) {
    const std::vector<double> n = pathNumbers(s.d);
    // Even indexes hold x and odd ones y. Control points are counted as well as on-curve points,
    // so the result can exceed the visible curve's extent. No strokes give 0.
    for (std::size_t i = 0; i < n.size(); i += 2) e = std::max(e, std::abs(n[i] - cx));
  }
  return e;
}

// The locations' ids in table order, and the stages looked up by the same ids. The tests join the
// two, so an id must be spelled alike in both tables.
struct Catalogue {
  std::vector<std::string> ids;
  std::map<std::string, InnerStage> stages;
};

Catalogue catalogue() {
  Catalogue c;
  // Both documents are const, and operator[] on a const json object requires the key to exist, so
  // each realm and stage must have an id. If a stage id came twice, the later one would replace
  // the earlier.
  const nlohmann::json realms = world::data("inner-realms.json"), stages = world::data("inner-stages.json");
  for (const auto& r : realms["innerRealms"]) c.ids.push_back(r["id"]);
  for (const auto& s : stages["innerStages"]) c.stages[s["id"]] = stageOf(s);
  return c;
}

}  // namespace

TEST(InnerVignettes, EveryLocationHasAStageACentrepieceAndDrawsTheSameTwice) {
  const Catalogue c = catalogue();
  ASSERT_EQ(c.ids.size(), 21u);
  for (const std::string& id : c.ids) {
    // Checked first so that a missing stage is reported with its id; at() below would throw
    // instead.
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
    // The top is measured relative to the centre, so both drawings should give the same value. The
    // tolerance leaves room for rounding in the path text: two values each rounded to a tenth can
    // end up 0.1 apart.
    EXPECT_NEAR(innerVignetteTop(origin, {0, 0}), innerVignetteTop(a, {1200, 900}), 0.11) << id;
  }
}

// Each kind of every stage part draws something on an otherwise empty stage, so no kind of the
// table is silently missing.
TEST(InnerVignettes, EveryStageKindOfTheTableDraws) {
  const Catalogue c = catalogue();
  const InnerStage empty;
  // The stroke count of the centrepiece with nothing around it. An empty stage and no stage at all
  // must agree on it, since each kind below is judged by whether it adds strokes to this count.
  const std::size_t bare = innerVignette("inner-rebirth", &empty, {0, 0}).size();
  ASSERT_EQ(bare, innerVignette("inner-rebirth", nullptr, {0, 0}).size());
  std::set<std::string> seen;
  for (const auto& [id, stage] : c.stages) {
    for (int part = 0; part < 6; ++part) {
      // Only one part is filled in per round, so any extra stroke has to come from that part's
      // kind.
      InnerStage one;
      std::string kind;
      switch (part) {
        case 0:
          one.ground = kind = stage.ground;
          break;
        case 1:
          one.horizon = kind = stage.horizon;
          break;
        case 2:
          one.distant = kind = stage.distant;
          break;
        case 3:
          one.foreground = kind = stage.foreground;
          break;
        case 4:
          one.atmosphere = kind = stage.atmosphere;
          break;
        default:
          one.landmark = kind = stage.landmark;
          break;
      }
      // The part number is put in front of the kind so that a word used for two parts is tested
      // once for each. A stage lacking a part would yield an empty kind, which adds no stroke and
      // so fails the check below.
      if (!seen.insert(std::to_string(part) + kind).second) continue;
      EXPECT_GT(innerVignette("inner-rebirth", &one, {0, 0}).size(), bare) << "part " << part << " kind " << kind;
    }
  }
  // The terms follow the order of the switch: ground, horizon, distant, foreground, atmosphere,
  // landmark, 69 in all. A new kind in the stage table needs its term raised here.
  EXPECT_EQ(seen.size(), 11u + 8u + 10u + 11u + 8u + 21u);
}

TEST(InnerVignettes, LandmarksReachAtMost294FromTheCentreAndSmallOnesAreLeftAsDrawn) {
  const InnerStage empty;
  // Drawn with the same id and centre as the vignettes below, so its size tells how many strokes
  // at their end belong to the centrepiece.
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
    // The extra 0.05 allows for a coordinate rounded to the nearest tenth.
    EXPECT_LE(e, 294.05) << kind;
    // A landmark that had to be shrunk ends up right at the limit, so a reach within 0.1 of 294
    // counts as scaled. Together the two bounds after the loop show that the limit is applied, and
    // that it is not applied to everything.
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
  // This must hold before the search, because an empty sequence is found at the start of any other
  // and the last check would then pass without proving anything.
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
    // The motes come before the centrepiece, so the first 60 strokes are the lattice.
    ASSERT_EQ(all.size(), centre + 60) << id;
    for (int k = 0; k < 60; ++k) {
      const std::vector<double> n = pathNumbers(all[static_cast<std::size_t>(k)].d);
      ASSERT_GE(n.size(), 2u);
      // Position depends only on k, never on the id. For k = 5, 685 % 600 = 85 gives x = -215, and
      // 445 % 380 = 65 gives y = -105.
      EXPECT_NEAR(n[0], -300 + (137 * k) % 600, 0.5) << id << " mote " << k;
      EXPECT_NEAR(n[1], -110 - 60 + (89 * k) % 380, 0.5) << id << " mote " << k;
    }
  }
}

TEST(InnerVignettes, TheTopIsTheHighestCoordinateAboveTheCentre) {
  std::vector<Stroke> strokes(2);
  // The highest point here is a control point, (5, -90.2), so the top is taken over all
  // coordinates and not just those the curve passes through.
  strokes[0].d = "M 10.0 -40.5 C 0 0, 5 -90.2, 7 3";
  strokes[1].d = "M -80.0 -20.0 L -60.0 -12.0";
  EXPECT_DOUBLE_EQ(innerVignetteTop(strokes, {0, 0}), -90.2);
  // With the centre at y -100 the strokes all lie below it: -90.2 + 100 = 9.8. The result stays
  // positive and is not cut off at 0, while an empty list does give 0.
  EXPECT_DOUBLE_EQ(innerVignetteTop(strokes, {0, -100}), 9.8);
  EXPECT_EQ(innerVignetteTop({}, {0, 0}), 0);
}

TEST(InnerFigures, EveryFormDrawsStandingOnTheOriginAndOthersDrawNothing) {
  ASSERT_EQ(innerFigureForms().size(), 7u);
  const nlohmann::json catalogue = world::data("inhabitants.json");
  // Each form named in the inhabitants table must be one that can be drawn, or that inhabitant
  // would be invisible on the map.
  for (const auto& inh : catalogue["inhabitants"]) {
    const std::string form = inh["form"];
    EXPECT_NE(std::find(innerFigureForms().begin(), innerFigureForms().end(), form), innerFigureForms().end()) << form;
  }
  for (const std::string_view form : innerFigureForms()) {
    for (const double t : {54.0, 120.0}) {
      Random g = seededRandom(hashString("inner-npc-test"));
      const std::vector<Stroke> strokes = innerFigure(form, t, g);
      ASSERT_FALSE(strokes.empty()) << form;
      // y grows downwards, so low collects the largest y, at the feet, and high the smallest, at
      // the head. The starting values lie far outside any figure, so the first point replaces
      // them.
      double low = -1e9, high = 1e9, wide = 0;
      for (const Stroke& s : strokes) {
        const std::vector<double> n = pathNumbers(s.d);
        for (std::size_t i = 0; i + 1 < n.size(); i += 2) {
          low = std::max(low, n[i + 1]);
          high = std::min(high, n[i + 1]);
          wide = std::max(wide, std::abs(n[i]));
        }
      }
      // A closed smooth outline swings a little below its feet; the pen's jitter a little above the top.
      EXPECT_LT(low, 0.1 * t) << form << " feet at the origin";
      // The limits scale with the height. For t = 120 the feet stay above y = 12, the head lies
      // between -122.4 and -60, and nothing is 72 or more to either side.
      EXPECT_GT(high, -1.02 * t) << form << " no taller than its height";
      EXPECT_LT(high, -0.5 * t) << form << " reaches up";
      EXPECT_LT(wide, 0.6 * t) << form;
    }
  }
  Random g = seededRandom(1);
  EXPECT_TRUE(innerFigure("winged", 60, g).empty());
  EXPECT_TRUE(innerFigure("silhouette", 0, g).empty());
  // NaN has a case of its own because it compares false with everything, so a plain test for t <=
  // 0 would let it through.
  EXPECT_TRUE(innerFigure("silhouette", NAN, g).empty());
}

TEST(InnerRequests, BadRequestsAreErrorsAndGoodOnesMatchTheSharedDigest) {
  // Covers JSON of the wrong type, text that is not JSON, and an entry name that is not listed.
  for (const auto& [entry, request] : std::vector<std::pair<const char*, const char*>>{
           {"inner_vignette", "[1]"}, {"inner_vignette", "nope"}, {"inner_figure", "7"}, {"inner_nothing", "{}"}}) {
    ResultReader bad(answer(entry, request));
    EXPECT_FALSE(bad.ok()) << entry << " " << request;
  }
  const nlohmann::json fx = loadFixture("inner.json");
  // Collects every path followed by a newline, vignettes first and then figures, in fixture order.
  // The digest depends on that order and on each character, but not on widths or opacities.
  std::string text;
  std::vector<double> tops;
  for (const nlohmann::json& request : fx["vignettes"]) {
    ResultReader r(answer("inner_vignette", request.dump()));
    ASSERT_TRUE(r.ok()) << r.rawText();
    // The reader moves forward through the answer, so the top has to be read before the strokes. A
    // figure's answer has no such number.
    tops.push_back(r.number());
    for (const Stroke& s : r.strokes()) text += s.d + "\n";
    EXPECT_TRUE(r.atEnd());
  }
  for (const nlohmann::json& request : fx["figures"]) {
    ResultReader r(answer("inner_figure", request.dump()));
    ASSERT_TRUE(r.ok()) << r.rawText();
    for (const Stroke& s : r.strokes()) text += s.d + "\n";
  }
  EXPECT_EQ(sha256Hex(text), fx["digest"].get<std::string>());
  ASSERT_EQ(tops.size(), fx["tops"].size());
  for (std::size_t i = 0; i < tops.size(); ++i) EXPECT_DOUBLE_EQ(tops[i], fx["tops"][i].get<double>()) << i;
}

TEST(InnerMapDrawings, TheStaticDrawingHasTheLandTheSixtyStrokesTheLadderAndTheTitle) {
  const std::vector<Point> outline{{1000, 1000}, {3000, 800}, {4800, 1500}, {4000, 3000}, {1500, 2800}};
  const InnerLandsDrawing d = innerLandsDrawing(outline, {4593, 1229});
  // Two strokes for the outline come first, followed by the sixty far strokes, so the loop below
  // starts at 2.
  EXPECT_EQ(d.far.size(), 62u);
  EXPECT_EQ(d.far[0].w, 3.2);
  EXPECT_EQ(d.far[1].o, 0.4);
  for (std::size_t i = 2; i < d.far.size(); ++i) {
    const std::vector<double> n = pathNumbers(d.far[i].d);
    // The second number of a path is the y of its starting point. It must lie between 240 and
    // 3600, with one unit to spare for the jitter.
    EXPECT_GE(n[1], 240 - 1) << i;
    EXPECT_LE(n[1], 3840 - 240 + 1) << i;
    EXPECT_LE(d.far[i].o, 0.34) << i;
  }
  EXPECT_FALSE(d.ladder.empty());
  EXPECT_EQ(d.title.size(), 4u);
  EXPECT_EQ(d.titleMark.rfind("M ", 0), 0u);
  // Without an outline only the far strokes are drawn, from the same generator position.
  EXPECT_EQ(innerLandsDrawing({}, {4593, 1229}).far.size(), 60u);
  EXPECT_EQ(strokeDigest(innerLandsDrawing(outline, {4593, 1229}).far), strokeDigest(d.far));
}

TEST(InnerMapDrawings, TheLocationLayerDrawsOpenAndClosedLocationsAndItsPartsAgree) {
  const Catalogue c = catalogue();
  std::vector<InnerLocationDrawing> list;
  for (const char* id : {"inner-crystal-caves", "inner-the-throne", "inner-nowhere"}) {
    InnerLocationDrawing d;
    d.id = id;
    // The list's own length spaces the locations 400 apart: x is 1000, 1400 and 1800.
    d.at = {1000.0 + 400 * static_cast<double>(list.size()), 900};
    d.open = std::string(id) != "inner-the-throne";
    d.visited = std::string(id) == "inner-crystal-caves";
    if (c.stages.count(id)) {
      d.staged = true;
      d.stage = c.stages.at(id);
    }
    // The closed location and the one without a centrepiece get an inhabitant too, yet their tops
    // must still be 0.
    d.inhabitants.push_back({"inn-x", "column", {120, 80}, 100});
    list.push_back(d);
  }
  std::vector<double> tops;
  const std::vector<Stroke> both = innerLocationLayer(list, &tops);
  ASSERT_EQ(tops.size(), 3u);
  EXPECT_DOUBLE_EQ(tops[0],
                   innerVignetteTop(innerVignette("inner-crystal-caves", &list[0].stage, list[0].at), list[0].at));
  EXPECT_EQ(tops[1], 0);  // closed: no vignette
  EXPECT_EQ(tops[2], 0);  // open, but nothing to draw: ring and name only

  // Scenery and rings are asked for separately here, and no tops are wanted, so null is passed for
  // them.
  std::vector<Stroke> scenery = innerLocationLayer(list, nullptr, kInnerScenery);
  const std::vector<Stroke> rings = innerLocationLayer(list, nullptr, kInnerRings);
  // The open ring is one scribble, visited heavier; the closed ring is broken with a dash in the middle.
  int wide = 0, closedSegments = 0;
  for (const Stroke& s : rings) {
    // Rings are told apart by their exact width and opacity. The open but unvisited location must
    // not be counted as wide, which leaves one.
    if (s.w == 1.4 && s.o == 0.5) ++wide;
    if (s.w == 0.9 && s.o == 0.3) ++closedSegments;
  }
  EXPECT_EQ(wide, 1);
  EXPECT_GT(closedSegments, 6);
  EXPECT_LT(closedSegments, 21);
  scenery.insert(scenery.end(), rings.begin(), rings.end());
  // Compares the path texts as sorted lists, because joining the two parts need not give the order
  // of the full layer. Duplicates are kept, so a stroke drawn twice or left out by one part still
  // shows.
  auto sorted = [](std::vector<Stroke> v) {
    std::vector<std::string> d;
    for (const Stroke& s : v) d.push_back(s.d);
    std::sort(d.begin(), d.end());
    return d;
  };
  EXPECT_EQ(sorted(scenery), sorted(both));
}
