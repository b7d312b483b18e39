// The desktop application: the main window's settings and the start-up sequence.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "bridge.hpp"
#include "platform/shell.hpp"

namespace ostmere::app {

platform::WindowSpec main_window();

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
