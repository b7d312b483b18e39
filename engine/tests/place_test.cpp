// The places' drawings: each is its seed's alone, every place draws within its box, the entry answers
// with the drawing, the residents and the reader, and the shared digests hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "fixtures.hpp"
#include "path_numbers.hpp"
#include "ostmere/ostmere.hpp"
#include "scenes/places/drawers.hpp"

using namespace ostmere;

namespace {

// Starts inverted, so the first pair read sets all four sides. A drawing with no numbers leaves
// pairs at 0 and the sides at their start values, which would pass bounds such as minX > -1000, so
// the tests that need ink check pairs or the stroke count as well.
struct Box {
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  int pairs = 0;
};

// Every absolute coordinate pair of the strokes' paths.
Box boxOf(const std::vector<Stroke>& strokes) {
  Box b;
  for (const Stroke& s : strokes) {
    // Numbers are taken two by two as x then y, which holds only while the paths use absolute
    // commands whose arguments are whole points. Control points count too, so the box can be
    // larger than the curve but never cuts it.
    const std::vector<double> nums = pathNumbers(s.d);
    for (std::size_t i = 0; i + 1 < nums.size(); i += 2) {
      b.minX = std::min(b.minX, nums[i]);
      b.maxX = std::max(b.maxX, nums[i]);
      b.minY = std::min(b.minY, nums[i + 1]);
      b.maxY = std::max(b.maxY, nums[i + 1]);
      ++b.pairs;
    }
  }
  return b;
}

struct Answer {
  bool ok = false;
  std::string error;
  std::vector<Stroke> drawing, residents, reader;
};

// Sends one "place" request and unpacks the answer in the order it is written: drawing, residents,
// reader. On failure the raw text becomes the error and the three lists stay empty.
Answer ask(const std::string& request) {
  const ResultBytes bytes = answer("place", request);
  ResultReader r(bytes);
  Answer a;
  a.ok = r.ok();
  if (!a.ok) {
    a.error = r.rawText();
    return a;
  }
  // The count is read once, in the loop's initialiser, and that many strokes follow it. The
  // reader's strokes come last and are read as a whole list.
  for (int n = static_cast<int>(r.number()), i = 0; i < n; ++i) a.drawing.push_back(r.stroke());
  for (int n = static_cast<int>(r.number()), i = 0; i < n; ++i) a.residents.push_back(r.stroke());
  a.reader = r.strokes();
  return a;
}

// Compares path text alone, so widths and opacities don't count. The bar keeps the stroke
// boundaries in the comparison.
std::string joined(const std::vector<Stroke>& strokes) {
  std::string out;
  for (const Stroke& s : strokes) out += s.d + "|";
  return out;
}

}  // namespace

TEST(Places, EveryDrawingIsItsSeedsAloneAndStaysNearTheOrigin) {
  struct Case {
    const char* name;
    std::vector<Stroke> (*draw)();
  };
  const Case cases[] = {{"deck", ghostShipDeck}, {"moon", moonCountry}, {"castle", castleInside}};
  for (const Case& c : cases) {
    const std::vector<Stroke> a = c.draw(), b = c.draw();
    EXPECT_EQ(joined(a), joined(b)) << c.name;
    const Box box = boxOf(a);
    // Without this an empty drawing would pass the four bounds below.
    EXPECT_GT(box.pairs, 200) << c.name;
    EXPECT_GT(box.minX, -1000) << c.name;
    EXPECT_LT(box.maxX, 1000) << c.name;
    EXPECT_GT(box.minY, -800) << c.name;
    EXPECT_LT(box.maxY, 800) << c.name;
  }
  EXPECT_NE(joined(ghostShipDeck()), joined(moonCountry()));
}

TEST(Places, EveryMoodDrawsItsOwnSurfaceAndAnUnknownOneThePlainSurface) {
  std::vector<std::string> seen;
  for (const std::string_view mood : surfaceMoods()) {
    const std::vector<Stroke> s = planetSurface("planet-x", mood);
    const Box box = boxOf(s);
    EXPECT_GT(box.pairs, 50) << mood;
    EXPECT_GE(box.minX, -960) << mood;
    EXPECT_LE(box.maxX, 960) << mood;
    seen.push_back(joined(s));
  }
  std::sort(seen.begin(), seen.end());
  // After sorting, equal drawings lie side by side, so unique returns the end only if no two moods
  // drew the same surface.
  EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end());
  EXPECT_EQ(joined(planetSurface("planet-x", "no-such-mood")), joined(planetSurface("planet-x", "enormous")));
  // The body's id seeds the surface: the same mood on another body is drawn afresh.
  EXPECT_NE(joined(planetSurface("planet-y", "sleeping")), joined(planetSurface("planet-x", "sleeping")));
}

