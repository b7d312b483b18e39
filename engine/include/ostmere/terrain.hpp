// The plate's fixed geography and the questions later drawings ask of it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ostmere/geometry.hpp"

namespace ostmere {

inline constexpr double plateWidth = 5888;
inline constexpr double plateHeight = 3840;

struct Range {
  std::string_view id;
  double reach;
  double scale;
  std::vector<Point> spine;
};

struct Forest {
  std::string_view id;
  Point centre;
  double rx, ry, tilt;
  std::string_view kind;  // "mixed", "conifer", "dead", "broadleaf"
  double density;
};

struct River {
  std::string_view id;
  double width;
  std::string_view joins;  // empty when it flows to the sea or a lake
  std::vector<Point> points;
};

struct Water {
  std::string_view id;
  Point centre;
  double rx, ry, tilt;
  std::string_view kind;  // "lake", "marsh", "tarn"
};

struct OpenLand {
  std::string_view id;
  Point centre;
  double rx, ry, tilt;
  std::string_view kind;  // "downs", "heath", "arid", "ash", "plain"
};

struct RealmSeat {
  std::string_view slug;
  Point seat;
};

struct RealmLink {
  std::string_view from;
  std::string_view to;
  std::string_view linkClass;  // "major", "secondary", "track"
  std::string key() const;     // from + "~" + to; seeds the road's drawing
};

struct VoidCircle {
  double x, y, r;
};

const std::vector<Range>& ranges();
const std::vector<Forest>& forests();
const std::vector<River>& rivers();
const std::vector<Water>& waters();
const std::vector<OpenLand>& openLands();
const std::vector<RealmSeat>& realmSeats();
const std::vector<RealmLink>& realmLinks();  // classes follow from the link counts at both ends
const std::vector<VoidCircle>& voids();

inline constexpr Point defaultSeat{1536, 1152};
std::optional<Point> findSeat(std::string_view slug);
Point seatOf(std::string_view slug);  // defaultSeat when the slug has no seat

double ellipseMetric(Point p, Point centre, double rx, double ry, double tilt);
double polylineDistance(Point p, const std::vector<Point>& points);

struct ForestHit {
  const Forest* forest;
  double density;  // the forest's strength at the point
};
std::optional<ForestHit> forestAt(Point p);
const Water* waterAt(Point p);
const OpenLand* openLandAt(Point p);
double ridgeHeight(Point p);
double riverDistance(Point p);
std::string_view biomeAt(Point p, double coastDistance);

// The biome decision itself, over the answers biomeAt gathers (empty kinds mean none); first match
// wins: water, alpine ridge, ash, forest, highland, coast, open land, plain.
struct BiomeInputs {
  std::string_view waterKind;
  double ridgeHeight = 0;
  std::string_view openLandKind;
  double forestDensity = 0;  // 0 outside every forest
  double coastDistance = 0;
};
std::string_view classifyBiome(const BiomeInputs& in);
double settlementScore(Point p, double coastDistance, double riverDistance);
double hashNoise(std::int64_t ix, std::int64_t iy);
double valueNoise(double x, double y, double cell);
double fieldDensity(Point p);
bool inVoid(Point p);

// The land outline; its draws are the first the plate's main generator makes.
std::vector<Point> buildCoast(Random& g);
// Its ray step alone: the 420 ray ends from the plate centre over the given blob points (a ray
// that meets no point ends 700 units out), before smoothing and jitter.
std::vector<Point> castCoastRays(const std::vector<Point>& blobPoints);

// The coast outline with its land test accelerated by 96 horizontal bands of edges.
class Coast {
 public:
  explicit Coast(std::vector<Point> outline);
  const std::vector<Point>& outline() const { return outline_; }
  bool onLand(Point p) const;
  double coastDistance(Point p) const;

 private:
  std::vector<Point> outline_;
  double minY_ = 0, maxY_ = 0, bandHeight_ = 1;
  std::vector<std::vector<std::uint32_t>> bands_;  // index i: the edge from vertex i to vertex i - 1
};

// The unaccelerated even-odd test, which the banded one must always agree with.
bool onLand(Point p, const std::vector<Point>& outline);
double coastDistance(Point p, const std::vector<Point>& outline);

// The part of a realm's environment record the countryside reads; realms come in plate order.
struct RealmInfluence {
  std::string slug;
  std::string biome;
  double influence = 0;
};
std::string countrysideBiome(Point p, const Coast& coast, const std::vector<RealmInfluence>& realms);

}  // namespace ostmere
