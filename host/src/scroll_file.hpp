// The scroll file: where it lives, and the three commands that read, write and locate it.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "result.hpp"

namespace ostmere::scroll {

// What the location depends on, passed in so that tests choose the executable and the variables
// without touching the real process.
struct Environment {
  std::function<Result<std::filesystem::path>()> executable_path;
  std::function<std::optional<std::string>(const char* name)> variable;
  // Where the host tells its output of what it did on its own (a file kept aside); standard error when empty.
  std::function<void(const std::string& line)> note = nullptr;

  static Environment system();
};

Result<std::filesystem::path> scroll_path(const Environment& env);

// The most a load reads and a save writes: far above any real scroll, and a bound on what a device or
// a runaway file in the scroll's place can cost.
inline constexpr std::size_t max_scroll_bytes = 64u << 20;

// The file's text, or nullopt (null to the page) when the file does not exist. A regular file that fails to
// load is remembered, so that the first save after it keeps it aside before replacing it.
Result<std::optional<std::string>> load_scroll(const Environment& env);

// Writes the text to a freshly created scroll.json.tmp (a left-over one is removed first, never followed),
// flushes it, and renames it over scroll.json, or over the file a linked scroll.json names; a failure
// leaves the previous scroll file untouched. What the rename replaces must be a regular file (or nothing)
// on the same filesystem as the temporary file; anything else refuses the save before anything is
// touched. A file that failed to load is first kept as `<name>.unreadable-<UTC time>`, said once through
// `note`; when it cannot be kept, the save is refused.
Status save_scroll(const Environment& env, std::string_view contents);

Result<std::string> save_location(const Environment& env);

}  // namespace ostmere::scroll
