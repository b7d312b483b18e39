// Artifact drawings (every form, piece, whole and partial) and survey corrections.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <sstream>

#include "fixtures.hpp"
#include "ostmere/ostmere.hpp"
#include "ostmere/scenes.hpp"
#include "scenes/drawers.hpp"

using namespace ostmere;

namespace {

// Two generators made from one key start in the same state. Each drawing uses up values from the
// generator it is given, so both sides of a comparison below need their own generator, even when
// the key is the same.
Random keyed(const std::string& key) { return seededRandom(hashString(key)); }

// Compares path text, width, opacity and fill exactly, with no tolerance on the numbers. Strokes
// that differ only in colour or occlusion count as the same here.
bool sameStrokes(const std::vector<Stroke>& a, const std::vector<Stroke>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].d != b[i].d || a[i].w != b[i].w || a[i].o != b[i].o || a[i].fill != b[i].fill) return false;
  return true;
}

// Every absolute coordinate pair of a path (relative segments skipped).
std::vector<Point> absolutePoints(const std::string& d) {
  std::vector<Point> out;
  std::string text = d;
  // Without this, "1,2" would be one token and stod would read just the 1.
  std::replace(text.begin(), text.end(), ',', ' ');
  std::istringstream in(text);
  std::string tok;
  bool relative = false;
  std::vector<double> nums;
  while (in >> tok) {
    // Expects spaces around a command letter, as in "M 1.0 2.0"; digits joined to the letter would
    // be dropped along with it.
    if (std::isalpha(static_cast<unsigned char>(tok[0]))) {
      relative = std::islower(static_cast<unsigned char>(tok[0]));
      // Drops a half-read pair, so that a point can't take its x from one command and its y from
      // the next.
      nums.clear();
      continue;
    }
    if (relative) continue;
    nums.push_back(std::stod(tok));
    // Numbers pair up in reading order, so "M 0 0 C 1 1, 2 2, 3 3" gives four points, control
    // points included.
    if (nums.size() == 2) {
      out.push_back({nums[0], nums[1]});
      nums.clear();
    }
  }
  return out;
}

// Matches numbers with one decimal. The request test deletes the matches and expects no digit to
// remain: "1.25" would leave its 5 behind and "12" would stay whole.
const std::regex kNumber("-?\\d+\\.\\d|NaN|Infinity");

}  // namespace

TEST(ArtifactForms, EveryFormDrawsEveryCountWithinItsSize) {
  for (const std::string_view form : artifactForms()) {
    for (int n = 1; n <= 6; ++n) {
      // Seeded afresh for each count, so a failure at one count can be reproduced without drawing
      // the earlier ones.
      Random g = keyed("sheet");
      const auto pieces = formPieces(form, 100, g, n);
      ASSERT_EQ(pieces.size(), static_cast<std::size_t>(n)) << form;
      for (const PieceDrawing& p : pieces) {
        EXPECT_FALSE(p.paths.empty()) << form << " n=" << n;
        // The offset is applied before measuring, so the bound below holds for the assembled
        // object and not just for a piece around its own origin.
        for (const Stroke& s : translateStrokes(p.paths, p.at)) {
          // The text has to be searched for this: absolutePoints takes a token that begins with a
          // letter for a command, so "nan" would never reach the size checks.
          EXPECT_EQ(s.d.find("nan"), std::string::npos) << form;
          EXPECT_EQ(s.d.find("NaN"), std::string::npos) << form;
          for (const Point q : absolutePoints(s.d)) {
            // Assembled objects stay within about twice their size of the centre, even six wide.
            EXPECT_LT(std::abs(q.x), 200) << form << " n=" << n << " " << s.d;
            EXPECT_LT(std::abs(q.y), 200) << form << " n=" << n << " " << s.d;
          }
        }
      }
    }
  }
}

