// The main window's fixed settings and its icon, kept apart from start-up so tests need no display.
#include "app.hpp"
#include "app_info.hpp"

namespace ostmere::app {
namespace {

constexpr std::uint32_t background = 0xF6F3EC;
constexpr std::uint32_t ink = 0x111111;

// X is ink, o is background; rows 1-4 and 14-16 are background throughout.
constexpr const char* eye_rows[16] = {
    "oooooooooooooooo", "oooooooooooooooo", "oooooooooooooooo", "oooooooooooooooo",
    "ooooXXXXXXXXXooo", "oooXXXXXXXXXXXoo", "ooXXXoXXXXXoXXXo", "ooXooXXXXXXXooXo",
    "ooXooXXooXXXooXo", "ooXXoXXooXXXoXXo", "ooXXXoXXXXXoXXXo", "oooXXXXXXXXXXXoo",
    "oooooXXXXXXXoooo", "oooooooooooooooo", "oooooooooooooooo", "oooooooooooooooo",
};

}  // namespace

std::vector<std::uint8_t> window_icon() {
  std::vector<std::uint8_t> rgba;
  rgba.reserve(16 * 16 * 4);
  for (const char* row : eye_rows) {
    for (int x = 0; x < 16; ++x) {
      std::uint32_t c = row[x] == 'X' ? ink : background;
      rgba.push_back(std::uint8_t(c >> 16));
      rgba.push_back(std::uint8_t(c >> 8));
      rgba.push_back(std::uint8_t(c));
      rgba.push_back(255);
    }
  }
  return rgba;
}

platform::WindowSpec main_window() {
  platform::WindowSpec settings;
  settings.label = "main";
  settings.title = app::name;
  settings.inner = {1440, 900};
  settings.minimum = {880, 620};
  settings.background_rgb = background;
  settings.icon_size = 16;
  settings.icon_rgba = window_icon();
  settings.start_path = "/index.html";
  return settings;
}

}  // namespace ostmere::app
