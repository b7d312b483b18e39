/*
 * Pins how coordinates become text and how the numeric helpers behave. formatCoord is checked
 * against the shared fixture and a few hard cases, appendPoint builds on that text, and
 * roundHalfUp and the trigonometry stand apart.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "fixtures.hpp"
#include "ostmere/geometry.hpp"

using namespace ostmere;

TEST(Format, EveryFixtureCaseMatchesToFixed) {
  const auto f = loadFixture("format.json");
  ASSERT_GT(f["cases"].size(), 100u);
  for (const auto& c : f["cases"]) {
    const std::string v = c["value"].get<std::string>();
    double value = std::strtod(v.c_str(), nullptr);
    if (v == "Infinity") value = INFINITY;
    if (v == "-Infinity") value = -INFINITY;
    EXPECT_EQ(formatCoord(value), c["text"].get<std::string>()) << "value " << v;
  }
}

// Ties go away from zero. The sign survives rounding, so -0.01 gives "-0.0", but a true negative
// zero loses it.
TEST(Format, TiesSmallNegativesAndZero) {
  const std::pair<double, const char*> cases[] = {
      {0.25, "0.3"}, {-0.25, "-0.3"}, {-0.01, "-0.0"}, {-0.0, "0.0"}, {0.0, "0.0"}, {-0.05000000000000001, "-0.1"},
  };
  for (const auto& [v, s] : cases) EXPECT_EQ(formatCoord(v), s) << v;
}

TEST(Format, PointsAreWrittenXSpaceY) {
  std::string s;
  appendPoint(s, {1.25, -3.04});
  EXPECT_EQ(s, "1.3 -3.0");
}

TEST(RoundHalfUp, MatchesMathRound) {
  EXPECT_EQ(roundHalfUp(2.5), 3);
  EXPECT_EQ(roundHalfUp(-2.5), -2);
  // Adding 0.5 to this value rounds to 1.0 in double arithmetic, so a plain floor(x + 0.5) would
  // return 1.
  EXPECT_EQ(roundHalfUp(0.49999999999999994), 0);
  EXPECT_EQ(roundHalfUp(1.4999), 1);
}

TEST(Trig, WithinAnUlpOfTheLibrary) {
  for (int i = -20000; i <= 20000; ++i) {
    const double x = i * 0.0137;
    EXPECT_NEAR(ostmere::sin(x), std::sin(x), 2.3e-16 * std::max(1.0, std::fabs(std::sin(x)))) << x;
    EXPECT_NEAR(ostmere::cos(x), std::cos(x), 2.3e-16 * std::max(1.0, std::fabs(std::cos(x)))) << x;
  }
}
