/*
 * Checks that the seeded generator, the text hash, the range helpers and the lattice noise give
 * exact, repeatable numbers. Expected values come from literals, from random.json or from a second
 * generator started on the same seed. Doubles are compared with EXPECT_EQ, without a tolerance, so
 * even a reordered expression that rounds differently fails.
 */
#include <gtest/gtest.h>

#include "fixtures.hpp"
#include "ostmere/geometry.hpp"
#include "ostmere/terrain.hpp"

using namespace ostmere;

TEST(Random, WrittenReferenceValues) {
  Random a = seededRandom(0);
  EXPECT_EQ(a(), 0.26642920868471265);
  EXPECT_EQ(a(), 0.0003297457005828619);
  Random b = seededRandom(20260912);
  EXPECT_EQ(b(), 0.2859411621466279);
  EXPECT_EQ(b(), 0.5796769957523793);
  EXPECT_EQ(b(), 0.1911674167495221);
  EXPECT_EQ(hashString(""), 2166136261u);
  EXPECT_EQ(hashString("abc"), 440920331u);
}

TEST(Random, SequencesMatchFixture) {
  const auto f = loadFixture("random.json");
  for (const auto& s : f["sequences"]) {
    Random g = seededRandom(s["seed"].get<std::uint32_t>());
    for (const auto& v : s["values"]) EXPECT_EQ(g(), v.get<double>()) << "seed " << s["seed"];
  }
}

TEST(Random, HashesMatchFixtureIncludingNonAscii) {
  const auto f = loadFixture("random.json");
  for (const auto& h : f["hashes"])
    EXPECT_EQ(hashString(h["text"].get<std::string>()), h["hash"].get<std::uint32_t>()) << h["text"];
}

TEST(Random, MalformedUtf8HashesAsReplacementCharacter) {
  // The byte FF cannot occur in valid UTF-8, and EF BF BD is the encoding of U+FFFD, so both texts
  // must hash alike.
  EXPECT_EQ(hashString("a\xFF"), hashString("a\xEF\xBF\xBD"));
  EXPECT_EQ(hashString("\xE2\x82"), hashString("\xEF\xBF\xBD"));  // truncated sequence: one U+FFFD
}

TEST(Random, SameSeedSameSequenceAndGeneratorsIndependent) {
  Random a = seededRandom(hashString("range-the-spine"));
  Random b = seededRandom(hashString("range-the-spine"));
  Random other = seededRandom(hashString("forest-long-wood"));
  for (int i = 0; i < 100; ++i) {
    const double x = a();
    other();  // drawing from another generator never disturbs the first
    EXPECT_EQ(x, b());
  }
}

TEST(Random, RangeAndJitterFollowTheirDraws) {
  // Both generators start from seed 7, so h replays the draws that g makes inside the helpers.
  Random g = seededRandom(7), h = seededRandom(7);
  const double r = randRange(g, 3, 5);
  EXPECT_EQ(r, 3 + h() * 2);
  const double j = jitter(g, 4);
  const double d1 = h(), d2 = h();
  // Draws of 0.25 and 0.5, for example, would give (0.75 - 1) * 4 = -1.
  EXPECT_EQ(j, (d1 + d2 - 1) * 4);
  // Equal states show that the two helpers together took exactly three draws.
  EXPECT_EQ(g.state(), h.state());
}

TEST(Noise, LatticeHashAndValueNoiseMatchBrowserArithmetic) {
  const auto f = loadFixture("random.json");
  for (const auto& c : f["hashNoise"])
    EXPECT_EQ(hashNoise(c["ix"].get<std::int64_t>(), c["iy"].get<std::int64_t>()), c["value"].get<double>());
  for (const auto& c : f["valueNoise"])
    EXPECT_EQ(valueNoise(c["x"].get<double>(), c["y"].get<double>(), c["cell"].get<double>()),
              c["value"].get<double>());
}
