/*
 * Checks how requests go into the engine as JSON text and how results come back as bytes. Some
 * tests write values with ResultWriter and read them back in the same order with ResultReader,
 * because the format is read by position. The others send requests through answer and look at
 * ok(), the message or the values. The last compares stroke digests with a shared fixture, both
 * directly and through answer.
 */
#include <gtest/gtest.h>

#include "fixtures.hpp"
#include "ostmere/result.hpp"

using namespace ostmere;

TEST(Boundary, WriterAndReaderRoundTripWithUtf16Offsets) {
  ResultWriter w;
  w.number(2.5);
  w.text("région");
  w.text("🌲");
  w.text("abc");
  Stroke s;
  s.d = "M 1.0 2.0";
  s.w = 0;
  s.fill = true;
  s.colour = "#8C1717";
  w.stroke(s);
  w.points({{1, 2}, {3, 4}});
  const ResultBytes bytes = w.finish();
  // The size stays a multiple of 8 although the texts have uneven lengths.
  EXPECT_EQ(bytes.size() % 8, 0u);
  ResultReader r(bytes);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.number(), 2.5);
  EXPECT_EQ(r.text(), "région");
  EXPECT_EQ(r.text(), "🌲");
  EXPECT_EQ(r.text(), "abc");
  const Stroke back = r.stroke();
  EXPECT_EQ(back.d, s.d);
  EXPECT_TRUE(back.fill);
  EXPECT_EQ(back.colour, "#8C1717");
  EXPECT_EQ(r.points().size(), 2u);
  EXPECT_TRUE(r.atEnd());
}

TEST(Boundary, TextOffsetsCountUtf16Units) {
  ResultWriter w;
  w.text("🌲");  // two UTF-16 units
  w.text("x");
  const ResultBytes bytes = w.finish();
  ResultReader r(bytes);
  // A text is stored as two numbers, its offset and its length, which number() can read raw: 0 and
  // 2 for the tree, then 2 and 1 for "x".
  EXPECT_EQ(r.number(), 0);
  EXPECT_EQ(r.number(), 2);
  EXPECT_EQ(r.number(), 2);
  EXPECT_EQ(r.number(), 1);
}

TEST(Boundary, FailuresAreErrorResults) {
  const std::pair<const char*, const char*> cases[] = {
      {"glyph", "{not json"},
      {"glyph", "[1,2]"},
      {"glyph", R"({"name":"noSuchGlyph"})"},
      {"builder", R"({"op":"noSuchOp"})"},
      {"nowhere", "{}"},
      {"hash", R"({"texts":5})"},
  };
  for (const auto& [entry, request] : cases) {
    const ResultBytes bytes = answer(entry, request);
    ResultReader r(bytes);
    EXPECT_FALSE(r.ok()) << entry << " " << request;
    EXPECT_FALSE(r.rawText().empty());
  }
  // Wrongly typed fields read as their defaults instead of failing.
  const ResultBytes okBytes = answer("glyph", R"({"name":"coniferGlyph","x":"left","size":null})");
  ResultReader ok(okBytes);
  EXPECT_TRUE(ok.ok());
}

TEST(Boundary, SeedsAndKeysMeanTheSameOnBothSides) {
  const ResultBytes a1 = answer("random", R"({"key":"abc","count":2})");
  const ResultBytes a2 = answer("random", R"({"seed":440920331,"count":2})");
  // Adding 2^32 to -3854046965 gives 440920331, the seed that "abc" hashes to, so all three
  // requests start the same generator.
  const ResultBytes a3 = answer("random", R"({"seed":-3854046965,"count":2})");  // ToUint32 wraps
  ResultReader byKey(a1), bySeed(a2), wrapped(a3);
  // One number comes ahead of the values compared below, so each reader steps past it.
  byKey.number();
  bySeed.number();
  wrapped.number();
  const double a = byKey.number();
  EXPECT_EQ(a, bySeed.number());
  EXPECT_EQ(a, wrapped.number());
}

TEST(Boundary, SampleDigestMatchesTheSharedFixture) {
  const auto f = loadFixture("digest.json");
  for (const auto& c : f["cases"]) {
    const auto strokes = sampleStrokes(c["seed"].get<std::uint32_t>(), c["count"].get<int>());
    EXPECT_EQ(strokeDigest(strokes), c["sha256"].get<std::string>());
    // The same strokes through the request path come back unchanged.
    const ResultBytes bytes = answer("sample", c.dump());
    ResultReader r(bytes);
    EXPECT_EQ(strokeDigest(r.strokes()), c["sha256"].get<std::string>());
  }
}
