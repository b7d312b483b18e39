#include <gtest/gtest.h>

#include "fixtures.hpp"
#include "ostmere/geometry.hpp"

using namespace ostmere;

// The plate view's TypeScript twin of the land test reads the same fixture.
TEST(Land, EvenOddTestMatchesFixture) {
  const auto f = loadFixture("land.json");
  std::vector<Point> ring;
  for (const auto& p : f["ring"]) ring.push_back({p["x"].get<double>(), p["y"].get<double>()});
  ASSERT_GE(ring.size(), 3u);
  for (const auto& p : f["points"])
    EXPECT_EQ(pointInPolygon({p["x"].get<double>(), p["y"].get<double>()}, ring), p["inside"].get<bool>())
        << p["x"] << ", " << p["y"];
}
