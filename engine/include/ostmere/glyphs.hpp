// Small hand-drawn pictures made of strokes: countryside, ladder and vessel, portals, realm landmarks.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ostmere/geometry.hpp"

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
const std::vector<std::string_view>& portalForms();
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
// The landmark of a realm by slug (the slug table above); an unknown slug gives an empty glyph.
Glyph realmLandmark(std::string_view slug, double x, double y, double n, Random& g);
const std::vector<std::string_view>& landmarkSlugs();

// One entry point by name for tools and the page: every glyph above with its arguments in a
// record. Unused fields are ignored. An unknown name gives std::nullopt-like empty result with ok false.
struct GlyphRequest {
  std::string name;
  double x = 0, y = 0;
  double size = 10;      // n, or the ladder/vessel height, or the ring radius
  double width = 0;      // mountains and the bookcase
  double height = 0;
  std::string kind;      // finding kind, portal form or landmark slug
  bool open = false;
  int count = 0;         // hamlets, stipple
  double radius = 0;     // hamlets
  double scale = 1;      // hamlets
  std::vector<Point> points;  // paths, rivers, outlines
};
struct GlyphResult {
  bool ok = false;
  std::vector<Stroke> strokes;
  double sortY = 0;
};
GlyphResult drawGlyph(const GlyphRequest& request, Random& g);
const std::vector<std::string_view>& glyphNames();

}  // namespace ostmere
