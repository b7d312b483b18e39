// Two whole artifacts lying one over the other inside a ring, as the Scroll shows a pairing. Every
// stroke of the picture comes from the caller's one generator, in drawing order, so the picture of
// a key is the same wherever it is drawn.
#include "glyphs/draw.hpp"
#include "scenes/drawers.hpp"

namespace ostmere {
using detail::kPi;

PairStrokes pairDrawing(const PairArtifact& first, const PairArtifact& second, double size, double radius, bool closed,
                        Random& g) {
  PairStrokes out;
  out.first = wholeDrawing(first.form, first.count, size, g);
  out.second = wholeDrawing(second.form, second.count, size, g);
  out.ring = scribbleCircle(0, 0, radius, g, closed ? 2 : 1);
  if (!closed) return out;
  // Each spoke starts outside the ring and stops a little past the centre, on the far side.
  for (const double a : {0.4, 0.4 + 2 * kPi / 3, 0.4 + 4 * kPi / 3}) {
    const Point from{1.18 * radius * ostmere::cos(a), 1.18 * radius * ostmere::sin(a)};
    const Point to{0.36 * radius * ostmere::cos(a + kPi), 0.36 * radius * ostmere::sin(a + kPi)};
    out.spokes.push_back(lineStroke({from, to}, g, 0.9, 0.6, 0.5).d);
  }
  out.hub = scribbleCircle(0, 0, 0.2 * radius, g, 1);
  return out;
}

}  // namespace ostmere