TEST(Places, AResidentStandsOnItsFeetAtItsHeightAndFacesItsWay) {
  ResidentFigure r{"crew-keel", {96, 58}, 36, -1, true};
  const std::vector<Stroke> caped = residentFigure(r);
  r.cape = false;
  const std::vector<Stroke> plain = residentFigure(r);
  EXPECT_EQ(caped.size(), plain.size() + 4);
  const Box box = boxOf(plain);
  EXPECT_NEAR(box.maxY, 58, 1.5);
  // The feet rest at y 58 and the top lies 0.987 of the height above them: 58 - 35.53 = 22.47,
  // give or take 2.5. The cape is left off so that the box measures the body alone.
  EXPECT_NEAR(box.minY, 58 - 0.987 * 36, 2.5);
  // The feet point the facing way: facing left reaches further left than right of the body.
  EXPECT_LT(box.minX - 96, -(box.maxX - 96) + 0.1);
  // Both checks compare reach from the body's x, 96. A figure reaching 9 left and 6 right gives -9
  // < -6 + 0.1 when facing left; facing right must reverse that.
  r.facing = 1;
  const Box right = boxOf(residentFigure(r));
  EXPECT_GT(right.maxX - 96, -(right.minX - 96) - 0.1);
}

TEST(Places, TheEntryAnswersWithDrawingResidentsAndReaderAndRefusesNonsense) {
  const Answer a = ask(
      R"({"kind":"deck","reader":"cat","residents":[{"id":"crew-keel","at":{"x":96,"y":58},"height":36,"facing":-1,"cape":true}]})");
  ASSERT_TRUE(a.ok) << a.error;
  EXPECT_FALSE(a.drawing.empty());
  EXPECT_FALSE(a.residents.empty());
  EXPECT_FALSE(a.reader.empty());
  const Box reader = boxOf(a.reader);
  EXPECT_LE(reader.maxY, 1);
  // y grows downwards from the reader's feet at 0, so the cat's top may go no higher than -1.12 *
  // 26 - 2 = -31.12.
  EXPECT_GE(reader.minY, -1.12 * 26 - 2);

  const Answer none = ask(R"({"kind":"none","reader":"astronaut"})");
  ASSERT_TRUE(none.ok);
  EXPECT_TRUE(none.drawing.empty());
  EXPECT_TRUE(none.residents.empty());
  EXPECT_GE(boxOf(none.reader).minY, -0.99 * 30 - 2);

  // Empty text, an array, an unknown kind and a kind of the wrong type are each refused, whereas
  // "none" above is a valid kind with an empty drawing.
  for (const char* bad : {"", "[]", "{\"kind\":\"palace\"}", "{\"kind\":7}"}) EXPECT_FALSE(ask(bad).ok) << bad;
  // A resident that is not a figure is left out, not drawn huge.
  const Answer odd = ask(R"({"kind":"none","residents":[{"id":"x","height":1e9},7,{"id":"y","height":-3}]})");
  ASSERT_TRUE(odd.ok);
  EXPECT_TRUE(odd.residents.empty());
}

TEST(Places, TheSharedDigestsHold) {
  const nlohmann::json fx = loadFixture("places.json");
  // Keeps a shortened fixture from passing with few or no cases compared.
  ASSERT_GE(fx["cases"].size(), 13u);
  for (const auto& c : fx["cases"]) {
    const Answer a = ask(c["request"].dump());
    ASSERT_TRUE(a.ok) << c["id"];
    std::vector<Stroke> all = a.drawing;
    // The digest covers one list, so the parts must be appended in the order the fixture was made
    // with: drawing, residents, reader.
    all.insert(all.end(), a.residents.begin(), a.residents.end());
    all.insert(all.end(), a.reader.begin(), a.reader.end());
    EXPECT_EQ(strokeDigest(all), c["sha256"].get<std::string>()) << c["id"];
  }
}
