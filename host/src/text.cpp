// One decoder for every reading of UTF-8 in the host, so no two checks can disagree about a byte.
#include "text.hpp"

namespace ostmere::text {
namespace {

// Length of the valid sequence at `i`, or 0 when the bytes there are not UTF-8.
std::size_t sequence_length(std::string_view s, std::size_t i) {
  // Bytes are read as unsigned because plain char may be signed, which would make the range tests
  // below fail for values from 0x80 up. The caller must pass an index inside the text.
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char b = byte(i);
  if (b < 0x80) return 1;
  std::size_t len;
  // The range allowed for the second byte. Some lead bytes narrow it, which is how overlong forms,
  // surrogates and values above U+10FFFF are refused without computing the code point.
  unsigned char lo = 0x80, hi = 0xBF;
  if (b >= 0xC2 && b <= 0xDF) {
    len = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    len = 3;
    if (b == 0xE0) lo = 0xA0;
    if (b == 0xED) hi = 0x9F;  // surrogates
  } else if (b >= 0xF0 && b <= 0xF4) {
    len = 4;
    if (b == 0xF0) lo = 0x90;
    if (b == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is invalid, and this test keeps the reads below in
  // bounds.
  if (i + len > s.size()) return 0;
  if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
  for (std::size_t k = 2; k < len; ++k) {
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  }
  return len;
}

}  // namespace

CodePoint code_point_at(std::string_view bytes, std::size_t at) {
  const std::size_t n = sequence_length(bytes, at);
  if (n == 0) return {0, 0};
  // Indexed by sequence length. For C3 A9 the lead gives 0xC3 & 0x1F = 3, and (3 << 6) | 0x29 =
  // 0xE9.
  static constexpr unsigned char lead_bits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  char32_t c = static_cast<unsigned char>(bytes[at]) & lead_bits[n];
  for (std::size_t k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(bytes[at + k]) & 0x3F);
  return {c, n};
}

bool valid_utf8(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    std::size_t n = sequence_length(bytes, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string lossy_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    std::size_t n = sequence_length(bytes, i);
    if (n == 0) {
      out += "\xEF\xBF\xBD";
      // Moves on by a single byte, so a valid sequence right after a bad byte survives. A
      // truncated E2 82 therefore becomes two replacement characters.
      ++i;
    } else {
      out.append(bytes.substr(i, n));
      i += n;
    }
  }
  return out;
}

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool ascii_same(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  return true;
}

std::string_view trim_blanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  // Still a view into the caller's text; input made only of blanks gives an empty one.
  return s;
}

}  // namespace ostmere::text
