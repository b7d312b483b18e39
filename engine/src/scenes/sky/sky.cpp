// The sky sheet in two passes: the quick pass draws the far layer (mooring, band, routes, planet faces,
// the far parts of the moon country and the castle, far curiosities); the detail pass adds the mid layer
// and the near and micro lists, which are cut into the plate's tile grid over the sky's box.
#include <algorithm>
#include <cmath>

#include "scenes/sky/parts.hpp"

namespace ostmere {

using namespace detail;
using sky::keyed;
using sky::Layers;

// The band is 90 at both ends and 90 + 330 = 420 at the middle. The clamp keeps u outside 0 to 1
// at the end width.
double silkyWayHalfWidth(double u) { return 90 + 330 * ostmere::sin(kPi * std::clamp(u, 0.0, 1.0)); }

namespace {

// Fractions along a resampled polyline, by length.
std::vector<double> fractions(const Points& pts) {
  // The first entry is 0 and the last 1, and pieces of length 3 and 1 give 0, 0.75, 1. When all
  // points coincide the entries stay 0 rather than being divided by zero.
  std::vector<double> at(pts.size(), 0);
  double total = 0;
  for (std::size_t i = 1; i < pts.size(); ++i) {
    total += sky::distance(pts[i - 1], pts[i]);
    at[i] = total;
  }
  if (total > 0)
    for (double& v : at) v /= total;
  return at;
}

// Unit left-hand normal of a polyline at point i, from its neighbours.
Point normalAt(const Points& pts, std::size_t i) {
  // At either end the missing neighbour is replaced by the point itself, so the normal there comes
  // from a single piece.
  const Point a = pts[i == 0 ? 0 : i - 1];
  const Point b = pts[std::min(i + 1, pts.size() - 1)];
  const double len = sky::distance(a, b);
  if (len == 0) return {0, -1};
  return {-(b.y - a.y) / len, (b.x - a.x) / len};
}

void band(const Points& spine, std::vector<Stroke>& far) {
  Random g = keyed("silky-band");
  const Points pts = resample(spine, 60);
  if (pts.size() < 2) return;
  const std::vector<double> u = fractions(pts);
  for (int k = 0; k <= 6; ++k) {
    // Maps the seven strands to offsets from -1 to 1, with k = 3 on the spine itself.
    const double o = (k / 6.0 - 0.5) * 2;
    Points strand;
    strand.reserve(pts.size());
    for (std::size_t i = 0; i < pts.size(); ++i) {
      const Point n = normalAt(pts, i);
      // The ripple adds at most 0.22 to the offset and the sum is halved, so no strand strays
      // beyond 0.61 of the half-width before the curve's own wobble. The phase 1.1 * k makes the
      // strands sway at different places.
      const double push = (o + 0.22 * ostmere::sin(2.6 * kPi * u[i] + 1.1 * k)) * 0.5 * silkyWayHalfWidth(u[i]);
      strand.push_back({pts[i].x + n.x * push, pts[i].y + n.y * push});
    }
    // The middle strand gets 3.9 and 0.8, the two outermost 1.3 and 0.3.
    const double core = 1 - std::abs(o);
    far.push_back(curve(strand, g, 3, 1.3 + 2.6 * core, 0.3 + 0.5 * core));
  }
}

// On duplicate ids the first body wins. The pointer refers into the given vector and is good only
// while that vector is unchanged; an unknown id gives null.
const SkyBody* bodyOf(const std::vector<SkyBody>& bodies, const std::string& id) {
  for (const SkyBody& b : bodies)
    if (b.id == id) return &b;
  return nullptr;
}

void route(const SkyLink& link, Point A, Point B, std::vector<Stroke>& far) {
  Random g = keyed("route-" + link.from + "~" + link.to);
  const double D = sky::distance(A, B);
  // Two bodies at one place give no direction, and the division below would fail, so nothing is
  // drawn.
  if (D <= 0) return;
  const Point ux{(B.x - A.x) / D, (B.y - A.y) / D};
  if (link.kind == "orbit") {
    // The centre lies 0.34 of the way to B and the long half-axis is 0.72 of the distance. The
    // ring thus reaches from 0.38 behind A to 0.06 past B and takes in both bodies.
    const Point c = lerpPoint(A, B, 0.34);
    const double rx = 0.72 * D, ry = 0.34 * rx;
    Points ring;
    for (int k = 0; k <= 60; ++k) {
      const double a = 2 * kPi * k / 60;
      ring.push_back(sky::onLine(c, ux, ostmere::cos(a) * rx, ostmere::sin(a) * ry));
    }
    far.push_back(curve(ring, g, 2.2, 1.5, 0.46));
  } else if (link.kind == "tether") {
    const Point mid = lerpPoint(A, B, 0.5);
    // Separate statements fix which draw goes to x and which to y.
    const double mx = jit(g, 30);
    const double my = jit(g, 30);
    const Point m{mid.x + mx, mid.y + my + 0.1 * D};
    far.push_back(curve({A, m, B}, g, 2.4, 1, 0.55));
    for (int k = 1; k <= 5; ++k) {
      const double t = k / 6.0;
      // Along the two halves of the bend, so the ticks sit on the sagging line.
      const Point p = t < 0.5 ? lerpPoint(A, m, t * 2) : lerpPoint(m, B, t * 2 - 1);
      // The ticks are 18 long and stand square to the straight line from A to B, not to the local
      // slope of the bend.
      far.push_back(line({sky::onLine(p, ux, 0, -9), sky::onLine(p, ux, 0, 9)}, g, 0.8, 0.9, 0.5));
    }
  } else if (link.kind == "debris") {
    for (int k = 1; k <= 21; ++k) {
      const double f = k / 22.0;
      const Point base = lerpPoint(A, B, f);
      const double dx = jit(g, 46 * f);
      const double dy = jit(g, 46 * f) * 0.7;
      const double draw = g();
      // Fragments thin out towards B: the chance of keeping one is 0.975 at k = 1 and 0.475 at k =
      // 21. They also shrink and scatter more widely on the way.
      if (draw > 1 - 0.55 * f) continue;
      const double size = rr(g, 3, 13) * (1 - 0.6 * f);
      far.push_back(curve(sky::rockOutline({base.x + dx, base.y + dy}, size, 6, g), g, 0.4, 1.1, 0.6, true));
    }
  } else {
    // Any other kind becomes a dashed line with one piece drawn in three. The step is 24 up to a
    // distance of 1440 and a sixtieth of the distance beyond that.
    const Points pts = resample({A, B}, std::max(24.0, D / 60));
    for (std::size_t i = 0; i + 1 < pts.size(); i += 3) far.push_back(straight({pts[i], pts[i + 1]}, 0.6, 0.3));
  }
}

}  // namespace

SkyScene skyScene(const SkyOptions& options) {
  SkyScene scene;
  scene.detail = options.detailPass;
  Layers layers;
  {
    Random g = keyed("the-brush-mooring");
    append(layers.far, mooringRing(options.mooring, 300, g));
  }
  band(options.spine, layers.far);
  for (const SkyLink& link : options.links) {
    const SkyBody* a = bodyOf(options.bodies, link.from);
    const SkyBody* b = bodyOf(options.bodies, link.to);
    if (a && b) route(link, a->at, b->at, layers.far);
  }
  scene.marks.push_back({"the-brush", "The Mooring", {3900, 2400}});
  // The sixth of the band's eleven points is its middle; a shorter spine falls back to a fixed
  // place.
  const Point sixth = options.spine.size() > 5 ? options.spine[5] : Point{4180, 2080};
  scene.marks.push_back({"silky-way", "The Silky Way", sixth});
  for (const SkyBody& body : options.bodies) {
    Random g = keyed("body-" + body.id);
    // Every body is marked in both passes, including an asteroid field that the quick pass does
    // not draw.
    scene.marks.push_back({body.id, body.name, body.at});
    if (body.kind == "moon") {
      // The moon and castle drawers are not told which pass is running. Whatever they put in mid,
      // near or micro during the quick pass is dropped below, where only far is taken over.
      sky::moonCountry(body, layers);
    } else if (body.kind == "castle") {
      sky::castle(body, layers);
    } else if (body.kind == "asteroid-field") {
      if (options.detailPass) sky::asteroidField(body, g, layers.mid);
    } else {
      // An unknown kind is drawn as a planet.
      sky::planetFace(body, g, layers.far);
    }
  }
  for (const SkyCuriosity& c : options.curiosities) {
    Random g = keyed("c-anomaly-" + c.id);
    if (c.layer == "far")
      sky::curiosity(c, g, layers.far);
    else if (options.detailPass)
      sky::curiosity(c, g, c.layer == "near" ? layers.near : layers.mid);
  }
  if (options.detailPass) sky::population(options.spine, options.density, layers);

  scene.far = std::move(layers.far);
  if (options.detailPass) {
    scene.mid = std::move(layers.mid);
    scene.near = std::move(layers.near);
    scene.micro = std::move(layers.micro);
    // Tiling reads the scene's own lists, so it has to come after the moves; the ones in layers
    // have been given away by then.
    scene.nearTiles = tileBuckets(scene.near, skyWidth, skyHeight);
    scene.microTiles = tileBuckets(scene.micro, skyWidth, skyHeight);
  }
  scene.cost = static_cast<double>(scene.far.size() + scene.mid.size() + scene.near.size() + scene.micro.size());
  return scene;
}

std::vector<Stroke> allStrokes(const SkyScene& scene) {
  std::vector<Stroke> out = scene.far;
  append(out, scene.mid);
  append(out, scene.near);
  append(out, scene.micro);
  return out;
}

}  // namespace ostmere
