// UTF-8 checks shared by the scroll file and the bridge.
#pragma once

#include <string>
#include <string_view>

namespace ostmere::text {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool valid_utf8(std::string_view bytes);

// Every invalid sequence replaced by U+FFFD, so the text can cross to the page as JSON.
std::string lossy_utf8(std::string_view bytes);

}  // namespace ostmere::text
