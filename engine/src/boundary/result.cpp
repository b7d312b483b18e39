// Encoding of results into the one buffer shape the page decodes. The text is written straight
// into the final allocation and the numbers appended after it, so a large drawing is never copied
// between buffers before the page reads it.
#include <cstdlib>
#include <cstring>
#include <new>

#include "ostmere/result.hpp"

namespace ostmere {

ResultBytes::ResultBytes(ResultBytes&& other) noexcept : data_(other.data_), size_(other.size_) {
  other.data_ = nullptr;
  other.size_ = 0;
}

ResultBytes& ResultBytes::operator=(ResultBytes&& other) noexcept {
  if (this != &other) {
    std::free(data_);
    data_ = other.data_;
    size_ = other.size_;
    other.data_ = nullptr;
    other.size_ = 0;
  }
  return *this;
}

ResultBytes::~ResultBytes() { std::free(data_); }

std::uint8_t* ResultBytes::release() {
  std::uint8_t* out = data_;
  data_ = nullptr;
  size_ = 0;
  return out;
}

ResultWriter::ResultWriter() {
  capacity_ = 4096;
  buffer_ = static_cast<std::uint8_t*>(std::malloc(capacity_));
  if (!buffer_) throw std::bad_alloc();
  std::memset(buffer_, 0, 16);
  size_ = 16;
}

ResultWriter::~ResultWriter() { std::free(buffer_); }

void ResultWriter::reserve(std::size_t more) {
  if (size_ + more <= capacity_) return;
  std::size_t next = capacity_ * 2;
  if (next < size_ + more) next = size_ + more;
  auto* grown = static_cast<std::uint8_t*>(std::realloc(buffer_, next));
  if (!grown) throw std::bad_alloc();
  buffer_ = grown;
  capacity_ = next;
}

void ResultWriter::append(const void* bytes, std::size_t n) {
  if (size_ + n > capacity_) reserve(n);
  if (n) std::memcpy(buffer_ + size_, bytes, n);
  size_ += n;
}

void ResultWriter::text(std::string_view s) {
  // UTF-16 length of valid UTF-8: every non-continuation byte is one unit, a four-byte lead two.
  // Drawings are megabytes of ASCII, so eight bytes are looked at together and only a word with a
  // high bit set is counted byte by byte.
  std::uint64_t units = s.size();
  const char* p = s.data();
  const std::size_t n = s.size();
  std::size_t i = 0;
  auto count = [&units](unsigned char b) {
    if ((b & 0xC0) == 0x80)
      --units;
    else if (b >= 0xF0)
      ++units;
  };
  for (; i + 8 <= n; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, p + i, sizeof word);
    if (word & 0x8080808080808080ULL)
      for (std::size_t k = 0; k < 8; ++k) count(static_cast<unsigned char>(p[i + k]));
  }
  for (; i < n; ++i) count(static_cast<unsigned char>(p[i]));
  numbers_.push_back(static_cast<double>(textUnits_));
  numbers_.push_back(static_cast<double>(units));
  append(s.data(), s.size());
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
  numbers_.reserve(numbers_.size() + list.size() * 5);
  std::size_t bytes = 0;
  for (const Stroke& s : list) bytes += s.d.size() + s.colour.size();
  reserve(bytes + list.size() * 5 * 8 + 8);  // the text and, after it, this list's numbers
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
}  // namespace

ResultBytes ResultWriter::finish(std::uint32_t status) {
  const std::size_t textBytes = size_ - 16;
  const std::uint8_t zeros[8] = {};
  append(zeros, (8 - size_ % 8) % 8);
  const std::size_t numbersAt = size_;
  reserve(numbers_.size() * 8);
  // Both targets are little-endian, so the doubles are copied as they lie in memory.
  append(numbers_.data(), numbers_.size() * 8);
  putU32(buffer_, status);
  putU32(buffer_ + 4, static_cast<std::uint32_t>(numbers_.size()));
  putU32(buffer_ + 8, static_cast<std::uint32_t>(textBytes));
  putU32(buffer_ + 12, static_cast<std::uint32_t>(numbersAt));
  ResultBytes out(buffer_, size_);
  buffer_ = nullptr;
  size_ = capacity_ = 0;
  return out;
}

ResultBytes errorResult(std::string_view message) {
  ResultWriter w;
  w.text(message);
  return w.finish(1);
}

}  // namespace ostmere
