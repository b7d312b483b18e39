// The compositions: a settlement, a farm, a working, a clearing, a river crossing, a crossroads, a watch,
// a battle site, burnt ground and an abandoned holding, each several marks and paths round one point,
// every part filed as a site in the order drawn.
// Draws happen in statement order; a braced point list draws left to right.
#include <string>

#include "plate/sites.hpp"

namespace ostmere::plate::sites {

// The drawing kit shared by the plate's stages.
using namespace detail;

namespace {

// A closed quadrilateral of width w and height h standing on p, leaning by lean.
Stroke box(Point p, double w, double h, double lean, Random& g, double j, double sw, double so) {
  // p is the middle of the bottom edge, and lean moves the top corners only. Width 12 and height 7
  // with no lean span p.x - 6 to p.x + 6 and p.y - 7 to p.y.
  return curve({{p.x - w / 2, p.y}, {p.x - w / 2 + lean, p.y - h}, {p.x + w / 2 + lean, p.y - h}, {p.x + w / 2, p.y}},
               g, j, sw, so, true);
}

void camp(Strokes& o, Point p, Random& g) {
  for (int t = 0; t < 2; ++t) {
    // The second triangle stands 9 to the right of the first and 2 higher, so the pair straddles p
    // at -4 and +5.
    const Point at{p.x + 9 * t - 4, p.y - 2 * t};
    const double half = rr(g, 3.5, 5.5);
    o.push_back(curve({{at.x - half, at.y}, {at.x, at.y - 1.1 * half}, {at.x + half, at.y}}, g, 0.4, 1, 0.85, true));
  }
  scribble(o, {p.x + 2, p.y + 4}, 1.8, g, 1, 0.7, 0.6);
}

// Adds exactly four strokes, the outline and three inner lines. abandonedHolding counts on that
// number when it fades the plot it has just drawn.
void plot(Strokes& o, Point p, Random& g) {
  const double w = rr(g, 14, 24), h = rr(g, 8, 13), skew = jit(g, 4);
  o.push_back(
      curve({{p.x - w / 2, p.y}, {p.x - w / 2 + skew, p.y - h}, {p.x + w / 2 + skew, p.y - h}, {p.x + w / 2, p.y}}, g,
            0.7, 0.7, 0.4, true));
  for (int k = 1; k < 4; ++k) {
    const double f = k / 4.0;
    // Shifting by skew * f keeps the line's ends in step with the leaning sides, and 1.5 holds
    // them off the outline. With w 20, skew 4 and f 0.5 the line runs from p.x - 6.5 to p.x +
    // 10.5.
    o.push_back(straight({{p.x - w / 2 + skew * f + 1.5, p.y - h * f}, {p.x + w / 2 + skew * f - 1.5, p.y - h * f}},
                         0.4, 0.24));
  }
}

void fence(Strokes& o, Point a, Point b, Random& g) {
  const Points posts = resample({a, b}, 6);
  for (const Point& q : posts) o.push_back(tick(q, {0, -3}, 0.6, 0.6));
  // The rail lies 2.2 above the base line and the posts rise 3, so the post tops show above it.
  o.push_back(curve({{a.x, a.y - 2.2}, {b.x, b.y - 2.2}}, g, 0.3, 0.5, 0.5));
}

void well(Strokes& o, Point p, Random& g) {
  scribble(o, p, 3, g, 2, 0.9, 0.85);
  o.push_back(
      straight({{p.x - 3.5, p.y - 1}, {p.x - 3.5, p.y - 8}, {p.x + 3.5, p.y - 8}, {p.x + 3.5, p.y - 1}}, 0.8, 0.8));
}

void boat(Strokes& o, Point p, Random& g) {
  o.push_back(curve({{p.x - 6, p.y - 1.5}, {p.x, p.y + 1.5}, {p.x + 6, p.y - 1.5}}, g, 0.3, 1, 0.85));
  o.push_back(straight({{p.x - 5.4, p.y - 1.5}, {p.x + 5.4, p.y - 1.5}}, 0.6, 0.7));
}

void marker(Strokes& o, Point p, double lean, Random& g) {
  o.push_back(curve({p, {p.x + lean * 6, p.y - 6}}, g, 0.2, 0.7, 0.75));
  // The bar is centred at lean * 4.4 for a height of 4.4, which is on the upright whatever the
  // lean. A lean of 0.5 puts the top 3 to the right and the bar's centre 2.2 to the right.
  o.push_back(straight({{p.x + lean * 4.4 - 1.6, p.y - 4.4}, {p.x + lean * 4.4 + 1.6, p.y - 4.4}}, 0.6, 0.7));
}

// Lays the place out along one random axis: t measures distance along it from p, and the last
// argument of along is the offset to one side. Houses come first because the well, plots, fence
// and path are placed from the row's final length.
void settlement(Built& b, const Composition& c, Random& g) {
  const Point p = c.at;
  const double a = rr(g, 0, kPi);
  // The vertical part is scaled by 0.6, so the axis is shorter than unit length unless it is
  // horizontal, and a row drawn up the plate comes out shorter.
  const Point axis{ostmere::cos(a), ostmere::sin(a) * 0.6};
  const int houses = countOf(rr(g, 2, 4));
  double t = 0;
  std::vector<double> stations;
  for (int i = 0; i < houses; ++i) {
    // Even houses go to the positive side of the axis and odd ones to the negative.
    const double side = i % 2 ? -1 : 1;
    const double off = rr(g, 5, 10);
    const Point at = along(p, axis, t, side * off);
    put(b.mid, houseGlyph(at.x, at.y, rr(g, 5, 7), g));
    b.part("house", at);
    stations.push_back(t);
    // No step follows the last house, so t ends at that house's station and t / 2 is the middle of
    // the row. Steps of 20 and 24 give stations 0, 20 and 44, with the middle at 22.
    if (i + 1 < houses) t += rr(g, 16, 26);
  }
  const double middle = t / 2;
  const Point w = along(p, axis, middle, 4);
  well(b.near, w, g);
  b.part("well", w);
  for (const double side : {1.0, -1.0}) {
    // At 20 to 34 from the axis the plots lie outside the houses, which stand 5 to 10 from it.
    const double off = rr(g, 20, 34);
    const Point at = along(p, axis, middle + jit(g, 10), side * off);
    plot(b.near, at, g);
    b.part("plot", at);
  }
  const Point f0 = along(p, axis, -6, -16), f1 = along(p, axis, t + 6, -16);
  fence(b.near, f0, f1, g);
  b.part("fence", lerpPoint(f0, f1, 0.5));
  if (g() < 0.7) {
    // The position is drawn only when the coin succeeds, so the draws that follow depend on
    // whether there is a cart.
    const Point at = along(p, axis, rr(g, 26, 38), 6);
    cart(b.near, at, g);
    b.part("cart", at);
  }
  // Without a target the path runs on to t + 70, which is 36 past its second point at t + 34.
  const Point end = c.toward ? *c.toward : along(p, axis, t + 70);
  detail::append(b.near, dashedPath({along(p, axis, -34), along(p, axis, t + 34), end}, g));
}

void farm(Built& b, const Composition& c, Random& g) {
  const Point p = c.at;
  put(b.mid, houseGlyph(p.x, p.y, rr(g, 6, 8), g));
  b.part("farmhouse", p);
  // The two offsets are drawn in separate statements to fix their order; bx is also needed later
  // for the far end of the fence.
  const double bx = rr(g, 16, 26);
  const double by = rr(g, -6, 8);
  const Point barn{p.x + bx, p.y + by};
  b.mid.push_back(box(barn, 12, 7, 0, g, 0.4, 1, 0.9));
  // The eaves reach 7 either side of the barn's centre against walls at 6, so the roof overhangs
  // by 1 at each side.
  b.mid.push_back(curve({{barn.x - 7, barn.y - 7}, {barn.x, barn.y - 12}, {barn.x + 7, barn.y - 7}}, g, 0.4, 1.1, 0.9));
  b.part("barn", barn);
  const int plots = countOf(rr(g, 2, 4));
  const double base = rr(g, 0, 2 * kPi);
  for (int k = 0; k < plots; ++k) {
    const double dx = rr(g, 34, 58);
    const double dy = rr(g, 22, 40);
    // Plots share a random base angle and step 1.1 radians from it, so neighbours fan out round
    // the house instead of landing on one bearing.
    const double a = base + 1.1 * k;
    const Point at{p.x + ostmere::cos(a) * dx, p.y + ostmere::sin(a) * dy};
    plot(b.near, at, g);
    b.part("plot", at);
  }
  // The right end follows bx, so the fence passes below the house and ends 10 beyond the barn's
  // centre.
  const Point f0{p.x - 14, p.y + 8}, f1{p.x + bx + 10, p.y + 10};
  fence(b.near, f0, f1, g);
  b.part("fence", lerpPoint(f0, f1, 0.5));
  if (g() < 0.6) {
    const Point at = lerpPoint(p, barn, 0.5);
    cart(b.near, {at.x, at.y + 4}, g);
    b.part("cart", {at.x, at.y + 4});
  }
  Point end;
  if (c.toward) {
    end = *c.toward;
  } else {
    // This draw is made only when the composition has no target; a farm with one leaves the
    // generator a step earlier here.
    const double lx = rr(g, -80, 80);
    end = {p.x + lx, p.y + 80};
  }
  detail::append(b.near, dashedPath({{p.x, p.y + 3}, lerpPoint(p, end, 0.5), end}, g));
}

// Everything hangs off the adit at p: spoil runs along the given or random direction, while the
// gear and the camp are offset to the lower left whatever that direction is.
void mining(Built& b, const Composition& c, Random& g) {
  const Point p = c.at;
  Point down;
  if (c.dir) {
    down = *c.dir;
  } else {
    const double a = rr(g, 0, 2 * kPi);
    down = {ostmere::cos(a), ostmere::sin(a)};
  }
  mine(b.near, p, g);
  b.part("adit", p);
  const Point fanEnd = along(p, down, 30);
  // Five lines leave one point 4 along and end 30 along at offsets -8, -4, 0, 4 and 8, which opens
  // them into a fan.
  for (int k = -2; k <= 2; ++k)
    b.near.push_back(curve({along(p, down, 4), along(p, down, 30, 4.0 * k)}, g, 0.8, 0.5, 0.4));
  b.part("spoil", fanEnd);
  const double gx = rr(g, -20, -8);
  const double gy = rr(g, 4, 14);
  const Point gear{p.x + gx, p.y + gy};
  scribble(b.near, gear, 3, g, 1, 0.8, 0.75);
  // Teeth stand at 0, 1.1, 2.2, 3.3 and 4.4 radians, leaving a gap of about 1.88 before the circle
  // closes, so the wheel looks short of a tooth. The polar call round the origin turns the angle
  // into the outward offset that tick takes.
  for (int k = 0; k < 5; ++k)
    b.near.push_back(tick(detail::polar(gear, 1.1 * k, 3), detail::polar({0, 0}, 1.1 * k, 1.6), 0.6, 0.7));
  b.part("broken-gear", gear);
  const double cx = rr(g, -40, -22);
  const double cy = rr(g, 18, 34);
  const Point campAt{p.x + cx, p.y + cy};
  camp(b.near, campAt, g);
  b.part("camp", campAt);
  if (g() < 0.6) {
    cart(b.near, {campAt.x + 12, campAt.y + 2}, g);
    b.part("cart", {campAt.x + 12, campAt.y + 2});
  }
  detail::append(b.near, dashedPath({campAt, lerpPoint(campAt, p, 0.5), {p.x, p.y + 2}}, g));
}

void forestClearing(Built& b, const Composition& c, Random& g) {
  const Point p = c.at;
  // The later parts are placed at fractions of r with the same 0.62 that the ring is given, so a
  // change to either number must be made throughout.
  const double r = rr(g, 26, 40);
  clearingRing(b.mid, p, r, 16, g, 0.62);
  b.part("clearing", p);
  if (g() < 0.5) {
    shrine(b.near, p, g);
    b.part("shrine", p);
  } else {
    stoneRing(b.near, p, g);
    b.part("stone-ring", p);
  }
  const double ma = rr(g, 0, 2 * kPi);
  // The full radius puts this tree on the ring itself; the trunk at 0.5 r and the blind at 0.8 r
  // fall inside it.
  const Point rim = detail::polar(p, ma, r, 0.62);
  markedTree(b.near, rim, g);
  b.part("marked-tree", rim);
  const double fa = rr(g, 0, 2 * kPi);
  const Point trunk = detail::polar(p, fa, 0.5 * r, 0.62);
  b.near.push_back(curve({{trunk.x - 7, trunk.y}, {trunk.x + 7, trunk.y - 2}}, g, 0.5, 1.2, 0.8));
  b.near.push_back(curve({{trunk.x - 7, trunk.y + 2}, {trunk.x + 7, trunk.y}}, g, 0.5, 0.6, 0.5));
  b.part("fallen-trunk", trunk);
  if (g() < 0.4) {
    const double ba = rr(g, 0, 2 * kPi);
    const Point blind = detail::polar(p, ba, 0.8 * r, 0.62);
    b.near.push_back(
        curve({{blind.x - 4, blind.y}, {blind.x - 3, blind.y - 9}, {blind.x + 3, blind.y - 9}, {blind.x + 4, blind.y}},
              g, 0.4, 0.8, 0.8));
    // The bar starts on the left post and is 8 long, which just reaches the right post, at 6 of
    // the frame's height of 9.
    b.near.push_back(tick({blind.x - 4, blind.y - 6}, {8, 0}, 0.7, 0.7));
    b.part("hunting-blind", blind);
  }
  const double pa = rr(g, 0, 2 * kPi);
  // Both ends share the angle pa, so the path comes straight in from 2.4 r and stops at 0.9 r, a
  // little within the ring.
  detail::append(b.near, dashedPath({detail::polar(p, pa, 2.4 * r, 0.62), detail::polar(p, pa, 0.9 * r, 0.62)}, g));
}

void riverCrossing(Built& b, const Composition& c, Random& g) {
  const Point p = c.at;
  // The fallback direction is fixed and takes no draw, so the rest comes out of the generator
  // alike with or without a given direction.
  const Point dir = c.dir ? *c.dir : Point{1, 0};
  boat(b.near, p, g);
  b.part("boat", p);
  const Point cottage = along(p, dir, 22, -12);
  put(b.mid, houseGlyph(cottage.x, cottage.y, rr(g, 5, 7), g));
  b.part("cottage", cottage);
  const Point pondAt{cottage.x + 16, cottage.y + 6};
  pond(b.near, pondAt, g);
  b.part("pond", pondAt);
  detail::append(b.near, dashedPath({{cottage.x, cottage.y + 2}, lerpPoint(cottage, p, 0.5), {p.x, p.y - 2}}, g));
}

void crossroads(Built& b, const Composition& c, Random& g) {
  const Point p = c.at;
  // The signpost is filed as a site only, with no stroke added here; the shrine, graves and
  // milestone stand at fixed offsets round it.
  b.part("signpost", p);
  const Point s{p.x - 16, p.y + 6};
  shrine(b.near, s, g);
  b.part("shrine", s);
  const Point gr{p.x - 34, p.y + 14};
  graves(b.near, gr, g);
  b.part("graves", gr);
  const Point ms{p.x + 14, p.y + 8};
  milestone(b.near, ms, g);
  b.part("milestone", ms);
}

// Adds a camp 26 below the point and a path up to it. The point itself gets neither a stroke nor a
// site here.
void watch(Built& b, const Composition& c, Random& g) {
  const Point p = c.at;
  const Point campAt{p.x + rr(g, -14, 14), p.y + 26};
  camp(b.near, campAt, g);
  b.part("camp", campAt);
  detail::append(b.near, dashedPath({campAt, lerpPoint(campAt, p, 0.5), {p.x, p.y + 2}}, g));
  b.part("watch-path", lerpPoint(campAt, p, 0.5));
}

void battleSite(Built& b, const Composition& c, Random& g) {
  const Point p = c.at;
  monolith(b.mid, p, g);
  b.part("monument", p);
  const Point gr{p.x + 22, p.y + 10};
  graves(b.near, gr, g);
  b.part("graves", gr);
  // Drawn once, outside the loop, so the fourteen markers lean the same way and to the same
  // degree.
  const double lean = rr(g, -0.5, 0.5);
  for (int i = 0; i < 14; ++i) {
    const double mx = jit(g, 44);
    const double my = jit(g, 26);
    marker(b.near, {p.x + mx, p.y + my}, lean, g);
  }
  b.part("battlefield", {p.x, p.y + 20});
}

void burntGround(Built& b, const Composition& c, Random& g) {
  const Point p = c.at;
  // Twelve short dark uprights come first, then ten longer, fainter streaks over a slightly wider
  // patch. The whole patch is filed as one site at p.
  for (int i = 0; i < 12; ++i) {
    const double x = p.x + jit(g, 40);
    const double y = p.y + jit(g, 22);
    const double h = rr(g, 3, 7);
    b.near.push_back(curve({{x, y}, {x + jit(g, 1), y - h}}, g, 0.3, 1.2, 0.8));
  }
  for (int i = 0; i < 10; ++i) {
    const double x = p.x + jit(g, 44);
    const double y = p.y + jit(g, 24);
    const double len = rr(g, 8, 18);
    b.near.push_back(curve({{x, y}, {x + len, y + jit(g, 2)}}, g, 0.8, 0.7, 0.3));
  }
  put(b.mid, deadTreeGlyph(p.x, p.y, rr(g, 16, 24), g));
  b.part("burnt-ground", p);
}

void abandonedHolding(Built& b, const Composition& c, Random& g) {
  const Point p = c.at;
  put(b.mid, ruinGlyph(p.x, p.y, rr(g, 7, 10), g));
  b.part("ruin", p);
  const Point ch{p.x + 14, p.y + 2};
  loneChimney(b.near, ch, g);
  b.part("chimney", ch);
  for (const double side : {-1.0, 1.0}) {
    const Point at{p.x + side * 30, p.y + 18};
    plot(b.near, at, g);
    // Reaches back over the four strokes plot has just added: the outline drops from 0.4 to 0.24
    // and the inner lines from 0.24 to 0.144. If plot adds a different number, this 4 must change
    // with it.
    fade(b.near, b.near.size() - 4, 0.6);
    b.part("old-plot", at);
  }
  const Point f0{p.x - 20, p.y + 8}, f1{p.x + 24, p.y + 10};
  const Points posts = resample({f0, f1}, 6);
  // Posts are kept one by one at odds of 0.6 and no rail is drawn, unlike fence, which leaves
  // gaps. A dropped post uses the coin but not the tilt draw.
  for (std::size_t i = 0; i < posts.size(); ++i)
    if (g() < 0.6) b.near.push_back(tick(posts[i], {jit(g, 0.8), -3}, 0.6, 0.5));
  b.part("fence", lerpPoint(f0, f1, 0.5));
  const double a = rr(g, 0, 2 * kPi);
  const double d = rr(g, 40, 90);
  detail::append(b.near, dashedPath({{p.x, p.y + 3}, {p.x + ostmere::cos(a) * d, p.y + 3 + ostmere::sin(a) * d}}, g));
}

}  // namespace

// Kinds are matched by exact text, and one that matches nothing adds no strokes or sites and
// leaves g untouched. Only settlement and farm read toward, and only mining and riverCrossing read
// dir.
void build(Built& b, const Composition& c, Random& g) {
  if (c.kind == "settlement")
    settlement(b, c, g);
  else if (c.kind == "farm")
    farm(b, c, g);
  else if (c.kind == "mining")
    mining(b, c, g);
  else if (c.kind == "forest-clearing")
    forestClearing(b, c, g);
  else if (c.kind == "river-crossing")
    riverCrossing(b, c, g);
  else if (c.kind == "crossroads")
    crossroads(b, c, g);
  else if (c.kind == "watch")
    watch(b, c, g);
  else if (c.kind == "battle-site")
    battleSite(b, c, g);
  else if (c.kind == "burnt-ground")
    burntGround(b, c, g);
  else if (c.kind == "abandoned-holding")
    abandonedHolding(b, c, g);
}

}  // namespace ostmere::plate::sites
