// The plate's detail pass: sites and side roads, the countryside scatter, realm approaches,
// curiosities and the fine and micro marks, read from whole detailed plates.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "fixtures.hpp"
#include "ostmere/plate.hpp"

using namespace ostmere;

namespace {

std::vector<PlateRealm> everyRealm() {
  std::vector<PlateRealm> out;
  for (const auto& e : worldEnvironments()) out.push_back({e.slug, "", ""});
  return out;
}

PlateOptions optionsOf(double density) {
  PlateOptions o;
  o.density = density;
  o.environments = worldEnvironments();
  return o;
}

// Detailed plates are costly; each density is built once for the whole run.
const PlateScene& detailed(double density) {
  static std::map<double, PlateScene> cache;
  auto it = cache.find(density);
  if (it == cache.end()) it = cache.emplace(density, generatePlate(everyRealm(), optionsOf(density))).first;
  return it->second;
}

const PlateSpan& spanOf(const PlateScene& s, const std::string& part) {
  for (const PlateSpan& p : s.spans)
    if (p.part == part) return p;
  static const PlateSpan none;
  ADD_FAILURE() << "no part " << part;
  return none;
}

Point startOf(const std::string& d) {
  Point p{};
  std::sscanf(d.c_str(), "M %lf %lf", &p.x, &p.y);
  return p;
}

double distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

std::vector<Point> seatsOf(const std::vector<PlateRealm>& realms) {
  std::vector<Point> out;
  for (const auto& r : realms) out.push_back(seatOf(r.slug));
  return out;
}

}  // namespace

// Sites placed on their own (not parts of a composition) keep 190 from every seat, stay out of the
// voids and stand on land, never in a water.
TEST(PlateSites, PlacedSitesKeepClearOfSeatsVoidsAndWater) {
  const PlateScene& s = detailed(1.05);
  const Coast coast(s.land.outline);
  const std::set<std::string> own{"bridge",
                                  "collapsed-bridge",
                                  "ford",
                                  "jetty",
                                  "mill",
                                  "clearing",
                                  "charcoal-burn",
                                  "cave-mouth",
                                  "quarry",
                                  "cairn-row",
                                  "waterfall",
                                  "mine",
                                  "watchtower",
                                  "swallowed-ruin",
                                  "field-wall",
                                  "pond",
                                  "footprints",
                                  "strange-animal",
                                  "half-buried-statue",
                                  "lone-chimney",
                                  "wayside-shrine"};
  std::map<std::string, int> counts;
  for (const PlateSite& site : s.sites) {
    ++counts[site.kind];
    if (!own.count(site.kind)) continue;
    for (const Point& seat : seatsOf(everyRealm())) EXPECT_GE(distance(site.at, seat), 190) << site.kind;
    EXPECT_FALSE(inVoid(site.at)) << site.kind;
    EXPECT_TRUE(coast.onLand(site.at)) << site.kind;
    EXPECT_EQ(waterAt(site.at), nullptr) << site.kind;
  }
  // Every family of the stage finds room somewhere on the full plate.
  for (const char* kind : {"house", "farmhouse", "adit", "clearing", "milestone", "signpost", "jetty", "mill",
                           "watchtower", "camp", "watch-path"})
    EXPECT_GT(counts[kind], 0) << kind;
  EXPECT_GT(counts["bridge"] + counts["ford"] + counts["collapsed-bridge"], 0);
  // The layers recorded match the kinds drawn into mid.
  for (const PlateSite& site : s.sites)
    if (site.kind == "bridge" || site.kind == "mill" || site.kind == "quarry" || site.kind == "watchtower")
      EXPECT_FALSE(site.near);
}

// Side roads are kept only when every point is on land; their strokes start on land.
TEST(PlateSites, SideRoadsStayOnLand) {
  const PlateScene& s = detailed(1.05);
  const Coast coast(s.land.outline);
  const PlateSpan& spurs = spanOf(s, "spurs");
  EXPECT_GT(spurs.midEnd, spurs.midBegin);
  for (std::size_t i = spurs.midBegin; i < spurs.midEnd; ++i) {
    const Point p = startOf(s.mid[i].d);
    EXPECT_TRUE(coast.onLand(p)) << s.mid[i].d.substr(0, 40);
  }
}

