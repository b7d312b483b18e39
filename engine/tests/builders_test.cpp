/*
 * Tests the path builders on small shapes whose results can be worked out by hand, and on whole
 * paths from a shared fixture sent through answer. Random builders are checked in two ways: a
 * second generator with the same seed replays the expected draws, or the generator's state before
 * and after a call is turned into a number of draws. That number matters because one extra draw
 * shifts everything the same generator yields later.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "fixtures.hpp"
#include "ostmere/result.hpp"

using namespace ostmere;

namespace {
// Number of draws between two generator states: each draw adds the Mulberry32 increment.
std::uint32_t drawsBetween(std::uint32_t before, std::uint32_t after) {
  std::uint32_t inverse = 0x6D2B79F5u;  // Newton iteration for the inverse of an odd number mod 2^32
  // An odd number is its own inverse mod 8, so the start has 3 correct bits. Each round doubles
  // them, which passes 32 well within five rounds.
  for (int i = 0; i < 5; ++i) inverse *= 2 - 0x6D2B79F5u * inverse;
  // Unsigned subtraction wraps, so the count stays right when the state has overflowed between the
  // two readings.
  return (after - before) * inverse;
}
}  // namespace

TEST(Builders, WholePathsMatchTheJavaScriptReference) {
  const auto f = loadFixture("paths.json");
  for (const auto& c : f["cases"]) {
    auto request = c;
    // The fixture keeps the answer beside the inputs; it is removed so that the request holds
    // inputs only.
    request.erase("expected");
    const ResultBytes bytes = answer("builder", request.dump());
    ResultReader r(bytes);
    ASSERT_TRUE(r.ok()) << r.rawText();
    EXPECT_EQ(r.texts(), c["expected"].get<std::vector<std::string>>()) << request.dump();
  }
}

TEST(Resample, CarriesTheRemainderAcrossSegments) {
  // The first segment uses 3 of the step of 4, so the next sample lies 1 into the second segment,
  // at x = 4. After 8 the end point 10 is added although it is only 2 further on.
  const auto out = resample({{0, 0}, {3, 0}, {10, 0}}, 4);
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[1].x, 4);
  EXPECT_EQ(out[2].x, 8);
  EXPECT_EQ(out[3].x, 10);
}

TEST(Resample, DegenerateInputs) {
  EXPECT_TRUE(resample({}, 5).empty());
  const auto one = resample({{2, 3}}, 5);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].x, 2);
  const auto same = resample({{1, 1}, {1, 1}, {1, 1}}, 5);
  ASSERT_EQ(same.size(), 2u);  // first and last
  const auto exact = resample({{0, 0}, {10, 0}}, 5);
  ASSERT_EQ(exact.size(), 4u);  // 0, 5, 10 as a sample, 10 again as the closing point
  EXPECT_EQ(exact[2].x, 10);
  EXPECT_EQ(exact[3].x, 10);
  EXPECT_EQ(resample({{0, 0}, {10, 0}}, 0).size(), 2u);  // a step that cannot advance
}

TEST(JitterPoints, EndsMoveAQuarterAndDrawFourPerPoint) {
  Random g = seededRandom(3), h = seededRandom(3);
  const auto out = jitterPoints({{0, 0}, {5, 5}, {10, 0}}, g, 2);
  // Separate variables fix the order of the draws, x before y and point by point. Calls placed
  // together as function arguments could run in either order.
  const double ax = jitter(h, 0.5), ay = jitter(h, 0.5);
  const double bx = jitter(h, 2), by = jitter(h, 2);
  const double cx = jitter(h, 0.5), cy = jitter(h, 0.5);
  EXPECT_EQ(out[0].x, ax);
  EXPECT_EQ(out[0].y, ay);
  EXPECT_EQ(out[1].x, 5 + bx);
  EXPECT_EQ(out[1].y, 5 + by);
  EXPECT_EQ(out[2].x, 10 + cx);
  EXPECT_EQ(out[2].y, cy);
  Random s = seededRandom(4), t = seededRandom(4);
  const auto single = jitterPoints({{1, 1}}, s, 8);
  // A lone point counts as an end, so its amplitude is a quarter of 8.
  EXPECT_EQ(single[0].x, 1 + jitter(t, 2));
}

TEST(SmoothPath, OneAndTwoPoints) {
  EXPECT_EQ(smoothPath({{1, 1}}), "");
  EXPECT_EQ(smoothPath({{1, 1}}, true), "");
  const std::string open = smoothPath({{0, 0}, {6, 6}});
  // Control points lie a sixth of the way along the line between a point's neighbours, and an open
  // end stands in for its missing neighbour: 0 + 6/6 = 1 and 6 - 6/6 = 5.
  EXPECT_EQ(open, "M 0.0 0.0 C 1.0 1.0, 5.0 5.0, 6.0 6.0");
  const std::string closed = smoothPath({{0, 0}, {6, 6}}, true);
  // In a closed ring of two, both neighbours of a point are the same point, so the offset is zero
  // and the control points fall on the ends.
  EXPECT_EQ(closed, "M 0.0 0.0 C 0.0 0.0, 6.0 6.0, 6.0 6.0 C 6.0 6.0, 0.0 0.0, 0.0 0.0 Z");
}

TEST(TaperedStroke, FewerThanTwoPointsIsEmpty) {
  Random g = seededRandom(1);
  EXPECT_EQ(taperedStroke({{1, 1}}, g, 1, 3), "");
  const std::string d = taperedStroke({{0, 0}, {40, 0}}, g, 1, 3);
  EXPECT_EQ(d.rfind("M ", 0), 0u);
  EXPECT_NE(d.find(" L "), std::string::npos);
  // The result is a closed outline rather than an open line.
  EXPECT_EQ(d.substr(d.size() - 2), " Z");
}

TEST(HatchFill, SliverAndDegenerateShapesGiveNothing) {
  Random g = seededRandom(1);
  // 2 units across against a 7-unit spacing: every pair is under 0.35 spacing.
  EXPECT_TRUE(hatchFill({{0, 0}, {2, 0}, {2, 200}, {0, 200}}, g, HatchOptions{0, 7}).empty());
  // Zero area: the bounding box has no height; nothing divides by zero.
  EXPECT_TRUE(hatchFill({{0, 0}, {50, 0}, {100, 0}}, g).empty());
  EXPECT_TRUE(hatchFill({{0, 0}, {50, 0}}, g).empty());
}

TEST(HatchFill, DensityAtMostTwoHundredthsDrawsNothing) {
  Random g = seededRandom(5);
  const std::uint32_t before = g.state();
  HatchOptions o;
  o.density = [](double, double) { return 0.02; };
  EXPECT_TRUE(hatchFill({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, g, o).empty());
  // Places refused for their density take no random values, so blank areas don't shift later
  // drawing.
  EXPECT_EQ(g.state(), before);
}

TEST(HatchFill, LongRunsAreCutToMaxLength) {
  Random g = seededRandom(8);
  HatchOptions o;
  // Angle 0 makes the hatch lines run along x, so x1 - x0 below measures their length.
  o.angle = 0;
  o.maxLength = 20;
  o.skip = 0;
  for (const std::string& d : hatchFill({{0, 0}, {300, 0}, {300, 30}, {0, 30}}, g, o)) {
    double x0, y0, cx, cy, x1, y1;
    // All six values must be read before they are used, as the variables start uninitialised.
    ASSERT_EQ(std::sscanf(d.c_str(), "M %lf %lf Q %lf %lf %lf %lf", &x0, &y0, &cx, &cy, &x1, &y1), 6) << d;
    EXPECT_LE(x1 - x0, 20.2);
  }
}

TEST(ScatterInPolygon, SliverNeverReturnsMoreAndStopsAfterFourteenTimesCount) {
  Random g = seededRandom(9);
  const std::uint32_t before = g.state();
  const auto pts = scatterInPolygon({{0, 0}, {100, 0}, {50, 0}}, g, 10);  // no area at all
  EXPECT_TRUE(pts.empty());
  // No point can fall inside, so every try is used up: 14 x 10 tries with two draws each, 280 in
  // all.
  EXPECT_EQ(drawsBetween(before, g.state()), 14u * 10u * 2u);
  Random h = seededRandom(10);
  const auto thin = scatterInPolygon({{0, 0}, {100, 0}, {100, 1}, {0, 1.5}}, h, 25);
  EXPECT_LE(thin.size(), 25u);
  for (const Point& p : thin) EXPECT_TRUE(pointInPolygon(p, {{0, 0}, {100, 0}, {100, 1}, {0, 1.5}}));
}

TEST(ScatterInPolygon, StopsEarlyWhenCountReached) {
  Random g = seededRandom(11);
  const auto pts = scatterInPolygon({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, g, 30);
  EXPECT_EQ(pts.size(), 30u);
}

TEST(SketchStroke, OvershootExtendsAlongTheLastSegment) {
  Random g = seededRandom(2);
  SketchOptions o;
  o.overshoot = 10;
  // With jitter and spread at 0 the coordinates are exact, so the end can be checked as 10 + 10 =
  // 20.
  o.jitter = 0;
  o.passSpread = 0;
  o.passes = 3;
  const auto paths = sketchStroke({{0, 0}, {10, 0}}, g, o);  // samples 0, 9, 10: last segment 1 long
  ASSERT_EQ(paths.size(), 3u);
  EXPECT_NE(paths[0].find(", 20.0 0.0"), std::string::npos) << paths[0];
  // A sample on the last point leaves a zero-length last segment; it counts as 1, so the end
  // stays put rather than turning into NaN.
  const auto still = sketchStroke({{0, 0}, {9, 0}}, g, o);
  EXPECT_EQ(still[0].substr(still[0].size() - 7), "9.0 0.0");
  SketchOptions none;
  none.passes = 0;  // at least one pass is always drawn
  EXPECT_EQ(sketchStroke({{0, 0}, {9, 0}}, g, none).size(), 1u);
}

TEST(BlobOutline, DrawsSixPlusTwoPerPointAndScribbleFiftyTwoPerPass) {
  Random g = seededRandom(12);
  std::uint32_t before = g.state();
  const auto ring = blobOutline(0, 0, 10, g, {20, 0.3, 1});
  EXPECT_EQ(ring.size(), 20u);
  EXPECT_EQ(drawsBetween(before, g.state()), 6u + 2u * 20u);
  // Read again so that the 46 draws of the outline aren't counted towards the scribble, which
  // should take 3 x 52 = 156.
  before = g.state();
  const auto passes = scribbleCircle(0, 0, 5, g, 3);
  EXPECT_EQ(passes.size(), 3u);
  EXPECT_EQ(drawsBetween(before, g.state()), 3u * (2u + 25u * 2u));
}
