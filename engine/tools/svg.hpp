// A standalone SVG document from strokes, in the plate's paper and ink (tools/palette.hpp).
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "ostmere/geometry.hpp"
#include "palette.hpp"

namespace ostmere::tools {

// Default stream formatting keeps six significant digits, so 12.3456789 becomes 12.3457.
inline std::string svgNumber(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

// The first matching case wins: occluder, then fill, then line. A width of 0 counts as a fill,
// since a line that thin would not show.
inline void svgStroke(std::ostringstream& out, const Stroke& s) {
  out << "<path d=\"" << s.d << "\"";
  const std::string colour = s.colour.empty() ? palette().ink : s.colour;
  if (s.occlude)
    out << " fill=\"" << palette().paper << "\" stroke=\"none\"";
  else if (s.fill || s.w == 0)
    out << " fill=\"" << colour << "\" fill-opacity=\"" << svgNumber(s.o) << "\" stroke=\"none\"";
  else
    out << " fill=\"none\" stroke=\"" << colour << "\" stroke-width=\"" << svgNumber(s.w) << "\" stroke-opacity=\""
        << svgNumber(s.o) << "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"";
  out << "/>\n";
}

// The corner x, y and the size, in the drawing's own units.
struct Box {
  double x, y, w, h;
};

// The view only sets the viewBox; the body is kept whole. Width is four times the view's, capped
// at 1600: 300 gives 1200, 500 gives 1600. No height is written, so it follows from the viewBox's
// proportions.
inline std::string svgDocument(const Box& view, const std::string& body) {
  std::ostringstream out;
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"" << svgNumber(view.x) << ' ' << svgNumber(view.y) << ' '
      << svgNumber(view.w) << ' ' << svgNumber(view.h) << "\" width=\"" << svgNumber(std::min(1600.0, view.w * 4))
      << "\">\n<rect x=\"" << svgNumber(view.x) << "\" y=\"" << svgNumber(view.y) << "\" width=\"" << svgNumber(view.w)
      << "\" height=\"" << svgNumber(view.h) << "\" fill=\"" << palette().paper << "\"/>\n"
      << body << "</svg>\n";
  return out.str();
}

}  // namespace ostmere::tools
