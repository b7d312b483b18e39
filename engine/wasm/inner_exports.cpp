// The Inner Lands' exports, with the same shape as the others: JSON request text in module memory,
// a result buffer back that the caller decodes once and hands to ostmere_release.
#include <cstdint>
#include <string_view>

#include "ostmere/inner.hpp"

extern "C" {

std::uint8_t* ostmere_inner_vignette(const char* r, std::uint32_t n) {
  return ostmere::handleInnerRequest("inner_vignette", std::string_view(r, n)).release();
}
std::uint8_t* ostmere_inner_figure(const char* r, std::uint32_t n) {
  return ostmere::handleInnerRequest("inner_figure", std::string_view(r, n)).release();
}

std::uint8_t* ostmere_inner_lands(const char* r, std::uint32_t n) {
  return ostmere::handleInnerRequest("inner_lands", std::string_view(r, n)).release();
}
std::uint8_t* ostmere_inner_locations(const char* r, std::uint32_t n) {
  return ostmere::handleInnerRequest("inner_locations", std::string_view(r, n)).release();
}

}  // extern "C"
