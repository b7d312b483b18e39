// The plate generator: what each realm list draws, what density may and may not change, the
// identity of the whole plate, and the request that carries it to the page.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "fixtures.hpp"
#include "ostmere/plate.hpp"
#include "plate/roads.hpp"

using namespace ostmere;

namespace {

// Names and artists stay empty, since the tests built on these lists look realms up by slug.
std::vector<PlateRealm> realmsOf(const std::vector<std::string>& slugs) {
  std::vector<PlateRealm> out;
  for (const auto& s : slugs) out.push_back({s, "", ""});
  return out;
}

std::vector<PlateRealm> everyRealm() {
  std::vector<PlateRealm> out;
  for (const auto& e : worldEnvironments()) out.push_back({e.slug, "", ""});
  return out;
}

// The seed keeps its default. The table is taken by value, so a test can hand in an altered copy
// without touching the shared one.
PlateOptions optionsOf(double density, bool detail, std::vector<RealmEnvironment> table = worldEnvironments()) {
  PlateOptions o;
  o.density = density;
  o.detailPass = detail;
  o.environments = std::move(table);
  return o;
}

// Scenes are costly; each combination is built once for the whole run.
const PlateScene& plate(const std::vector<PlateRealm>& realms, double density, bool detail) {
  // The key holds the density to six decimals, the pass and the slugs in order; no realms at
  // density 1 in the quick pass gives "1.000000q". Seed, environment table, names and artists are
  // not in it, so a test that varies one of those must call generatePlate itself. Map entries
  // don't move when others are added, so a test may hold references to several plates at once.
  static std::map<std::string, PlateScene> cache;
  std::string key = std::to_string(density) + (detail ? "d" : "q");
  for (const auto& r : realms) key += "|" + r.slug;
  auto it = cache.find(key);
  if (it == cache.end()) it = cache.emplace(key, generatePlate(realms, optionsOf(density, detail))).first;
  return it->second;
}

// Returns the first span of that name, or null if the part was not drawn. The pointer leads into
// the scene's own list, so the scene must outlive it.
const PlateSpan* spanOf(const PlateScene& s, const std::string& part) {
  for (const PlateSpan& p : s.spans)
    if (p.part == part) return &p;
  return nullptr;
}

// The d texts, widths and opacities of one part's strokes, far then mid.
std::vector<std::string> strokesOf(const PlateScene& s, const PlateSpan& p) {
  std::vector<std::string> out;
  auto add = [&out](const Stroke& k) { out.push_back(k.d + "|" + std::to_string(k.w) + "|" + std::to_string(k.o)); };
  for (std::size_t i = p.farBegin; i < p.farEnd; ++i) add(s.far[i]);
  for (std::size_t i = p.midBegin; i < p.midEnd; ++i) add(s.mid[i]);
  return out;
}

std::size_t sizeOf(const PlateSpan& p) { return (p.farEnd - p.farBegin) + (p.midEnd - p.midBegin); }

std::vector<std::string> roadParts(const PlateScene& s) {
  std::vector<std::string> out;
  for (const PlateSpan& p : s.spans)
    if (p.part.rfind("road-", 0) == 0) out.push_back(p.part);
  return out;
}

bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

TEST(Plate, TheEnvironmentTableIsRead) {
  ASSERT_EQ(worldEnvironments().size(), 13u);
  EXPECT_EQ(environmentOf("the-throne", worldEnvironments()).map, "citadel");
  EXPECT_TRUE(environmentOf("outer-drift", worldEnvironments()).unreachableByRoad);
  // A slug missing from the table reads the "warped-woods" record.
  EXPECT_EQ(environmentOf("nowhere", worldEnvironments()).map, "warped-trails");
  EXPECT_EQ(environmentOf("glass-veil", worldEnvironments()).slug, "warped-woods");
}

TEST(Plate, AnEmptyRealmListDrawsTheLandButNoRealm) {
  for (const bool detail : {false, true}) {
    const PlateScene& s = plate({}, 1, detail);
    EXPECT_GT(s.land.outline.size(), 400u);
    EXPECT_TRUE(startsWith(s.land.path, "M "));
    EXPECT_EQ(s.land.shore.size(), 3u);
    EXPECT_FALSE(s.land.sea.empty());
    EXPECT_TRUE(s.territories.empty());
    for (const char* part : {"stipple", "range-the-spine peaks", "forest-long-wood outline", "forest-long-wood trees",
                             "water-great-lake", "water-drowned-ground", "river-long-water", "open-east-downs",
                             "open-north-heath", "open-the-burnt", "open-river-plain", "ladder"}) {
      const PlateSpan* p = spanOf(s, part);
      // ASSERT, because the next line dereferences the pointer; a part that was not drawn has no
      // span at all.
      ASSERT_NE(p, nullptr) << part;
      EXPECT_GT(sizeOf(*p), 0u) << part;
    }
    for (const PlateSpan& p : s.spans) EXPECT_FALSE(startsWith(p.part, "region-")) << p.part;
    // Roads join the fixed seats whatever realms are given: the five major ones, or all fifteen.
    EXPECT_EQ(roadParts(s).size(), detail ? 15u : 5u);
    // The quick pass leaves no "approaches" span, not even an empty one, which is why its size is
    // read only under detail.
    EXPECT_EQ(spanOf(s, "approaches") != nullptr, detail);
    if (detail) EXPECT_GT(sizeOf(*spanOf(s, "approaches")), 0u);
    EXPECT_EQ(s.detail, detail);
    // Near marks come only with the detail pass; with no realms the sites and scatter still fill it.
    EXPECT_EQ(s.nearTiles.empty(), !detail);
    EXPECT_EQ(s.microTiles.empty(), !detail);
    EXPECT_FALSE(s.midTiles.empty());
    // The cost counts single strokes, before any merging into buckets, and tiles add nothing of
    // their own. The 3 matches the number of shore strokes checked above.
    EXPECT_EQ(s.cost, static_cast<double>(3 + s.land.sea.size() + s.far.size() + s.mid.size() + s.near.size()));
  }
}

TEST(Plate, EveryRealmDrawsItsRegionAndTerritoryInInputOrder) {
  const PlateScene& s = plate(everyRealm(), 1, false);
  ASSERT_EQ(s.territories.size(), 13u);
  for (std::size_t i = 0; i < s.territories.size(); ++i) {
    const Territory& t = s.territories[i];
    // Territories keep the order of the input list, here the order of the environment table, so
    // they can be matched by index.
    EXPECT_EQ(t.slug, worldEnvironments()[i].slug);
    const Point seat = seatOf(t.slug);
    EXPECT_EQ(t.anchor.x, seat.x);
    EXPECT_EQ(t.anchor.y, seat.y);
    // The label sits 140 units above the seat, as y grows downwards.
    EXPECT_EQ(t.label.y, seat.y - 140);
    EXPECT_EQ(t.hit.size(), 22u);
    const PlateSpan* region = spanOf(s, "region-" + t.slug);
    ASSERT_NE(region, nullptr) << t.slug;
    EXPECT_GT(sizeOf(*region), 10u) << t.slug;
  }
}

TEST(Plate, ARealmWithoutASeatIsDrawnAtTheDefaultSeatAndAddsNoRoad) {
  const PlateScene& lone = plate(realmsOf({"nowhere"}), 1, true);
  const PlateScene& none = plate({}, 1, true);
  ASSERT_EQ(lone.territories.size(), 1u);
  EXPECT_EQ(lone.territories[0].anchor.x, 1536);
  EXPECT_EQ(lone.territories[0].anchor.y, 1152);
  // The default seat's y less the label offset: 1152 - 140 = 1012.
  EXPECT_EQ(lone.territories[0].label.y, 1012);
  ASSERT_NE(spanOf(lone, "region-nowhere"), nullptr);
  EXPECT_GT(sizeOf(*spanOf(lone, "region-nowhere")), 0u);
  // Equal lists also guarantee that each road has a span in both plates, so the loop below can
  // dereference spanOf without a check.
  ASSERT_EQ(roadParts(lone), roadParts(none));
  for (const std::string& road : roadParts(none))
    EXPECT_EQ(strokesOf(lone, *spanOf(lone, road)), strokesOf(none, *spanOf(none, road))) << road;
}

TEST(Plate, OuterDriftAndUnreachableRealmsHaveNoRoad) {
  // The links themselves leave this realm out, apart from its flag in the environment table.
  for (const RealmLink& link : realmLinks()) {
    EXPECT_NE(link.from, "outer-drift");
    EXPECT_NE(link.to, "outer-drift");
  }
  // Marking another realm unreachable takes exactly its roads away.
  auto table = worldEnvironments();
  for (auto& e : table)
    if (e.slug == "thalrose") e.unreachableByRoad = true;
  // Built directly because the cache would not tell this altered table from the usual one.
  const PlateScene s = generatePlate({}, optionsOf(0.4, true, table));
  const auto roads = roadParts(s);
  // One of the fifteen links touches this realm, so fourteen roads remain.
  EXPECT_EQ(roads.size(), 14u);
  for (const auto& r : roads) EXPECT_EQ(r.find("thalrose"), std::string::npos) << r;
}

TEST(Plate, TheQuickPassDrawsOnlyTheFiveMajorRoadsIntoFar) {
  const PlateScene& quick = plate({}, 1, false);
  const PlateScene& full = plate({}, 1, true);
  // Collected in link order, and the comparison below is ordered too, so the quick pass must draw
  // its roads in the order of realmLinks.
  std::vector<std::string> majors;
  for (const RealmLink& link : realmLinks())
    if (link.linkClass == "major") majors.push_back("road-" + link.key());
  ASSERT_EQ(majors.size(), 5u);
  EXPECT_EQ(roadParts(quick), majors);
  for (const PlateSpan& p : full.spans) {
    if (!startsWith(p.part, "road-")) continue;
    const bool major = std::find(majors.begin(), majors.end(), p.part) != majors.end();
    // Major roads go to far, the others to mid.
    EXPECT_EQ(p.farEnd > p.farBegin, major) << p.part;
    EXPECT_EQ(p.midEnd > p.midBegin, !major) << p.part;
    // The detail pass must not disturb the roads already shown by the quick one: the same strokes
    // come back, with the same widths and opacities.
    if (major) EXPECT_EQ(strokesOf(full, p), strokesOf(quick, *spanOf(quick, p.part))) << p.part;
  }
  // The route and strokes are the public builders seeded with the link key.
  const RealmLink& first = realmLinks()[2];
  // One generator serves both calls: the route draws from it first and the strokes carry on where
  // the route stopped. A fresh generator for the strokes, or an extra draw in the route, would
  // change every later value and with it the road.
  Random g = seededRandom(hashString(first.key()));
  const auto strokes =
      detail::roadStrokes(detail::roadRoute(seatOf(first.from), seatOf(first.to), g), first.linkClass, g);
  const PlateSpan* p = spanOf(quick, "road-" + first.key());
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->farEnd - p->farBegin, strokes.size());
  for (std::size_t i = 0; i < strokes.size(); ++i) EXPECT_EQ(quick.far[p->farBegin + i].d, strokes[i].d);
}

