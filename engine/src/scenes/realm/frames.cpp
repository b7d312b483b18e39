// The side frames: something near the eye at one edge of the box (a bough, a column, a boulder, a
// fall of roots) that sets the tableau back behind it. Each shape is anchored a little outside the
// box and grows inward.
#include <algorithm>
#include <cmath>

#include "scenes/realm/realm.hpp"

namespace ostmere::realm {
namespace {

using detail::addAll;
using detail::polar;
using detail::straight;
using detail::tick;

// Lets one piece of code draw a shape at either edge: d counts inward from the anchor, and a
// negative d goes further out. With the anchors drawFrame sets, x(0.1 * W) is 0.07 * W on the left
// and 0.93 * W on the right. Offsets added to a finished x must be multiplied by in, or they will
// not mirror.
struct Edge {
  double ax;  // the anchor, outside the box
  double in;  // +1 grows rightward (left edge), -1 leftward
  double x(double d) const { return ax + in * d; }
};

// Draws the limb into out and returns points along its plain centreline, without the sketched
// wobble, for branch and leafFall to hang things on. It sinks by 0.16 * H from the anchor to its
// inner end.
Points bough(const Edge& e, Random& g, std::vector<Stroke>& out) {
  const double y0 = H * rr(g, 0.02, 0.1);
  const double reach = W * rr(g, 0.3, 0.42);
  const Points pts{{e.x(0), y0},
                   {e.x(0.3 * reach), y0 + 0.06 * H},
                   {e.x(0.65 * reach), y0 + 0.1 * H + jit(g, 12)},
                   {e.x(reach), y0 + 0.16 * H}};
  SketchOptions so;
  so.jitter = 2.2;
  so.step = 14;
  so.passes = 2;
  so.passSpread = 1.4;
  addAll(out, sketchStroke(pts, g, so), 5, 0.92);
  return resample(pts, 46);
}

void branch(std::vector<Stroke>& out, const Edge& e, Random& g) {
  const Points along = bough(e, g, out);
  // Skips point 0, which is the anchor outside the box.
  for (std::size_t i = 1; i < along.size(); ++i) {
    if (g() < 0.62) continue;
    const Point at = along[i];
    const double up = g() < 0.5 ? -1 : 1;
    // Twigs shorten towards the inner end of the bough: with 10 points, the one at i = 4 keeps 0.8
    // of its drawn length.
    const double len = rr(g, 30, 90) * (1 - 0.5 * static_cast<double>(i) / along.size());
    const Point tip{at.x + e.in * 0.6 * len, at.y + up * 0.7 * len};
    out.push_back(ln({at, {(at.x + tip.x) / 2, (at.y + tip.y) / 2 - 6}, tip}, g, 1.6, 0.85));
  }
}

void leafFall(std::vector<Stroke>& out, const Edge& e, Random& g) {
  const Points along = bough(e, g, out);
  for (std::size_t i = 1; i < along.size(); ++i) {
    const Point at = along[i];
    const double len = rr(g, 10, 34);
    const Point leaf{at.x + jit(g, 6), at.y + len};
    out.push_back(ln({at, leaf}, g, 0.7, 0.7, 0.4));
    out.push_back(ln({{leaf.x - 4, leaf.y - 2}, {leaf.x, leaf.y + 7}, {leaf.x + 4, leaf.y - 2}}, g, 1, 0.85, 0.4));
  }
  for (int k = 0; k < 14; ++k) {
    const double x = e.x(rr(g, 0.02 * W, 0.45 * W));
    const double y = rr(g, 0.2 * H, 0.9 * H);
    const double a = rr(g, 0, kPi);
    // The two ends lie half a turn apart, 6 from the centre each, and the middle point is set off
    // by (2, 3) so that the loose leaf curves.
    const Point a0 = polar({x, y}, a, 6), a1 = polar({x, y}, a + kPi, 6);
    out.push_back(ln({a0, {x + 2, y + 3}, a1}, g, 0.9, 0.7, 0.3));
  }
}

void boulder(std::vector<Stroke>& out, const Edge& e, Random& g) {
  BlobOptions b;
  b.points = 26;
  b.roughness = 0.32;
  // The centre lies just below the bottom of the box and 0.01 * W inside its edge, so the upper
  // inner part of the blob is what shows in the tableau.
  const Points blob = blobOutline(e.x(0.04 * W), 1.02 * H, 0.52 * H, g, b);
  out.push_back(hide(blob));
  out.push_back(ln(blob, g, 5.5, 0.92, 1.6, true));
  localHatch(out, blob, g, 54, 7, 0.55);
}

void column(std::vector<Stroke>& out, const Edge& e, Random& g) {
  const double inner = e.x(0.124 * W);
  const Points body{{e.ax, H + 20}, {e.ax, -20}, {inner, -20}, {inner, H + 20}};
  // The second argument is false for the shapes with straight sides and sharp corners, here and in
  // the other frames; boulder and rib, whose outlines are smooth, leave it out. A new shape should
  // have its hide match the way its outline is drawn.
  out.push_back(hide(body, false));
  out.push_back(ln({{inner, -20}, {inner, H + 20}}, g, 4.2, 0.95, 1));
  out.push_back(ln({{e.x(0.124 * W - 18), -20}, {e.x(0.124 * W - 18), H + 20}}, g, 1.4, 0.6, 1));
  localHatch(out, body, g, 88, 6, 0.5);
  for (int k = 0; k < 9; ++k) {
    // Spaces the nine joints evenly with half a gap at each end, from H / 18 to 17 * H / 18 before
    // the jitter. The middle point 3 lower bends each joint, which makes the column look round.
    const double y = (k + 0.5) / 9 * H + jit(g, 6);
    out.push_back(ln({{e.ax, y}, {e.x(0.06 * W), y + 3}, {inner, y}}, g, 1.2, 0.6, 1));
  }
}

void shardFrame(std::vector<Stroke>& out, const Edge& e, Random& g) {
  const double top = H * rr(g, -0.05, 0.12);
  const double reach = W * rr(g, 0.12, 0.17);
  // The outer side stands 10 beyond the anchor, so its line stays out of the box. The foot runs 20
  // below the bottom for the same reason.
  const Points slab{{e.x(-10), H + 20},
                    {e.x(-10), top + 40},
                    {e.x(0.55 * reach), top},
                    {e.x(reach), 0.4 * H},
                    {e.x(0.8 * reach), H + 20}};
  out.push_back(hide(slab, false));
  out.push_back(ln(edged(slab), g, 5, 0.92, 1.2));
  localHatch(out, slab, g, 72, 6.5, 0.5);
  out.push_back(
      ln({{e.x(0.55 * reach), top}, {e.x(0.45 * reach), 0.5 * H}, {e.x(0.5 * reach), H + 20}}, g, 1.6, 0.7, 1));
}

void shelfEnd(std::vector<Stroke>& out, const Edge& e, Random& g) {
  const double depth = 0.2 * W;
  const Points side{{e.ax, H + 20}, {e.ax, 0.04 * H}, {e.x(depth), 0.12 * H}, {e.x(depth), H + 20}};
  out.push_back(hide(side, false));
  out.push_back(ln(edged({{e.x(depth), H + 20}, {e.x(depth), 0.12 * H}, {e.ax, 0.04 * H}}), g, 3.2, 0.95, 1));
  for (int s = 1; s <= 5; ++s) {
    const double f = s / 5.5;
    // Both ends of a shelf head for H at f = 1, so the slope flattens on the way down as in
    // perspective. At s = 1 the ends are at 0.21 * H outside and 0.28 * H inside, at s = 5 at
    // 0.913 * H and 0.92 * H. Dividing by 5.5 keeps the last shelf above the foot.
    const double yIn = 0.12 * H + f * (H - 0.12 * H), yOut = 0.04 * H + f * (H - 0.04 * H);
    out.push_back(ln({{e.ax, yOut}, {e.x(depth), yIn}}, g, 1.6, 0.85, 0.8));
    for (double d = 8; d < depth - 6;) {
      const double sw = rr(g, 6, 13);
      // Follows the sloping shelf at distance d, so that the books stand on it.
      const double y = yOut + (yIn - yOut) * (d / depth);
      const double sh = rr(g, 0.08, 0.13) * H;
      out.push_back(tick({e.x(d + sw / 2), y - 1}, {0, -sh}, 1 + 0.8 * g(), 0.75));
      d += sw;
    }
  }
}

void archSpring(std::vector<Stroke>& out, const Edge& e, Random& g) {
  const double pier = 0.07 * W;
  for (int k = 0; k < 2; ++k) {
    const double x0 = k == 0 ? 0 : 0.16 * W;
    const Points body{{e.x(x0), H + 20}, {e.x(x0), 0.3 * H}, {e.x(x0 + pier), 0.3 * H}, {e.x(x0 + pier), H + 20}};
    out.push_back(hide(body, false));
    out.push_back(
        ln(edged({{e.x(x0), H + 20}, {e.x(x0), 0.3 * H}, {e.x(x0 + pier), 0.3 * H}, {e.x(x0 + pier), H + 20}}), g, 3.4,
           0.92, 1));
    for (int c = 1; c <= 6; ++c) {
      const double y = 0.3 * H + c * 0.11 * H + jit(g, 4);
      out.push_back(ln({{e.x(x0), y}, {e.x(x0 + pier), y}}, g, 1, 0.6, 0.8));
    }
  }
  // The outer curve springs from the outer top corner of the first pier, the inner one from the
  // inner top corner of the second, at 0.23 * W. Both stop at 0.34 * W, so the arch is cut off
  // before it closes. Changing the pier's width, spacing or top height of 0.3 * H moves these
  // starts.
  const Points outer{{e.x(0), 0.3 * H}, {e.x(0.06 * W), 0.1 * H}, {e.x(0.2 * W), 0.0 * H}, {e.x(0.34 * W), -0.05 * H}};
  const Points inner{{e.x(0.16 * W + pier), 0.3 * H}, {e.x(0.2 * W + pier), 0.18 * H}, {e.x(0.34 * W), 0.1 * H}};
  out.push_back(ln(outer, g, 3.2, 0.92, 1));
  out.push_back(ln(inner, g, 3.2, 0.92, 1));
  for (int k = 0; k < 5; ++k) {
    const double f = (k + 1) / 6.0;
    const Point a = lerpPoint(outer[1], outer[3], f), b = lerpPoint(inner[0], inner[2], f);
    out.push_back(ln({a, b}, g, 1, 0.6, 0.8));
  }
}

void sigilPost(std::vector<Stroke>& out, const Edge& e, Random& g) {
  const double a = 0.05 * W, b = 0.09 * W;
  const Points body{{e.x(a), H + 20}, {e.x(a), 0.12 * H}, {e.x(b), 0.1 * H}, {e.x(b), H + 20}};
  out.push_back(hide(body, false));
  out.push_back(ln({{e.x(a), H + 20}, {e.x(a), 0.12 * H}}, g, 3.4, 0.95, 1));
  out.push_back(ln({{e.x(b), H + 20}, {e.x(b), 0.1 * H}}, g, 3.4, 0.95, 1));
  out.push_back(ln({{e.x(a - 12), 0.12 * H}, {e.x(b + 12), 0.1 * H}}, g, 3, 0.95, 1));
  for (int k = 0; k < 22; ++k) {
    const double y = 0.16 * H + (k + 0.5) / 22 * 0.8 * H;
    const double tilt = jit(g, 8);
    const double len = rr(g, 0.5, 1);
    // The marks keep 3 units clear of both sides of the post: at len = 1 the right end of the
    // expression is b - 3.
    out.push_back(ln({{e.x(a + 3), y - tilt}, {e.x(a + 3 + (b - a - 6) * len), y + tilt}}, g, 1.2, 0.75, 0.6));
  }
}

void reedBrake(std::vector<Stroke>& out, const Edge& e, Random& g) {
  for (int k = 0; k < 34; ++k) {
    const double x = e.x(rr(g, 0.02 * W, 0.34 * W));
    const double foot = H * rr(g, 0.9, 1.02);
    const double h = H * rr(g, 0.2, 0.6);
    const double bend = jit(g, 30);
    const Point tip{x + bend, foot - h};
    const double w = rr(g, 1, 2.2);
    out.push_back(ln({{x, foot}, {x + 0.3 * bend, foot - 0.5 * h}, tip}, g, w, 0.85, 0.6));
    if (g() < 0.4) {
      // The seed head runs from 10 below the tip to 6 above it, shifted by a tenth of the bend so
      // that it carries on the stalk's curve.
      const Point head{tip.x + 0.1 * bend, tip.y - 6};
      out.push_back(ln({{tip.x, tip.y + 10}, head}, g, 3.2, 0.9, 0.3));
    }
  }
  for (int k = 0; k < 4; ++k) {
    const double y = H * (0.9 + 0.025 * k);
    out.push_back(ln({{e.x(0), y}, {e.x(0.2 * W), y + jit(g, 2)}, {e.x(0.38 * W), y}}, g, 0.8, 0.4, 1));
  }
}

void rib(std::vector<Stroke>& out, const Edge& e, Random& g) {
  const double reach = 0.16 * W;
  const Points outer{
      {e.x(0.02 * W), -20}, {e.x(0.9 * reach), 0.25 * H}, {e.x(reach), 0.6 * H}, {e.x(0.7 * reach), H + 20}};
  const Points inner{
      {e.x(-0.02 * W), -20}, {e.x(0.62 * reach), 0.27 * H}, {e.x(0.7 * reach), 0.6 * H}, {e.x(0.45 * reach), H + 20}};
  Points body = outer;
  // The inner curve is added backwards, so the outline goes down one side and up the other; in its
  // stored order the shape would cross itself. The curve called outer is the one further into the
  // box.
  body.insert(body.end(), inner.rbegin(), inner.rend());
  out.push_back(hide(body));
  out.push_back(ln(outer, g, 4.4, 0.92, 1.2));
  out.push_back(ln(inner, g, 3.2, 0.9, 1.2));
  scribble(out, e.x(0.045 * W), 0.04 * H, 0.04 * W, g, 2, 2.4, 0.85);
  localHatch(out, body, g, 60, 6, 0.5);
}

void chain(std::vector<Stroke>& out, const Edge& e, Random& g) {
  double y = -20;
  double d = 0.05 * W + jit(g, 10);
  for (int k = 0; y < H + 20; ++k) {
    const bool wide = k % 2 == 0;
    // Links are 38 tall, 34 plus 2 at each end, but y advances by 28, so neighbours overlap by 10.
    // Even links are wide and odd ones narrow, as a chain shows its links in turn from the front
    // and from the side. The steady advance of y ends the loop.
    const double len = 34;
    const double rx = wide ? 11 : 4;
    const Point c{e.x(d), y + len / 2};
    out.push_back(ln(detail::arc(c, rx, len / 2 + 2, 0, 2 * kPi, 13), g, wide ? 2.4 : 2.8, 0.9, 0.4, true));
    y += len - 6;
    d += rr(g, 0.5, 3.5);
  }
}

void rootFall(std::vector<Stroke>& out, const Edge& e, Random& g) {
  for (int k = 0; k < 5; ++k) {
    Point at{e.x(rr(g, 0.02, 0.26) * W), -20};
    // Later roots are thinner, from 4.4 down to 2, and each root thins along its five pieces. The
    // floor of 0.8 takes effect at the end of the last root, where 2 * 0.36 would give 0.72.
    const double w0 = 4.4 - 0.6 * k;
    for (int s = 0; s < 5; ++s) {
      const double len = rr(g, 0.06, 0.14) * H;
      const Point next{at.x + e.in * rr(g, 2, 22), at.y + len};
      out.push_back(ln({at, {(at.x + next.x) / 2 + jit(g, 6), (at.y + next.y) / 2}, next}, g,
                       std::max(0.8, w0 * (1 - 0.16 * s)), 0.9, 0.8));
      if (g() < 0.6) {
        const double side = g() < 0.5 ? -1 : 1;
        const double rl = rr(g, 12, 36);
        out.push_back(ln({next, {next.x + side * 0.6 * rl, next.y + 0.5 * rl}, {next.x + side * rl, next.y + rl}}, g,
                         0.8, 0.7, 0.5));
      }
      // The next piece starts where this one ended, which keeps the root unbroken.
      at = next;
    }
  }
}

void thornBrake(std::vector<Stroke>& out, const Edge& e, Random& g) {
  const Point corner{e.ax, H + 20};
  for (int k = 0; k < 6; ++k) {
    const double reach = W * rr(g, 0.14, 0.3);
    const double rise = H * rr(g, 0.3, 0.75);
    // The canes share one corner outside the box, peak at three quarters of their reach and droop
    // to 0.6 of their rise. Thorns along them lean inward and alternate between up and down.
    const Points cane{
        corner, {e.x(0.3 * reach), H - 0.8 * rise}, {e.x(0.75 * reach), H - rise}, {e.x(reach), H - 0.6 * rise}};
    out.push_back(ln(cane, g, 2.6 - 0.2 * k, 0.9, 1));
    const Points along = resample(cane, 26);
    for (std::size_t i = 1; i < along.size(); ++i) {
      const double side = i % 2 ? 1 : -1;
      out.push_back(straight({along[i], {along[i].x + e.in * 6, along[i].y + side * 7}}, 1, 0.85));
    }
  }
}

void grass(std::vector<Stroke>& out, const Edge& e, Random& g) {
  for (int k = 0; k < 26; ++k) {
    const double x = e.x(rr(g, 0.02 * W, 0.42 * W));
    const double foot = H * rr(g, 0.94, 1.02);
    // The blades are sized in fixed units, unlike the reeds, whose height is a share of H.
    const double h = rr(g, 40, 170);
    const double bend = jit(g, 40);
    const double w = rr(g, 1, 2.2);
    out.push_back(ln({{x, foot}, {x + 0.3 * bend, foot - 0.55 * h}, {x + bend, foot - h}}, g, w, 0.85, 0.5));
  }
}

}  // namespace

// Draws exactly one shape. A side other than "left" counts as right, and a kind not named here
// becomes grass, so a misspelt kind still gives a frame. The anchors sit 0.03 * W outside either
// edge.
void drawFrame(std::vector<Stroke>& out, std::string_view kind, std::string_view side, Random& g) {
  const Edge e = side == "left" ? Edge{-0.03 * W, 1} : Edge{W + 0.03 * W, -1};
  if (kind == "branch")
    branch(out, e, g);
  else if (kind == "boulder")
    boulder(out, e, g);
  else if (kind == "column")
    column(out, e, g);
  else if (kind == "shard")
    shardFrame(out, e, g);
  else if (kind == "shelf-end")
    shelfEnd(out, e, g);
  else if (kind == "arch-spring")
    archSpring(out, e, g);
  else if (kind == "sigil-post")
    sigilPost(out, e, g);
  else if (kind == "leaf-fall")
    leafFall(out, e, g);
  else if (kind == "reed-brake")
    reedBrake(out, e, g);
  else if (kind == "rib")
    rib(out, e, g);
  else if (kind == "chain")
    chain(out, e, g);
  else if (kind == "root-fall")
    rootFall(out, e, g);
  else if (kind == "thorn-brake")
    thornBrake(out, e, g);
  else
    grass(out, e, g);
}

}  // namespace ostmere::realm
