// The places' export, with the same shape as the others: JSON request text in module memory, a result
// buffer back that the caller decodes once and hands to ostmere_release.
#include <cstdint>
#include <string_view>

#include "ostmere/places.hpp"

extern "C" {

std::uint8_t* ostmere_place(const char* r, std::uint32_t n) {
  return ostmere::handlePlaceRequest(std::string_view(r, n)).release();
}

}  // extern "C"
