// The plate generator's stages, shared by its source files only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "glyphs/draw.hpp"
#include "glyphs/drawers.hpp"
#include "ostmere/plate.hpp"

namespace ostmere::plate {

using detail::Points;

// Where a stage draws: strokes seen at every zoom, and strokes of middle distance.
struct Layers {
  std::vector<Stroke>& far;
  std::vector<Stroke>& mid;
  double density;
  std::vector<PlateSpan>* spans = nullptr;
  // Runs one named part of a stage and notes where its strokes landed.
  template <typename F>
  void part(std::string name, F&& draw) {
    const std::size_t far0 = far.size(), mid0 = mid.size();
    draw();
    if (spans) spans->push_back({std::move(name), far0, far.size(), mid0, mid.size()});
  }
};

inline void put(std::vector<Stroke>& out, const Glyph& g) { detail::append(out, g.paths); }
inline void put(std::vector<Stroke>& out, const std::vector<Stroke>& strokes) { detail::append(out, strokes); }
inline Random keyed(std::string_view key) { return seededRandom(hashString(key)); }
// A point of an ellipse's interior frame (u, v) turned by the tilt and moved to the centre.
inline Point tilted(Point centre, double u, double v, double tilt) {
  const double c = ostmere::cos(tilt), s = ostmere::sin(tilt);
  return {centre.x + u * c - v * s, centre.y + u * s + v * c};
}

void drawRanges(Layers& out);
void drawForests(Layers& out);
void drawWaters(Layers& out);
void drawRivers(Layers& out);
void drawOpenLands(Layers& out);

// One realm's own region in its map style around its seat.
void drawRegion(std::string_view style, std::string_view slug, Point seat, Layers& out);

// The roads between the fixed seats; the quick pass draws only the major ones.
void drawRealmRoads(Layers& out, bool quickPass, const std::vector<RealmEnvironment>& table);
// The processional ways toward the realms that have them (detail pass).
void drawCeremonialApproaches(std::vector<Stroke>& mid, const std::vector<RealmEnvironment>& table);

}  // namespace ostmere::plate
