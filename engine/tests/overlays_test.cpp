// Plate overlays, the tome's cover, the cursors and the card drawings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "ostmere/ostmere.hpp"
#include "ostmere/scenes.hpp"
#include "glyphs/drawers.hpp"
#include "path_numbers.hpp"
#include "scenes/drawers.hpp"

using namespace ostmere;

namespace {

Random keyed(const std::string& key) { return seededRandom(hashString(key)); }

std::string joined(const std::vector<Stroke>& strokes) {
  std::string out;
  for (const Stroke& s : strokes) out += s.d + "|";
  return out;
}

}  // namespace

TEST(Overlays, OpenedLayerPortalIsInvisibleUntilGrantedAndGrantingRedrawsItOpen) {
  const std::vector<OverlayPortal> portals = {
      {"portal-a", "cave-mouth", {300, 700}, "mid"},
      {"portal-b", "lone-door", {3140, 3380}, "near"},
      {"portal-c", "iron-hoop", {2000, 2000}, "opened"},
  };
  const PortalLayers sealed = portalDrawings(portals, {});
  Random a = keyed("portal-a"), b = keyed("portal-b");
  EXPECT_EQ(joined(sealed.mid), joined(portalGlyph("cave-mouth", 300, 700, 46, a, false)));
  EXPECT_EQ(joined(sealed.near), joined(portalGlyph("lone-door", 3140, 3380, 46, b, false)));

  const PortalLayers granted = portalDrawings(portals, {"portal-a", "portal-c"});
  Random ao = keyed("portal-a"), c = keyed("portal-c");
  EXPECT_EQ(joined(granted.mid), joined(portalGlyph("cave-mouth", 300, 700, 46, ao, true)));
  EXPECT_NE(joined(granted.mid), joined(sealed.mid));
  // The opened-layer portal joins the near group once granted, after the sealed near portal.
  EXPECT_EQ(joined(granted.near), joined(sealed.near) + joined(portalGlyph("iron-hoop", 2000, 2000, 46, c, true)));
}

TEST(Overlays, WormholeTakesTheFirstCandidateOnLandOrFallsBackToTheLadder) {
  const Point ladder{300, 1980};
  // An outline that holds no candidate (all lie in 340 .. 5548 by 340 .. 3500).
  const std::vector<Point> tiny{{0, 0}, {100, 0}, {100, 100}, {0, 100}};
  const Point fallback = wormholeAt(tiny, 3, ladder);
  EXPECT_EQ(fallback.x, ladder.x);
  EXPECT_EQ(fallback.y, ladder.y);
  // An outline over the whole plate holds the first candidate; x is drawn first.
  const std::vector<Point> whole{{0, 0}, {5888, 0}, {5888, 3840}, {0, 3840}};
  Random g = keyed("wormhole-3");
  const double x = 340 + g() * 5208, y = 340 + g() * 3160;
  const Point first = wormholeAt(whole, 3, ladder);
  EXPECT_EQ(first.x, x);
  EXPECT_EQ(first.y, y);
  // Each passage moves it.
  const Point next = wormholeAt(whole, 4, ladder);
  EXPECT_NE(next.x, first.x);
}

TEST(Overlays, WormholeCarriesItsOwnColours) {
  const auto strokes = wormholeDrawing();
  ASSERT_EQ(strokes.size(), 1u + 11u + 22u + 3u);
  EXPECT_TRUE(strokes[0].fill);
  EXPECT_EQ(strokes[0].colour, "#05060A");
  for (std::size_t k = 1; k <= 11; ++k) EXPECT_EQ(strokes[k].colour, k - 1 < 6 ? "#0A1A5C" : "#FF1F3D") << k;
  for (const Stroke& s : strokes) EXPECT_FALSE(s.colour.empty());
  EXPECT_EQ(joined(strokes), joined(wormholeDrawing()));
}

