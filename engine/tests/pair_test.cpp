// Two whole artifacts lying together in their ring: one generator for the whole picture, and the
// "pair" entry that carries it to the page.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "fixtures.hpp"
#include "ostmere/bucket.hpp"
#include "ostmere/ostmere.hpp"
#include "ostmere/scenes.hpp"
#include "scenes/drawers.hpp"

using namespace ostmere;

namespace {

Random keyed(const std::string& key) { return seededRandom(hashString(key)); }

std::vector<std::string> pathsOf(const std::vector<Stroke>& strokes) {
  std::vector<std::string> out;
  for (const Stroke& s : strokes) out.push_back(s.d);
  return out;
}

PairStrokes drawPair(const std::string& key, const PairArtifact& a, const PairArtifact& b, bool closed) {
  Random g = keyed(key);
  return pairDrawing(a, b, pairDefaultSize, pairDefaultRadius, closed, g);
}

// The first two numbers after the path's "M" and the last two numbers of the path.
std::pair<Point, Point> ends(const std::string& d) {
  std::istringstream in(d);
  std::string tok;
  std::vector<double> nums;
  while (in >> tok)
    if (tok != "M" && tok != "L") nums.push_back(std::stod(tok));
  return {{nums[0], nums[1]}, {nums[nums.size() - 2], nums.back()}};
}

const PairArtifact kCrown{"broken-crown", 5}, kBell{"fog-bell", 3};

}  // namespace

TEST(PairDrawing, EveryPartContinuesTheOneGenerator) {
  const PairStrokes pair = drawPair("key-x-pair", kCrown, kBell, true);
  // Redrawn part by part from one generator, in the picture's order, it is the same picture.
  Random g = keyed("key-x-pair");
  EXPECT_EQ(pathsOf(pair.first), pathsOf(wholeDrawing(kCrown.form, kCrown.count, pairDefaultSize, g)));
  EXPECT_EQ(pathsOf(pair.second), pathsOf(wholeDrawing(kBell.form, kBell.count, pairDefaultSize, g)));
  EXPECT_EQ(pair.ring, scribbleCircle(0, 0, pairDefaultRadius, g, 2));
  ASSERT_EQ(pair.spokes.size(), 3u);
  ASSERT_EQ(pair.hub.size(), 1u);
  // The second artifact is not drawn from a fresh generator of its own.
  Random fresh = keyed("key-x-pair");
  EXPECT_NE(pathsOf(pair.second), pathsOf(wholeDrawing(kBell.form, kBell.count, pairDefaultSize, fresh)));

  const PairStrokes again = drawPair("key-x-pair", kCrown, kBell, true);
  EXPECT_EQ(pathsOf(again.first), pathsOf(pair.first));
  EXPECT_EQ(pathsOf(again.second), pathsOf(pair.second));
  EXPECT_EQ(again.ring, pair.ring);
  EXPECT_EQ(again.spokes, pair.spokes);
  EXPECT_EQ(again.hub, pair.hub);
  EXPECT_NE(drawPair("key-y-pair", kCrown, kBell, true).ring, pair.ring);
}

TEST(PairDrawing, ClosingAddsStrokesAfterTheRingOnly) {
  const PairStrokes open = drawPair("key-x-pair", kCrown, kBell, false);
  const PairStrokes closed = drawPair("key-x-pair", kCrown, kBell, true);
  EXPECT_EQ(pathsOf(open.first), pathsOf(closed.first));
  EXPECT_EQ(pathsOf(open.second), pathsOf(closed.second));
  ASSERT_EQ(open.ring.size(), 1u);
  ASSERT_EQ(closed.ring.size(), 2u);
  EXPECT_EQ(open.ring[0], closed.ring[0]);
  EXPECT_TRUE(open.spokes.empty());
  EXPECT_TRUE(open.hub.empty());
}

