// The drawings of places, each built around the origin from its own generator: the ghost ship's deck, the
// moon country, the castle, the planets' surfaces by mood; the figures that stand or walk in them (residents,
// the astronaut and the cat); and the "place" entry that answers the page with them bucketed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ostmere/geometry.hpp"
#include "ostmere/result.hpp"

namespace ostmere {

std::vector<Stroke> ghostShipDeck();
std::vector<Stroke> moonCountry();
std::vector<Stroke> castleInside();

// The moods that give a planet a surface; "enormous" and any other character draw the plain surface.
const std::vector<std::string_view>& surfaceMoods();
// Seeded by "surface-" + the body id; the character picks the recipe.
std::vector<Stroke> planetSurface(std::string_view bodyId, std::string_view character);

struct ResidentFigure {
  std::string id;  // seeds "place-npc-" + id
  Point at;        // the feet
  double height = 34;
  double facing = -1;
  bool cape = false;
};
std::vector<Stroke> residentFigure(const ResidentFigure& resident);

// The two reader figures about their feet at the origin; the cat faces left (the page mirrors it).
std::vector<Stroke> astronautFigure();
std::vector<Stroke> catFigure();

// The "place" entry: a JSON request naming the drawing (`kind` "deck", "moon", "castle", "surface" with `id`
// and `character`, or "none"), the `residents` to stand in it and the `reader` ("astronaut", "cat" or none).
// The answer: the drawing bucketed, the residents bucketed, then the reader's strokes as drawn.
ResultBytes handlePlaceRequest(std::string_view request);

}  // namespace ostmere
