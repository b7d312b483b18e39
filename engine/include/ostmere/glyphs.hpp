// Small hand-drawn pictures made of strokes (countryside, ladder and vessel, portals, realm
// landmarks), reached by name: the one entry point for tools and the page. The drawers themselves are
// internal to the engine (src/glyphs/drawers.hpp).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ostmere/geometry.hpp"

namespace ostmere {

// One entry point by name for tools and the page: every glyph with its arguments in a record.
// Unused fields are ignored. An unknown name gives std::nullopt-like empty result with ok false.
struct GlyphRequest {
  std::string name;
  double x = 0, y = 0;
  double size = 10;  // n, or the ladder/vessel height, or the ring radius
  double width = 0;  // mountains and the bookcase
  double height = 0;
  std::string kind;  // finding kind, portal form or landmark slug
  bool open = false;
  int count = 0;              // hamlets, stipple
  double radius = 0;          // hamlets
  double scale = 1;           // hamlets
  std::vector<Point> points;  // paths, rivers, outlines
};
struct GlyphResult {
  bool ok = false;
  std::vector<Stroke> strokes;
  double sortY = 0;
};
GlyphResult drawGlyph(const GlyphRequest& request, Random& g);
const std::vector<std::string_view>& glyphNames();

// The forms "portalGlyph" draws (an unknown form draws "stone-ring") and the slugs "realmLandmark"
// draws (an unknown slug gives an empty glyph): the kinds a request may name.
const std::vector<std::string_view>& portalForms();
const std::vector<std::string_view>& landmarkSlugs();

}  // namespace ostmere