TEST(Plate, RoadStrokesByClass) {
  const std::vector<Point> route{{0, 0}, {300, 80}, {620, 10}};
  for (const char* cls : {"major", "secondary", "track", "abandoned"}) {
    // Seeded anew in each round, so no class depends on how many numbers the class before it drew.
    Random g = seededRandom(7);
    const auto strokes = detail::roadStrokes(route, cls, g);
    EXPECT_FALSE(strokes.empty()) << cls;
    for (const Stroke& s : strokes) EXPECT_TRUE(startsWith(s.d, "M ")) << cls;
  }
  Random g = seededRandom(7);
  EXPECT_EQ(detail::roadStrokes(route, "secondary", g).size(), 1u);
  // A single point has no segment to follow, so the result is empty rather than a degenerate path.
  EXPECT_TRUE(detail::roadStrokes({{5, 5}}, "major", g).empty());
  // Equal ends count as length 1: the route still has its two ends and at least one bend.
  const auto route0 = detail::roadRoute({10, 10}, {10, 10}, g);
  EXPECT_GE(route0.size(), 3u);
}

TEST(Plate, DensityChangesCountsButNotOutlines) {
  const PlateScene& high = plate(everyRealm(), 1, false);
  const PlateScene& low = plate(everyRealm(), 0.5, false);
  EXPECT_EQ(high.land.path, low.land.path);
  std::size_t compared = 0;
  for (const PlateSpan& p : high.spans) {
    // Each part of the dense plate must also exist in the sparse one: lower density thins parts
    // but drops none.
    const PlateSpan* q = spanOf(low, p.part);
    ASSERT_NE(q, nullptr) << p.part;
    const std::string& n = p.part;
    // Parts are sorted by name. "range-the-spine peaks" is fixed and must match stroke for stroke,
    // while "forest-long-wood trees" is counted and must shrink without vanishing. Names in
    // neither group, such as the regions, are checked here only for being present. A new part has
    // to be added to one of the two lists to be compared.
    const bool fixed = n.find(" peaks") != std::string::npos || n.find(" outline") != std::string::npos ||
                       startsWith(n, "water-") || startsWith(n, "river-") || startsWith(n, "road-") ||
                       n == "open-east-downs" || n == "ladder";
    const bool counted = n.find(" foothills") != std::string::npos || n.find(" trees") != std::string::npos ||
                         n == "stipple" || n == "open-north-heath" || n == "open-dry-country" ||
                         n == "open-the-burnt" || n == "open-river-plain";
    if (fixed) {
      EXPECT_EQ(strokesOf(high, p), strokesOf(low, *q)) << n;
      ++compared;
    } else if (counted) {
      EXPECT_LT(sizeOf(*q), sizeOf(p)) << n;
      EXPECT_GT(sizeOf(*q), 0u) << n;
      ++compared;
    }
  }
  // Guards the name matching above: if parts were renamed, they would fall out of both groups and
  // the loop would pass without comparing them.
  EXPECT_GT(compared, 30u);
  // Region counts fall with density but never below one: the citadel's hamlet lives in mid.
  const PlateSpan* h = spanOf(high, "region-the-throne");
  const PlateSpan* l = spanOf(low, "region-the-throne");
  // Only the mid range is compared, since that is where the hamlet's strokes are.
  EXPECT_LT(l->midEnd - l->midBegin, h->midEnd - h->midBegin);
  // At 0.01 a plain product of count and density would round many small counts down to nothing, so
  // this shows the lower limit at work.
  const PlateScene tiny = generatePlate(realmsOf({"the-throne"}), optionsOf(0.01, false));
  EXPECT_GT(spanOf(tiny, "region-the-throne")->midEnd, spanOf(tiny, "region-the-throne")->midBegin);
}