TEST(Overlays, MarksRingsAndGroundPieces) {
  const std::vector<OverlayFinding> finds = {{"d-watchtower", "tower", {896, 1510}}, {"d-x", "stone", {100, 100}}};
  Random t = keyed("d-watchtower"), s = keyed("d-x");
  std::vector<Stroke> expected = ruinGlyph(896, 1510, 11, t).paths;
  const auto stone = findingGlyph(100, 100, "stone", s).paths;
  expected.insert(expected.end(), stone.begin(), stone.end());
  EXPECT_EQ(joined(findingMarks(finds)), joined(expected));

  const auto rings = foundRings(finds);
  ASSERT_EQ(rings.size(), 2u);
  Random f = keyed("f-d-watchtower");
  EXPECT_EQ(rings[0], scribbleCircle(896, 1490, 4.5, f, 1)[0]);
  EXPECT_TRUE(foundRings({}).empty());

  // A piece on the ground is its lone-piece drawing at size 34, moved to its plate position.
  const std::vector<OverlayPiece> ground = {{"piece-cc-4", "faceted-key", 4, 3, {3900, 1500}}};
  Random p = keyed("piece-cc-4");
  EXPECT_EQ(joined(groundPieces(ground)),
            joined(translateStrokes(pieceDrawing("faceted-key", 3, 4, 34, p), {3900, 1500})));
  EXPECT_TRUE(groundPieces({}).empty());
}

TEST(Overlays, ShipMarkAndFullShip) {
  const auto mark = shipMark();
  ASSERT_EQ(mark.size(), 5u);  // hull, deck, three masts
  EXPECT_EQ(mark[0].w, 1.5);
  EXPECT_EQ(mark[0].o, 0.92);
  for (std::size_t k = 2; k < 5; ++k) EXPECT_EQ(mark[k].w, 1.2);
  EXPECT_GT(shipFull().size(), mark.size());
  EXPECT_EQ(joined(shipFull()), joined(shipFull()));
}

TEST(Tome, CoverPartsInPaintOrder) {
  const TomeCover cover = tomeCover();
  // Outer, inner, four corners, two lids, two iris passes, one pupil pass, scuff.
  ASSERT_EQ(cover.lines.size(), 12u);
  EXPECT_EQ(cover.lines[0].w, 2);
  EXPECT_EQ(cover.lines[1].w, 0.7);
  EXPECT_EQ(cover.lines[1].o, 0.6);
  EXPECT_EQ(cover.lines[10].w, 2.4);
  EXPECT_EQ(cover.lines[11].o, 0.4);
  EXPECT_EQ(cover.lines[0].d.back(), 'Z');
  EXPECT_EQ(cover.blot.back(), 'Z');
  EXPECT_EQ(cover.lines[0].d, tomeCover().lines[0].d);
  // The outer frame starts within its jitter of (16, 16).
  EXPECT_EQ(cover.lines[0].d.rfind("M 1", 0), 0u);
}

namespace {}  // namespace

TEST(Tome, CoverFramesStayOnTheirRectangles) {
  const TomeCover cover = tomeCover();
  const double insets[] = {16, 24};  // outer, inner
  for (int k = 0; k < 2; ++k) {
    const double a = insets[k], right = 300 - a, bottom = 420 - a;
    const std::vector<double> nums = pathNumbers(cover.lines[k].d);
    ASSERT_GT(nums.size(), 40u) << k;
    // A Bezier curve lies within its control points: none strays more than a few units off the
    // rectangle, inside or out, so the frame reads as a frame and nothing is cut at the cover's edge.
    for (std::size_t i = 0; i + 1 < nums.size(); i += 2) {
      const double x = nums[i], y = nums[i + 1];
      EXPECT_GE(x, a - 6) << k;
      EXPECT_LE(x, right + 6) << k;
      EXPECT_GE(y, a - 6) << k;
      EXPECT_LE(y, bottom + 6) << k;
      const double off = std::min({std::abs(x - a), std::abs(x - right), std::abs(y - a), std::abs(y - bottom)});
      EXPECT_LE(off, 6) << k << " " << x << "," << y;
    }
  }
}

