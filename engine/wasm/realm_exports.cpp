// The realm interiors' exports, with the same shape as the others: JSON request text in module
// memory, a result buffer back that the caller decodes once and hands to ostmere_release.
#include <cstdint>
#include <string_view>

#include "ostmere/scenes.hpp"

extern "C" {

std::uint8_t* ostmere_realm_scene(const char* r, std::uint32_t n) {
  return ostmere::handleRealmRequest("realm_scene", std::string_view(r, n)).release();
}
std::uint8_t* ostmere_realm_figure(const char* r, std::uint32_t n) {
  return ostmere::handleRealmRequest("realm_figure", std::string_view(r, n)).release();
}

}  // extern "C"
