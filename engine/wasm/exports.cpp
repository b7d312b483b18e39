// The WebAssembly module's exports: plain C functions, one per entry point, all with one shape.
// A request is JSON text the caller places in module memory; the answer is a result buffer
// (see ostmere/result.hpp) that the caller decodes once and hands back to ostmere_release.
#include <cstdlib>

#include "ostmere/result.hpp"

namespace {
std::uint8_t* call(const char* entry, const char* request, std::uint32_t length) {
  return ostmere::handleRequest(entry, std::string_view(request, length)).release();
}
}  // namespace

extern "C" {

// Bumped whenever the request or result shapes change, so a stale module is caught at load.
int ostmere_version() { return 1; }

void ostmere_release(std::uint8_t* result) { std::free(result); }

std::uint8_t* ostmere_random(const char* r, std::uint32_t n) { return call("random", r, n); }
std::uint8_t* ostmere_hash(const char* r, std::uint32_t n) { return call("hash", r, n); }
std::uint8_t* ostmere_format(const char* r, std::uint32_t n) { return call("format", r, n); }
std::uint8_t* ostmere_builder(const char* r, std::uint32_t n) { return call("builder", r, n); }
std::uint8_t* ostmere_glyph(const char* r, std::uint32_t n) { return call("glyph", r, n); }
std::uint8_t* ostmere_terrain(const char* r, std::uint32_t n) { return call("terrain", r, n); }
std::uint8_t* ostmere_coast(const char* r, std::uint32_t n) { return call("coast", r, n); }
std::uint8_t* ostmere_geography(const char* r, std::uint32_t n) { return call("geography", r, n); }
std::uint8_t* ostmere_sample(const char* r, std::uint32_t n) { return call("sample", r, n); }

}  // extern "C"
