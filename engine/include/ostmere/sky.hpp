// The sky sheet the vessel flies over: the mooring, the Silky Way, routes, the moon country, the
// castle, the asteroid fields, planet faces, curiosities and the small figures along the band, as
// layers for levels of detail. The fixed tables come in from the caller (the page's catalogue, or
// the site's data file natively), so the engine holds no second copy of them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ostmere/bucket.hpp"
#include "ostmere/geometry.hpp"
#include "ostmere/result.hpp"

namespace ostmere {

inline constexpr double skyWidth = 8192;
inline constexpr double skyHeight = 5120;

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

// The "sky" entry point: JSON request text in, one result buffer out.
ResultBytes handleSkyRequest(std::string_view request);

// The "sky_glyphs" entry point: the climb's and the sky's figures (ladder, vessel, exhaust), each glyph of
// the list {name, size, key} drawn about (0, 0) and bucketed with the request's weight and tone.
ResultBytes handleSkyGlyphsRequest(std::string_view request);

}  // namespace ostmere
