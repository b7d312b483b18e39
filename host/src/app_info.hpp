// The application's identity, shared by the window, the command line and the loopback server.
#pragma once

namespace ostmere::app {

inline constexpr const char* name = "Ostmere";
inline constexpr const char* version = "0.1.0";
inline constexpr const char* identifier = "com.ostmere.quillon";

}  // namespace ostmere::app
