// The application's identity, shared by the window, the command line, the loopback server and the
// installed files (.desktop file, AppStream metainfo, icons), which CMake names after `identifier`.
#pragma once

namespace ostmere::app {

inline constexpr const char* name = "Ostmere";
inline constexpr const char* version = "0.1.0";
// The one reverse-DNS id: the GtkApplication, the program name (window class instance), the .desktop
// file, the metainfo, the icons and the web view's data folders. People see `name`.
inline constexpr const char* identifier = "org.ostmere.Ostmere";

}  // namespace ostmere::app