// The site list and strokes are the same for the same seed and density; the strays grow with the
// density but never fall below the half-density count.
TEST(PlateSites, SameInputsSameSites) {
  const PlateScene again = generatePlate(everyRealm(), optionsOf(1.05));
  const PlateScene& s = detailed(1.05);
  ASSERT_EQ(again.sites.size(), s.sites.size());
  for (std::size_t i = 0; i < s.sites.size(); ++i) {
    EXPECT_EQ(again.sites[i].kind, s.sites[i].kind);
    EXPECT_EQ(again.sites[i].at.x, s.sites[i].at.x);
  }
  EXPECT_EQ(again.near.size(), s.near.size());
  // The quick pass places nothing.
  PlateOptions quick = optionsOf(1.05);
  quick.detailPass = false;
  EXPECT_TRUE(generatePlate(everyRealm(), quick).sites.empty());
}

// The scatter spends round(2600 density) strokes (ending at most one feature over), nothing at
// density 0, and keeps its features clear of the seats and the voids (a wandering path or stream
// may reach 150 from its point).
TEST(PlateCountryside, BudgetAndKeptGround) {
  for (const double density : {0.0, 0.6, 1.05}) {
    const PlateScene& s = detailed(density);
    const PlateSpan& c = spanOf(s, "countryside");
    const std::size_t count = (c.midEnd - c.midBegin) + (c.nearEnd - c.nearBegin);
    const double budget = std::round(2600 * density);
    EXPECT_GE(static_cast<double>(count), budget) << density;
    EXPECT_LT(static_cast<double>(count), budget + 120) << density;
    if (density == 0) {
      EXPECT_EQ(count, 0u);
      continue;
    }
    EXPECT_GT(c.nearEnd, c.nearBegin);
    auto check = [&](const std::vector<Stroke>& list, std::size_t from, std::size_t to) {
      for (std::size_t i = from; i < to; ++i) {
        const Point p = startOf(list[i].d);
        for (const Point& seat : seatsOf(everyRealm()))
          ASSERT_GE(distance(p, seat), 220 - 150) << list[i].d.substr(0, 30);
        for (const VoidCircle& v : voids()) ASSERT_GE(distance(p, {v.x, v.y}), v.r - 150) << list[i].d.substr(0, 30);
      }
    };
    check(s.mid, c.midBegin, c.midEnd);
    check(s.near, c.nearBegin, c.nearEnd);
  }
}

// Borders are the last mid strokes and only with the option on; approaches still try 17 items per
// realm below density 0.5, while fine detail and ground texture are empty at density 0; portals
// add their sigils to the micro marks.
TEST(PlateFineMarks, BordersApproachesDensityAndSigils) {
  const PlateScene& on = detailed(1.05);
  const PlateSpan& borders = spanOf(on, "borders");
  EXPECT_EQ(borders.midEnd, on.mid.size());
  EXPECT_GT(borders.midEnd - borders.midBegin, 13u * 10);
  PlateOptions off = optionsOf(1.05);
  off.borders = false;
  const PlateScene without = generatePlate(everyRealm(), off);
  for (const PlateSpan& p : without.spans) EXPECT_NE(p.part, "borders");
  EXPECT_EQ(without.mid.size(), on.mid.size() - (borders.midEnd - borders.midBegin));
  EXPECT_EQ(without.near.size(), on.near.size());

  const PlateScene& none = detailed(0);
  const PlateSpan& fine = spanOf(none, "fine detail");
  EXPECT_EQ(fine.nearEnd, fine.nearBegin);
  const PlateSpan& approaches = spanOf(none, "realm approaches");
  EXPECT_GT((approaches.midEnd - approaches.midBegin) + (approaches.nearEnd - approaches.nearBegin), 0u);
  // At density 0 the micro layer holds only the marks round sites, curiosities, rivers and roads;
  // the ground texture adds thousands more at full density.
  const PlateSpan& micro0 = spanOf(none, "micro marks");
  const PlateSpan& micro1 = spanOf(on, "micro marks");
  EXPECT_GT(micro1.microEnd - micro1.microBegin, 2 * (micro0.microEnd - micro0.microBegin));
  EXPECT_FALSE(on.microTiles.empty());

  PlateOptions withPortals = optionsOf(1.05);
  withPortals.portals = {{300, 700}, {3140, 3380}};
  const PlateScene sigils = generatePlate(everyRealm(), withPortals);
  EXPECT_GT(sigils.micro.size(), on.micro.size());
  EXPECT_EQ(sigils.near.size(), on.near.size());
}