TEST(Plate, TheSameSeedAndDensityGiveTheSamePlate) {
  const auto fixture = loadFixture("plate.json");
  std::vector<PlateRealm> realms;
  for (const auto& slug : fixture["realms"]) realms.push_back({slug.get<std::string>(), "", ""});
  const double density = fixture["density"].get<double>();
  const PlateScene& quick = plate(realms, density, false);
  const PlateScene& detailed = plate(realms, density, true);
  // Built outside the cache, which would only hand back the scene it is being compared with.
  const PlateScene again = generatePlate(realms, optionsOf(density, false));
  EXPECT_EQ(strokeDigest(allStrokes(again)), strokeDigest(allStrokes(quick)));
  // Digests and cost are pinned by the fixture, so any change to the order of random draws, to the
  // order of strokes or to the written decimals shows up here.
  EXPECT_EQ(strokeDigest(allStrokes(quick)), fixture["quickDigest"].get<std::string>());
  EXPECT_EQ(strokeDigest(allStrokes(detailed)), fixture["detailDigest"].get<std::string>());
  EXPECT_EQ(quick.cost, fixture["quickCost"].get<double>());
  // Another seed moves the coast; the density never does.
  PlateOptions other = optionsOf(density, false);
  other.seed = 1;
  EXPECT_NE(generatePlate({}, other).land.path, quick.land.path);
}

