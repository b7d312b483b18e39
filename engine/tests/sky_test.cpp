// The sky sheet: fixed per options (the digest the WebAssembly build must match too), the quick pass
// only far strokes, the detail layers cut into the 6 by 4 grid over the sky's box.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "fixtures.hpp"
#include "scenes/sky/scene.hpp"

using namespace ostmere;

namespace {

SkyOptions siteSky() { return skyOptionsFromJson(world::readText(world::dataPath("sky.json"))); }

// Takes the options by value, so each test changes its own copy; density is 1 unless given.
SkyOptions withPass(SkyOptions o, bool detail, double density = 1) {
  o.detailPass = detail;
  o.density = density;
  return o;
}

}  // namespace

TEST(Sky, TheTableIsRead) {
  const SkyOptions o = siteSky();
  EXPECT_EQ(o.bodies.size(), 12u);
  EXPECT_EQ(o.links.size(), 8u);
  EXPECT_EQ(o.curiosities.size(), 8u);
  EXPECT_EQ(o.spine.size(), 11u);
  EXPECT_EQ(o.mooring.x, 3900);
  EXPECT_EQ(o.mooring.y, 2760);
}

// Digests and costs are compared at the density stored in the fixture. The last check redraws at
// the default density of 1, so it holds only while the fixture's density draws the same strokes as
// 1.
TEST(Sky, BothPassesMatchTheSharedDigest) {
  const auto fixture = loadFixture("sky.json");
  const SkyScene quick = skyScene(withPass(siteSky(), false, fixture["density"].get<double>()));
  const SkyScene detailed = skyScene(withPass(siteSky(), true, fixture["density"].get<double>()));
  EXPECT_EQ(strokeDigest(allStrokes(quick)), fixture["quickDigest"].get<std::string>());
  EXPECT_EQ(strokeDigest(allStrokes(detailed)), fixture["detailDigest"].get<std::string>());
  EXPECT_EQ(quick.cost, fixture["quickCost"].get<double>());
  EXPECT_EQ(detailed.cost, fixture["detailCost"].get<double>());
  // Drawn again, the same.
  EXPECT_EQ(strokeDigest(allStrokes(skyScene(withPass(siteSky(), true)))), strokeDigest(allStrokes(detailed)));
}

TEST(Sky, TheQuickPassHasOnlyFarStrokesAndTheDetailPassTheSameFar) {
  const SkyScene quick = skyScene(withPass(siteSky(), false));
  const SkyScene detailed = skyScene(withPass(siteSky(), true));
  EXPECT_FALSE(quick.detail);
  EXPECT_TRUE(quick.mid.empty());
  EXPECT_TRUE(quick.nearTiles.empty());
  EXPECT_TRUE(quick.microTiles.empty());
  // Cost is the number of strokes, here those of the far layer alone.
  EXPECT_EQ(quick.cost, static_cast<double>(quick.far.size()));
  EXPECT_TRUE(detailed.detail);
  EXPECT_FALSE(detailed.mid.empty());
  EXPECT_FALSE(detailed.nearTiles.empty());
  EXPECT_FALSE(detailed.microTiles.empty());
  ASSERT_EQ(quick.far.size(), detailed.far.size());
  // The detail pass must leave the far strokes unchanged, in content as well as in number.
  EXPECT_EQ(strokeDigest(quick.far), strokeDigest(detailed.far));
  // The near and micro strokes are counted from their flat lists, not from the tiles.
  EXPECT_EQ(detailed.cost, static_cast<double>(detailed.far.size() + detailed.mid.size() + detailed.near.size() +
                                               detailed.micro.size()));
}

