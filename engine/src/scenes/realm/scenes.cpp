// The thirteen interior scene definitions, and the landmark each one stands in its middle.
#include "scenes/realm/realm.hpp"

namespace ostmere::realm {
namespace {
using K = StrangeMark::Kind;
}  // namespace

// The table is built on the first call and kept, so references to its rows stay valid. Rows are
// filled by position and must follow the field order of `InteriorScene`. A band called "none" has
// a count of 0, an empty figure means that no one is present, and a mark that gives only its kind
// leaves its numbers at 0.
const std::vector<InteriorScene>& interiorScenes() {
  // slug, landmark x, base, scale, bands, horizons, counts, frame, side, frame2, figure, strange
  static const std::vector<InteriorScene> table{
      {"autumnal-realm",
       0.62,
       0.72,
       49,
       {"deadTree", "ruin", "deadTree"},
       {0.52, 0.68, 0.86},
       {9, 6, 7},
       "leaf-fall",
       "left",
       "branch",
       {true, 0.34, 0.72, 22},
       {K::Ticks, 0.14, 0.3, 7, 0.1}},
      {"the-throne",
       0.5,
       0.8,
       61,
       {"plinth", "none", "brazier"},
       {0.46, 0.64, 0.88},
       {8, 0, 3},
       "column",
       "left",
       "rib",
       {},
       {K::Doorway, 0.2, 0.8, 26}},
      {"crystal-caves",
       0.56,
       0.8,
       55,
       {"shard", "stone", "shard"},
       {0.56, 0.7, 0.88},
       {9, 5, 7},
       "shard",
       "right",
       "boulder",
       {true, 0.26, 0.84, 20},
       {K::Ring, 0.22, 0.2, 26}},
      {"the-archives",
       0.58,
       0.9,
       44,
       {"bookCase", "plinth", "bookCase"},
       {0.5, 0.7, 0.9},
       {8, 5, 3},
       "shelf-end",
       "left",
       "column",
       {true, 0.22, 0.9, 26},
       {K::Ticks, 0.78, 0.28, 9, 0.12}},
      {"dead-flora-realm",
       0.42,
       0.84,
       67,
       {"deadTree", "deadTree", "deadTree"},
       {0.5, 0.66, 0.88},
       {12, 9, 6},
       "reed-brake",
       "left",
       "grass",
       {},
       {K::Doorway, 0.82, 0.78, 22}},
      {"warped-woods",
       0.46,
       0.82,
       58,
       {"conifer", "conifer", "conifer"},
       {0.48, 0.66, 0.9},
       {14, 10, 6},
       "branch",
       "right",
       "root-fall",
       {true, 0.7, 0.78, 21},
       {K::Ticks, 0.16, 0.42, 5, 0.08}},
      {"outer-drift",
       0.58,
       0.74,
       44,
       {"house", "house", "none"},
       {0.54, 0.7, 0.92},
       {9, 6, 0},
       "chain",
       "left",
       "reed-brake",
       {},
       {K::Ring, 0.8, 0.24, 20}},
      {"magik-sector",
       0.5,
       0.82,
       44,
       {"ruin", "stone", "brazier"},
       {0.52, 0.7, 0.9},
       {7, 8, 3},
       "sigil-post",
       "right",
       "shelf-end",
       {true, 0.26, 0.8, 20},
       {K::Doorway, 0.86, 0.72, 20}},
      {"titan-age",
       0.52,
       0.88,
       93,
       {"mountain", "mountain", "stone"},
       {0.44, 0.62, 0.9},
       {7, 5, 10},
       "rib",
       "right",
       "shard",
       {true, 0.3, 0.88, 18},
       {K::Ticks, 0.7, 0.24, 11, 0.16}},
      {"eudaimonia-city",
       0.44,
       0.7,
       49,
       {"house", "tower", "house"},
       {0.5, 0.66, 0.9},
       {12, 7, 8},
       "arch-spring",
       "right",
       "chain",
       {true, 0.76, 0.9, 22},
       {K::Ring, 0.16, 0.22, 18}},
      {"dream-grove",
       0.52,
       0.83,
       62,
       {"sameTree", "none", "sameTree"},
       {0.53, 0.7, 0.92},
       {15, 0, 7},
       "root-fall",
       "right",
       "thorn-brake",
       {true, 0.82, 0.86, 19},
       {K::WaverLines}},
      {"rebirth",
       0.48,
       0.86,
       54,
       {"deadTree", "youngTree", "youngTree"},
       {0.54, 0.71, 0.9},
       {11, 6, 6},
       "grass",
       "left",
       "leaf-fall",
       {true, 0.74, 0.88, 21},
       {K::GrowthRings}},
      {"thalrose",
       0.55,
       0.84,
       52,
       {"thorn", "house", "thorn"},
       {0.56, 0.7, 0.91},
       {10, 5, 8},
       "thorn-brake",
       "right",
       "arch-spring",
       {true, 0.2, 0.89, 20},
       {K::Doorway, 0.78, 0.74, 22}},
  };
  // The row order is also the order in which `interiorSceneSlugs` lists the slugs.
  return table;
}

// The slug must already be canonical, as the comparison is exact. For an unknown one the returned
// row still carries "warped-woods" as its own slug, and callers that go by `scene.slug` therefore
// get that realm's landmark too.
const InteriorScene& interiorSceneFor(std::string_view slug) {
  const auto& table = interiorScenes();
  for (const InteriorScene& s : table)
    if (s.slug == slug) return s;
  // The fallback is found by name rather than by position, so rows can be reordered freely.
  for (const InteriorScene& s : table)
    if (s.slug == "warped-woods") return s;
  // Reached only if the table has no "warped-woods" row; it needs at least one row to return.
  return table.front();
}

}  // namespace ostmere::realm