TEST(Plate, TheRequestCarriesBucketsTilesAndTerritories) {
  const std::string request =
      R"({"realms":[{"slug":"the-throne","name":"The Throne","artist":""},{"slug":"nowhere"}],"density":0.4,)"
      R"("detailPass":false,"digest":true,"environments":[{"slug":"the-throne","map":"citadel","ceremonialApproach":true},)"
      R"({"slug":"warped-woods","map":"warped-trails"}]})";
  ResultReader r(answer("plate", request));
  ASSERT_TRUE(r.ok()) << r.rawText();
  PlateOptions o;
  o.density = 0.4;
  o.detailPass = false;
  // Spells out the fields the request leaves away, so the test also pins their defaults: empty
  // text, 0 and false.
  o.environments = {{"the-throne", "citadel", "", 0, true, false},
                    {"warped-woods", "warped-trails", "", 0, false, false}};
  // The request gives the first realm a name and this list does not, yet the digests must agree at
  // the end: a name must not influence the strokes.
  const PlateScene s = generatePlate(realmsOf({"the-throne", "nowhere"}), o);
  // Reads one bucket list: a count, then for each bucket its key, its path, two numbers and a
  // number of flags. The reader only moves forward, so the values that aren't checked must still
  // be read, or everything after them would be taken from the wrong place.
  auto buckets = [&r]() {
    const auto n = static_cast<std::size_t>(r.number());
    std::vector<std::string> keys;
    bool occludersDone = false;
    for (std::size_t i = 0; i < n; ++i) {
      keys.push_back(r.text());
      const std::string d = r.text();
      EXPECT_FALSE(d.empty());
      r.number();
      r.number();
      // The bit of value 2 marks an occluder: 3 & 2 is 2, so flags of 3 count as one, while 1 & 2
      // is 0.
      const bool occlude = (static_cast<int>(r.number()) & 2) != 0;
      if (!occlude) occludersDone = true;
      // Once a bucket without the bit has passed, no later one may carry it. Occluders have to be
      // painted before the other strokes, or they would cover them.
      EXPECT_FALSE(occlude && occludersDone) << "occluders come first";
    }
    return keys;
  };
  // From here on the reads follow the layout of the result: outline, land path, shore, sea, far,
  // mid, three tile lists, territories, cost, detail flag, digest. A field added to the result
  // must be read at its place here and in costAndDetail below.
  EXPECT_EQ(r.points().size(), s.land.outline.size());
  EXPECT_EQ(r.text(), s.land.path);
  EXPECT_EQ(buckets().size(), occludersFirst(bucketStrokes(s.land.shore, 1, 0.96)).size());
  buckets();  // sea
  EXPECT_EQ(buckets().size(), bucketStrokes(s.far, 1, 0.96).size());
  EXPECT_EQ(buckets().size(), bucketStrokes(s.mid, 1, 0.96).size());
  const auto midTiles = static_cast<std::size_t>(r.number());
  EXPECT_EQ(midTiles, s.midTiles.size());
  for (std::size_t i = 0; i < midTiles; ++i) {
    EXPECT_EQ(r.text(), s.midTiles[i].key);
    // Four numbers stand between a tile's key and its buckets.
    for (int k = 0; k < 4; ++k) r.number();
    buckets();
  }
  // The quick pass still writes both counts, as zeros, so the layout is the same in both passes.
  EXPECT_EQ(r.number(), 0);  // near tiles
  EXPECT_EQ(r.number(), 0);  // micro tiles
  ASSERT_EQ(r.number(), 2);
  EXPECT_EQ(r.text(), "the-throne");
  EXPECT_EQ(r.points().size(), 22u);
  // The first two of these four numbers are the label's position; the second realm checks them
  // below with 1536 and 1152 - 140 = 1012.
  for (int k = 0; k < 4; ++k) r.number();
  EXPECT_EQ(r.text(), "nowhere");
  r.points();
  EXPECT_EQ(r.number(), 1536);
  EXPECT_EQ(r.number(), 1012);
  r.number();
  r.number();
  EXPECT_EQ(r.number(), s.cost);
  EXPECT_FALSE(r.flag());
  // The digest is the last field, present because the request asks for it. It is taken over the
  // unmerged strokes, so it also covers what the bucket counts above can't show.
  EXPECT_EQ(r.text(), strokeDigest(allStrokes(s)));

  ResultReader bad(answer("plate", "[1]"));
  EXPECT_FALSE(bad.ok());
}

