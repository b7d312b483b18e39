/*
 * Decides from the device folder and the current environment whether the web view needs a drawing
 * setting, and writes it into this process's environment, where child processes started later
 * inherit it.
 */
#include "../rendering.hpp"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace ostmere::platform {

bool has_render_node(const std::filesystem::path& dri_folder) {
  std::error_code ec;
  std::filesystem::directory_iterator it(dri_folder, ec);
  // A missing or unreadable folder counts as having no render node.
  if (ec) return false;
  for (const auto& entry : it) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("renderD", 0) == 0 && ::access(entry.path().c_str(), R_OK | W_OK) == 0) return true;
  }
  return false;
}

std::optional<EnvSetting> rendering_setting(bool render_node, const char* current) {
  // Any existing value wins, even an empty one: only null means unset.
  if (render_node || current != nullptr) return std::nullopt;
  return EnvSetting{"WEBKIT_DISABLE_DMABUF_RENDERER", "1"};
}

std::optional<EnvSetting> choose_rendering() {
  auto setting = rendering_setting(has_render_node("/dev/dri"), std::getenv("WEBKIT_DISABLE_DMABUF_RENDERER"));
  if (setting) ::setenv(setting->name.c_str(), setting->value.c_str(), 0);
  return setting;
}

}  // namespace ostmere::platform
