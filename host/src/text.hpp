// Text rules shared across the host: UTF-8 checks for the scroll file and the bridge, and the ASCII
// case-blind comparisons and trimming that HTTP header names and values call for.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ostmere::text {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool valid_utf8(std::string_view bytes);

// The code point of the sequence at `at` and its length in bytes; a length of 0 where the bytes there are
// not strict UTF-8.
struct CodePoint {
  char32_t value;
  std::size_t length;
};
CodePoint code_point_at(std::string_view bytes, std::size_t at);

// Every invalid sequence replaced by U+FFFD, so the text can cross to the page as JSON.
std::string lossy_utf8(std::string_view bytes);

// ASCII letters only: header names and tokens are ASCII, and no locale may change the answer.
char ascii_lower(char c);
bool ascii_same(std::string_view a, std::string_view b);

// Without the spaces and tabs that may stand round a header value.
std::string_view trim_blanks(std::string_view s);

}  // namespace ostmere::text
