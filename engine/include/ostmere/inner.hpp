// The Inner Lands entry points: a location's vignette, an inhabitant's figure, the map's static drawing
// and its location layer, each a JSON request in and one result buffer out, and the catalogues those
// requests name. The drawers behind them are internal to the engine (src/scenes/inner/drawers.hpp).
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

// The Inner Lands entry points ("inner_vignette", "inner_figure", "inner_lands", "inner_locations"): JSON request text
// in, one result buffer out; every failure is an error result.
ResultBytes handleInnerRequest(std::string_view entry, std::string_view request);

}  // namespace ostmere