TEST(Cursors, ShapesFromTheirOwnSeeds) {
  const EyeShape eye = eyeCursor();
  EXPECT_EQ(eye.almond.back(), 'Z');
  EXPECT_NE(eye.lid.back(), 'Z');
  EXPECT_EQ(eye.lashes, "M -14 -2.2 L -10.4 1.4 M -12.6 -4 L -8.4 0.2 M 14 -2.2 L 10.4 1.4 M 12.6 -4 L 8.4 0.2");
  const QuillShape quill = quillCursor();
  EXPECT_EQ(quill.barbs.size(), 22u);
  // The nib ends at the tip, (0, 0), moved by at most a quarter of its jitter.
  const std::string tail = quill.nib.substr(quill.nib.rfind(", ") + 2);
  EXPECT_TRUE(tail == "0.0 0.0" || tail.size() <= 9) << quill.nib;
  const GhostShape ghost = ghostCursor();
  EXPECT_EQ(ghost.body.back(), 'Z');
  EXPECT_NE(ghost.wisp.back(), 'Z');
  EXPECT_EQ(ghostCursor().body, ghost.body);
}

TEST(Cards, EdgePictureAndSealPerFinding) {
  EXPECT_EQ(stitchedEdge("d-a"), stitchedEdge("d-a"));
  EXPECT_NE(stitchedEdge("d-a"), stitchedEdge("d-b"));
  EXPECT_EQ(stitchedEdge("d-a").rfind("M ", 0), 0u);

  const struct {
    const char* kind;
    double size;  // the ruin size, or 0 for the kind's own glyph
  } cases[] = {{"tower", 18}, {"ruin", 14}, {"stone", 0}, {"unheard-of", 0}};
  for (const auto& c : cases) {
    Random g = keyed("card-d-a");
    const Glyph glyph = c.size > 0 ? ruinGlyph(60, 96, c.size, g) : findingGlyph(60, 96, c.kind, g);
    const auto picture = findingPicture("d-a", c.kind);
    ASSERT_EQ(picture.size(), glyph.paths.size()) << c.kind;
    for (std::size_t k = 0; k < picture.size(); ++k) {
      EXPECT_EQ(picture[k].d, glyph.paths[k].d);
      EXPECT_DOUBLE_EQ(picture[k].w, glyph.paths[k].w * 1.9);
    }
  }
  EXPECT_EQ(waxSeal("d-a").back(), 'Z');
  EXPECT_NE(waxSeal("d-a"), waxSeal("d-b"));
}

TEST(SceneRequests, OverlaySectionsComeBackOnlyWhenAsked) {
  ResultReader none(answer("overlays", "{}"));
  ASSERT_TRUE(none.ok());
  for (int k = 0; k < 8; ++k) EXPECT_FALSE(none.flag());
  EXPECT_TRUE(none.atEnd());

  ResultReader some(answer(
      "overlays",
      R"({"found":[{"id":"d-a","kind":"stone","at":[10,20]}],"wormhole":{"step":1,"ladder":[300,1980],"outline":[]},"pulse":true})"));
  ASSERT_TRUE(some.ok()) << some.rawText();
  EXPECT_FALSE(some.flag());
  ASSERT_TRUE(some.flag());
  EXPECT_EQ(some.texts().size(), 1u);
  ASSERT_TRUE(some.flag());
  EXPECT_EQ(some.text(), foundPulsePath());
  EXPECT_FALSE(some.flag());
  EXPECT_FALSE(some.flag());
  EXPECT_FALSE(some.flag());
  ASSERT_TRUE(some.flag());
  EXPECT_EQ(some.number(), 300);  // an empty outline holds nothing: the ladder
  EXPECT_EQ(some.number(), 1980);
  EXPECT_EQ(some.strokes().size(), wormholeDrawing().size());
  EXPECT_FALSE(some.flag());
  EXPECT_TRUE(some.atEnd());
}
