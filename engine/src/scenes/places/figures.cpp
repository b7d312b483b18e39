// The figures of places: a resident standing at its point, and the two readers that are not the wanderer,
// the astronaut and the cat, about their feet at the origin.
#include "scenes/places/drawers.hpp"
#include "scenes/places/pen.hpp"

namespace ostmere {
using namespace places;

std::vector<Stroke> residentFigure(const ResidentFigure& resident) {
  Pen p("place-npc-" + resident.id, 0.5);
  const double r = resident.height, f = resident.facing < 0 ? -1 : 1, x = resident.at.x, y = resident.at.y;
  const double s = y - 0.78 * r, h = y - 0.46 * r, b = 0.115 * r;
  if (resident.cape) {
    // The cape hangs on the side away from the facing and flares out toward the hem.
    const double side = -f;
    p.curve({{x + side * b, s}, {x + side * (b + 0.08 * r), y - 0.45 * r}, {x + side * (b + 0.2 * r), y - 0.06 * r}},
            1.5, 0.9);
    p.curve({{x + side * b * 0.6, s + 0.04 * r},
             {x + side * (b + 0.1 * r), y - 0.3 * r},
             {x + side * (b + 0.12 * r), y - 0.08 * r}},
            0.9, 0.55);
    p.curve({{x + side * (b + 0.2 * r), y - 0.06 * r},
             {x + side * (b + 0.1 * r), y - 0.04 * r},
             {x + side * b, y - 0.08 * r}},
            1.2, 0.8);
    p.curve({{x - b * 0.8, s - 0.02 * r}, {x, s + 0.03 * r}, {x + b * 0.8, s - 0.02 * r}}, 1.2, 0.8);
  }
  {
    BlobOptions head;
    head.points = 14;
    head.roughness = 0.16;
    p.curve(blobOutline(x + 0.008 * r * f, y - 0.915 * r, 0.072 * r, p.g, head), 1.3, 0.9, true);
  }
  p.curve({{x, y - 0.843 * r}, {x, s}}, 1.2, 0.85);
  p.curve({{x - b, s}, {x + b, s}}, 1.4, 0.9);
  p.curve({{x - b, s}, {x - 0.82 * b, h}}, 1.3, 0.9);
  p.curve({{x + b, s}, {x + 0.82 * b, h}}, 1.3, 0.9);
  p.curve({{x - 0.82 * b, h}, {x + 0.82 * b, h}}, 1, 0.6);
  p.curve({{x - b, s}, {x - 1.25 * b, y - 0.62 * r}, {x - 1.15 * b, y - 0.47 * r}}, 1.1, 0.8);
  p.curve({{x + b, s}, {x + 1.25 * b, y - 0.62 * r}, {x + 1.15 * b, y - 0.47 * r}}, 1.1, 0.8);
  for (const double side : {-1.0, 1.0}) {
    const Point hip{x + side * 0.5 * b, h}, foot{x + side * 0.6 * b, y};
    p.curve({hip, {x + side * 0.55 * b, y - 0.23 * r}, foot}, 1.3, 0.88);
    p.curve({foot, {foot.x + 0.05 * r * f, y}}, 1.2, 0.8);
  }
  return std::move(p.out);
}

std::vector<Stroke> astronautFigure() {
  constexpr double h = 30;
  Pen p("the-astronaut", 0.35);
  // Back parts first and fainter: backpack and hose, the back arm, leg and boot.
  p.curve({{-0.3 * h, -0.6 * h}, {-0.16 * h, -0.6 * h}, {-0.16 * h, -0.26 * h}, {-0.3 * h, -0.26 * h}}, 1.2, 0.7, true);
  p.curve({{-0.3 * h, -0.4 * h}, {-0.38 * h, -0.52 * h}, {-0.2 * h, -0.68 * h}}, 0.9, 0.6);
  p.curve({{-0.08 * h, -0.5 * h}, {-0.14 * h, -0.36 * h}, {-0.1 * h, -0.24 * h}}, 1.3, 0.75);
  p.curve({{-0.05 * h, -0.2 * h}, {-0.08 * h, -0.1 * h}, {-0.06 * h, 0}}, 1.4, 0.8);
  p.curve({{-0.1 * h, 0}, {0.02 * h, 0}}, 1.6, 0.85);
  // The helmet, its visor (tinted), the collar and the torso.
  {
    BlobOptions helmet;
    helmet.points = 16;
    helmet.roughness = 0.1;
    p.curve(blobOutline(0, -0.79 * h, 0.2 * h, p.g, helmet), 1.6, 1, true);
  }
  const Points visor{{-0.04 * h, -0.88 * h},
                     {0.14 * h, -0.88 * h},
                     {0.18 * h, -0.8 * h},
                     {0.13 * h, -0.71 * h},
                     {-0.02 * h, -0.73 * h}};
  p.fill(visor, 0.18);
  p.curve(visor, 1, 0.9, true);
  p.curve({{-0.14 * h, -0.6 * h}, {0, -0.56 * h}, {0.14 * h, -0.6 * h}}, 1.2, 0.85);
  p.curve({{-0.14 * h, -0.56 * h}, {0.14 * h, -0.56 * h}, {0.15 * h, -0.2 * h}, {-0.15 * h, -0.2 * h}}, 1.5, 1, true);
  // Front arm, leg and boot.
  p.curve({{0.12 * h, -0.52 * h}, {0.2 * h, -0.38 * h}, {0.16 * h, -0.26 * h}}, 1.4, 0.95);
  p.curve({{0.06 * h, -0.2 * h}, {0.09 * h, -0.1 * h}, {0.07 * h, 0}}, 1.5, 0.95);
  p.curve({{0.03 * h, 0}, {0.16 * h, 0}}, 1.7, 1);
  return std::move(p.out);
}

std::vector<Stroke> catFigure() {
  constexpr double h = 26;
  Pen p("the-cat", 0.3);
  // The far legs first, fainter.
  p.curve({{-0.3 * h, -0.12 * h}, {-0.31 * h, 0}}, 1, 0.55);
  p.curve({{0.28 * h, -0.12 * h}, {0.3 * h, 0}}, 1, 0.55);
  // The loaf of the body, facing left.
  const double len = 1.05 * h, high = 0.46 * h;
  p.curve({{-len / 2, -0.5 * high},
           {-0.3 * len, -high},
           {0.1 * len, -1.02 * high},
           {0.45 * len, -0.86 * high},
           {len / 2, -0.4 * high},
           {0.42 * len, -0.1 * high},
           {0, -0.06 * high},
           {-0.42 * len, -0.12 * high}},
          1.5, 1, true);
  // The head at the front end with two ears.
  {
    BlobOptions head;
    head.points = 10;
    head.roughness = 0.12;
    p.curve(blobOutline(-0.56 * h, -0.5 * h, 0.17 * h, p.g, head), 1.4, 1, true);
  }
  p.curve({{-0.7 * h, -0.58 * h}, {-0.7 * h, -0.8 * h}, {-0.6 * h, -0.65 * h}}, 1.2, 0.95);
  p.curve({{-0.5 * h, -0.66 * h}, {-0.42 * h, -0.84 * h}, {-0.4 * h, -0.62 * h}}, 1.2, 0.95);
  // The tail curling up.
  p.curve(
      {{0.5 * h, -0.3 * h}, {0.68 * h, -0.5 * h}, {0.66 * h, -0.9 * h}, {0.54 * h, -1.12 * h}, {0.46 * h, -1.02 * h}},
      1.3, 0.9);
  // The near legs.
  p.curve({{-0.22 * h, -0.12 * h}, {-0.24 * h, 0}}, 1, 0.9);
  p.curve({{0.34 * h, -0.12 * h}, {0.36 * h, 0}}, 1, 0.9);
  return std::move(p.out);
}

}  // namespace ostmere