// With a count of 4 the last index is 3, so 9 must draw what 3 draws, and -2 what 0 draws. The
// four generators share a key, which leaves the index as the only difference.
TEST(ArtifactForms, IndexBeyondTheCountDrawsTheLastPieceAndBelowZeroTheFirst) {
  for (const std::string_view form : artifactForms()) {
    Random a = keyed("piece-x"), b = keyed("piece-x"), c = keyed("piece-x"), d = keyed("piece-x");
    EXPECT_TRUE(sameStrokes(pieceDrawing(form, 9, 4, 150, a), pieceDrawing(form, 3, 4, 150, b))) << form;
    EXPECT_TRUE(sameStrokes(pieceDrawing(form, -2, 4, 150, c), pieceDrawing(form, 0, 4, 150, d))) << form;
  }
}

// An unknown form falls back to the strokes of faceted-key instead of failing, so the drawing
// alone can't reveal a misspelt name; hasArtifactForm can.
TEST(ArtifactForms, UnknownFormDrawsPrisms) {
  Random a = keyed("art-x"), b = keyed("art-x");
  EXPECT_TRUE(sameStrokes(wholeDrawing("no-such-form", 3, 110, a), wholeDrawing("faceted-key", 3, 110, b)));
  EXPECT_FALSE(hasArtifactForm("no-such-form"));
  EXPECT_TRUE(hasArtifactForm("thorn-crown"));
}

TEST(ArtifactForms, SameSeedSameDrawingAndALonePieceDiffersFromItsPlaceInTheWhole) {
  Random a = keyed("art-the-throne-whole"), b = keyed("art-the-throne-whole");
  const auto first = wholeDrawing("broken-crown", 5, 150, a);
  EXPECT_TRUE(sameStrokes(first, wholeDrawing("broken-crown", 5, 150, b)));
  // Form, index, count and size agree with the piece taken from the whole below; only the key
  // differs, so a lone piece gets other random values.
  Random c = keyed("piece-th-2");
  Random d = keyed("art-the-throne-whole");
  const auto pieces = formPieces("broken-crown", 150, d, 5);
  EXPECT_FALSE(sameStrokes(pieceDrawing("broken-crown", 1, 5, 150, c), pieces[1].paths));
}

TEST(ArtifactForms, PartialWithNoneHeldIsAllFaintAndWithAllHeldIsTheWhole) {
  for (const std::string_view form : artifactForms()) {
    Random a = keyed("k"), b = keyed("k"), c = keyed("k");
    const auto none = partialDrawing(form, 4, 110, {}, a);
    ASSERT_FALSE(none.empty());
    for (const Stroke& s : none) {
      // Strokes of a piece that isn't held come back at opacity 0.16 and no wider than 0.5,
      // whatever the form.
      EXPECT_EQ(s.o, 0.16) << form;
      EXPECT_LE(s.w, 0.5) << form;
    }
    // Indices 0 to 3 cover all four pieces, so nothing is faded. Equality also requires the
    // partial drawing to take its random values in the same order as the whole.
    EXPECT_TRUE(sameStrokes(partialDrawing(form, 4, 110, {0, 1, 2, 3}, b), wholeDrawing(form, 4, 110, c))) << form;
  }
  // Held pieces full, the rest faint.
  Random a = keyed("k"), b = keyed("k");
  const auto pieces = formPieces("shelf-plate", 110, a, 4);
  const auto partial = partialDrawing("shelf-plate", 4, 110, {2}, b);
  // partialDrawing returns one flat list, piece after piece, so k keeps counting across pieces
  // while j starts again in each.
  std::size_t k = 0;
  for (std::size_t i = 0; i < pieces.size(); ++i)
    for (std::size_t j = 0; j < pieces[i].paths.size(); ++j, ++k)
      EXPECT_EQ(partial[k].o == 0.16, i != 2 && pieces[i].paths[j].o != 0.16);
}

TEST(ArtifactForms, CountBelowOneDrawsNothing) {
  Random g = keyed("k");
  EXPECT_TRUE(wholeDrawing("seed-ring", 0, 100, g).empty());
  // With no pieces there is no last one for the index to be clamped to, so the result is empty.
  EXPECT_TRUE(pieceDrawing("seed-ring", 0, 0, 100, g).empty());
}

