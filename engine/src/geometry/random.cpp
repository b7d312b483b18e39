// Mulberry32 and the UTF-16 FNV-1a hash that seeds every drawing.
#include "ostmere/geometry.hpp"

namespace ostmere {

// Supplies repeatable randomness: hashString folds text into a 32-bit value, and the generator
// turns its 32-bit state into doubles from 0 up to but not including 1. Each call moves the state
// on, so equal seeds give equal results only if the calls come in the same order. randRange takes
// one draw and jitter two.
double Random::operator()() {
  state_ += 0x6D2B79F5u;
  std::uint32_t e = state_;
  e = (e ^ (e >> 15)) * (e | 1u);
  e ^= e + (e ^ (e >> 7)) * (e | 61u);
  return static_cast<double>(e ^ (e >> 14)) / 4294967296.0;
}

Random seededRandom(std::uint32_t seed) { return Random(seed); }

namespace {

// Decodes UTF-8 the way a browser's decoder does: each maximal invalid subpart becomes U+FFFD.
template <typename Sink>
void forEachCodePoint(std::string_view s, Sink sink) {
  std::size_t i = 0;
  const std::size_t n = s.size();
  while (i < n) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
      sink(b0);
      ++i;
      continue;
    }
    int need = 0;
    std::uint32_t cp = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
      need = 1;
      cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      need = 2;
      cp = b0 & 0x0F;
      // These narrower second-byte ranges reject overlong forms, surrogates and values above
      // U+10FFFF.
      if (b0 == 0xE0) lo = 0xA0;
      if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      need = 3;
      cp = b0 & 0x07;
      if (b0 == 0xF0) lo = 0x90;
      if (b0 == 0xF4) hi = 0x8F;
    } else {
      sink(0xFFFD);
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    bool ok = true;
    for (int k = 0; k < need; ++k, ++j) {
      if (j >= n) {
        ok = false;
        break;
      }
      const auto b = static_cast<unsigned char>(s[j]);
      if (b < lo || b > hi) {
        ok = false;
        break;
      }
      lo = 0x80;
      hi = 0xBF;
      cp = (cp << 6) | (b & 0x3F);
    }
    if (!ok) {
      sink(0xFFFD);
      // The byte that broke the sequence is read again as a possible start: E2 82 41 gives U+FFFD,
      // then 41.
      i = j;
      continue;
    }
    sink(cp);
    i = j;
  }
}

}  // namespace

std::uint32_t hashString(std::string_view utf8) {
  std::uint32_t h = 2166136261u;
  auto unit = [&h](std::uint32_t c) {
    h ^= c;
    h *= 16777619u;
  };
  forEachCodePoint(utf8, [&](std::uint32_t cp) {
    // Hashes a surrogate pair as two units: U+1F600 becomes D83D, DE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      unit(0xD800 + (cp >> 10));
      unit(0xDC00 + (cp & 0x3FF));
    } else {
      unit(cp);
    }
  });
  return h;
}

double randRange(Random& g, double lo, double hi) { return lo + g() * (hi - lo); }

double jitter(Random& g, double amount) {
  const double a = g();
  const double b = g();
  // Two draws make small shifts likelier than large ones, from -amount up to just below amount.
  return (a + b - 1) * amount;
}

}  // namespace ostmere
