// The handlers of the module's entries, declared from the one list of entries (ostmere/entries.def); each
// family's request file defines its own. A handler answers a request already known to be a JSON object, and
// its error messages leave out the entry's name, which `answer` puts in front.
#pragma once

#include <nlohmann/json.hpp>

#include "ostmere/result.hpp"

namespace ostmere::entry {

#define OSTMERE_ENTRY(name, handler) ResultBytes handler(const nlohmann::json& request);
#include "ostmere/entries.def"
#undef OSTMERE_ENTRY

}  // namespace ostmere::entry
