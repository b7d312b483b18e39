// The drawings of places, each built around the origin from its own generator, and the figures that
// stand or walk in them. Not entry points: the public header offers the "place" request only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ostmere/geometry.hpp"
#include "ostmere/places.hpp"

namespace ostmere {

std::vector<Stroke> ghostShipDeck();
std::vector<Stroke> moonCountry();
std::vector<Stroke> castleInside();

// Seeded by "surface-" + the body id; the character picks the recipe (one of surfaceMoods, else plain).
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

}  // namespace ostmere
