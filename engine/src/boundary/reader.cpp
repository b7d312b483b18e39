// Decoding of result buffers on the native side (tools and tests).
#include <cstring>
#include <stdexcept>

#include "ostmere/result.hpp"

namespace ostmere {

// The buffer opens with four little-endian 32-bit words: status, count of numbers, text length in
// bytes, and where the numbers begin. The text follows at byte 16. All sizes are checked before
// anything is copied out.
ResultReader::ResultReader(const std::uint8_t* b, std::size_t size) {
  if (!b || size < 16) throw std::runtime_error("result buffer too short");
  auto u32 = [b](std::size_t at) {
    return std::uint32_t{b[at]} | std::uint32_t{b[at + 1]} << 8 | std::uint32_t{b[at + 2]} << 16 |
           std::uint32_t{b[at + 3]} << 24;
  };
  status_ = u32(0);
  const std::size_t count = u32(4), bytes = u32(8), numbersAt = u32(12);
  // Five bytes of text end at byte 21, so the numbers start at 24, the next multiple of 8; with
  // three of them the buffer must be exactly 48 bytes.
  if (numbersAt < 16 + bytes || numbersAt % 8 != 0 || size != numbersAt + count * 8)
    throw std::runtime_error("result buffer has the wrong size");
  numbers_.resize(count);
  if (count) std::memcpy(numbers_.data(), b + numbersAt, count * 8);
  text_.assign(reinterpret_cast<const char*>(b) + 16, bytes);
  // Text positions are counted in UTF-16 units, so this maps each unit to its byte. A four-byte
  // character fills two entries with the same byte.
  for (std::size_t i = 0; i < text_.size(); ++i) {
    const auto c = static_cast<unsigned char>(text_[i]);
    if ((c & 0xC0) == 0x80) continue;
    unitToByte_.push_back(i);
    if (c >= 0xF0) unitToByte_.push_back(i);
  }
  // The closing entry lets a text that runs to the very end look up where it stops.
  unitToByte_.push_back(text_.size());
}

double ResultReader::number() {
  if (next_ >= numbers_.size()) throw std::runtime_error("result read past its end");
  return numbers_[next_++];
}

std::string ResultReader::text() {
  const auto start = static_cast<std::size_t>(number());
  const auto length = static_cast<std::size_t>(number());
  if (start + length > unitToByte_.size() - 1) throw std::runtime_error("text outside the result");
  const std::size_t from = unitToByte_[start], to = unitToByte_[start + length];
  return text_.substr(from, to - from);
}

Stroke ResultReader::stroke() {
  Stroke s;
  const int flags = static_cast<int>(number());
  s.w = number();
  s.o = number();
  s.d = text();
  s.fill = flags & 1;
  s.occlude = flags & 2;
  // The colour is present only under this flag; reading it regardless would shift every later
  // number.
  if (flags & 4) s.colour = text();
  return s;
}

std::vector<Stroke> ResultReader::strokes() {
  std::vector<Stroke> out(static_cast<std::size_t>(number()));
  for (Stroke& s : out) s = stroke();
  return out;
}

std::vector<Point> ResultReader::points() {
  std::vector<Point> out(static_cast<std::size_t>(number()));
  for (Point& p : out) {
    p.x = number();
    p.y = number();
  }
  return out;
}

std::vector<std::string> ResultReader::texts() {
  std::vector<std::string> out(static_cast<std::size_t>(number()));
  for (std::string& s : out) s = text();
  return out;
}

}  // namespace ostmere
