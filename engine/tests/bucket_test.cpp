// Stroke merging and plate tiling: keys, quantising, cells, the split of long paths, tile clamping.
#include <gtest/gtest.h>

#include "ostmere/bucket.hpp"

using namespace ostmere;

namespace {
// Sets just the fields these tests vary; with both flags left out it makes a plain line.
Stroke stroke(std::string d, double w, double o, bool fill = false, bool occlude = false) {
  Stroke s;
  s.d = std::move(d);
  s.w = w;
  s.o = o;
  s.fill = fill;
  s.occlude = occlude;
  return s;
}
}  // namespace

TEST(Bucket, KeysNameLookWidthOpacityAndCell) {
  const auto b = bucketStrokes({stroke("M 3000 1500 L 3010 1500", 1.1, 1), stroke("M 10 10 l 0 0", 0, 0.5),
                                stroke("M 5 5 L 6 6", 2, 1, false, true), stroke("M 1500 5 L 7 7", 1.04, 0.5, true)},
                               1, 0.96);
  ASSERT_EQ(b.size(), 4u);
  EXPECT_EQ(b[0].key, "s-1.1-0.96-2.1");
  EXPECT_FALSE(b[0].fill);
  // A stroke of width 0 without the fill flag is drawn as a fill.
  EXPECT_EQ(b[1].key, "f-0-0.48-0.0");
  EXPECT_TRUE(b[1].fill);
  EXPECT_EQ(b[1].w, 0);
  EXPECT_EQ(b[2].key, "o-2-0.96-0.0");
  EXPECT_TRUE(b[2].occlude);
  EXPECT_FALSE(b[2].fill);
  // The fill flag makes a fill whatever the width.
  EXPECT_EQ(b[3].key, "f-0-0.48-1.0");
  EXPECT_EQ(b[3].w, 0);
}

TEST(Bucket, OpacityIsQuantisedAndNeverBelowTheFloor) {
  // Opacity times tone is rounded to steps of 1/25: 0.5 x 25 = 12.5 goes up to 13, which is 0.52,
  // and 0.98 x 0.96 = 0.9408 lands on 24/25. 1.4 x 0.96 is capped at 1, and what would round to 0
  // becomes 0.02.
  struct Case {
    double o, tone, expected;
  } cases[] = {{0.01, 1, 0.02}, {0, 1, 0.02}, {0.98, 0.96, 0.96}, {1.4, 0.96, 1}, {0.5, 1, 0.52}, {1, 1, 1}};
  for (const Case& c : cases) {
    const auto b = bucketStrokes({stroke("M 1 1 L 2 2", 1, c.o)}, 1, c.tone);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_DOUBLE_EQ(b[0].o, c.expected) << c.o << " x " << c.tone;
    EXPECT_EQ(b[0].key, "s-1-" + shortestNumber(c.expected) + "-0.0");
  }
  // Width is weighted and rounded to a tenth: 0.55 x 2 = 1.1.
  EXPECT_EQ(bucketStrokes({stroke("M 1 1 L 2 2", 0.55, 1)}, 2, 1)[0].key, "s-1.1-1-0.0");
}

TEST(Bucket, MergesOnlyWithinOneCellInFirstOccurrenceOrder) {
  const auto b = bucketStrokes(
      {stroke("M 100 100 L 1 1", 1, 1), stroke("M 1500 100 L 1 1", 1, 1), stroke("M 1471.9,50 L 1 1", 1, 1),
       stroke("M -5 -5 L 1 1", 1, 1), stroke("L 9 9", 1, 1), stroke("", 1, 1)},
      1, 1);
  // Six strokes give three buckets: the first, third and fifth share cell 0.0, and the empty path
  // adds nothing, not even a space.
  ASSERT_EQ(b.size(), 3u);
  EXPECT_EQ(b[0].key, "s-1-1-0.0");
  EXPECT_EQ(b[0].d, "M 100 100 L 1 1 M 1471.9,50 L 1 1 L 9 9");  // a path without a start point counts as cell 0.0
  EXPECT_EQ(b[1].key, "s-1-1-1.0");
  // Cells round down rather than towards zero, so -5 falls in cell -1 instead of joining cell 0.
  EXPECT_EQ(b[2].key, "s-1-1--1.-1");
}

