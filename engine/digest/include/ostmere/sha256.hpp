// SHA-256 (FIPS 180-4): the digest of the engine's drawings and of the host's embedded files.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace ostmere {

using Sha256Digest = std::array<std::uint8_t, 32>;

Sha256Digest sha256(std::string_view bytes);

// The digest as 64 lower-case hex digits.
std::string sha256Hex(std::string_view bytes);

}  // namespace ostmere
