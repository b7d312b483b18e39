// The WebAssembly module's exports: plain C functions, one per entry, all with one shape, made from the
// one list of entries (ostmere/entries.def). A request is JSON text the caller places in module memory;
// the answer is a result buffer (see ostmere/result.hpp) that the caller decodes once and hands back to
// ostmere_release.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ostmere/result.hpp"

extern "C" {

// Bumped whenever the request or result shapes change, so a stale module is caught at load.
int ostmere_version() { return 1; }

void ostmere_release(std::uint8_t* result) { std::free(result); }

#define OSTMERE_ENTRY(name, handler)                                            \
  std::uint8_t* ostmere_##name(const char* request, std::uint32_t length) {     \
    return ostmere::answer(#name, std::string_view(request, length)).release(); \
  }
#include "ostmere/entries.def"
#undef OSTMERE_ENTRY

}  // extern "C"