// An approach item that falls in the sea, a water or a void is dropped, not moved; a glyph reaches
// at most about 30 from its point.
TEST(PlateFineMarks, ApproachItemsStayOnFreeLand) {
  const PlateScene& s = detailed(1.05);
  const PlateSpan& a = spanOf(s, "realm approaches");
  EXPECT_GT(a.nearEnd, a.nearBegin);
  EXPECT_GT(a.midEnd, a.midBegin);
  auto check = [&](const std::vector<Stroke>& list, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
      const Point p = startOf(list[i].d);
      for (const VoidCircle& v : voids()) ASSERT_GE(distance(p, {v.x, v.y}), v.r - 30) << list[i].d.substr(0, 30);
    }
  };
  check(s.mid, a.midBegin, a.midEnd);
  check(s.near, a.nearBegin, a.nearEnd);
}

// The land hatch covers the land only, is made once per outline and is absent without a spacing;
// the authored marks are fixed whatever the density and keep out of the voids.
TEST(PlateFineMarks, LandHatchAndAuthoredMarks) {
  const PlateScene& s = detailed(1.05);
  const Coast coast(s.land.outline);
  const std::vector<Stroke> hatch = landHatch(s.land.outline, 14);
  ASSERT_GT(hatch.size(), 100u);
  EXPECT_EQ(hatch.front().w, 0.42);
  EXPECT_EQ(hatch.front().o, 0.15);
  std::size_t onLand = 0;
  for (const Stroke& k : hatch) onLand += coast.onLand(startOf(k.d)) ? 1 : 0;
  EXPECT_GT(onLand, hatch.size() * 95 / 100);
  EXPECT_EQ(landHatch(s.land.outline, 14)[7].d, hatch[7].d);
  EXPECT_TRUE(landHatch(s.land.outline, 0).empty());

  const std::vector<Stroke> marks = authoredMarks();
  ASSERT_GT(marks.size(), 200u);
  EXPECT_EQ(authoredMarks().back().d, marks.back().d);
  ResultReader r(answer("plate_marks", "{}"));
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(static_cast<std::size_t>(r.number()), occludersFirst(bucketStrokes(marks, 1, 0.96)).size());
  ResultReader h(answer("plate_hatch", R"({"spacing":14})"));
  ASSERT_TRUE(h.ok());
  EXPECT_EQ(static_cast<std::size_t>(h.number()), occludersFirst(bucketStrokes(hatch, 1, 0.96)).size());
}

// A realm's approach is what its environment record says: no glyphs, no approach; other glyphs, other
// strokes from the same generator and layout.
TEST(PlateFineMarks, ApproachComesFromTheEnvironmentRecord) {
  const std::vector<PlateRealm> throne{{"the-throne", "", ""}};
  auto approachOf = [&](const std::vector<RealmEnvironment>& table) {
    PlateOptions o;
    o.density = 0.5;
    o.environments = table;
    const PlateScene s = generatePlate(throne, o);
    const PlateSpan& a = spanOf(s, "realm approaches");
    std::vector<std::string> out;
    for (std::size_t i = a.midBegin; i < a.midEnd; ++i) out.push_back(s.mid[i].d);
    for (std::size_t i = a.nearBegin; i < a.nearEnd; ++i) out.push_back(s.near[i].d);
    return out;
  };
  std::vector<RealmEnvironment> table = worldEnvironments();
  RealmEnvironment* record = nullptr;
  for (RealmEnvironment& e : table)
    if (e.slug == "the-throne") record = &e;
  ASSERT_NE(record, nullptr);
  ASSERT_FALSE(record->approachGlyphs.empty());
  const std::vector<std::string> own = approachOf(table);
  EXPECT_FALSE(own.empty());

  record->approachGlyphs = {{"post", 1}, {"no-such-glyph", 1}};
  const std::vector<std::string> posts = approachOf(table);
  EXPECT_FALSE(posts.empty());
  EXPECT_NE(posts, own);

  record->approachGlyphs = {{"no-such-glyph", 1}};
  EXPECT_TRUE(approachOf(table).empty());
}