TEST(Sky, TilesFollowTheGridOverTheSkyBox) {
  const SkyScene s = skyScene(withPass(siteSky(), true));
  std::size_t inTiles = 0;
  std::set<std::string> keys;
  for (const PlateTile& t : s.nearTiles) {
    // 8192 / 6 has no exact binary value, hence the tolerance; the height of 1280 is a whole
    // number and is compared exactly.
    EXPECT_NEAR(t.w, 8192.0 / 6, 1e-9);
    EXPECT_EQ(t.h, 1280);
    // The insert reports false for a key already seen, so two tiles for one cell fail here.
    EXPECT_TRUE(keys.insert(t.key).second);
    // A cell without strokes gets no tile at all.
    EXPECT_FALSE(t.paths.empty());
    for (const Stroke& st : t.paths) {
      // A stroke belongs to the cell holding its first point, even if the rest of it runs into a
      // neighbour.
      const auto p = pathStart(st.d);
      ASSERT_TRUE(p);
      // A start at (3900, 2760) gives 3900 / 1365.33 = 2.86 and 2760 / 1280 = 2.16, so key "2-2".
      // The clamp keeps starts outside the box in the border cells: x = -10 floors to -1 and
      // becomes column 0.
      const int col = std::clamp(static_cast<int>(std::floor(p->x / t.w)), 0, 5);
      const int row = std::clamp(static_cast<int>(std::floor(p->y / t.h)), 0, 3);
      EXPECT_EQ(t.key, std::to_string(col) + "-" + std::to_string(row));
    }
    inTiles += t.paths.size();
  }
  // Equal totals catch near strokes lost in the cutting or put into several tiles.
  EXPECT_EQ(inTiles, s.near.size());
}

TEST(Sky, MarksNameTheMooringTheBandAndEveryBody) {
  const SkyScene s = skyScene(withPass(siteSky(), false));
  // The mooring, the band and the table's 12 bodies make 14; the bodies start at index 2.
  ASSERT_EQ(s.marks.size(), 14u);
  EXPECT_EQ(s.marks[0].id, "the-brush");
  EXPECT_EQ(s.marks[0].name, "The Mooring");
  EXPECT_EQ(s.marks[0].at.y, 2400);
  EXPECT_EQ(s.marks[1].id, "silky-way");
  EXPECT_EQ(s.marks[1].at.x, 4180);
  EXPECT_EQ(s.marks[2].id, "lunar-lands");
  EXPECT_EQ(s.marks[5].id, "planet-trembling");
  EXPECT_EQ(s.marks[5].name, "");
}

// Density has a floor of one half: 0.2 and 0.5 must give the same digest. The comparison with 1
// shows that density still thins the near layer above that floor.
TEST(Sky, DensityBelowOneHalfDrawsTheSamePopulation) {
  const SkyScene low = skyScene(withPass(siteSky(), true, 0.2));
  const SkyScene half = skyScene(withPass(siteSky(), true, 0.5));
  const SkyScene full = skyScene(withPass(siteSky(), true, 1));
  EXPECT_EQ(strokeDigest(allStrokes(low)), strokeDigest(allStrokes(half)));
  EXPECT_LT(half.near.size(), full.near.size());
}

TEST(Sky, ARequestCarriesBucketsTilesAndMarks) {
  // Mixes usable records with a body whose id is a number, a body that is plain text and a link to
  // an id no body has; none of them may turn the answer into an error.
  const std::string request = R"({"detailPass": false, "mooring": {"x": 3900, "y": 2760},
    "silkyWay": {"spine": [[420, 3980], [4180, 2080], [7720, 460]]},
    "bodies": [{"id": "p", "kind": "planet", "name": "", "at": {"x": 900, "y": 900}, "r": 120, "character": "angry"},
               {"id": 7}, "junk"],
    "links": [{"from": "p", "to": "nowhere", "kind": "orbit"}], "curiosities": [{"id": "c", "at": [1, 2], "form": "door", "layer": "mid"}]})";
  ResultReader r(answer("sky", request));
  ASSERT_TRUE(r.ok());
  EXPECT_GT(r.number(), 0);  // far buckets
  // A request whose top level is an array instead of an object is refused.
  ResultReader bad(answer("sky", "[1, 2]"));
  EXPECT_FALSE(bad.ok());
}
