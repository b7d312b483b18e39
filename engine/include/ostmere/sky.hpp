// The sky sheet's size; its entries ("sky", "sky_glyphs", answered through `answer`) draw the sheet the vessel flies
// over (the mooring, the Silky Way, routes, the moon country, the castle, the asteroid fields, planet faces,
// curiosities and the small figures along the band) as layers for levels of detail, and the climb's and the sky's
// figures. The fixed tables come in with the request (the page's catalogue, or the site's data file natively), so the
// engine holds no second copy of them. The drawing behind them is internal to the engine (src/scenes/sky/scene.hpp).
#pragma once

#include <string_view>

#include "ostmere/result.hpp"

namespace ostmere {

inline constexpr double skyWidth = 8192;
inline constexpr double skyHeight = 5120;

}  // namespace ostmere
