// What the "place" entry draws (through `answer`): the ghost ship's deck, the moon country, the castle or a
// planet's surface by mood, with the figures that stand or walk in them (residents, the astronaut and the
// cat), answered bucketed; here, the moods a surface knows. The drawers behind it are internal to the engine
// (src/scenes/places/drawers.hpp).
#pragma once

#include <string_view>
#include <vector>

#include "ostmere/result.hpp"

namespace ostmere {

// The moods that give a planet a surface; "enormous" and any other character draw the plain surface.
const std::vector<std::string_view>& surfaceMoods();

}  // namespace ostmere
