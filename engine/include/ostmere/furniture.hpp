// The "furniture" entry point: the cartographer's pen work (the ruled frame, the title block's rules and
// ornament, its cartouche and the surveyor's working marks). The texts that go with them are set by the
// page. The drawers behind it are internal to the engine (src/scenes/furniture.hpp).
#pragma once

#include <string_view>

#include "ostmere/result.hpp"

namespace ostmere {

// The "furniture" entry point: a JSON request with optional `weight`, `tone` (the plate style's 1 and
// 0.96 otherwise) and `anchors`; the answer is five bucketed lists: frame, title rules, title ornament,
// workings, title cartouche.
ResultBytes handleFurnitureRequest(std::string_view request);

}  // namespace ostmere
