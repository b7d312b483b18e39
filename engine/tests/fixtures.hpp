// Reads the golden fixtures that the site's tests share.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

inline nlohmann::json loadFixture(const std::string& name) {
  std::ifstream in(std::string(OSTMERE_FIXTURES) + "/" + name);
  std::stringstream text;
  text << in.rdbuf();
  return nlohmann::json::parse(text.str());
}
