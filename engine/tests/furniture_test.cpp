// The plate's pen-drawn furniture: the frame's insets, the title's rules, where the workings circle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "ostmere/ostmere.hpp"
#include "path_numbers.hpp"
#include "scenes/furniture.hpp"

using namespace ostmere;

namespace {

// The on-curve points of a path written by smoothPath: the start and every third point after a " C ".
std::vector<Point> knots(const std::string& d) {
  const std::vector<double> nums = pathNumbers(d);
  std::vector<Point> out;
  if (nums.size() < 2) return out;
  out.push_back({nums[0], nums[1]});
  for (std::size_t i = 6; i + 1 < nums.size(); i += 6) out.push_back({nums[i], nums[i + 1]});
  return out;
}

Random keyed(const std::string& key) { return seededRandom(hashString(key)); }

}  // namespace

TEST(Furniture, FrameIsThreeHandRuledRectanglesAtTheirInsetsOnThePaper) {
  const std::vector<Stroke> frame = plateFrame();
  ASSERT_EQ(frame.size(), 3u);
  const double insets[] = {34, 46, 53}, widths[] = {2.4, 0.7, 0.5}, opacities[] = {0.6, 0.32, 0.16};
  for (int k = 0; k < 3; ++k) {
    const Stroke& s = frame[k];
    EXPECT_EQ(s.w, widths[k]);
    EXPECT_EQ(s.o, opacities[k]);
    ASSERT_GE(s.d.size(), 2u);
    EXPECT_EQ(s.d.substr(s.d.size() - 2), " Z");
    const double a = insets[k], right = 5888 - a, bottom = 3840 - a;
    // Every point the path passes through lies on its rectangle's edges, within the jitter.
    const std::vector<Point> on = knots(s.d);
    ASSERT_GT(on.size(), 8u);
    for (const Point& p : on) {
      const double off =
          std::min({std::abs(p.x - a), std::abs(p.x - right), std::abs(p.y - a), std::abs(p.y - bottom)});
      EXPECT_LE(off, 1.65) << k << " " << p.x << "," << p.y;
    }
    // It starts at its first corner and turns at the other three.
    EXPECT_NEAR(on.front().x, a, 0.45);
    EXPECT_NEAR(on.front().y, a, 0.45);
    for (const Point c : {Point{right, a}, Point{right, bottom}, Point{a, bottom}}) {
      bool met = false;
      for (const Point& p : on) met = met || (std::abs(p.x - c.x) <= 1.65 && std::abs(p.y - c.y) <= 1.65);
      EXPECT_TRUE(met) << k << " corner " << c.x << "," << c.y;
    }
    // The edges only bow: no control point swings the curve more than a few units off its rectangle.
    const std::vector<double> nums = pathNumbers(s.d);
    for (std::size_t i = 0; i + 1 < nums.size(); i += 2) {
      EXPECT_GE(nums[i], a - 20);
      EXPECT_LE(nums[i], right + 20);
      EXPECT_GE(nums[i + 1], a - 20);
      EXPECT_LE(nums[i + 1], bottom + 20);
    }
  }
}

TEST(Furniture, TitleRulesAndOrnamentInTheirOrderAndLooks) {
  const AtlasTitleStrokes t = atlasTitle();
  ASSERT_EQ(t.rules.size(), 3u);
  const double ys[] = {114, 122, 234}, halves[] = {560, 520, 430}, widths[] = {2.2, 0.8, 1.2},
               opacities[] = {0.7, 0.4, 0.5};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(t.rules[k].w, widths[k]);
    EXPECT_EQ(t.rules[k].o, opacities[k]);
    const std::vector<Point> on = knots(t.rules[k].d);
    ASSERT_EQ(on.size(), 3u);
    EXPECT_NEAR(on[0].x, 2944 - halves[k], 0.45);
    EXPECT_NEAR(on[2].x, 2944 + halves[k], 0.45);
    for (const Point& p : on) EXPECT_NEAR(p.y, ys[k], 1.65);
  }
  // The circle first, then the short rules from 130 to 16 units either side of it.
  ASSERT_EQ(t.ornament.size(), 3u);
  EXPECT_EQ(t.ornament[0].w, 1.2);
  Random g = keyed("atlas-title");
  for (int k = 0; k < 3; ++k) jitterPoints({{0, 0}, {0, 0}, {0, 0}}, g, 1.6);
  EXPECT_EQ(t.ornament[0].d, scribbleCircle(2944, 360, 9, g, 1)[0]);
  const std::vector<Point> left = knots(t.ornament[1].d), right = knots(t.ornament[2].d);
  ASSERT_EQ(left.size(), 2u);
  EXPECT_NEAR(left[0].x, 2814, 0.3);
  EXPECT_NEAR(left[1].x, 2928, 0.3);
  EXPECT_NEAR(right[0].x, 2960, 0.3);
  EXPECT_NEAR(right[1].x, 3074, 0.3);
  EXPECT_EQ(t.ornament[1].w, 1);
}

