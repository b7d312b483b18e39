// The "place" entry point: the ghost ship's deck, the moon country, the castle or a planet's surface by
// mood, with the figures that stand or walk in them (residents, the astronaut and the cat), answered
// bucketed. The drawers behind it are internal to the engine (src/scenes/places/drawers.hpp).
#pragma once

#include <string_view>
#include <vector>

#include "ostmere/result.hpp"

namespace ostmere {

// The moods that give a planet a surface; "enormous" and any other character draw the plain surface.
const std::vector<std::string_view>& surfaceMoods();

// The "place" entry: a JSON request naming the drawing (`kind` "deck", "moon", "castle", "surface" with `id`
// and `character`, or "none"), the `residents` to stand in it and the `reader` ("astronaut", "cat" or none).
// The answer: the drawing bucketed, the residents bucketed, then the reader's strokes as drawn.
ResultBytes handlePlaceRequest(std::string_view request);

}  // namespace ostmere