TEST(Bucket, LongPathsSplitBeforeAnMIntoPiecesWithinTheLimit) {
  std::vector<Stroke> many;
  std::string joined;
  for (int i = 0; i < 3000; ++i) {
    // x stays below 1000 and the look never changes, so all 3000 strokes belong to one bucket and
    // only the length limit can divide it.
    many.push_back(stroke("M " + std::to_string(i % 1000) + " 20 l 1.5 0", 0.6, 0.5));
    joined += (i ? " " : "") + many.back().d;
  }
  const auto b = bucketStrokes(many, 1, 1);
  ASSERT_GT(b.size(), 1u);
  std::string rejoined;
  for (std::size_t i = 0; i < b.size(); ++i) {
    // Pieces of a split bucket carry "~" and a number from 0, which keeps their keys distinct.
    EXPECT_EQ(b[i].key, "s-0.6-0.52-0.0~" + std::to_string(i));
    EXPECT_LE(b[i].d.size(), bucketPathLimit);
    EXPECT_EQ(b[i].d.rfind("M ", 0), 0u);
    rejoined += (i ? " " : "") + b[i].d;
  }
  // Putting one space between the pieces restores the full path, so a cut loses and reorders
  // nothing.
  EXPECT_EQ(rejoined, joined);
  // A piece is closed only when the next part would take it past the limit.
  EXPECT_GT(b[0].d.size() + 1 + std::string("M 999 20 l 1.5 0").size(), bucketPathLimit);

  // A path with a single M offers no place to cut, so it stays whole past the limit and its key
  // gets no "~" suffix.
  std::string lone = "M 0 0";
  while (lone.size() <= bucketPathLimit) lone += " L 1 1";
  const auto one = bucketStrokes({stroke(lone, 1, 1)}, 1, 1);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].key, "s-1-1-0.0");
  EXPECT_EQ(one[0].d, lone);
}

TEST(Bucket, OccludersFirstIsAStableReorder) {
  auto b = bucketStrokes({stroke("M 1 1 L 2 2", 1, 1), stroke("M 1 1 L 2 2", 0, 1, false, true),
                          stroke("M 1 1 Z", 0, 0.5), stroke("M 1 1 L 3 3", 2, 1, false, true)},
                         1, 1);
  b = occludersFirst(std::move(b));
  std::vector<std::string> keys;
  for (const auto& x : b) keys.push_back(x.key);
  // The occluders keep their own order, as do the others. The first has width 0 yet stays "o", so
  // the occlude flag wins over the rule that turns zero width into a fill.
  EXPECT_EQ(keys, (std::vector<std::string>{"o-0-1-0.0", "o-2-1-0.0", "s-1-1-0.0", "f-0-0.52-0.0"}));
}

TEST(Bucket, StartPointPattern) {
  // The path must open with a capital M, with no space before it, followed by two numbers. "M 12"
  // fails because its digits may not be split into 1 and 2 to make a pair.
  struct Case {
    const char* d;
    bool found;
    double x, y;
  } cases[] = {{"M 1 2", true, 1, 2},          {"M1,2 L 3 4", true, 1, 2}, {"M -3.5, +4.25", true, -3.5, 4.25},
               {"M\t.5 -.5", true, 0.5, -0.5}, {"m 1 2", false, 0, 0},     {"L 1 2", false, 0, 0},
               {" M 1 2", false, 0, 0},        {"M 1", false, 0, 0},       {"M 12", false, 0, 0}};
  for (const Case& c : cases) {
    const auto p = pathStart(c.d);
    EXPECT_EQ(p.has_value(), c.found) << c.d;
    if (p && c.found) {
      EXPECT_DOUBLE_EQ(p->x, c.x) << c.d;
      EXPECT_DOUBLE_EQ(p->y, c.y) << c.d;
    }
  }
}

// Tiles are 5888/6 wide and 960 high, six across and four down. x = 5888 would be column 6 and is
// clamped to 5; (990, 3839) falls in column 1, row 3. A path without a start point is dropped
// here, whereas bucketing puts it in cell 0.0.
TEST(Tiles, ClampedToThePlateInRowThenColumnOrder) {
  const auto tiles =
      tileBuckets({stroke("M 5888 100 L 1 1", 1, 1), stroke("M 10 -40 L 1 1", 1, 1), stroke("M 990 3839 L 1 1", 1, 1),
                   stroke("M 20000 9000 L 1 1", 1, 1), stroke("L 5 5", 1, 1), stroke("M 11 -1 L 1 1", 1, 1)});
  ASSERT_EQ(tiles.size(), 4u);
  EXPECT_EQ(tiles[0].key, "0-0");
  EXPECT_EQ(tiles[0].paths.size(), 2u);
  EXPECT_EQ(tiles[1].key, "5-0");
  EXPECT_EQ(tiles[2].key, "1-3");
  EXPECT_EQ(tiles[3].key, "5-3");
  EXPECT_DOUBLE_EQ(tiles[1].x, 5 * 5888.0 / 6);
  EXPECT_DOUBLE_EQ(tiles[1].w, 5888.0 / 6);
  EXPECT_DOUBLE_EQ(tiles[2].y, 2880);
  EXPECT_DOUBLE_EQ(tiles[2].h, 960);
  EXPECT_TRUE(tileBuckets({}).empty());
}

TEST(Bucket, ShortestNumberForm) {
  EXPECT_EQ(shortestNumber(1.1), "1.1");
  EXPECT_EQ(shortestNumber(0.96), "0.96");
  EXPECT_EQ(shortestNumber(24.0 / 25), "0.96");
  EXPECT_EQ(shortestNumber(0.02), "0.02");
  EXPECT_EQ(shortestNumber(2), "2");
  EXPECT_EQ(shortestNumber(0), "0");
  EXPECT_EQ(shortestNumber(0.3), "0.3");
  // The text is the shortest that reads back as the same double, so this sum can't be shortened to
  // 0.3, while 24.0 / 25 prints as 0.96.
  EXPECT_EQ(shortestNumber(0.1 + 0.2), "0.30000000000000004");
}
