// Routes a request to its entry's handler by the entry's name, and names the entry in every error.
#include <string>
#include <utility>

#include "boundary/entries.hpp"

namespace ostmere {

namespace {
using nlohmann::json;

struct Route {
  std::string_view name;
  ResultBytes (*handler)(const json& request);
};

constexpr Route kRoutes[] = {
#define OSTMERE_ENTRY(name, handler) {#name, entry::handler},
#include "ostmere/entries.def"
#undef OSTMERE_ENTRY
};

// The status word leads every result buffer, little-endian.
bool failed(const ResultBytes& result) {
  if (result.size() < 4) return true;
  const std::uint8_t* b = result.data();
  return (b[0] | b[1] | b[2] | b[3]) != 0;
}
}  // namespace

ResultBytes answer(std::string_view entry, std::string_view request) {
  for (const Route& route : kRoutes) {
    if (route.name != entry) continue;
    const auto refused = [&route](std::string_view why) {
      return errorResult(std::string(route.name) + ": " + std::string(why));
    };
    const json j = json::parse(request.begin(), request.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) return refused("the request is not a JSON object");
    ResultBytes result = route.handler(j);
    return failed(result) ? refused(ResultReader(result).rawText()) : std::move(result);
  }
  return errorResult("unknown entry point \"" + std::string(entry) + "\"");
}

}  // namespace ostmere
