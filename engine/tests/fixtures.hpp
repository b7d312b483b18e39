// Reads the golden fixtures that the site's tests share, and the world tables the tests draw from.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "../tools/world-files.hpp"
#include "ostmere/plate.hpp"

inline nlohmann::json loadFixture(const std::string& name) {
  return ostmere::world::readJson(ostmere::world::fixturePath(name));
}

// The realm environment table from world/data, read once for the test run.
inline const std::vector<ostmere::RealmEnvironment>& worldEnvironments() {
  static const std::vector<ostmere::RealmEnvironment> table =
      ostmere::realmEnvironmentsFromJson(ostmere::world::readText(ostmere::world::dataPath("realm-environments.json")));
  return table;
}
