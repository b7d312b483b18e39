// The Inner Lands' catalogues, which its entries' requests name (a location's vignette, an inhabitant's
// figure, the map's static drawing and its location layer, answered through `answer`). The drawers behind them are
// internal to the engine (src/scenes/inner/drawers.hpp).
#pragma once

#include <string_view>
#include <vector>

#include "ostmere/result.hpp"

namespace ostmere {

// The locations that have a centrepiece, in catalogue order.
const std::vector<std::string_view>& innerCentrepieceIds();
// The landmarks with a drawing.
const std::vector<std::string_view>& innerLandmarkKinds();
// The figure forms with a drawing, in a fixed order.
const std::vector<std::string_view>& innerFigureForms();

}  // namespace ostmere
