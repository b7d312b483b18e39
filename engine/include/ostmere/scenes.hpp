// The catalogues the scene entries' requests name (artifacts, the pair, survey corrections, the plate's
// overlays, the tome's cover, the cursors, the record cards' drawings and the realm interiors, each
// answered through `answer`). Positions, forms and flags come in
// from the caller; nothing here keeps game state. The drawers behind them are internal to the engine
// (src/scenes/drawers.hpp, src/scenes/realm/interior.hpp).
#pragma once

#include <string_view>
#include <vector>

#include "ostmere/result.hpp"

namespace ostmere {

// Every artifact form with a recipe, in catalogue order (an unknown form draws "faceted-key").
const std::vector<std::string_view>& artifactForms();
// The outer artifacts whose completion corrects the plate, in catalogue order.
const std::vector<std::string_view>& surveyArtifactIds();

// The thirteen realms with an interior scene, in catalogue order.
const std::vector<std::string_view>& interiorSceneSlugs();
// The figure forms a character may take (an unknown form draws "humanoid").
const std::vector<std::string_view>& figureForms();

}  // namespace ostmere
