// The fixed tables of the plate: ranges, forests, rivers, waters, open lands, seats, links, voids.
#include <map>

#include "ostmere/terrain.hpp"

namespace ostmere {

const std::vector<Range>& ranges() {
  static const std::vector<Range> table{
      {"the-spine",
       342,
       1.25,
       {{4250, 512},
        {4019, 794},
        {3891, 1024},
        {3622, 1203},
        {3507, 1459},
        {3277, 1600},
        {3162, 1843},
        {2957, 1997},
        {2893, 2253},
        {2675, 2432},
        {2611, 2675},
        {2470, 2880}}},
      {"northern-wall",
       239,
       0.82,
       {{1485, 896},
        {1702, 819},
        {1946, 845},
        {2176, 742},
        {2432, 768},
        {2662, 691},
        {2918, 819},
        {3136, 845},
        {3354, 947}}},
      {"eastern-shelf", 194, 0.7, {{4429, 1203}, {4813, 1050}, {5184, 1101}}},
  };
  return table;
}

const std::vector<Forest>& forests() {
  // The last number is the density at the centre, which forestAt fades to zero at the rim. At
  // 0.55, thorn-scrub passes the 0.5 needed for deep-wood only within about 0.3 of the way out.
  static const std::vector<Forest> table{
      {"long-wood", {1306, 1664}, 987, 806, -0.28, "mixed", 1},
      {"north-wood", {1920, 1126}, 559, 377, 0.18, "conifer", 0.85},
      {"sunken-wood", {973, 2765}, 546, 467, 0.4, "dead", 0.7},
      {"basin-wood", {2202, 2714}, 559, 390, -0.12, "broadleaf", 0.8},
      {"shadow-wood", {3917, 2202}, 467, 325, -0.2, "mixed", 0.62},
      {"north-pines", {3533, 640}, 390, 247, 0.14, "conifer", 0.7},
      {"thorn-scrub", {4173, 2970}, 494, 325, 0.1, "dead", 0.55},
  };
  return table;
}

const std::vector<River>& rivers() {
  // The text after the number is empty or names another river in this table. Point order matters,
  // because distances are measured along the segments between neighbours.
  static const std::vector<River> table{
      {"long-water", 3.2, "", {{3456, 1306}, {3174, 1485}, {2906, 1600}, {2586, 1741}, {2355, 1920}, {2253, 2125}}},
      {"lake-outflow", 3.4, "", {{2176, 2432}, {2125, 2662}, {2176, 2893}, {2099, 3123}, {2176, 3354}, {2278, 3558}}},
      {"north-run", 2.2, "long-water", {{1997, 973}, {2048, 1229}, {2125, 1510}, {2176, 1792}, {2202, 2022}}},
      {"east-fall", 2.4, "", {{3917, 1510}, {4250, 1664}, {4582, 1818}, {4941, 1920}, {5222, 2074}}},
      {"marsh-water", 1.9, "", {{1894, 2534}, {1562, 2688}, {1254, 2816}, {973, 2944}}},
      {"wood-beck", 1.6, "marsh-water", {{1152, 1434}, {1101, 1741}, {1190, 2074}, {1280, 2406}, {1434, 2662}}},
      {"south-east-run", 2, "", {{3021, 2432}, {3226, 2726}, {3354, 3021}, {3405, 3277}}},
  };
  return table;
}

const std::vector<Water>& waters() {
  static const std::vector<Water> table{
      {"great-lake", {2214, 2278}, 337, 260, 0.2, "lake"}, {"drowned-ground", {1024, 2944}, 490, 342, 0.25, "marsh"},
      {"spine-tarn", {3686, 1152}, 108, 71, -0.3, "tarn"}, {"east-mere", {4992, 2330}, 205, 148, 0.1, "lake"},
      {"north-tarn", {2790, 973}, 96, 64, 0.4, "tarn"},
  };
  return table;
}

const std::vector<OpenLand>& openLands() {
  static const std::vector<OpenLand> table{
      {"east-downs", {4352, 2586}, 707, 479, -0.1, "downs"},  {"north-heath", {3098, 486}, 593, 296, 0.06, "heath"},
      {"dry-country", {4941, 896}, 593, 433, 0.12, "arid"},   {"the-burnt", {3072, 1792}, 388, 296, -0.3, "ash"},
      {"river-plain", {2637, 3200}, 547, 342, 0.08, "plain"}, {"west-plain", {1818, 819}, 433, 251, -0.05, "plain"},
  };
  return table;
}

const std::vector<RealmSeat>& realmSeats() {
  static const std::vector<RealmSeat> table{
      {"the-archives", {1060, 700}},  {"autumnal-realm", {380, 1540}},   {"warped-woods", {1940, 1780}},
      {"dream-grove", {4260, 1980}},  {"dead-flora-realm", {460, 2620}}, {"the-throne", {2300, 500}},
      {"titan-age", {2940, 2380}},    {"eudaimonia-city", {2100, 3140}}, {"thalrose", {3860, 3140}},
      {"magik-sector", {3260, 1300}}, {"crystal-caves", {4380, 740}},    {"outer-drift", {5020, 2940}},
      {"rebirth", {1060, 3500}},
  };
  return table;
}

std::string RealmLink::key() const {
  // The key keeps direction, so a~b and b~a are different links.
  std::string k(from);
  k += '~';
  k += to;
  return k;
}

const std::vector<RealmLink>& realmLinks() {
  static const std::vector<RealmLink> table = [] {
    const std::pair<std::string_view, std::string_view> pairs[] = {
        {"the-archives", "autumnal-realm"}, {"the-archives", "warped-woods"},     {"autumnal-realm", "dream-grove"},
        {"warped-woods", "dream-grove"},    {"warped-woods", "dead-flora-realm"}, {"autumnal-realm", "the-throne"},
        {"dream-grove", "the-throne"},      {"dream-grove", "rebirth"},           {"rebirth", "eudaimonia-city"},
        {"dream-grove", "titan-age"},       {"titan-age", "magik-sector"},        {"titan-age", "eudaimonia-city"},
        {"the-throne", "magik-sector"},     {"magik-sector", "crystal-caves"},    {"eudaimonia-city", "thalrose"},
    };
    std::map<std::string_view, int> degree;
    for (const auto& [a, b] : pairs) {
      ++degree[a];
      ++degree[b];
    }
    std::vector<RealmLink> links;
    for (const auto& [a, b] : pairs) {
      const int sum = degree[a] + degree[b];
      links.push_back({a, b, sum >= 7 ? "major" : sum >= 5 ? "secondary" : "track"});
    }
    return links;
  }();
  return table;
}

const std::vector<VoidCircle>& voids() {
  static const std::vector<VoidCircle> table{
      {2944, 243, 550},  {3354, 2253, 384}, {1587, 384, 333},  {5274, 1254, 410},
      {3789, 2074, 358}, {1510, 3405, 358}, {4557, 3456, 333}, {794, 2099, 282},
  };
  return table;
}

std::optional<Point> findSeat(std::string_view slug) {
  for (const RealmSeat& s : realmSeats())
    if (s.slug == slug) return s.seat;
  // An empty result lets a caller tell an unknown slug from a real seat.
  return std::nullopt;
}

// Hides that difference: a misspelt slug quietly yields defaultSeat.
Point seatOf(std::string_view slug) { return findSeat(slug).value_or(defaultSeat); }

}  // namespace ostmere
