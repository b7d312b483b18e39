// The command handler: command name and JSON arguments in, JSON answer or error text out.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "scroll_file.hpp"

namespace ostmere::commands {

struct Answer {
  bool ok = false;
  nlohmann::json value;  // when ok
  std::string error;     // otherwise

  static Answer success(nlohmann::json v) { return {true, std::move(v), {}}; }
  static Answer failure(std::string e) { return {false, nullptr, std::move(e)}; }
};

// load_scroll, save_scroll and save_location; any other name is an error answer.
Answer run(std::string_view name, const nlohmann::json& args, const scroll::Environment& env);

// The commands a page may send: all three (the archive page shows where the scroll is kept).
bool page_may_invoke(std::string_view name);

}  // namespace ostmere::commands
