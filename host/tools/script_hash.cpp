// RFC 4648 Base64 and the policy's 'sha256-…' sources of inline scripts, over the shared digest.
#include "script_hash.hpp"

#include "ostmere/sha256.hpp"

namespace ostmere::embed {

// Turns a script's text into a quoted policy source by hashing it and encoding the raw digest
// bytes as Base64. Each three bytes become four characters, and a shorter tail is padded with '='.
std::string base64(const std::uint8_t* data, std::size_t size) {
  static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Rounds up to whole groups: 32 digest bytes give 34 / 3 = 11 groups, hence 44 characters.
  out.reserve((size + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= size; i += 3) {
    std::uint32_t v = (std::uint32_t(data[i]) << 16) | (std::uint32_t(data[i + 1]) << 8) | data[i + 2];
    out += alphabet[v >> 18];
    out += alphabet[(v >> 12) & 63];
    out += alphabet[(v >> 6) & 63];
    out += alphabet[v & 63];
  }
  if (size - i == 1) {
    std::uint32_t v = std::uint32_t(data[i]) << 16;
    out += alphabet[v >> 18];
    out += alphabet[(v >> 12) & 63];
    out += "==";
  } else if (size - i == 2) {
    // A 32-byte digest ends here, with two bytes left after ten full groups, so it closes with one
    // '='.
    std::uint32_t v = (std::uint32_t(data[i]) << 16) | (std::uint32_t(data[i + 1]) << 8);
    out += alphabet[v >> 18];
    out += alphabet[(v >> 12) & 63];
    out += alphabet[(v >> 6) & 63];
    out += '=';
  }
  return out;
}

std::string script_hash_source(std::string_view script_text) {
  const auto digest = sha256(script_text);
  return "'sha256-" + base64(digest.data(), digest.size()) + "'";
}

}  // namespace ostmere::embed
