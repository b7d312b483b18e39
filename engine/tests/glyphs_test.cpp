/*
 * Draws glyphs, portals and landmarks from seeded generators and checks the strokes that come
 * back: how many there are, and their path text, width, opacity and fill. Drawing advances the
 * Random it is given, so two drawings that should match each get a fresh generator made from the
 * same seed. The seeds are fixed numbers or hashes of names, which makes a failure repeatable.
 * Expected stroke counts are spelled out as sums of a glyph's parts, so changing a part's number
 * means changing the sum here.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ostmere/glyphs.hpp"
#include "glyphs/drawers.hpp"

using namespace ostmere;

namespace {
// Equality is exact and order counts; occlude is not compared.
bool samePaths(const std::vector<Stroke>& a, const std::vector<Stroke>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].d != b[i].d || a[i].w != b[i].w || a[i].o != b[i].o || a[i].fill != b[i].fill) return false;
  return true;
}
}  // namespace

TEST(Glyphs, EveryNamedGlyphDrawsWellFormedStrokes) {
  for (const std::string_view name : glyphNames()) {
    GlyphRequest r;
    r.name = name;
    r.x = 500;
    // One request serves every name, so fields are filled in whether or not the glyph being drawn
    // reads them.
    r.y = 400;
    r.size = name == "ladderGlyph" ? 980 : name == "vesselGlyph" ? 330 : name == "mooringRing" ? 300 : 14;
    r.width = 80;
    r.height = 50;
    r.kind = "lone-door";
    r.count = 6;
    r.radius = 40;
    r.points = {{100, 100}, {300, 90}, {380, 260}, {150, 300}};
    if (name == "realmLandmark") r.kind = "thalrose";
    Random g = seededRandom(hashString(name));
    const GlyphResult out = drawGlyph(r, g);
    ASSERT_TRUE(out.ok) << name;
    EXPECT_FALSE(out.strokes.empty()) << name;
    for (const Stroke& s : out.strokes) {
      // Searching back from position 0 can match only at the start, so this is a starts-with test.
      EXPECT_EQ(s.d.rfind("M ", 0), 0u) << name << ": " << s.d;
      EXPECT_EQ(s.d.find("nan"), std::string::npos) << name;
      // A NaN opacity fails here too, because both comparisons are then false.
      EXPECT_TRUE(s.o >= 0 && s.o <= 1) << name;
    }
    Random again = seededRandom(hashString(name));
    EXPECT_TRUE(samePaths(drawGlyph(r, again).strokes, out.strokes)) << name << " is not deterministic";
  }
  GlyphRequest unknown;
  unknown.name = "noSuchGlyph";
  Random g = seededRandom(1);
  EXPECT_FALSE(drawGlyph(unknown, g).ok);
}

TEST(Glyphs, SmallConiferStillHasThreeTiers) {
  Random g = seededRandom(5);
  const Glyph tree = coniferGlyph(0, 0, 10, g);  // round(10 / 7) is 1
  // One path plus two per tier: height 10 is raised to 3 tiers and gives 7 paths, while 35 / 7 = 5
  // tiers gives 11.
  EXPECT_EQ(tree.paths.size(), 1u + 2u * 3u);
  Random h = seededRandom(5);
  EXPECT_EQ(coniferGlyph(0, 0, 35, h).paths.size(), 1u + 2u * 5u);
}

TEST(Glyphs, UnknownFindingKindIsTheSpokedPost) {
  Random a = seededRandom(3), b = seededRandom(3);
  const Glyph unknown = findingGlyph(10, 10, "no-such-kind", a);
  const Glyph post = findingGlyph(10, 10, "", b);
  EXPECT_EQ(unknown.paths.size(), 6u);  // post and five spokes
  EXPECT_TRUE(samePaths(unknown.paths, post.paths));
}

TEST(Glyphs, ShortDashedPathDrawsAtMostOneRun) {
  for (std::uint32_t seed = 0; seed < 200; ++seed) {
    Random g = seededRandom(seed);
    EXPECT_LE(dashedPath({{0, 0}, {11.5, 0}}, g).size(), 1u) << seed;
  }
}

TEST(Glyphs, LadderRungsFollowItsHeight) {
  Random g = seededRandom(hashString("the-ladder"));
  const auto ladder = ladderGlyph({300, 1980}, 980, g);
  const std::size_t rungs = 38;  // round(980 / 26)
  // For 38 rungs this is 76 + 39 + 1 + 7 + 1 = 124 strokes. The first 38 run from the foot
  // upwards, which the fade check below relies on.
  EXPECT_EQ(ladder.size(), 2 * rungs + (rungs + 1) + 1 + 7 + 1);
  Random h = seededRandom(1);
  const auto lowest = ladderGlyph({0, 0}, 13, h);  // the least height that still has a rung
  EXPECT_EQ(lowest.size(), 2u + 2u + 1u + 7u + 1u);
  // The fade: the top third is thinner and fainter than the foot.
  EXPECT_LT(ladder[rungs - 1].w, ladder[0].w);
  EXPECT_LT(ladder[rungs - 1].o, ladder[0].o);
}

TEST(Portals, UnknownFormIsStoneRingAndOpeningAlwaysChangesThePicture) {
  Random a = seededRandom(9), b = seededRandom(9);
  EXPECT_TRUE(
      samePaths(portalGlyph("no-such-form", 0, 0, 40, a, false), portalGlyph("stone-ring", 0, 0, 40, b, false)));
  EXPECT_EQ(portalForms().size(), 13u);
  for (const std::string_view form : portalForms()) {
    // Both states start from the same seed, so a difference comes from the open flag and not from
    // the jitter.
    Random s = seededRandom(hashString(form)), o = seededRandom(hashString(form));
    const auto sealed = portalGlyph(form, 100, 100, 40, s, false);
    const auto opened = portalGlyph(form, 100, 100, 40, o, true);
    EXPECT_FALSE(sealed.empty()) << form;
    EXPECT_FALSE(samePaths(sealed, opened)) << form;
    EXPECT_TRUE(std::any_of(opened.begin(), opened.end(), [](const Stroke& st) { return st.fill; })) << form;
  }
}

TEST(Glyphs, HamletIsSortedByFootAndMountainShadowIsHatched) {
  Random g = seededRandom(21);
  const auto hamlet = hamletCluster({400, 300}, 60, 12, g, 0.9);
  ASSERT_EQ(hamlet.size(), 12u);
  EXPECT_TRUE(
      std::is_sorted(hamlet.begin(), hamlet.end(), [](const Glyph& a, const Glyph& b) { return a.sortY < b.sortY; }));
  Random m = seededRandom(22);
  const Glyph peak = mountainGlyph(0, 0, 100, 60, m);
  // Hatch lines are recognised by their exact width, so a new hatch width must be changed here as
  // well.
  const auto hatches = std::count_if(peak.paths.begin(), peak.paths.end(), [](const Stroke& s) { return s.w == 0.6; });
  EXPECT_GT(hatches, 3);
}

TEST(Landmarks, EveryRealmHasOneAndTheSameTreeRingRepeatsOneTree) {
  for (const std::string_view slug : landmarkSlugs()) {
    Random g = seededRandom(hashString(slug));
    EXPECT_FALSE(realmLandmark(slug, 0, 0, 12, g).paths.empty()) << slug;
  }
  Random g = seededRandom(1), h = seededRandom(99);
  const Glyph a = sameTreeRing(0, 0, 12, g);
  const Glyph b = sameTreeRing(0, 0, 12, h);
  EXPECT_TRUE(samePaths(a.paths, b.paths));  // the caller's generator plays no part
  // The foot lies 1.364 sizes below the given y, which is 16.368 for size 12.
  EXPECT_DOUBLE_EQ(a.sortY, 0.44 * 3.1 * 12);
}
