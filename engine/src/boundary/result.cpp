// Encoding of results into the one buffer shape the page decodes.
#include <cstring>

#include "ostmere/result.hpp"

namespace ostmere {

void ResultWriter::text(std::string_view s) {
  // UTF-16 length of valid UTF-8: every non-continuation byte is one unit, a four-byte lead two.
  std::uint64_t units = 0;
  for (const char c : s) {
    const auto b = static_cast<unsigned char>(c);
    if ((b & 0xC0) != 0x80) units += b >= 0xF0 ? 2 : 1;
  }
  numbers_.push_back(static_cast<double>(textUnits_));
  numbers_.push_back(static_cast<double>(units));
  text_.append(s);
  textUnits_ += units;
}

void ResultWriter::stroke(const Stroke& s) {
  const int flags = (s.fill ? 1 : 0) | (s.occlude ? 2 : 0) | (s.colour.empty() ? 0 : 4);
  numbers_.push_back(flags);
  numbers_.push_back(s.w);
  numbers_.push_back(s.o);
  text(s.d);
  if (!s.colour.empty()) text(s.colour);
}

void ResultWriter::strokes(const std::vector<Stroke>& list) {
  numbers_.push_back(static_cast<double>(list.size()));
  for (const Stroke& s : list) stroke(s);
}

void ResultWriter::points(const std::vector<Point>& list) {
  numbers_.push_back(static_cast<double>(list.size()));
  for (const Point& p : list) {
    numbers_.push_back(p.x);
    numbers_.push_back(p.y);
  }
}

void ResultWriter::texts(const std::vector<std::string>& list) {
  numbers_.push_back(static_cast<double>(list.size()));
  for (const std::string& s : list) text(s);
}

namespace {
void putU32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
std::vector<std::uint8_t> assemble(std::uint32_t status, const std::vector<double>& numbers, std::string_view text) {
  std::vector<std::uint8_t> out(16 + numbers.size() * 8 + text.size());
  putU32(out.data(), status);
  putU32(out.data() + 4, static_cast<std::uint32_t>(numbers.size()));
  putU32(out.data() + 8, static_cast<std::uint32_t>(text.size()));
  putU32(out.data() + 12, 0);
  // Both targets are little-endian, so the doubles are copied as they lie in memory.
  if (!numbers.empty()) std::memcpy(out.data() + 16, numbers.data(), numbers.size() * 8);
  if (!text.empty()) std::memcpy(out.data() + 16 + numbers.size() * 8, text.data(), text.size());
  return out;
}
}  // namespace

std::vector<std::uint8_t> ResultWriter::finish() const { return assemble(0, numbers_, text_); }

std::vector<std::uint8_t> errorResult(std::string_view message) { return assemble(1, {}, message); }

}  // namespace ostmere
