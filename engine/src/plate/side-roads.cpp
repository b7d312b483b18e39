// The road network the detail stages keep clear of, and the side roads from it to the sites that want one.
#include <algorithm>
#include <limits>
#include <string>

#include "plate/detail.hpp"
#include "plate/roads.hpp"

namespace ostmere::plate {

// The drawing kit shared by the plate's stages.
using namespace detail;

// Lays a road between the seats each realm link joins, and afterwards ties selected sites to that
// network with short spurs. buildRoadNetwork fills the routes and their spaced samples;
// drawSideRoads reads world.roads and world.sites, so both must be filled before it runs. For a
// matching site it finds the nearest route vertex, runs a jittered line towards the site and
// appends the strokes to out.mid. seatDistance answers infinity when there are no seats.
double DetailWorld::seatDistance(Point p) const {
  double best = std::numeric_limits<double>::infinity();
  for (const Point& s : seats) best = std::min(best, dist(p, s));
  return best;
}

RoadNetwork buildRoadNetwork() {
  RoadNetwork net;
  for (const RealmLink& link : realmLinks()) {
    const auto a = findSeat(link.from), b = findSeat(link.to);
    if (!a || !b) continue;
    Random g = keyed(link.key());
    net.routes.push_back(roadRoute(*a, *b, g));
    for (const Point& p : resample(net.routes.back(), 44)) net.samples.add(p);
  }
  return net;
}

void drawSideRoads(DetailWorld& world, DetailOut& out) {
  const std::vector<Site> sites = world.sites;
  for (const Site& s : sites) {
    if (s.kind != "adit" && s.kind != "quarry" && s.kind != "shrine" && s.kind != "ruin" && s.kind != "graves" &&
        s.kind != "cave-mouth")
      continue;
    Random g = keyed("spur-" + s.kind + "-" + roundKey(s.at.x) + "-" + roundKey(s.at.y));
    const Point* nearest = nullptr;
    double best = std::numeric_limits<double>::infinity();
    for (const Points& route : world.roads.routes)
      for (const Point& v : route) {
        const double d = dist(v, s.at);
        if (d < best) {
          best = d;
          nearest = &v;
        }
      }
    if (!nearest || best < 60 || best > 620) continue;
    if (g() < 0.42) continue;
    const bool abandoned = g() < 0.2;
    const double reach = abandoned ? rr(g, 0.35, 0.7) : 1;
    const int count = std::max(3, countOf(best / 90));
    Points pts;
    for (int k = 0; k <= count; ++k) {
      const double f = static_cast<double>(k) / count * reach;
      const Point base = lerpPoint(*nearest, s.at, f);
      const double bend = ostmere::sin(kPi * f);
      const double jx = jit(g, 26 * bend);
      const double jy = jit(g, 20 * bend);
      pts.push_back({base.x + jx, base.y + jy});
    }
    if (!std::all_of(pts.begin(), pts.end(), [&](Point p) { return world.land(p); })) continue;
    const char* roadClass = abandoned ? "abandoned" : (g() < 0.35 ? "track" : "secondary");
    Random dg = keyed("spur-draw-" + roundKey(pts.front().x) + "-" + roundKey(pts.front().y));
    detail::append(out.mid, roadStrokes(pts, roadClass, dg));
  }
}

}  // namespace ostmere::plate