// Offsets are measured from the middle of the assembled object: the end pieces of a row of three
// mirror each other at -41.4 and 41.4, ring pieces share x = 0, and four plates spread to both
// sides in x and y.
TEST(ArtifactForms, PiecesSitAtTheirOffsets) {
  Random g = keyed("k");
  const auto row = formPieces("lost-path", 100, g, 3);
  EXPECT_DOUBLE_EQ(row[0].at.x, -41.4);
  EXPECT_DOUBLE_EQ(row[2].at.x, 41.4);
  Random h = keyed("k");
  const auto rings = formPieces("seed-ring", 100, h, 3);
  for (const auto& p : rings) EXPECT_EQ(p.at.x, 0);
  Random s = keyed("k");
  const auto plates = formPieces("shelf-plate", 100, s, 4);
  EXPECT_DOUBLE_EQ(plates[0].at.x, -27);
  EXPECT_DOUBLE_EQ(plates[1].at.x, 27);
  EXPECT_DOUBLE_EQ(plates[0].at.y, -16.8);
  EXPECT_DOUBLE_EQ(plates[3].at.y, 16.8);
}

// In an arc only the end point moves; its radii, rotation and flags are copied as they stand,
// since shifting them would change the shape. A lower-case segment is already relative to the
// moved point before it.
TEST(TranslatePath, MovesAbsolutePointsAndKeepsRelativeSegments) {
  const struct {
    const char* in;
    Point by;
    const char* out;
  } cases[] = {
      {"M 1.0 2.0 L 3.0 4.0", {10, -1}, "M 11.0 1.0 L 13.0 3.0"},
      {"M 0.0 0.0 C 1.0 1.0, 2.0 2.0, 3.0 3.0 Z", {0.5, -0.5}, "M 0.5 -0.5 C 1.5 0.5, 2.5 1.5, 3.5 2.5 Z"},
      {"M 0.0 0.0 L 1.0 1.0", {0.05, -0.05}, "M 0.1 -0.1 L 1.1 0.9"},
      {"M 5.0 5.0 l 1.5 -2.0", {-5, -5}, "M 0.0 0.0 l 1.5 -2.0"},
      {"M -1.0 0.0 A 1 1 0 1 0 1.0 0.0", {2, 3}, "M 1.0 3.0 A 1 1 0 1 0 3.0 3.0"},
      {"M 1.0 2.0 Q 3.0 4.0 5.0 6.0", {1, 1}, "M 2.0 3.0 Q 4.0 5.0 6.0 7.0"},
  };
  // Rounding to one decimal follows the stored binary value: 1.0 - 0.05 lies just under 0.95 and
  // gives 0.9, while 1.0 + 0.05 lies just over 1.05 and gives 1.1.
  for (const auto& c : cases) EXPECT_EQ(translatePath(c.in, c.by), c.out) << c.in;
  EXPECT_EQ(translatePath("", {1, 1}), "");
}

TEST(SurveyCorrections, AllThirteenDrawNearTheirSeatAndOthersDrawNothing) {
  EXPECT_EQ(surveyArtifactIds().size(), 13u);
  for (const std::string_view id : surveyArtifactIds()) {
    const Point seat{2944, 1920};
    const auto strokes = surveyCorrection(id, seat);
    ASSERT_FALSE(strokes.empty()) << id;
    // No generator is passed in, so a correction has to be fully fixed by its id and seat.
    EXPECT_TRUE(sameStrokes(strokes, surveyCorrection(id, seat))) << id;
    for (const Stroke& s : strokes) {
      EXPECT_GT(s.w, 0) << id;
      EXPECT_LE(s.o, 0.36) << id;
      for (const Point p : absolutePoints(s.d)) {
        // Distances are taken from the seat, not the plate's origin: strokes may reach 840 to
        // either side and 560 up or down.
        EXPECT_LT(std::abs(p.x - seat.x), 840) << id;
        EXPECT_LT(std::abs(p.y - seat.y), 560) << id;
      }
    }
  }
  for (const char* other : {"inner-art-crystal", "art-unknown", ""})
    EXPECT_TRUE(surveyCorrection(other, {0, 0}).empty());
}

