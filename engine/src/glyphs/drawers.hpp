// The glyph drawers drawGlyph reaches by name, and that the plate, the scenes and the sky call
// directly. Not entry points: the public header offers only the request by name.
#pragma once

#include <string_view>
#include <vector>

#include "ostmere/geometry.hpp"
#include "ostmere/glyphs.hpp"

namespace ostmere {

struct Glyph {
  std::vector<Stroke> paths;
  double sortY = 0;  // where the glyph stands; nearer (larger) is drawn later
};

// Countryside glyphs: (x, y) is the foot, n the size. Every glyph draws from the caller's generator.
Glyph coniferGlyph(double x, double y, double n, Random& g);
Glyph broadleafGlyph(double x, double y, double n, Random& g);
Glyph deadTreeGlyph(double x, double y, double n, Random& g);
Glyph mountainGlyph(double x, double y, double width, double height, Random& g);
Glyph houseGlyph(double x, double y, double n, Random& g);
Glyph towerGlyph(double x, double y, double n, Random& g);
Glyph ruinGlyph(double x, double y, double n, Random& g);
Glyph duneGlyph(double x, double y, double n, Random& g);
Glyph oddMarkGlyph(double x, double y, double n, Random& g);
// Kinds: "stone", "creature", "note", "symbol", "cassette", "fragment"; anything else is a spoked post.
Glyph findingGlyph(double x, double y, std::string_view kind, Random& g);
std::vector<Glyph> hamletCluster(Point centre, double radius, int count, Random& g, double scale = 1);
std::vector<Stroke> dashedPath(const std::vector<Point>& points, Random& g);
Glyph riverRibbon(const std::vector<Point>& points, Random& g, double width = 2);
std::vector<Stroke> shoreRipples(const std::vector<Point>& outline, Random& g, int rings = 3, double spacing = 7,
                                 double step = 13);
std::vector<Stroke> landStipple(const std::vector<Point>& outline, Random& g, int count);

// Ladder and vessel: base point, height.
std::vector<Stroke> ladderGlyph(Point base, double height, Random& g);
std::vector<Stroke> vesselGlyph(Point base, double height, Random& g);
std::vector<Stroke> exhaustGlyph(Point base, double height, Random& g);
std::vector<Stroke> mooringRing(Point centre, double radius, Random& g);

// Portals: one drawer per form; an unknown form draws "stone-ring". `open` adds the dark opening.
std::vector<Stroke> openBlot(Point centre, double rx, double ry, Random& g);
std::vector<Stroke> portalGlyph(std::string_view form, double x, double y, double size, Random& g, bool open);

// Realm landmarks, one per realm slug.
Glyph shardsLandmark(double x, double y, double n, Random& g);
Glyph fingersLandmark(double x, double y, double n, Random& g);
Glyph bookcaseLandmark(double x, double y, double width, double height, Random& g);
Glyph daisLandmark(double x, double y, double n, Random& g);
Glyph fallenBoughLandmark(double x, double y, double n, Random& g);
Glyph gapRingLandmark(double x, double y, double n, Random& g);
Glyph shrineHouseLandmark(double x, double y, double n, Random& g);
Glyph gateLandmark(double x, double y, double n, Random& g);
Glyph pathLandmark(double x, double y, double n, Random& g);
Glyph leaningStoneLandmark(double x, double y, double n, Random& g);
Glyph sameTreeRing(double x, double y, double n, Random& g);
Glyph youngTreeLandmark(double x, double y, double n, Random& g);
struct ThornOptions {
  int canes = 14;
  int blooms = 4;
};
Glyph thornLandmark(double x, double y, double n, Random& g, const ThornOptions& options = {});
// The landmark of a realm by slug (the slugs of landmarkSlugs); an unknown slug gives an empty glyph.
Glyph realmLandmark(std::string_view slug, double x, double y, double n, Random& g);

}  // namespace ostmere
