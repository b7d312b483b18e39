// Reading request fields without throwing: the WebAssembly build has no exception handling, so a
// missing or malformed field reads as its default. Shared by every entry point's request code.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ostmere/geometry.hpp"

namespace ostmere::detail {

using nlohmann::json;

inline double num(const json& j, const char* key, double fallback) {
  const auto it = j.find(key);
  return it != j.end() && it->is_number() ? it->get<double>() : fallback;
}

inline bool boolean(const json& j, const char* key, bool fallback) {
  const auto it = j.find(key);
  return it != j.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

inline std::string str(const json& j, const char* key, const std::string& fallback = {}) {
  const auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// Drawings live within a few plate widths of the origin. Far beyond, a step of a few units no longer
// changes a coordinate (at 1e308 `x += 3` is `x`) and squared distances overflow, so loops that walk a
// line in steps would never end: every coordinate a request passes is held within this bound.
inline constexpr double kMaxCoordinate = 1e6;

// A coordinate within [-kMaxCoordinate, kMaxCoordinate]; what is not a finite number is 0.
inline double boundedCoordinate(double v) {
  return std::isfinite(v) ? std::clamp(v, -kMaxCoordinate, kMaxCoordinate) : 0;
}

// A point written as [x, y] or {x, y}, its coordinates bounded; anything else is the origin.
inline Point pointOf(const json& v) {
  if (v.is_array() && v.size() >= 2 && v[0].is_number() && v[1].is_number())
    return {boundedCoordinate(v[0].get<double>()), boundedCoordinate(v[1].get<double>())};
  if (v.is_object()) return {boundedCoordinate(num(v, "x", 0)), boundedCoordinate(num(v, "y", 0))};
  return {0, 0};
}

// The points of a list field; entries that are not points are skipped.
inline std::vector<Point> pointList(const json& j, const char* key) {
  std::vector<Point> out;
  const auto it = j.find(key);
  if (it == j.end() || !it->is_array()) return out;
  for (const json& p : *it) {
    if ((p.is_array() && p.size() >= 2 && p[0].is_number() && p[1].is_number()) || p.is_object())
      out.push_back(pointOf(p));
  }
  return out;
}

// The array under `key`, or an empty one.
inline const json& listOf(const json& j, const char* key) {
  static const json empty = json::array();
  const auto it = j.find(key);
  return it != j.end() && it->is_array() ? *it : empty;
}

// JavaScript's ToUint32, so a seed means the same number on both sides.
inline std::uint32_t toUint32(double v) {
  if (!std::isfinite(v)) return 0;
  double m = std::fmod(std::trunc(v), 4294967296.0);
  if (m < 0) m += 4294967296.0;
  return static_cast<std::uint32_t>(m);
}

}  // namespace ostmere::detail
