// Errors are values: every fallible host operation answers a value or a plain error text.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace ostmere {

template <class T>
class Result {
 public:
  static Result ok(T value) { return Result(std::move(value), {}); }
  static Result fail(std::string error) { return Result(std::nullopt, std::move(error)); }

  explicit operator bool() const { return value_.has_value(); }
  const T& value() const { return *value_; }
  T& value() { return *value_; }
  const std::string& error() const { return error_; }

 private:
  Result(std::optional<T> v, std::string e) : value_(std::move(v)), error_(std::move(e)) {}
  std::optional<T> value_;
  std::string error_;
};

// An empty optional is success; otherwise the error text.
using Status = std::optional<std::string>;

}  // namespace ostmere
