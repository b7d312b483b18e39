// The scene drawings' exports, beside the core ones and with the same shape: JSON request text in
// module memory, a result buffer back that the caller decodes once and hands to ostmere_release.
#include <cstdint>

#include "ostmere/scenes.hpp"

namespace {
std::uint8_t* call(const char* entry, const char* request, std::uint32_t length) {
  return ostmere::handleSceneRequest(entry, std::string_view(request, length)).release();
}
}  // namespace

extern "C" {

std::uint8_t* ostmere_artifact(const char* r, std::uint32_t n) { return call("artifact", r, n); }
std::uint8_t* ostmere_pair(const char* r, std::uint32_t n) { return call("pair", r, n); }
std::uint8_t* ostmere_overlays(const char* r, std::uint32_t n) { return call("overlays", r, n); }
std::uint8_t* ostmere_tome(const char* r, std::uint32_t n) { return call("tome", r, n); }
std::uint8_t* ostmere_cursors(const char* r, std::uint32_t n) { return call("cursors", r, n); }
std::uint8_t* ostmere_cards(const char* r, std::uint32_t n) { return call("cards", r, n); }

}  // extern "C"
