// Every number of a path's text, in order (points and control points alike), for tests that measure a
// drawing by its coordinates.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

inline std::vector<double> pathNumbers(const std::string& d) {
  std::vector<double> out;
  for (const char* p = d.c_str(); *p;) {
    if ((*p >= '0' && *p <= '9') || *p == '-') {
      char* end = nullptr;
      const double v = std::strtod(p, &end);
      // A lone minus reads as nothing: step past it rather than stand still.
      if (end != p) {
        out.push_back(v);
        p = end;
        continue;
      }
    }
    ++p;
  }
  return out;
}
