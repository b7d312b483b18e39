// The plate generator's and the walker figure's exports, in the shape of every other export.
#include <cstdint>

#include "ostmere/plate.hpp"

extern "C" {

std::uint8_t* ostmere_plate(const char* r, std::uint32_t n) {
  return ostmere::handlePlateRequest("plate", std::string_view(r, n)).release();
}
std::uint8_t* ostmere_plate_hatch(const char* r, std::uint32_t n) {
  return ostmere::handlePlateRequest("plate-hatch", std::string_view(r, n)).release();
}
std::uint8_t* ostmere_plate_marks(const char* r, std::uint32_t n) {
  return ostmere::handlePlateRequest("plate-marks", std::string_view(r, n)).release();
}
std::uint8_t* ostmere_wanderer(const char* r, std::uint32_t n) {
  return ostmere::handlePlateRequest("wanderer", std::string_view(r, n)).release();
}

}  // extern "C"
