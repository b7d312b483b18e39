// The one result shape every engine entry point returns across the WebAssembly boundary, and the
// sample kernel shared by the determinism check and the benchmarks.
//
// Result buffer (little-endian), one allocation that the page reads in place:
//   bytes 0..3   status: 0 ok, 1 error (the text is then the message)
//   bytes 4..7   number count N
//   bytes 8..11  text byte length T
//   bytes 12..15 offset of the numbers: 16 + T rounded up to a multiple of 8
//   bytes 16..   T bytes of UTF-8 text, zero padding, then N doubles
// Values are read back in the order they were written. A text value is two numbers, its start and
// length in UTF-16 units of the decoded text, so the reader slices one decoded string.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ostmere/geometry.hpp"
#include "ostmere/sha256.hpp"

namespace ostmere {

// An owned result buffer (malloc'd, so the WebAssembly exports can hand it to the page as is).
class ResultBytes {
 public:
  ResultBytes() = default;
  ResultBytes(std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  ResultBytes(ResultBytes&& other) noexcept;
  ResultBytes& operator=(ResultBytes&& other) noexcept;
  ResultBytes(const ResultBytes&) = delete;
  ResultBytes& operator=(const ResultBytes&) = delete;
  ~ResultBytes();
  const std::uint8_t* data() const { return data_; }
  std::size_t size() const { return size_; }
  // Gives up ownership; the caller frees the memory with std::free.
  std::uint8_t* release();

 private:
  std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
};

class ResultWriter {
 public:
  ResultWriter();
  ~ResultWriter();
  ResultWriter(const ResultWriter&) = delete;
  ResultWriter& operator=(const ResultWriter&) = delete;
  void number(double v) { numbers_.push_back(v); }
  void flag(bool v) { numbers_.push_back(v ? 1 : 0); }
  void text(std::string_view s);
  // count, then per stroke: flags (1 fill, 2 occlude, 4 has colour), w, o, d, [colour]
  void strokes(const std::vector<Stroke>& list);
  void stroke(const Stroke& s);
  // count, then x and y of each point
  void points(const std::vector<Point>& list);
  void texts(const std::vector<std::string>& list);
  // The writer is spent afterwards.
  ResultBytes finish(std::uint32_t status = 0);

 private:
  void append(const void* bytes, std::size_t n);
  void reserve(std::size_t more);
  std::vector<double> numbers_;
  std::uint8_t* buffer_ = nullptr;  // header space, then the text as it is written
  std::size_t size_ = 0, capacity_ = 0;
  std::uint64_t textUnits_ = 0;
};

ResultBytes errorResult(std::string_view message);

// A deterministic mix of every stroke builder over the whole plate: `count` strokes from `seed`.
std::vector<Stroke> sampleStrokes(std::uint32_t seed, int count);

// SHA-256 of the stroke list in a fixed serialisation (per stroke: d, then the IEEE bits of w and o
// in hex, then the flags, each line ended by "\n"), as a lower-case hex digest.
std::string strokeDigest(const std::vector<Stroke>& strokes);

}  // namespace ostmere

namespace ostmere {

// Reads a result buffer back, value by value, as the page's wrapper does.
class ResultReader {
 public:
  ResultReader(const std::uint8_t* data, std::size_t size);
  explicit ResultReader(const ResultBytes& bytes) : ResultReader(bytes.data(), bytes.size()) {}
  bool ok() const { return status_ == 0; }
  const std::string& rawText() const { return text_; }  // the message when not ok
  double number();
  bool flag() { return number() != 0; }
  std::string text();
  Stroke stroke();
  std::vector<Stroke> strokes();
  std::vector<Point> points();
  std::vector<std::string> texts();
  bool atEnd() const { return next_ >= numbers_.size(); }

 private:
  std::uint32_t status_ = 1;
  std::vector<double> numbers_;
  std::string text_;
  std::vector<std::size_t> unitToByte_;  // UTF-16 unit offset -> byte offset
  std::size_t next_ = 0;
};

// Answers one of the module's entries, for the WebAssembly exports, the tools and the tests alike: `entry`
// is a name listed in ostmere/entries.def ("random", "plate_hatch", ...), `request` its JSON text. Every
// failure comes back as an error result whose message starts with "<entry>: ", never as a throw.
ResultBytes answer(std::string_view entry, std::string_view request);

}  // namespace ostmere