TEST(PairDrawing, SpokesCrossTheRingAndTheHubSitsAtTheCentre) {
  const double r = pairDefaultRadius;
  const PairStrokes pair = drawPair("key-x-pair", kCrown, kBell, true);
  const double angles[] = {0.4, 0.4 + 2 * M_PI / 3, 0.4 + 4 * M_PI / 3};
  for (int i = 0; i < 3; ++i) {
    const auto [from, to] = ends(pair.spokes[i]);
    // End points move by at most a quarter of the jitter, then a twentieth for the written decimal.
    EXPECT_NEAR(from.x, 1.18 * r * std::cos(angles[i]), 0.18) << i;
    EXPECT_NEAR(from.y, 1.18 * r * std::sin(angles[i]), 0.18) << i;
    EXPECT_NEAR(to.x, -0.36 * r * std::cos(angles[i]), 0.18) << i;
    EXPECT_NEAR(to.y, -0.36 * r * std::sin(angles[i]), 0.18) << i;
  }
  const Point start = ends(pair.hub[0].substr(0, pair.hub[0].find(" C "))).first;
  EXPECT_NEAR(std::hypot(start.x, start.y), 0.2 * r, 0.2 * r * 0.05 + 0.05);
}

TEST(PairDrawing, UnknownFormsDrawPrisms) {
  const PairStrokes unknown = drawPair("key-x-pair", {"no-such-form", 4}, {"", 2}, false);
  const PairStrokes prisms = drawPair("key-x-pair", {"faceted-key", 4}, {"faceted-key", 2}, false);
  EXPECT_EQ(pathsOf(unknown.first), pathsOf(prisms.first));
  EXPECT_EQ(pathsOf(unknown.second), pathsOf(prisms.second));
  EXPECT_EQ(unknown.ring, prisms.ring);
}

TEST(SceneRequests, PairRequestCarriesThePictureWithTheArtifactsShare) {
  const char* request =
      R"({"key":"key-x-pair","first":{"form":"broken-crown","count":5},"second":{"form":"fog-bell","count":3},)"
      R"("closed":true,"weight":1.05,"tone":1})";
  ResultReader r(answer("pair", request));
  ASSERT_TRUE(r.ok()) << r.rawText();
  const auto first = r.strokes(), second = r.strokes();
  const auto ring = r.texts(), spokes = r.texts(), hub = r.texts();
  EXPECT_TRUE(r.atEnd());

  const PairStrokes direct = drawPair("key-x-pair", kCrown, kBell, true);
  EXPECT_EQ(ring, direct.ring);
  EXPECT_EQ(spokes, direct.spokes);
  EXPECT_EQ(hub, direct.hub);
  // The artifacts arrive merged, at 0.8 of the weighted width and 0.4 of the opacity.
  const auto expected = occludersFirst(bucketStrokes(direct.first, 1.05 * pairArtifactWidth, pairArtifactOpacity));
  ASSERT_EQ(first.size(), expected.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].d, expected[i].d);
    EXPECT_EQ(first[i].w, expected[i].w);
    EXPECT_EQ(first[i].o, expected[i].o);
  }
  for (const Stroke& s : second) EXPECT_LE(s.o, 0.4);
  ASSERT_FALSE(second.empty());

  // Defaults: open, the journal's size and radius, nothing missing from a bare request.
  ResultReader bare(answer("pair", R"({"key":"key-x-pair"})"));
  ASSERT_TRUE(bare.ok()) << bare.rawText();
  EXPECT_FALSE(bare.strokes().empty());
  EXPECT_FALSE(bare.strokes().empty());
  EXPECT_EQ(bare.texts().size(), 1u);
  EXPECT_TRUE(bare.texts().empty());
  EXPECT_TRUE(bare.texts().empty());

  ResultReader bad(answer("pair", "[1]"));
  EXPECT_FALSE(bad.ok());
}

// The fixture's pair requests drawn natively must match its digest, which the site's test checks
// against the WebAssembly module.
TEST(SceneRequests, NativePairsMatchTheSharedDigest) {
  const nlohmann::json fx = loadFixture("scenes.json");
  std::string text;
  for (const nlohmann::json& request : fx["pairs"]) {
    ResultReader r(answer("pair", request.dump()));
    ASSERT_TRUE(r.ok()) << r.rawText();
    for (int k = 0; k < 2; ++k)
      for (const Stroke& s : r.strokes()) text += s.d + "\n";
    for (int k = 0; k < 3; ++k)
      for (const std::string& d : r.texts()) text += d + "\n";
  }
  EXPECT_EQ(sha256Hex(text), fx["pairDigest"].get<std::string>());
}
