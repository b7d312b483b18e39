/*
 * Checks the terrain lookups and the coast outline, mostly at points whose result can be worked
 * out by hand. The Terrain tests query fixed tables through free functions and, where two entries
 * overlap, recompute the expected value from the same tables. The Coast tests share one outline,
 * built from the world seed on first use, and hold the Coast object's answers against those of the
 * plain functions. Scans that depend on meeting certain points also check that they met some, so a
 * scan that finds nothing fails instead of passing quietly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ostmere/terrain.hpp"

using namespace ostmere;

namespace {
// The function-local static runs the lambda on the first call and hands out the same vector
// afterwards, so the coast tests share one build and the references stay valid for the whole run.
const std::vector<Point>& plateCoast() {
  static const std::vector<Point> outline = [] {
    Random g = seededRandom(kWorldSeed);
    return buildCoast(g);
  }();
  return outline;
}
}  // namespace

TEST(Terrain, BoundaryMetricOneIsOutside) {
  // (110 - 100) / 10 = 1 on one axis and, in the next line, (45 - 50) / 5 = -1 on the other. Both
  // points lie exactly on the rim, and the metric has to be exactly 1 there.
  EXPECT_EQ(ellipseMetric({110, 50}, {100, 50}, 10, 5, 0), 1);
  EXPECT_EQ(ellipseMetric({100, 45}, {100, 50}, 10, 5, 0), 1);
  // A region test counts only metrics strictly below 1: scan a water's rim and compare.
  const Water& lake = waters()[0];
  for (int i = 0; i < 3600; ++i) {
    const double a = i * 0.001745;
    // 3600 steps of 0.001745 radians come to 6.282, just short of a full turn. The tiny stretch in
    // x puts points a hair off the rim, where rounding decides the side, so the metric itself says
    // which points are tested.
    const Point p{lake.centre.x + std::cos(a) * lake.rx * 1.0000001, lake.centre.y + std::sin(a) * lake.ry};
    const double m = ellipseMetric(p, lake.centre, lake.rx, lake.ry, lake.tilt);
    if (m >= 1) EXPECT_NE(waterAt(p), &lake);
  }
}

TEST(Terrain, PolylineDistanceDegenerateCases) {
  // A single point has no segment to measure, so the distance is infinite and a reach test rejects
  // it.
  EXPECT_TRUE(std::isinf(polylineDistance({0, 0}, {{1, 1}})));
  EXPECT_EQ(polylineDistance({3, 4}, {{0, 0}, {0, 0}}), 5);  // zero-length segment counts as length 1
  EXPECT_EQ(polylineDistance({5, 3}, {{0, 0}, {10, 0}}), 3);
}

TEST(Terrain, TwoRangesTakeTheHigherNeverTheSum) {
  int checked = 0;
  for (double x = 1400; x < 5200; x += 23) {
    for (double y = 400; y < 3000; y += 23) {
      double best = 0;
      int within = 0;
      for (const Range& r : ranges()) {
        const double d = polylineDistance({x, y}, r.spine);
        if (d > r.reach) continue;
        ++within;
        // The falloff worked out independently for the exact comparison below. Halfway to the
        // reach with scale 1.25 it gives 0.5 * 0.5 * 1.25 = 0.3125; at the reach itself it gives
        // 0.
        const double a = 1 - d / r.reach;
        best = std::max(best, a * a * r.scale);
      }
      // Under a single range the higher and the sum are the same number, so such points could not
      // tell the two rules apart.
      if (within < 2) continue;
      ++checked;
      EXPECT_EQ(ridgeHeight({x, y}), std::min(1.0, best));
    }
  }
  EXPECT_GT(checked, 10);
  EXPECT_EQ(ridgeHeight({4250, 512}), 1);  // on the spine: 1.25 capped
}

TEST(Terrain, BiomeOrderAshBeforeForestWaterBeforeRidge) {
  // The tarn lies on the spine: water wins over alpine.
  const Point tarn{3686, 1152};
  EXPECT_GT(ridgeHeight(tarn), 0.62);
  EXPECT_EQ(biomeAt(tarn, 1000), "water");
  EXPECT_EQ(biomeAt({1024, 2944}, 1000), "marsh");
  // The fixed tables have no spot where ash land and forest overlap, so the order is shown on
  // the decision itself.
  const struct {
    // The values are, in order, water, ridge height, open land, forest density and coast distance.
    // Neighbouring rows straddle a limit: density 0.13 is woodland while 0.12 falls through to
    // highland on ridge 0.3, and distance 149 is coast while 150 leaves the heath.
    BiomeInputs in;
    const char* biome;
  } cases[] = {
      {{"", 0.1, "ash", 0.9, 1000}, "ash"},
      {{"lake", 0.9, "ash", 0.9, 10}, "water"},
      {{"marsh", 0.9, "", 0, 10}, "marsh"},
      {{"", 0.63, "ash", 0.9, 10}, "alpine"},
      {{"", 0.3, "heath", 0.51, 10}, "deep-wood"},
      {{"", 0.3, "heath", 0.13, 10}, "woodland"},
      {{"", 0.3, "heath", 0.12, 10}, "highland"},
      {{"", 0.22, "heath", 0, 149}, "coast"},
      {{"", 0.22, "heath", 0, 150}, "heath"},
      {{"", 0, "plain", 0, 500}, "plain"},
      {{"", 0, "", 0, 500}, "plain"},
  };
  for (const auto& c : cases) EXPECT_EQ(classifyBiome(c.in), c.biome);
  EXPECT_EQ(biomeAt({1306, 1664}, 1000), "deep-wood");
}

TEST(Terrain, ClassesFromTheTable) {
  EXPECT_EQ(biomeAt({4352, 2586}, 1000), "downs");
  // Same spot with the sea nearer: coast wins over the open land's own class.
  EXPECT_EQ(biomeAt({4352, 2586}, 100), "coast");
  EXPECT_EQ(biomeAt({4941, 896}, 1000), "arid");
  const auto forest = forestAt({1306, 1664});
  // ASSERT rather than EXPECT, because the next lines dereference the result.
  ASSERT_TRUE(forest);
  EXPECT_EQ(forest->forest->id, "long-wood");
  EXPECT_EQ(forest->density, 1);
  EXPECT_EQ(openLandAt({0, 0}), nullptr);
}

TEST(Terrain, SettlementScoreBesideARiverInPlainExceedsOne) {
  const Point p{2180, 3354};  // on the lake outflow, below the basin wood
  ASSERT_LT(riverDistance(p), 90);
  const double s = settlementScore(p, 100, riverDistance(p));
  EXPECT_GT(s, 1);
  EXPECT_LE(s, 1.8);
  EXPECT_EQ(settlementScore({2214, 2278}, 100, 0), 0);     // in the great lake
  EXPECT_EQ(settlementScore({4250, 512}, 1000, 1000), 0);  // on the spine
}

TEST(Terrain, FieldDensityStaysWithinZeroAndOne) {
  // Despite its name this holds the lowest density met where the ridge is at its cap of 1. It
  // starts at 1, so a grid that met no full ridge would fail the last check.
  double highestRidge = 1;
  for (double x = 0; x <= plateWidth; x += 61)
    for (double y = 0; y <= plateHeight; y += 61) {
      const double f = fieldDensity({x, y});
      EXPECT_GE(f, 0);
      EXPECT_LE(f, 1);
      if (ridgeHeight({x, y}) == 1) highestRidge = std::min(highestRidge, f);
    }
  EXPECT_LE(highestRidge, 0.33);  // a full ridge takes 0.675 off
}

TEST(Terrain, VoidsAndSeats) {
  EXPECT_TRUE(inVoid({2944, 243}));
  EXPECT_FALSE(inVoid({2944 + 550, 243}));  // on the circle is outside
  EXPECT_EQ(seatOf("the-throne").x, 2300);
  // An unknown realm gets the fall-back seat (1536, 1152) rather than an error.
  EXPECT_EQ(seatOf("nowhere").x, 1536);
  EXPECT_EQ(seatOf("nowhere").y, 1152);
  EXPECT_EQ(realmSeats().size(), 13u);
}

TEST(Terrain, LinkClassesFollowFromLinkCounts) {
  // Matched to the links by index, so reordering the link table means reordering this list.
  const char* expected[] = {"secondary", "secondary", "major",     "major",     "track",
                            "secondary", "major",     "major",     "secondary", "major",
                            "secondary", "secondary", "secondary", "track",     "track"};
  ASSERT_EQ(realmLinks().size(), 15u);
  for (std::size_t i = 0; i < 15; ++i) EXPECT_EQ(realmLinks()[i].linkClass, expected[i]) << i;
  EXPECT_EQ(realmLinks()[0].key(), "the-archives~autumnal-realm");
  for (const RealmLink& l : realmLinks()) {
    EXPECT_NE(l.from, "outer-drift");
    EXPECT_NE(l.to, "outer-drift");
  }
}

TEST(Coast, OutlineIsDeterministicAndClamped) {
  const auto& outline = plateCoast();
  ASSERT_EQ(outline.size(), 420u);
  for (const Point& p : outline) {
    // The limits are symmetric about the centre (2944, 1920): 66 + 5822 = 2 * 2944 and 66 + 3774 =
    // 2 * 1920.
    EXPECT_GE(p.x, 66);
    EXPECT_LE(p.x, 5822);
    EXPECT_GE(p.y, 66);
    EXPECT_LE(p.y, 3774);
  }
  // A fresh generator is needed, since one already drawn from would continue its sequence instead
  // of starting the same coast again.
  Random g = seededRandom(kWorldSeed);
  const auto again = buildCoast(g);
  for (std::size_t i = 0; i < outline.size(); ++i) EXPECT_EQ(again[i].x, outline[i].x);
  Random other = seededRandom(1);
  EXPECT_NE(buildCoast(other)[0].x, outline[0].x);
}

TEST(Coast, RaysThatMeetNoBlobEndSevenHundredOut) {
  const auto empty = castCoastRays({});
  ASSERT_EQ(empty.size(), 420u);
  for (const Point& p : empty) EXPECT_NEAR(std::hypot(p.x - 2944, p.y - 1920), 700, 1e-9);
  // One point straight east offers its projection to the eastward ray only; a point behind the
  // centre offers nothing.
  const auto east = castCoastRays({{2944 + 1000, 1920 + 30}, {2944 - 500, 1920}});
  // Ray 0 points east and 210, half of 420, points west. The projection drops the 30 sideways,
  // leaving 1000 rather than the full distance of about 1000.45.
  EXPECT_NEAR(east[0].x - 2944, 1000, 1e-9);
  EXPECT_NEAR(std::hypot(east[210].x - 2944, east[210].y - 1920), 500, 1e-9);
  EXPECT_NEAR(std::hypot(east[105].x - 2944, east[105].y - 1920), 700, 1e-9);
}

TEST(Coast, BandedLandTestEqualsThePlainTest) {
  const Coast coast(plateCoast());
  int land = 0, sea = 0;
  // The scan starts and ends 50 beyond the plate so that points outside it are compared too.
  for (double x = -50; x <= plateWidth + 50; x += 13.7)
    for (double y = -50; y <= plateHeight + 50; y += 11.3) {
      const bool banded = coast.onLand({x, y});
      EXPECT_EQ(banded, onLand({x, y}, plateCoast())) << x << "," << y;
      (banded ? land : sea)++;
    }
  // Points exactly at vertex heights, where band edges and crossings are most delicate.
  for (const Point& v : plateCoast())
    for (double dx : {-30.0, -0.5, 0.0, 0.5, 30.0})
      EXPECT_EQ(coast.onLand({v.x + dx, v.y}), onLand({v.x + dx, v.y}, plateCoast()));
  EXPECT_GT(land, 1000);
  EXPECT_GT(sea, 1000);
  EXPECT_TRUE(coast.onLand({2944, 1920}));
}

TEST(Coast, BeyondTheOutlineExtentIsSea) {
  const Coast coast(plateCoast());
  double top = 1e9, bottom = -1e9;
  for (const Point& p : plateCoast()) {
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  for (double x = 0; x <= plateWidth; x += 50) {
    EXPECT_FALSE(coast.onLand({x, top - 0.001}));
    EXPECT_FALSE(coast.onLand({x, bottom + 0.001}));
    // The lowest vertex height itself already counts as sea, while heights just inside depend on
    // the crossings.
    EXPECT_FALSE(coast.onLand({x, bottom}));
  }
  EXPECT_FALSE(Coast({}).onLand({0, 0}));
}

TEST(Coast, DistanceUsesEveryFifthPointAndRealmsTakePrecedence) {
  const Coast coast(plateCoast());
  const Point p5 = plateCoast()[5];
  EXPECT_EQ(coast.coastDistance(p5), 0);
  const Point p3 = plateCoast()[3];
  EXPECT_GT(coast.coastDistance(p3), 0);  // not a sampled point
  const std::vector<RealmInfluence> realms{{"thalrose", "thorn", 300}, {"dream-grove", "grove", 200}};
  // The first point lies under a realm's influence and takes that realm's biome; the second falls
  // back to the terrain's own class at its real coast distance.
  EXPECT_EQ(countrysideBiome({3860, 3100}, coast, realms), "thorn");
  EXPECT_EQ(countrysideBiome({1306, 1664}, coast, realms),
            std::string(biomeAt({1306, 1664}, coast.coastDistance({1306, 1664}))));
}
