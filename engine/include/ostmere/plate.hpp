// The plate generator: the fixed geography and a realm list in, the plate's strokes sorted into
// layers and tiles out, and the walker's shapes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ostmere/bucket.hpp"
#include "ostmere/geometry.hpp"
#include "ostmere/result.hpp"
#include "ostmere/terrain.hpp"

namespace ostmere {

// plateWidth and plateHeight come with the terrain (5888 by 3840).

struct PlateRealm {
  std::string slug;
  std::string name;
  std::string artist;
};

// The part of a realm's environment record the plate draws from (the page sends it; the native
// tools read the site's table).
struct RealmEnvironment {
  std::string slug;
  std::string map;  // region style
  std::string biome;
  double influence = 0;
  bool ceremonialApproach = false;
  bool unreachableByRoad = false;
  // The realm's approach scatter: how its items gather round the seat ("scatter", "rings", "thicket") and
  // the small glyphs they are drawn with, in order, each by name at a multiple of the item's size. A realm
  // without glyphs has no approach.
  struct ApproachGlyph {
    std::string glyph;
    double scale = 1;
  };
  std::string approachLayout = "scatter";
  std::vector<ApproachGlyph> approachGlyphs;
};

struct PlateOptions {
  std::uint32_t seed = kWorldSeed;
  double density = 1;
  bool borders = true;
  bool detailPass = true;
  std::vector<RealmEnvironment> environments;  // in table order
  std::vector<Point> portals;  // the portals' plate points in catalogue order (sigils of the micro marks)
};

struct Territory {
  std::string slug;
  std::vector<Point> hit;
  Point label;
  Point anchor;
};

struct PlateLand {
  std::vector<Point> outline;
  std::string path;
  std::vector<Stroke> shore;
  std::vector<Stroke> sea;
};

struct StageTime {
  std::string stage;
  double ms = 0;
};

// Where one part of a stage (a range's peaks, a forest's outline, a road, a detail stage) lies in
// the far, mid, near and micro lists: [farBegin, farEnd), [midBegin, midEnd) and so on.
struct PlateSpan {
  std::string part;
  std::size_t farBegin = 0, farEnd = 0, midBegin = 0, midEnd = 0;
  std::size_t nearBegin = 0, nearEnd = 0, microBegin = 0, microEnd = 0;
};

// A placed thing of the detail pass (a bridge, a mill, a house of a settlement): its kind, its
// point and whether it was drawn into near (else mid). Listed in the order placed.
struct PlateSite {
  std::string kind;
  Point at;
  bool near = true;
};

struct PlateScene {
  PlateLand land;
  std::vector<Stroke> far;
  std::vector<Stroke> mid;    // quick and detail pass together
  std::vector<Stroke> near;   // detail pass only
  std::vector<Stroke> micro;  // detail pass only
  std::vector<PlateTile> midTiles, nearTiles, microTiles;
  std::vector<Territory> territories;
  double cost = 0;                // shore + sea + far + mid, plus near after the detail pass
  bool detail = false;            // the detail pass ran; its lists are the ones above
  std::vector<StageTime> stages;  // generation time per stage (a measure only)
  std::vector<PlateSpan> spans;   // the named parts of the terrain, region, road and detail stages
  std::vector<PlateSite> sites;   // detail pass only
};

PlateScene generatePlate(const std::vector<PlateRealm>& realms, const PlateOptions& options = {});
PlateScene generatePlateDetailed(const std::vector<PlateRealm>& realms, PlateOptions options = {});

// The environment record of a slug: its own, else the "warped-woods" record, else defaults.
RealmEnvironment environmentOf(std::string_view slug, const std::vector<RealmEnvironment>& table);

// The plate's two drawings asked for apart from the scene: the land hatch over the coast outline
// (generator "land-hatch"; none without a positive spacing) and the authored marks drawn with the
// mid layer (generator "authored-marks"; the same at every density).
std::vector<Stroke> landHatch(const std::vector<Point>& outline, double spacing);
std::vector<Stroke> authoredMarks();

// Every stroke of the scene in layer order (shore, sea, far, mid, near, micro), for digests.
std::vector<Stroke> allStrokes(const PlateScene& scene);

// The walker's figure for a height, feet at (0, 0); generator "wanderer".
struct WandererShapes {
  std::string cloak, hood;
  std::string folds[2];
  std::string hem, staff;
  std::string arms[2];
};
WandererShapes wandererShapes(double height);

// The environment table's JSON text (a list of records) as the plate reads it; bad entries skipped.
std::vector<RealmEnvironment> realmEnvironmentsFromJson(std::string_view text);

}  // namespace ostmere