namespace ostmere {
// The list is collected once from the table. The views point at the string literals of its rows,
// so they last as long as the program.
const std::vector<std::string_view>& interiorSceneSlugs() {
  static const std::vector<std::string_view> slugs = [] {
    std::vector<std::string_view> out;
    for (const realm::InteriorScene& s : realm::interiorScenes()) out.push_back(s.slug);
    return out;
  }();
  return slugs;
}

// The canonical text is a temporary that ends with this statement. Returning the row's slug
// instead of that text is what keeps the view valid, and it also turns an unknown slug into
// "warped-woods".
std::string_view interiorSceneOf(std::string_view slug) {
  return realm::interiorSceneFor(canonicalRealmSlug(slug)).slug;
}
}  // namespace ostmere

namespace ostmere::realm {

// The scene's scale is the unit in which landmarks are measured. Two realms turn it into sizes of
// their own here, and every other one passes it on unchanged.
Glyph interiorLandmark(const InteriorScene& scene, Point foot, Random& g) {
  const double n = scene.landmarkScale;
  // With the realm's scale of 55, the unit handed on is 5.4 * 55 / 4.2, about 70.7.
  if (scene.slug == "crystal-caves") {
    // The shards are sized by their tallest, 5.4 units high; the glyph's tallest shard is 4.2 of
    // its own unit, so the unit is scaled to match rather than drawn four times too tall.
    return shardsLandmark(foot.x, foot.y, 5.4 * n / 4.2, g);
  }
  // At the scale of 44 the case is 325.6 wide and 418 high. The paper must use the same width and
  // height as the case, or shelving would show at its edges or be cut away beside it.
  if (scene.slug == "the-archives") {
    // The case stands in front of the shelving behind it, so paper is laid under it first.
    const double w = 7.4 * n, h = 9.5 * n;
    Glyph out = bookcaseLandmark(foot.x, foot.y, w, h, g);
    // The glyph has to be built before the paper can be added, so the paper is inserted at the
    // front of its paths to come first. Its sides are straight, to match the case.
    out.paths.insert(out.paths.begin(), hide({{foot.x - w / 2, foot.y},
                                              {foot.x - w / 2, foot.y - h},
                                              {foot.x + w / 2, foot.y - h},
                                              {foot.x + w / 2, foot.y}},
                                             false));
    return out;
  }
  // The choice goes by the scene's slug, not by the one first asked for, so a realm without a
  // definition has already been replaced here.
  return realmLandmark(scene.slug, foot.x, foot.y, n, g);
}

}  // namespace ostmere::realm