TEST(SurveyCorrections, SeatOfTheRealmOrThePlateCentre) {
  const Point centre = surveySeat("no-such-realm");
  EXPECT_EQ(centre.x, 2944);
  EXPECT_EQ(centre.y, 1920);
  // Checked first because front() on an empty list is undefined.
  ASSERT_FALSE(realmSeats().empty());
  const RealmSeat& first = realmSeats().front();
  EXPECT_EQ(surveySeat(first.slug).x, first.seat.x);
  // The drawing moves with its seat.
  const auto a = surveyCorrection("art-magik-sector", {1000, 1000});
  // The seat moves 100 in x only. The number of strokes must stay, while the first path's text
  // changes because it holds absolute coordinates.
  const auto b = surveyCorrection("art-magik-sector", {1100, 1000});
  ASSERT_EQ(a.size(), b.size());
  EXPECT_NE(a.front().d, b.front().d);
}

TEST(SceneRequests, ArtifactRequestRoundTripsAndErrorsAreValues) {
  const ResultBytes ok = answer(
      "artifact",
      R"({"mode":"partial","form":"fog-bell","count":3,"size":110,"key":"art-x-whole","held":[1],"weight":1.3,"tone":1})");
  ResultReader r(ok);
  ASSERT_TRUE(r.ok()) << r.rawText();
  const auto strokes = r.strokes();
  // The response is one stroke list with nothing after it; a leftover value would mean writer and
  // reader disagree on the layout.
  EXPECT_TRUE(r.atEnd());
  ASSERT_FALSE(strokes.empty());
  for (const Stroke& s : strokes)
    EXPECT_EQ(std::regex_replace(s.d, kNumber, "").find_first_of("0123456789"), std::string::npos);

  // An unknown mode, a JSON array, malformed text and an unknown entry must each return a result
  // with ok() false and a message, not throw.
  for (const auto& [entry, request] :
       std::vector<std::pair<const char*, const char*>>{{"artifact", R"({"mode":"sideways","form":"fog-bell"})"},
                                                        {"artifact", "[1,2]"},
                                                        {"artifact", "not json"},
                                                        {"nothing", "{}"}}) {
    ResultReader bad(answer(entry, request));
    EXPECT_FALSE(bad.ok()) << entry << " " << request;
    EXPECT_FALSE(bad.rawText().empty());
  }
}

// The fixture's requests drawn natively must match its digest, which the site's test checks
// against the WebAssembly module: both builds draw the same paths.
TEST(SceneRequests, NativeDrawingsMatchTheSharedDigest) {
  const nlohmann::json fx = loadFixture("scenes.json");
  // Paths are joined one per line in request order, so reordering strokes changes the digest just
  // as a changed coordinate does.
  std::string text;
  for (const nlohmann::json& request : fx["artifacts"]) {
    ResultReader r(answer("artifact", request.dump()));
    ASSERT_TRUE(r.ok()) << r.rawText();
    for (const Stroke& s : r.strokes()) text += s.d + "\n";
  }
  nlohmann::json overlays = {
      {"revealed", fx["revealed"]}, {"ship", true}, {"wormhole", {{"step", 5}, {"ladder", {300, 1980}}}}};
  ResultReader o(answer("overlays", overlays.dump()));
  ASSERT_TRUE(o.ok()) << o.rawText();
  // The overlays response is read by position: these five flags come before the first stroke list
  // and must be read off, or the strokes would be read from the wrong place.
  for (int k = 0; k < 5; ++k) o.flag();
  for (const Stroke& s : o.strokes()) text += s.d + "\n";
  // These flags are asserted because they decide the layout that follows; reading on after a wrong
  // one would misread the rest.
  ASSERT_FALSE(o.flag());
  ASSERT_TRUE(o.flag());
  // Two numbers stand between the flag and the next strokes; they are skipped and don't enter the
  // digest.
  o.number();
  o.number();
  for (const Stroke& s : o.strokes()) text += s.d + "\n";
  ASSERT_TRUE(o.flag());
  for (int k = 0; k < 2; ++k)
    for (const Stroke& s : o.strokes()) text += s.d + "\n";
  EXPECT_EQ(sha256Hex(text), fx["digest"].get<std::string>());
}
