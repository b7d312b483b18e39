// Where the sites go: villages beside the roads, workings on the crests, clearings in the woods, crossings,
// milestones, signposts, jetties, mills, falls, towers and a few lone scenes, each kept clear of the
// others, the seats, the voids and the water. Every placed thing is a site; the site order is behaviour
// (later rules read the list).
// Draws happen in statement order; a braced point list draws left to right.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "plate/sites.hpp"

namespace ostmere::plate {

// The drawing kit shared by the plate's stages.
using namespace detail;
using sites::along;
using sites::Built;
using sites::cairnRowToward;
using sites::Composition;
using sites::drawSite;
using sites::Strokes;

namespace {

// Joins the three things a placed site needs: its strokes in the drawing lists, its entry in
// world.sites and its claim in the registry. place does all three at once. A queued composition
// claims nothing until runQueue draws it, so canPlace does not see it before then.
class Placer {
 public:
  Placer(DetailWorld& world, DetailOut& out) : world_(world), out_(out) {}
  // Only asks and claims nothing; r is the clearance wanted from registered things, while the 190
  // round each seat is fixed. A caller that gets true must still place or queue.
  bool canPlace(Point p, double r = 70) const {
    if (registry_.crowded(p, r)) return false;
    for (const Point& s : world_.seats)
      if (dist(p, s) < 190) return false;
    return !inVoid(p) && world_.land(p);
  }
  // Does not test the point itself; callers ask canPlace first where they need it. The radius r
  // claimed here may differ from the one tested.
  void place(std::string kind, Point p, bool near, const Strokes& strokes, double r) {
    registry_.add(p, r);
    world_.sites.push_back({std::move(kind), p, near});
    detail::append(near ? out_.near : out_.mid, strokes);
  }
  // Draws a site kind with g at p and places it.
  void drawAndPlace(const std::string& kind, Point p, bool near, double r, Random& g, Point dir = {1, 0},
                    double span = 28) {
    Strokes s;
    drawSite(s, kind, p, g, dir, span);
    place(kind, p, near, s, r);
  }
  void queue(Composition c) { queue_.push_back(std::move(c)); }
  void runQueue() {
    for (const Composition& c : queue_) {
      // Each composition draws from its own seed, so its look does not depend on its turn in the
      // queue; the turn sets only the order of strokes and sites.
      Random g = keyed(c.seed);
      Built b;
      build(b, c, g);
      // A composition that drew nothing leaves no sites and claims no ground.
      if (b.mid.empty() && b.near.empty()) continue;
      detail::append(out_.mid, b.mid);
      detail::append(out_.near, b.near);
      // The parts become the sites, each claiming 60, while the composition as a whole only claims
      // 150 round its centre and is not listed itself. Parts are marked near whichever list holds
      // their strokes.
      for (auto& [kind, at] : b.parts) {
        registry_.add(at, 60);
        world_.sites.push_back({kind, at, true});
      }
      registry_.add(c.at, 150);
    }
    // Emptied because placeSites runs the queue twice; otherwise the first batch would be drawn
    // again.
    queue_.clear();
  }

