// Reads world/ (the fixed tables and the golden fixtures) for the engine's native tools and tests.
#pragma once

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace ostmere::world {

// The file's bytes; empty when it cannot be read, for the tools that report a missing table themselves.
inline std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A missing or broken file is an error naming it, never an empty table that draws a world without its people.
inline nlohmann::json readJson(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  nlohmann::json parsed = nlohmann::json::parse(in, nullptr, false);
  if (parsed.is_discarded()) throw std::runtime_error("not JSON: " + path);
  return parsed;
}

#ifdef OSTMERE_WORLD_DATA
// A fixed table from world/data, by file name.
inline std::string dataPath(const std::string& name) { return std::string(OSTMERE_WORLD_DATA) + "/" + name; }
inline nlohmann::json data(const std::string& name) { return readJson(dataPath(name)); }
#endif

#ifdef OSTMERE_FIXTURES
// A golden fixture from world/fixtures, by file name.
inline std::string fixturePath(const std::string& name) { return std::string(OSTMERE_FIXTURES) + "/" + name; }
#endif

}  // namespace ostmere::world
