// The site carried inside the executable: every file Brotli-compressed, keyed by its absolute path.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace ostmere {

struct EmbeddedFile {
  std::string_view path;            // "/archive/index.html"
  const unsigned char* compressed;  // Brotli stream
  std::size_t compressed_size;
  std::size_t original_size;
  // 'sha256-…' sources of the file's inline scripts in document order (HTML files only).
  std::span<const std::string_view> script_hashes;
  // Hex of the first 128 bits of the SHA-256 of the original bytes: the validator the loopback server
  // sends. Empty in hand-built tables, which then carry none.
  std::string_view content_hash;
};

// Sorted by path (byte order), so lookups are a binary search over a fixed table and never touch the
// filesystem. Defined by the generated table that the build links in.
std::span<const EmbeddedFile> embedded_site();

}  // namespace ostmere
