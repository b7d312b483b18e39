// The sky's drawers, shared by the scene and its tests' tools. Each drawer owns its generator (seeded by
// its own key), so the far strokes of a body are the same whether or not its mid and near parts are kept.
#pragma once

#include <string>
#include <vector>

#include "glyphs/draw.hpp"
#include "scenes/sky/scene.hpp"

namespace ostmere::sky {

using detail::Points;

struct Layers {
  std::vector<Stroke> far, mid, near, micro;
};

inline Random keyed(const std::string& key) { return seededRandom(hashString(key)); }

inline double distance(Point a, Point b) { return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y)); }

// A point on the segment frame of a to b: `along` units towards b and `across` to its left.
inline Point onLine(Point a, Point ux, double along, double across) {
  return {a.x + ux.x * along - ux.y * across, a.y + ux.y * along + ux.x * across};
}

// Closed outline of a rough small rock of `points` corners.
Points rockOutline(Point c, double size, int points, Random& g);

void moonCountry(const SkyBody& body, Layers& out);
void castle(const SkyBody& body, Layers& out);
void asteroidField(const SkyBody& body, Random& g, std::vector<Stroke>& mid);
void planetFace(const SkyBody& body, Random& g, std::vector<Stroke>& far);
void curiosity(const SkyCuriosity& c, Random& g, std::vector<Stroke>& out);

// Step 6 to 9: the population along the band into mid (groups), near (figures) and micro (traces).
void population(const std::vector<Point>& spine, double density, Layers& out);

}  // namespace ostmere::sky