 private:
  DetailWorld& world_;
  DetailOut& out_;
  CellHash registry_{300};
  std::vector<Composition> queue_;
};

// Picks the entry at a fraction of the list: 0.3 of 100 is index 30, and 1.0 is held at 99. The
// list must not be empty, since count - 1 would wrap round.
std::size_t indexAt(std::size_t count, double fraction) {
  return std::min(count - 1, static_cast<std::size_t>(std::floor(static_cast<double>(count) * fraction)));
}

}  // namespace

namespace {

// What the rules place sites along: the roads and rivers resampled every 9 units, the woods and the lakes
// (not the marshes) as rounds.
struct Round {
  Point centre;
  double r;
};
struct SiteGround {
  std::vector<Points> roads, rivers9;
  std::vector<Round> woods, lakes;
};

// Copies the roads, rivers, woods and lakes into forms the rules can walk, so the roads must be
// built before this runs. An oval becomes a circle of its mean radius: 200 by 100 gives 150.
SiteGround siteGround(const DetailWorld& world) {
  SiteGround g;
  for (const Points& r : world.roads.routes) g.roads.push_back(resample(r, 9));
  for (const River& r : ostmere::rivers()) g.rivers9.push_back(resample(r.points, 9));
  for (const Forest& f : forests()) g.woods.push_back({f.centre, (f.rx + f.ry) / 2});
  for (const Water& w : waters())
    if (w.kind != "marsh") g.lakes.push_back({w.centre, (w.rx + w.ry) / 2});
  return g;
}

// The rules in the order they run; each queues or places its sites, and a queue is drawn where the list
// says so.
// Villages beside the roads.
void placeVillages(Placer& at, const SiteGround& ground) {
  // Counts accepted villages, not attempts. After a rejection the next candidate uses the same key
  // and so the same draws, but from another road point.
  int village = 0;
  for (const Points& road : ground.roads) {
    if (road.empty()) continue;
    for (const double fraction : {0.3, 0.62}) {
      const Point s = road[indexAt(road.size(), fraction)];
      Random g = keyed("village-" + std::to_string(village));
      const double side = g() < 0.5 ? 1 : -1;
      const double dx = rr(g, 70, 120) * side;
      const double dy = rr(g, -70, 70);
      const Point candidate{s.x + dx, s.y + dy};
      if (!at.canPlace(candidate, 230)) continue;
      const std::string kind = g() < 0.55 ? "settlement" : "farm";
      at.queue({kind, candidate, "village-" + std::to_string(village), s, std::nullopt});
      ++village;
    }
  }
}

// Digs on the crests.
void placeDigs(Placer& at) {
  int dig = 0;
  for (const Range& range : ranges()) {
    const Points crest = resample(range.spine, 330);
    // Takes every second crest point, and k / 2 runs 0, 1, 2, so the digs alternate between the
    // two sides of the range.
    for (std::size_t k = 1; k < crest.size(); k += 2) {
      const Point n = normalOf(crest[k - 1], crest[k]);
      const double side = (k / 2) % 2 == 0 ? 1 : -1;
      const Point candidate{crest[k].x + 196 * n.x * side, crest[k].y + 196 * n.y * side};
      if (!at.canPlace(candidate, 250)) continue;
      // The last value is the unit direction from the crest out to the dig.
      at.queue({"mining", candidate, "dig-" + std::to_string(dig), std::nullopt, Point{n.x * side, n.y * side}});
      ++dig;
    }
  }
}

// Glades.
void placeGlades(Placer& at, const SiteGround& ground) {
  int glade = 0;
  for (const Round& w : ground.woods) {
    // As with the villages, the number rises only on success: if the first wood is refused, the
    // second tries the same angle round its own centre.
    Random g = keyed("glade-" + std::to_string(glade));
    const double a = rr(g, 0, 2 * kPi);
    const Point candidate{w.centre.x + 0.62 * w.r * ostmere::cos(a), w.centre.y + 0.46 * w.r * ostmere::sin(a)};
    if (!at.canPlace(candidate, 220)) continue;
    at.queue({"forest-clearing", candidate, "glade-" + std::to_string(glade), std::nullopt, std::nullopt});
    ++glade;
  }
}

// Crossings: one per road and river at most.
void placeCrossings(Placer& at, const SiteGround& ground) {
  int crossing = 0;
  for (const Points& road : ground.roads)
    for (const Points& river : ground.rivers9) {
      // Squared distances order the pairs as the distances do.
      double best = 26 * 26;
      // best starts at the square of 26, so only pairs closer than that are found.
      std::size_t bi = 0, bj = 0;
      bool found = false;
      // Starts at 1 because the direction of the crossing is taken from road[bi - 1].
      for (std::size_t i = 1; i < road.size(); ++i)
        for (std::size_t j = 0; j < river.size(); ++j) {
          const double dx = road[i].x - river[j].x, dy = road[i].y - river[j].y;
          const double d = dx * dx + dy * dy;
          if (d < best) {
            best = d;
            bi = i;
            bj = j;
            found = true;
          }
        }
      if (!found) continue;
      const Point p = lerpPoint(road[bi], river[bj], 0.5);
      if (!at.canPlace(p, 120)) continue;
      Random g = keyed("crossing-" + std::to_string(crossing) + "-" + roundKey(p.x));
      // The kind and the span are drawn before the branches, so each kind takes the same draws
      // first. A value of 0.3 makes a ford, which goes to the near list and claims 100, where both
      // bridges go to mid and claim 120.
      const double d = g();
      const double span = rr(g, 22, 34);
      const Point dir = unitOf(road[bi - 1], road[bi]);
      if (d < 0.24)
        at.drawAndPlace("collapsed-bridge", p, false, 120, g, dir, span);
      else if (d < 0.44)
        at.drawAndPlace("ford", p, true, 100, g, dir, span);
      else
        at.drawAndPlace("bridge", p, false, 120, g, dir, span);
      ++crossing;
    }
}

// Milestones and wayside.
void placeMilestones(Placer& at, const SiteGround& ground, double density) {
  for (std::size_t r = 0; r < ground.roads.size(); ++r) {
    const Points& road = ground.roads[r];
    Random g = keyed("road-" + std::to_string(r));
    const std::size_t n = road.size();
    if (n < 2) continue;
    // The step counts road points of 9 units, so the floor of 14 keeps milestones about 126 units
    // apart. A road of 24 points divides to at most 12 and is raised to 14, which leaves one
    // candidate, at index 14.
    const auto m = static_cast<std::size_t>(std::max(14, countOf(static_cast<double>(n) / (2 + countOf(density)))));
    for (std::size_t k = m; k + 2 < n; k += m) {
      const Point u = unitOf(road[k - 1], road[k]);
      // Stands 11 units off the road, on the same hand all the way: above it where it runs right.
      const Point p{road[k].x + 11 * u.y, road[k].y - 11 * u.x};
      if (at.canPlace(p, 40)) at.drawAndPlace("milestone", p, true, 40, g);
    }
    // Three tries, not three sites, from the generator that drew the milestones above, so how many
    // of those were accepted affects what comes here. The graves and lone chimneys are read again
    // by placeWorkedLand.
    for (int t = 0; t < 3; ++t) {
      const Point s = road[indexAt(n, rr(g, 0.18, 0.86))];
      const double off = rr(g, 16, 34);
      const double side = g() < 0.5 ? -1 : 1;
      const double dy = rr(g, -24, 24);
      const Point p{s.x + side * off, s.y + dy};
      if (!at.canPlace(p, 70)) continue;
      const double d = g();
      const char* kind = d < 0.3 ? "cart" : d < 0.6 ? "wayside-shrine" : d < 0.82 ? "graves" : "lone-chimney";
      at.drawAndPlace(kind, p, true, 70, g);
    }
  }
}

// Signposts where road ends meet.
void placeSignposts(Placer& at, const SiteGround& ground) {
  // One end of a road; reversed says that walking away from it means reading the points backward.
  struct End {
    Point at;
    std::size_t road;
    bool reversed;
  };
  std::vector<End> ends;
  for (std::size_t r = 0; r < ground.roads.size(); ++r) {
    if (ground.roads[r].empty()) continue;
    ends.push_back({ground.roads[r].front(), r, false});
    ends.push_back({ground.roads[r].back(), r, true});
  }
  std::vector<Point> junctions;
  for (std::size_t i = 0; i < ends.size(); ++i)
    for (std::size_t j = i + 1; j < ends.size(); ++j) {
      if (dist(ends[i].at, ends[j].at) >= 40) continue;
      // Where three ends meet, several pairs describe the same spot. The first claims it, and
      // later pairs whose first end lies within 60 are dropped.
      const bool taken =
          std::any_of(junctions.begin(), junctions.end(), [&](Point q) { return dist(q, ends[i].at) < 60; });
      if (taken) continue;
      // Recorded before the signpost is tried, so a junction whose sign cannot stand is not tried
      // again through another pair.
      junctions.push_back(ends[i].at);
      const Points& road = ground.roads[ends[i].road];
      std::optional<Point> out;
      for (std::size_t k = 0; k < road.size(); ++k) {
        const Point s = road[ends[i].reversed ? road.size() - 1 - k : k];
        // Walks along the first end's road to the first point more than 230 from the junction in a
        // straight line. A road that stays nearer gets no signpost.
        if (dist(s, ends[i].at) > 230) {
          out = s;
          break;
        }
      }
      if (!out) continue;
      const Point p{out->x + 15, out->y + 11};
      if (!at.canPlace(p, 90)) continue;
      Random g = keyed("sign-" + roundKey(p.x));
      at.drawAndPlace("signpost", p, true, 90, g);
    }
}

// Jetties on the lakes.
void placeJetties(Placer& at, const SiteGround& ground) {
  for (std::size_t l = 0; l < ground.lakes.size(); ++l) {
    Random g = keyed("lake-" + std::to_string(l));
    // Up to eight angles round the lake, just outside its circle, and the first that fits ends the
    // search, so a lake gets one jetty or none. Adding half a turn to the angle points the jetty
    // back at the centre.
    for (int t = 0; t < 8; ++t) {
      const double a = rr(g, 0, 2 * kPi);
      const Point p = detail::polar(ground.lakes[l].centre, a, 1.16 * ground.lakes[l].r);
      if (!at.canPlace(p, 90)) continue;
      at.drawAndPlace("jetty", p, true, 90, g, {ostmere::cos(a + kPi), ostmere::sin(a + kPi)});
      break;
    }
  }
}

// Mills.
void placeMills(Placer& at, const SiteGround& ground) {
  for (std::size_t r = 0; r < ground.rivers9.size(); ++r) {
    Random g = keyed("river-" + std::to_string(r));
    const Points& river = ground.rivers9[r];
    // One try for each river, somewhere from 35 to 80 percent of the way along; a refused point is
    // not replaced.
    const Point s = river[indexAt(river.size(), rr(g, 0.35, 0.8))];
    const double dx = rr(g, 10, 18);
    const double dy = rr(g, -12, 12);
    const Point p{s.x + dx, s.y + dy};
    if (at.canPlace(p, 120)) at.drawAndPlace("mill", p, false, 120, g);
  }
}

// Woods: a clearing, a charcoal burn, a marked tree.
void placeWoodSites(Placer& at, const SiteGround& ground) {
  for (std::size_t f = 0; f < ground.woods.size(); ++f) {
    Random g = keyed("wood-" + std::to_string(f));
    const Round& w = ground.woods[f];
    const double a = rr(g, 0, 2 * kPi);
    const double d = w.r * rr(g, 0.25, 0.6);
    const Point p{w.centre.x + ostmere::cos(a) * d, w.centre.y + ostmere::sin(a) * d * 0.7};
    if (at.canPlace(p, 150)) {
      at.drawAndPlace("clearing", p, false, 150, g);
      const std::string kind = g() < 0.5 ? "stone-ring" : "grove-shrine";
      // Placed without asking canPlace, because it shares the spot that the clearing has just
      // claimed.
      at.drawAndPlace(kind, p, true, 40, g);
    }
    const double b = rr(g, 0, 2 * kPi);
    const Point burn{w.centre.x + 0.82 * w.r * ostmere::cos(b), w.centre.y + 0.58 * w.r * ostmere::sin(b)};
    if (at.canPlace(burn, 110)) at.drawAndPlace("charcoal-burn", burn, true, 110, g);
    const double c = rr(g, 0, 2 * kPi);
    // The factor 1.04 puts the tree just beyond the wood's circle sideways, while the burn at 0.82
    // stays within it.
    const Point tree{w.centre.x + 1.04 * w.r * ostmere::cos(c), w.centre.y + 0.72 * w.r * ostmere::sin(c)};
    if (at.canPlace(tree, 90)) at.drawAndPlace("marked-tree", tree, true, 90, g);
  }
}

// Crest sites.
void placeCrestSites(Placer& at) {
  for (std::size_t c = 0; c < ranges().size(); ++c) {
    Random g = keyed("crest-" + std::to_string(c));
    const Points crest = resample(ranges()[c].spine, 90);
    // k runs 1, 4, 7, so candidates are about 270 units apart along the crest, and (k - 1) / 3
    // counts them to switch sides.
    for (std::size_t k = 1; k + 1 < crest.size(); k += 3) {
      const Point n = normalOf(crest[k - 1], crest[k]);
      const double side = ((k - 1) / 3) % 2 == 0 ? 1 : -1;
      const Point p{crest[k].x + 150 * n.x * side, crest[k].y + 150 * n.y * side};
      if (!at.canPlace(p, 180)) continue;
      const double d = g();
      if (d < 0.4) {
        at.drawAndPlace("cave-mouth", p, true, 150, g);
      } else if (d < 0.66) {
        at.drawAndPlace("quarry", p, false, 150, g);
      } else {
        Strokes s;
        // The row aims at a point 22 from the crest on the same side, so it climbs from the site
        // toward the ridge and stops short of it.
        cairnRowToward(s, p, {crest[k].x + 22 * n.x * side, crest[k].y + 22 * n.y * side}, g);
        at.place("cairn-row", p, true, s, 150);
      }
    }
  }
}

// Waterfalls where a river drops most.
void placeWaterfalls(Placer& at, const SiteGround& ground) {
  int fall = 0;
  for (const Points& river : ground.rivers9) {
    if (river.size() < 9) continue;
    double best = -1;
    std::size_t bk = 0;
    // Compares ridge heights four points apart, about 36 units of river. The bounds keep the pick
    // clear of both ends: a river of nine points has only k = 4 to offer. Since best starts at -1,
    // a level river still yields its first point.
    for (std::size_t k = 4; k + 5 <= river.size(); ++k) {
      const double drop = std::fabs(ridgeHeight(river[k - 4]) - ridgeHeight(river[k]));
      if (drop > best) {
        best = drop;
        bk = k;
      }
    }
    const Point p = river[bk];
    if (!at.canPlace(p, 130)) continue;
    Random g = keyed("fall-" + std::to_string(fall));
    at.drawAndPlace("waterfall", p, false, 130, g, unitOf(river[bk - 4], river[bk]));
    ++fall;
  }
}

// Mines.
void placeMines(Placer& at) {
  for (std::size_t c = 0; c < ranges().size(); ++c) {
    Random g = keyed("mine-" + std::to_string(c));
    const Points crest = resample(ranges()[c].spine, 130);
    // k runs 2, 7, 12, about 650 units apart, and (k - 2) / 5 alternates the sides.
    for (std::size_t k = 2; k + 2 < crest.size(); k += 5) {
      const Point n = normalOf(crest[k - 1], crest[k]);
      const double side = ((k - 2) / 5) % 2 == 0 ? 1 : -1;
      const Point p{crest[k].x + 230 * n.x * side, crest[k].y + 230 * n.y * side};
      if (at.canPlace(p, 150)) at.drawAndPlace("mine", p, true, 150, g);
    }
  }
}

// Watchtowers looking toward the nearest realm.
void placeWatchtowers(Placer& at, DetailWorld& world) {
  int tower = 0;
  for (const Range& range : ranges())
    for (const Point& s : resample(range.spine, 210)) {
      const Point p{s.x + 190, s.y + 140};
      if (!at.canPlace(p, 200)) continue;
      Random g = keyed("tower-" + std::to_string(tower));
      Strokes strokes;
      drawSite(strokes, "watchtower", p, g);
      const Point* nearest = nullptr;
      for (const Point& seat : world.seats)
        if (!nearest || dist(p, seat) < dist(p, *nearest)) nearest = &seat;
      // Without seats the tower stands with no line of sight. Otherwise six dashes, each 4.5 long,
      // lead toward the nearest seat, the first from 16 to 20.5 and the last from 61 to 65.5.
      if (nearest) {
        const Point u = unitOf(p, *nearest);
        for (int k = 0; k < 6; ++k) {
          const double t = 16 + 9 * k;
          strokes.push_back(curve({along(p, u, t), along(p, u, t + 4.5)}, g, 0.3, 0.5, 0.4));
        }
      }
      at.place("watchtower", p, false, strokes, 200);
      ++tower;
    }
}

// Ruins swallowed by the woods.
void placeRuins(Placer& at, DetailOut& out, const SiteGround& ground) {
  for (std::size_t f = 0; f < ground.woods.size(); ++f) {
    Random g = keyed("swallowed-" + std::to_string(f));
    const double a = rr(g, 0, 2 * kPi);
    const Point p{ground.woods[f].centre.x + 0.5 * ground.woods[f].r * ostmere::cos(a),
                  ground.woods[f].centre.y + 0.4 * ground.woods[f].r * ostmere::sin(a)};
    if (!at.canPlace(p, 190)) continue;
    at.drawAndPlace("swallowed-ruin", p, false, 190, g);
    // The trail goes straight to the near list, while the ruin itself is in mid; it starts outside
    // at the same angle and ends at the ruin. It is neither a site nor a claim.
    detail::append(out.near, dashedPath({{p.x + 90 * ostmere::cos(a), p.y + 70 * ostmere::sin(a)}, p}, g));
  }
}

// Worked land round graves and lone chimneys.
void placeWorkedLand(Placer& at, DetailWorld& world) {
  int worked = 0;
  // The count is fixed before the loop, because placing walls and ponds lengthens the list being
  // read.
  const std::size_t sofar = world.sites.size();
  for (std::size_t i = 0; i < sofar; ++i) {
    // A copy, not a reference: drawAndPlace appends to world.sites, which may move its elements
    // while s is still needed for the pond.
    const Site s = world.sites[i];
    if (s.kind != "graves" && s.kind != "lone-chimney") continue;
    Random g = keyed("worked-" + std::to_string(worked));
    // Counts every grave or chimney, whether or not anything is placed, so a refused wall does not
    // shift the seeds of the next.
    ++worked;
    const double a = rr(g, 0, 2 * kPi);
    const Point wall{s.at.x + 150 * ostmere::cos(a), s.at.y + 116 * ostmere::sin(a)};
    if (at.canPlace(wall, 70)) at.drawAndPlace("field-wall", wall, true, 70, g);
    // The pond lies 126 degrees round from the wall and is refused on ground with a ridge height
    // of 0.45 or more.
    const double b = a + 0.7 * kPi;
    const Point water{s.at.x + 168 * ostmere::cos(b), s.at.y + 128 * ostmere::sin(b)};
    if (at.canPlace(water, 70) && ridgeHeight(water) < 0.45) at.drawAndPlace("pond", water, true, 70, g);
  }
}

// More compositions round crossings, signposts and towers.
void placeCompositionsRound(Placer& at, DetailWorld& world) {
  int bank = 0, fork = 0, watchCount = 0;
  const std::vector<Site> placed = world.sites;
  const Point alongDir{ostmere::cos(0.4), ostmere::sin(0.4)};
  for (const Site& s : placed) {
    if (s.kind != "bridge" && s.kind != "ford") continue;
    const Point p{s.at.x + 40, s.at.y + 30};
    if (!at.canPlace(p, 170)) continue;
    at.queue({"river-crossing", p, "bank-" + std::to_string(bank++), std::nullopt, alongDir});
  }
  // Queued without canPlace, since the signpost already holds this spot; the watch compositions
  // round the towers do the same.
  for (const Site& s : placed)
    if (s.kind == "signpost")
      at.queue({"crossroads", s.at, "fork-" + std::to_string(fork++), std::nullopt, std::nullopt});
  for (const Site& s : placed)
    if (s.kind == "watchtower")
      at.queue({"watch", s.at, "watch-" + std::to_string(watchCount++), std::nullopt, std::nullopt});
}

// Lone compositions.
void placeLoneCompositions(Placer& at) {
  {
    Random g = keyed("lone-compositions");
    int oneoff = 0;
    for (const char* kind : {"battle-site", "burnt-ground", "abandoned-holding", "abandoned-holding"})
      for (int t = 0; t < 900; ++t) {
        const double x = rr(g, 400, 5400);
        const double y = rr(g, 400, 3400);
        if (!at.canPlace({x, y}, 420)) continue;
        at.queue({kind, {x, y}, "oneoff-" + std::to_string(oneoff++), std::nullopt, std::nullopt});
        break;
      }
  }
}

// Strays.
void placeStrays(Placer& at, double density) {
  {
    Random g = keyed("strays");
    // Density below 0.5 counts as 0.5, so at least 38 * 0.5 = 19 strays are wanted. The limit on
    // tries ends the loop on a crowded plate, possibly with fewer.
    const int target = countOf(38 * std::max(0.5, density));
    static const char* const kinds[] = {"footprints",         "strange-animal", "monolith",
                                        "half-buried-statue", "stone-ring",     "marked-tree"};
    int placedCount = 0;
    for (int t = 0; t < 5200 && placedCount < target; ++t) {
      const double x = rr(g, 140, 4460);
      const double y = rr(g, 140, 2860);
      if (!at.canPlace({x, y}, 260)) continue;
      const int k = std::min(5, static_cast<int>(std::floor(6 * g())));
      // The drawing has a generator of its own, keyed by position, so a change in how a stray is
      // drawn leaves the later positions alone.
      Random sg = keyed("stray-" + roundKey(x) + "-" + roundKey(y));
      at.drawAndPlace(kinds[k], {x, y}, true, 260, sg);
      ++placedCount;
    }
  }
}

}  // namespace

// Expects world.seats and world.roads to be filled already. Earlier rules claim ground first, so
// moving one changes what the later ones can place. Worked land reads the graves that the
// milestones left, and the compositions round sites read the crossings, signposts and towers.
void placeSites(DetailWorld& world, DetailOut& out, double density) {
  Placer at(world, out);
  const SiteGround ground = siteGround(world);
  placeVillages(at, ground);
  placeDigs(at);
  placeGlades(at, ground);
  // Draws the villages, digs and glades now, so that their claims count for the crossings and all
  // that follows.
  at.runQueue();
  placeCrossings(at, ground);
  placeMilestones(at, ground, density);
  placeSignposts(at, ground);
  placeJetties(at, ground);
  placeMills(at, ground);
  placeWoodSites(at, ground);
  placeCrestSites(at);
  placeWaterfalls(at, ground);
  placeMines(at);
  placeWatchtowers(at, world);
  placeRuins(at, out, ground);
  placeWorkedLand(at, world);
  placeCompositionsRound(at, world);
  placeLoneCompositions(at);
  // The second run comes before the strays, which must keep clear of these compositions too.
  at.runQueue();
  placeStrays(at, density);
}

}  // namespace ostmere::plate