TEST(Furniture, CartoucheIsAPaperPanelUnderTheWholeTitleBlockInsideTheFrame) {
  const std::vector<Stroke> c = titleCartouche();
  ASSERT_EQ(c.size(), 3u);
  // The paper first, then its inked edge along the same line, then the finer rule inside.
  EXPECT_TRUE(c[0].occlude);
  EXPECT_EQ(c[1].d, c[0].d);
  EXPECT_FALSE(c[1].occlude);
  EXPECT_EQ(c[1].w, 1.6);
  EXPECT_EQ(c[2].w, 0.6);
  EXPECT_EQ(c[0].d.substr(c[0].d.size() - 2), " Z");
  EXPECT_EQ(c[2].d.substr(c[2].d.size() - 2), " Z");
  // Its on-curve points hold the title block: wider than the longest rule (half-length 560), above the
  // top rule (y 114) and below the ornament (y 360, radius 9), and inside the frame's inner rule (53).
  const std::vector<Point> edge = knots(c[0].d);
  ASSERT_GT(edge.size(), 20u);
  double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
  for (const Point& p : edge) {
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  EXPECT_LT(left, 2944 - 560 - 20);
  EXPECT_GT(right, 2944 + 560 + 20);
  EXPECT_LT(top, 114 - 20);
  EXPECT_GT(bottom, 369 + 10);
  EXPECT_GT(top, 53 + 10);
  // Like the frame, a rectangle whose edges only bow: every knot lies on one of its four sides.
  for (const Point& p : edge) {
    const double off = std::min({std::abs(p.x - 2344), std::abs(p.x - 3544), std::abs(p.y - 78), std::abs(p.y - 394)});
    EXPECT_LE(off, 1.65) << p.x << "," << p.y;
  }
  EXPECT_EQ(titleCartouche()[2].d, c[2].d);
}

TEST(Furniture, WorkingsCircleOnlyTheAnchorsWhoseDrawIsAtLeastAHalf) {
  const std::vector<Point> anchors = {{1200, 900}, {3100, 1500}, {4700, 2600}, {900, 2900}, {2500, 600}, {5200, 1100}};
  const std::vector<Stroke> marks = workings(anchors);

  // Replay the generator: one draw per anchor decides, a further draw sizes the circle.
  Random g = keyed("workings");
  std::vector<std::string> circles;
  int skipped = 0;
  for (const Point& a : anchors) {
    if (g() < 0.5) {
      ++skipped;
      continue;
    }
    const double r = 130 + 60 * g();
    circles.push_back(scribbleCircle(a.x, a.y, r, g, 1)[0]);
  }
  ASSERT_GT(skipped, 0);  // the case must show both sides of the rule
  ASSERT_FALSE(circles.empty());
  ASSERT_EQ(marks.size(), circles.size() + 4 + 2 + 2);
  for (std::size_t i = 0; i < circles.size(); ++i) {
    EXPECT_EQ(marks[i].d, circles[i]);
    EXPECT_EQ(marks[i].w, 0.5);
    EXPECT_EQ(marks[i].o, 0.14);
  }
  // Four guide lines across the plate.
  const double ys[] = {768, 1536, 2304, 3072};
  for (int k = 0; k < 4; ++k) {
    const Stroke& s = marks[circles.size() + k];
    EXPECT_EQ(s.w, 0.4);
    EXPECT_EQ(s.o, 0.075);
    const std::vector<Point> on = knots(s.d);
    ASSERT_EQ(on.size(), 2u);
    EXPECT_NEAR(on[0].x, 60, 0.45);
    EXPECT_NEAR(on[1].x, 5828, 0.45);
    EXPECT_NEAR(on[0].y, ys[k], 0.45);
  }
  // The crossed-out circle: two passes, then two strokes across it.
  const std::size_t tail = circles.size() + 4;
  EXPECT_EQ(marks[tail].w, 0.6);
  EXPECT_EQ(marks[tail + 1].o, 0.2);
  EXPECT_EQ(marks[tail + 2].w, 1);
  EXPECT_EQ(marks[tail + 3].o, 0.3);
  EXPECT_NEAR(knots(marks[tail + 3].d)[0].y, 2068, 0.4);

  // No territories: only the guide lines and the crossed-out circle.
  EXPECT_EQ(workings({}).size(), 8u);
}

TEST(Furniture, SameRequestSameDrawingAndFiveBucketedLists) {
  const std::string request = R"({"anchors":[[1200,900],[3100,1500],[4700,2600]]})";
  const ResultBytes a = answer("furniture", request), b = answer("furniture", request);
  ASSERT_EQ(a.size(), b.size());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(a.data()), a.size()),
            std::string(reinterpret_cast<const char*>(b.data()), b.size()));
  ResultReader r(a);
  ASSERT_TRUE(r.ok());
  const std::vector<Stroke> frame = r.strokes(), rules = r.strokes(), ornament = r.strokes(), marks = r.strokes();
  const std::vector<Stroke> cartouche = r.strokes();
  EXPECT_TRUE(r.atEnd());
  // One bucket per look and cell: three frame widths, three rule widths; the circle, and the two short
  // rules on either side of the cell line at x 2944.
  EXPECT_EQ(frame.size(), 3u);
  EXPECT_EQ(rules.size(), 3u);
  EXPECT_EQ(ornament.size(), 3u);
  EXPECT_FALSE(marks.empty());
  // The cartouche's paper comes first (occluders lead), then its two inked rules.
  ASSERT_EQ(cartouche.size(), 3u);
  EXPECT_TRUE(cartouche[0].occlude);
  EXPECT_FALSE(cartouche[1].occlude);
  // The plate style's tone: 0.6 x 0.96 quantised to 25 steps.
  EXPECT_DOUBLE_EQ(frame[0].o, 0.56);
  EXPECT_FALSE(ResultReader(answer("furniture", "[1]")).ok());
}
