// The walker's figure: its shapes for one height, all from the one generator "wanderer", so the
// figure looks the same wherever it walks.
#include "ostmere/plate.hpp"

namespace ostmere {

// Heights are negative and the hem's ends stand at y = 0, so the figure's origin is on the ground
// between its feet. Every shape takes its draws from one sequence, so adding or reordering shapes
// changes those that follow.
WandererShapes wandererShapes(double h) {
  Random g = seededRandom(hashString("wanderer"));
  // The generator is captured by reference; a copy would give each shape the same wobble.
  auto shape = [&g](std::vector<Point> pts, double amount, bool closed = false) {
    return smoothPath(jitterPoints(pts, g, amount), closed);
  };
  WandererShapes s;
  s.cloak = shape({{0, -0.62 * h},
                   {0.2 * h, -0.4 * h},
                   {0.26 * h, -0.08 * h},
                   {0.3 * h, 0},
                   {-0.3 * h, 0},
                   {-0.26 * h, -0.08 * h},
                   {-0.2 * h, -0.4 * h}},
                  0.35, true);
  BlobOptions hood;
  hood.points = 12;
  hood.roughness = 0.22;
  s.hood = smoothPath(blobOutline(0, -0.74 * h, 0.17 * h, g, hood), true);
  s.folds[0] = shape({{-0.08 * h, -0.5 * h}, {-0.12 * h, -0.04 * h}}, 0.3);
  s.folds[1] = shape({{0.09 * h, -0.48 * h}, {0.14 * h, -0.05 * h}}, 0.3);
  s.hem = shape({{-0.3 * h, 0}, {0, 0.03 * h}, {0.3 * h, 0}}, 0.3);
  const double staffTop = 0.34 * h + jitter(g, 0.4);
  s.staff = shape({{0.3 * h, 0.05 * h}, {staffTop, -0.9 * h}}, 0.3);
  // At -0.92 h this hand ends just above the hood, whose nominal top is -0.74 h - 0.17 h = -0.91
  // h.
  const double leftHand = -0.12 * h + jitter(g, 0.3);
  s.arms[0] = shape({{-0.16 * h, -0.52 * h}, {-0.2 * h, -0.72 * h}, {leftHand, -0.92 * h}}, 0.28);
  const double rightHand = 0.13 * h + jitter(g, 0.3);
  s.arms[1] = shape({{0.16 * h, -0.5 * h}, {0.21 * h, -0.62 * h}, {rightHand, -0.74 * h}}, 0.28);
  return s;
}

}  // namespace ostmere
