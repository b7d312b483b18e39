// A realm slug in its current form, by the table of older slugs in world/data/realm-slugs.json.
#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "boundary/world_tables.hpp"
#include "scenes/realm/interior.hpp"

namespace ostmere {
namespace {

using Aliases = std::map<std::string, std::string, std::less<>>;

// Read once, without exceptions (the WebAssembly build has none); an entry that is not a text is left out.
const Aliases& aliases() {
  static const Aliases table = [] {
    Aliases out;
    const auto j = nlohmann::json::parse(world_tables::kRealmSlugs, nullptr, false);
    const auto it = j.is_object() ? j.find("aliases") : j.end();
    if (it != j.end() && it->is_object())
      for (const auto& [from, to] : it->items())
        if (to.is_string()) out.emplace(from, to.get<std::string>());
    return out;
  }();
  return table;
}

}  // namespace

std::string canonicalRealmSlug(std::string_view slug) {
  const auto it = aliases().find(slug);
  return it != aliases().end() ? it->second : std::string(slug);
}

}  // namespace ostmere
