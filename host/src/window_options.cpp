// The main window's settings, its fit to the screen, what is remembered of it and where, and its icon:
// kept apart from start-up so tests need no display.
#include <algorithm>
#include <charconv>

#include "app.hpp"
#include "app_info.hpp"

namespace ostmere::app {
namespace {

// Builds the main window's starting options, including an icon drawn from rows of text, and
// handles the size remembered between runs. fit_to_screen shrinks the options to the room
// available. parse_window_state and window_state_text read and write the same key=value lines, so
// a key changed in one must change in the other. profile_for derives from the scroll file's path
// where that state and the web view's data and cache go. The functions touch no files themselves;
// environment variables come through a callback.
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
      // Four bytes a pixel in the order red, green, blue, alpha, rows from the top; the casts keep
      // the low eight bits, so 0xF6F3EC gives F6, F3, EC.
      rgba.push_back(std::uint8_t(c >> 16));
      rgba.push_back(std::uint8_t(c >> 8));
      rgba.push_back(std::uint8_t(c));
      rgba.push_back(255);
    }
  }
  return rgba;
}

platform::WindowOptions main_window() {
  platform::WindowOptions settings;
  settings.label = "main";
  settings.title = app::name;
  settings.inner = {1440, 900};
  settings.minimum = {880, 620};
  settings.background_rgb = background;
  // Must match the 16 by 16 pixels that window_icon produces.
  settings.icon_size = 16;
  settings.icon_rgba = window_icon();
  settings.start_path = "/index.html";
  return settings;
}

}  // namespace ostmere::app

namespace ostmere::app {

platform::WindowOptions fit_to_screen(platform::WindowOptions window, platform::Size area) {
  auto fit = [](int& wanted, int& minimum, int room) {
    // An unknown or empty area leaves this side as it was.
    if (room <= 0) return;
    // The minimum comes down first because std::clamp requires its lower bound not to exceed the
    // upper one. With 1440 wanted, a minimum of 880 and room for 800, both end at 800.
    minimum = std::min(minimum, room);
    wanted = std::clamp(wanted, minimum, room);
  };
  fit(window.inner.width, window.minimum.width, area.width);
  fit(window.inner.height, window.minimum.height, area.height);
  return window;
}

namespace {

// Far above any screen, and small enough that no arithmetic on it overflows.
constexpr int largest_side = 1 << 15;

std::optional<int> side(std::string_view v) {
  int n = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
  // The whole value must be a number: "900px" stops before the end and is refused, as are zero,
  // negative and overflowing values.
  if (ec != std::errc() || end != v.data() + v.size() || n <= 0 || n > largest_side) return std::nullopt;
  return n;
}

}  // namespace

std::optional<WindowState> parse_window_state(std::string_view text) {
  std::optional<int> width, height;
  bool maximized = false;
  while (!text.empty()) {
    std::size_t eol = text.find('\n');
    std::string_view line = text.substr(0, eol);
    text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
    // Accepts files with CRLF line endings; a leftover carriage return would make side refuse the
    // number.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    std::string_view key = line.substr(0, eq), value = line.substr(eq + 1);
    // The last line for a key wins even when it is bad: a valid width followed by "width=x" leaves
    // none, and the whole state is dropped.
    if (key == "width") width = side(value);
    if (key == "height") height = side(value);
    if (key == "maximized") maximized = value == "1";
  }
  if (!width || !height) return std::nullopt;
  return WindowState{{*width, *height}, maximized};
}

std::string window_state_text(const WindowState& state) {
  return "width=" + std::to_string(state.size.width) + "\nheight=" + std::to_string(state.size.height) +
         "\nmaximized=" + (state.maximized ? "1" : "0") + "\n";
}

Profile profile_for(const std::filesystem::path& scroll_file, const std::filesystem::path& executable_folder,
                    const std::function<std::optional<std::string>(const char* name)>& variable) {
  namespace fs = std::filesystem;
  const fs::path scroll_folder = scroll_file.parent_path();
  Profile p;
  // A save folder directly inside the executable's folder marks the portable layout, where
  // everything stays beside the scroll. The paths are compared as written, without resolving
  // links, so both must be spelled alike.
  if (scroll_folder.parent_path() == executable_folder) {
    p.web_data = scroll_folder / "web";
    p.web_cache = scroll_folder / "web" / "cache";
    p.window_state = scroll_folder / "window.ini";
    return p;
  }
  // DATA/Ostmere/save/scroll.json: the web view's folder stands beside "Ostmere" under DATA.
  const fs::path data = scroll_folder.parent_path().parent_path();
  p.web_data = data / identifier;
  p.window_state = p.web_data / "window.ini";
  auto absolute = [&](const char* name) -> std::optional<fs::path> {
    auto v = variable(name);
    if (v && !v->empty() && fs::path(*v).is_absolute()) return fs::path(*v);
    return std::nullopt;
  };
  // With APPDATA set, the cache stays inside the web data folder. Otherwise XDG_CACHE_HOME is
  // tried, then HOME: a HOME of "/home/u" gives "/home/u/.cache" plus the identifier. Relative
  // values of those two are passed over, since they would depend on the working directory.
  if (auto appdata = variable("APPDATA"); appdata && !appdata->empty()) {
    p.web_cache = p.web_data / "cache";
  } else if (auto cache = absolute("XDG_CACHE_HOME")) {
    p.web_cache = *cache / identifier;
  } else if (auto home = absolute("HOME")) {
    p.web_cache = *home / ".cache" / identifier;
  } else {
    p.web_cache = p.web_data / "cache";
  }
  return p;
}

}  // namespace ostmere::app
