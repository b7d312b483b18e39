// Base64 over a SHA-256, just enough for the policy's 'sha256-…' sources of inline scripts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ostmere::embed {

std::string base64(const std::uint8_t* data, std::size_t size);

// 'sha256-<base64 digest>' with its quotes, as a script directive source.
std::string script_hash_source(std::string_view script_text);

}  // namespace ostmere::embed