// Walks a plate result to its cost and detail flag.
static std::pair<double, bool> costAndDetail(ResultReader& r) {
  r.points();
  r.text();
  auto skipBuckets = [&r] {
    // The count is read once, in the initialiser, and then counted down; an empty list reads its
    // zero and nothing more.
    for (auto n = static_cast<std::size_t>(r.number()); n > 0; --n) {
      r.text();
      r.text();
      r.number();
      r.number();
      r.number();
    }
  };
  // Four plain bucket lists come first (shore, sea, far, mid), then the mid, near and micro tile
  // lists, each tile with buckets of its own.
  for (int i = 0; i < 4; ++i) skipBuckets();
  for (int i = 0; i < 3; ++i)
    for (auto n = static_cast<std::size_t>(r.number()); n > 0; --n) {
      r.text();
      for (int k = 0; k < 4; ++k) r.number();
      skipBuckets();
    }
  // Territories: slug, hit outline and four numbers each.
  for (auto n = static_cast<std::size_t>(r.number()); n > 0; --n) {
    r.text();
    r.points();
    for (int k = 0; k < 4; ++k) r.number();
  }
  const double cost = r.number();
  return {cost, r.flag()};
}

TEST(Plate, TheDetailPassRunsUnlessTurnedOffExactly) {
  struct Case {
    const char* request;
    // Only a literal false turns the pass off. A missing field, 0 and null all leave it on, so a
    // plain truth test on the value would break the second and third cases. The low density keeps
    // the four plates cheap.
    bool detail;
  } cases[] = {{R"({"density":0.05})", true},
               {R"({"density":0.05,"detailPass":0})", true},
               {R"({"density":0.05,"detailPass":null})", true},
               {R"({"density":0.05,"detailPass":false})", false}};
  for (const Case& c : cases) {
    ResultReader r(answer("plate", c.request));
    ASSERT_TRUE(r.ok()) << c.request;
    EXPECT_EQ(costAndDetail(r).second, c.detail) << c.request;
  }
  // An absurd density is held to the largest sane one rather than exhausting memory.
  ResultReader huge(answer("plate", R"({"density":1e12,"detailPass":false})"));
  ResultReader four(answer("plate", R"({"density":4,"detailPass":false})"));
  // Equal costs mean equal stroke counts: 1e12 must be held to 4, the largest density that is
  // drawn as asked.
  EXPECT_EQ(costAndDetail(huge).first, costAndDetail(four).first);
}

TEST(Wanderer, ShapesAreFixedPerHeight) {
  const WandererShapes a = wandererShapes(30), b = wandererShapes(30), c = wandererShapes(60);
  // Listed in the order the "wanderer" entry writes them, so index 0 is the cloak and index 7 the
  // second arm. The page relies on position alone, as the texts carry no names.
  const std::string* shapes[] = {&a.cloak, &a.hood, &a.folds[0], &a.folds[1], &a.hem, &a.staff, &a.arms[0], &a.arms[1]};
  for (const std::string* s : shapes) EXPECT_TRUE(startsWith(*s, "M ")) << *s;
  EXPECT_EQ(a.cloak, b.cloak);
  EXPECT_EQ(a.arms[1], b.arms[1]);
  EXPECT_NE(a.cloak, c.cloak);
  ResultReader r(answer("wanderer", R"({"height":30})"));
  ASSERT_TRUE(r.ok());
  const auto texts = r.texts();
  // ASSERT, since the lines below index up to 7.
  ASSERT_EQ(texts.size(), 8u);
  EXPECT_EQ(texts[0], a.cloak);
  EXPECT_EQ(texts[7], a.arms[1]);
}
