// Finds the inline scripts of an HTML document, as the browser will hash them for the page's policy.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ostmere::embed {

// The text of every <script> element without a src attribute, in document order, after the HTML
// parser's newline normalisation (CRLF and lone CR become LF) and NUL replacement, so that hashing it
// gives the digest the browser compares against.
std::vector<std::string> inline_scripts(std::string_view html);

}  // namespace ostmere::embed
