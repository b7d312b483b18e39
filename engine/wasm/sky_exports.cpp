// The sky sheet's export, in the shape of every other export.
#include <cstdint>
#include <string_view>

#include "ostmere/sky.hpp"

extern "C" {

std::uint8_t* ostmere_sky(const char* r, std::uint32_t n) {
  return ostmere::handleSkyRequest(std::string_view(r, n)).release();
}

std::uint8_t* ostmere_sky_glyphs(const char* r, std::uint32_t n) {
  return ostmere::handleSkyGlyphsRequest(std::string_view(r, n)).release();
}

}  // extern "C"
