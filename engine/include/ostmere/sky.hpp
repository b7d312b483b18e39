// The sky sheet's entry points: the sheet the vessel flies over (the mooring, the Silky Way, routes, the
// moon country, the castle, the asteroid fields, planet faces, curiosities and the small figures along
// the band) as layers for levels of detail, and the climb's and the sky's figures. The fixed tables come
// in with the request (the page's catalogue, or the site's data file natively), so the engine holds no
// second copy of them. The drawing behind them is internal to the engine (src/scenes/sky/scene.hpp).
#pragma once

#include <string_view>

#include "ostmere/result.hpp"

namespace ostmere {

inline constexpr double skyWidth = 8192;
inline constexpr double skyHeight = 5120;

// The "sky" entry point: JSON request text in, one result buffer out.
ResultBytes handleSkyRequest(std::string_view request);

// The "sky_glyphs" entry point: the climb's and the sky's figures (ladder, vessel, exhaust), each glyph of
// the list {name, size, key} drawn about (0, 0) and bucketed with the request's weight and tone.
ResultBytes handleSkyGlyphsRequest(std::string_view request);

}  // namespace ostmere
