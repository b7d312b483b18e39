// The desktop application: the main window's settings and the start-up sequence.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bridge.hpp"
#include "platform/shell.hpp"

namespace ostmere::app {

platform::WindowOptions main_window();

// The window as it opens on a screen whose usable area is WORK_AREA: never larger than that area (a size
// remembered from a larger screen shrinks to it), and never smaller than the minimum unless the screen
// itself is smaller, when the minimum gives way too. An unknown area (zero) changes nothing.
platform::WindowOptions fit_to_screen(platform::WindowOptions window, platform::Size work_area);

// What is remembered of the window between runs: its inner size outside full screen and maximised, and
// whether it was maximised. Kept as "key=value" lines; anything unreadable is no state at all.
struct WindowState {
  platform::Size size;
  bool maximized = false;
};
std::optional<WindowState> parse_window_state(std::string_view text);
std::string window_state_text(const WindowState& state);

// The folders that follow the scroll: the web view's data and cache and the remembered window state. In a
// portable folder (the scroll beside the executable) they sit beside the scroll, so nothing is written
// outside that folder; otherwise they are named after the application id in the user's data and cache
// folders (the cache in the data folder when APPDATA is set: that is the whole profile there).
struct Profile {
  std::filesystem::path web_data;
  std::filesystem::path web_cache;
  std::filesystem::path window_state;
};
Profile profile_for(const std::filesystem::path& scroll_file, const std::filesystem::path& executable_folder,
                    const std::function<std::optional<std::string>(const char* name)>& variable);

// The 16 × 16 eye, ink on the window background, as RGBA rows from the top.
std::vector<std::uint8_t> window_icon();

struct Extras {
  std::string start_path = "/index.html";
  std::vector<std::string> scripts;  // further document-start scripts (test builds only)
  std::function<bool(platform::Shell&, std::string_view cmd, const nlohmann::json& args, bridge::Done done)> commands;
  // Commands run the moment they arrive, ahead of queued file work (test builds only: simulated input).
  std::function<bool(std::string_view cmd)> immediate;
  // Told of every file command as it ran (test builds only, for their logs and timings).
  std::function<void(const bridge::CommandTrace&)> trace;
  // Replaces the desktop's default handler (test builds only, so tests never launch a browser).
  std::function<void(const std::string& url, std::function<void(Status)> done)> open_url;
};

// Starts the window and runs it until it closes. On failure writes "Ostmere failed to start" and the
// reason to standard error and returns non-zero.
int run(const Extras& extras = {});

}  // namespace ostmere::app
