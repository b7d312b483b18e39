// How the web view draws where there is no graphics device. WebKitGTK's default hands every frame to the
// window through a GPU buffer; with no render node that buffer is emulated in software, and on our test
// machines it cost ≈20 ms of processor time a frame on a blank page that moves one box (≈3 ms with the
// shared-memory path). The choice is made once, before the web view's first process starts, and a
// setting the player made in the environment is left as it is.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace ostmere::platform {

// Whether the folder holds a GPU render node ("renderD…") this process may open for reading and writing.
bool has_render_node(const std::filesystem::path& dri_folder);

struct EnvSetting {
  std::string name;
  std::string value;
};

// The environment setting to make before the web view starts, if any: the shared-memory path when there
// is no render node and the variable is not already set (`current` is its value, or null).
std::optional<EnvSetting> rendering_setting(bool render_node, const char* current);

// Looks at /dev/dri and makes the setting, if any, in this process's environment. Returns what it set.
std::optional<EnvSetting> choose_rendering();

}  // namespace ostmere::platform
