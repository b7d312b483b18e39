// The sky sheet drawn in layers for levels of detail, from the tables the caller sends, and the
// reading of those tables from JSON. Not entry points: the public header offers the requests only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ostmere/bucket.hpp"
#include "ostmere/geometry.hpp"
#include "ostmere/sky.hpp"

namespace ostmere {

struct SkyBody {
  std::string id;
  std::string kind;  // "moon", "castle", "planet", "asteroid-field"
  std::string name;  // empty for the unnamed
  Point at;
  double r = 0;
  std::string character;
};

struct SkyLink {
  std::string from, to, kind;
};

struct SkyCuriosity {
  std::string id;
  Point at;
  std::string form;
  std::string layer;  // "far", "mid" or "near"
};

struct SkyOptions {
  double density = 1;
  bool detailPass = true;
  Point mooring{3900, 2760};
  std::vector<Point> spine;  // the band's eleven points
  std::vector<SkyBody> bodies;
  std::vector<SkyLink> links;
  std::vector<SkyCuriosity> curiosities;
};

struct SkyMark {
  std::string id;
  std::string name;  // empty for the unnamed
  Point at;
};

struct SkyScene {
  std::vector<Stroke> far;
  std::vector<Stroke> mid;    // detail pass only
  std::vector<Stroke> near;   // detail pass only, before tiling
  std::vector<Stroke> micro;  // detail pass only, before tiling
  std::vector<PlateTile> nearTiles, microTiles;
  std::vector<SkyMark> marks;
  double cost = 0;  // far + mid + near + micro strokes
  bool detail = false;
};

// The band's half-width at the fraction u of its length.
double silkyWayHalfWidth(double u);

SkyScene skyScene(const SkyOptions& options);

// Every stroke in layer order (far, mid, near, micro), for digests.
std::vector<Stroke> allStrokes(const SkyScene& scene);

// The options of a JSON text laid out as the site's sky table ("mooring", "silkyWay.spine", "bodies",
// "links", "curiosities"), with "density" and "detailPass" when present.
SkyOptions skyOptionsFromJson(std::string_view text);

}  // namespace ostmere
