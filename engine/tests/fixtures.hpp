// Reads the golden fixtures that the site's tests share.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "../tools/world-files.hpp"

inline nlohmann::json loadFixture(const std::string& name) { return ostmere::world::readJson(ostmere::world::fixturePath(name)); }
