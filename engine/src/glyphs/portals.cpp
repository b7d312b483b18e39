// Portal landmarks: the sealed picture of each form, and what opening it adds.
#include <algorithm>
#include <cmath>
#include <map>

#include "glyphs/draw.hpp"

namespace ostmere {
using namespace detail;

namespace {
constexpr double kLine = 0.4;   // jitter of a portal's ruled lines
constexpr double kCurve = 0.7;  // jitter of its curves
using Out = std::vector<Stroke>;

// Stones sit on a flattened ellipse round the foot point. Each takes three draws from g for
// height, width and lean before its outline takes more, so adding a draw here changes every later
// stone and whatever the caller draws next.
void stoneRing(Out& out, double x, double y, double N, Random& g, bool open) {
  // The spacing is 2 * kPi / stones, so opening the ring respaces the stones instead of filling a
  // gap: seven stand about 51.4 degrees apart, eight exactly 45.
  const int stones = open ? 8 : 7;
  for (int i = 0; i < stones; ++i) {
    const Point at = polar({x, y}, 0.2 + 2 * kPi * i / stones, 0.9 * N, 0.5);
    // Width and lean are fractions of this stone's own height, so tall stones are also broad. With
    // N = 100 and h = 40, hw falls between 9.6 and 16 and the lean stays within 7.2 either way.
    const double h = N * rr(g, 0.3, 0.52);
    const double hw = h * rr(g, 0.24, 0.4);
    const double lean = rr(g, -0.18, 0.18) * h;
    // Only the two top corners take the lean, which keeps the foot planted on the ring. The
    // right-hand top corner is 5% lower, so the top slopes.
    const Points stone{{at.x - hw, at.y},
                       {at.x - 0.7 * hw + lean, at.y - h},
                       {at.x + 0.7 * hw + lean, at.y - 0.95 * h},
                       {at.x + hw, at.y}};
    // Only the eighth stone, present when open, gets the heavier line and stronger jitter; in the
    // closed ring this is false for all seven.
    const bool heavy = open && i == stones - 1;
    out.push_back(curve(stone, g, heavy ? 1.4 : kCurve, heavy ? 1.8 : 1.2, heavy ? 1 : 0.85, true));
  }
  if (open) append(out, openBlot({x, y}, 0.4 * N, 0.2 * N, g));
}

void loneDoor(Out& out, double x, double y, double N, Random& g, bool open) {
  const double w = 0.4 * N, h = 1.1 * N;
  out.push_back(line({{x - w, y}, {x - w, y - h}, {x + w, y - h}, {x + w, y}}, g, kLine, 1.4, 0.95));
  out.push_back(line({{x - 1.2 * w, y - h - 0.06 * N}, {x + 1.2 * w, y - h - 0.08 * N}}, g, kLine, 1.6, 0.95));
  // Two short marks on the left jamb, a quarter and three quarters of the way up, each reaching a
  // fifth of the half-width inwards.
  for (const double f : {0.25, 0.75})
    out.push_back(line({{x - w, y - h * f}, {x - 0.8 * w, y - h * f}}, g, kLine, 1.2, 0.9));
  if (open) {
    // openBlot can swell a rim point by 15%, so a half-width of 0.85 w grows to at most 0.9775 w
    // and the rim points stay between the jambs. Raising the factor much would push them through
    // the frame.
    append(out, openBlot({x, y - h / 2}, 0.85 * w, 0.45 * h, g));
    addAll(out, scribbleCircle(x + 0.7 * w, y - 0.5 * h, 0.05 * N, g, 1), 0.9, 0.9);
  } else {
    for (int k = 1; k <= 5; ++k) {
      // Dividing by 6 while k runs from 1 to 5 gives only the inner plank lines; k = 0 and k = 6
      // would fall on the jambs.
      const double px = x - w + 2 * w * k / 6;
      out.push_back(line({{px, y}, {px, y - h}}, g, kLine, 0.6, 0.6));
    }
  }
}

void strangeWell(Out& out, double x, double y, double N, Random& g, bool open) {
  const double r = 0.44 * N;
  out.push_back(curve(arc({x, y}, r, 0.5 * r, 0, 2 * kPi, 24), g, kCurve, 1.4, 0.95, true));
  out.push_back(curve(arc({x, y}, 0.82 * r, 0.41 * r, 0, 2 * kPi, 24), g, kCurve, 0.9, 0.8, true));
  for (int k = 0; k < 9; ++k) {
    // Each tick joins the two rim ellipses at one angle. The 0.5 flattening has to match both of
    // them (0.5 r over r, and 0.41 r over 0.82 r), or the ticks would miss the rims.
    const double a = 2 * kPi * k / 9;
    out.push_back(line({polar({x, y}, a, 0.82 * r, 0.5), polar({x, y}, a, r, 0.5)}, g, kLine, 0.6, 0.7));
  }
  out.push_back(line({{x - r, y}, {x - r, y - 0.9 * N}}, g, kLine, 1.2, 0.95));
  out.push_back(line({{x + r, y}, {x + r, y - 0.9 * N}}, g, kLine, 1.2, 0.95));
  out.push_back(line({{x - 1.1 * r, y - 0.9 * N}, {x + 1.1 * r, y - 0.92 * N}}, g, kLine, 1.4, 0.95));
  if (open) append(out, openBlot({x, y}, 0.75 * r, 0.36 * r, g));
}

void shadowTree(Out& out, double x, double y, double N, Random& g, bool open) {
  out.push_back(curve({{x, y}, {x + 0.04 * N, y - 0.6 * N}, {x - 0.02 * N, y - 1.2 * N}}, g, kCurve, 1.8, 0.95));
  for (int k = 0; k < 6; ++k) {
    // Branches alternate sides, starting on the left, and climb from 0.45 N to 1.05 N, so the top
    // one still leaves the trunk below its tip at 1.2 N.
    const double side = k % 2 ? 1 : -1;
    const double by = y - (0.45 + 0.12 * k) * N;
    out.push_back(
        curve({{x, by}, {x + side * 0.25 * N, by - 0.12 * N}, {x + side * 0.4 * N, by - 0.28 * N}}, g, kCurve, 1, 0.9));
  }
  addAll(out, scribbleCircle(x, y - 1.2 * N, 0.35 * N, g, 2), 0.7, 0.6);
  // One outline serves both states: filled solid when open, outlined and hatched when closed. It
  // starts at the trunk's foot and falls to the right.
  const Points shadow{{x, y},
                      {x + 0.5 * N, y + 0.12 * N},
                      {x + 1.1 * N, y + 0.18 * N},
                      {x + 1.2 * N, y + 0.08 * N},
                      {x + 0.6 * N, y - 0.02 * N}};
  if (open) {
    out.push_back(filled(straightPath(shadow, true), 0.85));
    append(out, openBlot({x + 0.6 * N, y + 0.08 * N}, 0.3 * N, 0.07 * N, g));
  } else {
    out.push_back(curve(shadow, g, kCurve, 0.8, 0.7, true));
    HatchOptions h;
    h.spacing = 0.05 * N;
    h.angle = 20;
    auto lines = hatchFill(shadow, g, h);
    // The cap comes after the hatching has been worked out, so it limits the ink without changing
    // how far g has advanced.
    if (lines.size() > 6) lines.resize(6);
    addAll(out, lines, 0.5, 0.5);
  }
}

void caveMouth(Out& out, double x, double y, double N, Random& g, bool open) {
  const double w = 0.8 * N, h = 0.7 * N;
  // The half turn from kPi to 2 * kPi has a negative sine, which is upwards here because height is
  // subtracted from y.
  const Points archPts = arc({x, y}, w, h, kPi, 2 * kPi, 15);
  out.push_back(curve(archPts, g, kCurve, 1.8, 0.95));
  for (int k = 0; k < 7; ++k) {
    // Using k + 1 over 8 skips the two ends of the arch, where a tick would hang at ground level.
    // The ratio h / w flattens the radius of 0.92 w to 0.92 h vertically, so the ticks start just
    // inside the arch; k = 3 is the crown.
    const Point top = polar({x, y}, kPi + kPi * (k + 1) / 8, w * 0.92, h / w);
    out.push_back(line({top, {top.x + jit(g, 1), top.y + 0.12 * N}}, g, kLine, 0.8, 0.8));
  }
  if (open) {
    append(out, openBlot({x, y - 0.3 * h}, 0.7 * w, 0.6 * h, g));
  } else {
    for (int k = 0; k < 9; ++k) {
      const double fy = y - h * (k + 0.5) / 9;
      // q is the line's height as a fraction of the arch, and sqrt(1 - q * q) gives the ellipse's
      // half-width there. For k = 4, q = 0.5, so half is about 0.866 * 0.85 = 0.736 of w. The 0.85
      // stops lines short of the arch, and the max keeps a rounding error from reaching sqrt as a
      // negative.
      const double q = (y - fy) / h;
      const double half = w * std::sqrt(std::max(0.0, 1 - q * q)) * 0.85;
      out.push_back(line({{x - half, fy}, {x + half, fy}}, g, kLine, 0.6, 0.55));
    }
  }
}

void inkSpiral(Out& out, double x, double y, double N, Random& g, bool open) {
  Points s;
  // 91 points make t run from 0 to 1 inclusive, so the spiral winds 3.4 turns inwards from 0.86 N
  // and ends exactly at the centre, where the open blot goes.
  for (int i = 0; i < 91; ++i) {
    const double t = static_cast<double>(i) / 90;
    s.push_back(polar({x, y}, 6.8 * kPi * t, 0.86 * N * (1 - t), 0.62));
  }
  out.push_back(curve(s, g, kCurve, 1.3, 0.95));
  out.push_back(curve(arc({x, y}, 0.95 * N, 0.95 * N * 0.62, 0, 2 * kPi, 30), g, kCurve, 0.9, 0.7, true));
  if (open) append(out, openBlot({x, y}, 0.16 * N, 0.1 * N, g));
}

void mirrorPool(Out& out, double x, double y, double N, Random& g, bool open) {
  Points pool;
  for (int i = 0; i < 30; ++i) {
    const double a = 2 * kPi * i / 30;
    // The sine of three times the angle gives three bulges, the radius swinging between 0.88 N and
    // 1.12 N before the 0.5 flattening.
    const double lobe = 1 + 0.12 * ostmere::sin(3 * a);
    pool.push_back(polar({x, y}, a, N * lobe, 0.5));
  }
  if (open) {
    out.push_back(filled(smoothPath(pool, true), 0.92));
    const double lw = 0.5 * N;
    Stroke light = line({{x - lw, y}, {x + lw, y - 0.02 * N}}, g, kLine, 0.9, 0.8);
    // The flag must be cleared before the next line, which moves the stroke into out.
    light.occlude = false;
    out.push_back(std::move(light));
  } else {
    out.push_back(curve(pool, g, kCurve, 1.4, 0.95, true));
    for (int k = 0; k < 5; ++k) {
      const double ly = y - 0.3 * N + 0.15 * N * k;
      // The middle ripple, k = 2, is the widest at 0.6 N; the outer two shrink to 0.36 N,
      // following the pool as it narrows above and below.
      const double half = 0.6 * N * (1 - std::fabs(k - 2) * 0.2);
      out.push_back(line({{x - half, ly}, {x + half, ly}}, g, kLine, 0.5, 0.5));
    }
  }
}

void archway(Out& out, double x, double y, double N, Random& g, bool open) {
  const double w = 0.72 * N, h = 1.1 * N;
  out.push_back(line({{x - w, y}, {x - w, y - 0.6 * h}}, g, kLine, 1.6, 0.95));
  out.push_back(line({{x + w, y}, {x + w, y - 0.6 * h}}, g, kLine, 1.6, 0.95));
  out.push_back(curve(arc({x, y - 0.6 * h}, w, 0.4 * h, kPi, 2 * kPi, 13), g, kCurve, 1.6, 0.95));
  // The legs rise 0.6 h and the arc adds 0.4 h, so the crown is at y - h. Keystone and socket hang
  // from this value and must follow if either share changes.
  const double ky = y - h;
  out.push_back(line({{x - 0.08 * N, ky + 0.02 * N},
                      {x - 0.1 * N, ky - 0.12 * N},
                      {x + 0.1 * N, ky - 0.12 * N},
                      {x + 0.08 * N, ky + 0.02 * N}},
                     g, kLine, 1.1, 0.9, true));
  const double sr = 0.05 * N;
  // The socket is filled when the arch is open and merely outlined when closed, so its shape is
  // worked out once.
  const Points socket = arc({x, ky - 0.05 * N}, sr, sr, 0, 2 * kPi, 10);
  if (open) {
    out.push_back(filled(smoothPath(socket, true), 0.9));
    append(out, openBlot({x, y - 0.4 * h}, 0.8 * w, 0.4 * h, g));
  } else {
    out.push_back(curve(socket, g, 0.2, 0.8, 0.9, true));
  }
}

void ruinHole(Out& out, double x, double y, double N, Random& g, bool open) {
  const double w = 0.9 * N;
  out.push_back(line({{x - w, y},
                      {x - w, y - 0.7 * N},
                      {x - 0.6 * w, y - 0.9 * N},
                      {x - 0.1 * w, y - 0.8 * N},
                      {x + 0.3 * w, y - 1.0 * N},
                      {x + w, y - 0.6 * N},
                      {x + w, y}},
                     g, kLine, 1.5, 0.95));
  for (int k = 1; k <= 4; ++k) {
    // Each course is drawn in two runs that leave 0.4 w clear either side of the middle, just
    // wider than the doorway's half-width of 0.35 w, so no course crosses the opening.
    const double cy = y - 0.16 * N * k;
    out.push_back(line({{x - w, cy}, {x - 0.4 * w, cy}}, g, kLine, 0.6, 0.6));
    out.push_back(line({{x + 0.4 * w, cy}, {x + w, cy}}, g, kLine, 0.6, 0.6));
  }
  const double ow = 0.35 * w, oh = 0.55 * N;
  out.push_back(line({{x - ow, y}, {x - ow, y - oh}, {x + ow, y - oh}, {x + ow, y}}, g, kLine, 1.2, 0.9));
  if (open) {
    append(out, openBlot({x, y - oh / 2}, 0.8 * ow, 0.45 * oh, g));
  } else {
    for (int k = 1; k <= 5; ++k) {
      const double cy = y - oh * k / 6;
      out.push_back(line({{x - ow, cy}, {x + ow, cy}}, g, kLine, 0.7, 0.75));
    }
  }
}

void sunkStair(Out& out, double x, double y, double N, Random& g, bool open) {
  const double depth = 0.7 * N;
  for (int k = 0; k < 9; ++k) {
    const double f = static_cast<double>(k) / 8;
    // Treads narrow as they come down the page, from 0.6 N at the top to 0.6 * 0.45 = 0.27 N at
    // the bottom. The two side lines below end on those same figures, so change them together.
    const double half = 0.6 * N * (1 - 0.55 * f);
    const double sy = y - depth + depth * f;
    out.push_back(line({{x - half, sy}, {x + half, sy}}, g, kLine, 1.1 - 0.05 * k, 0.9));
  }
  out.push_back(line({{x - 0.6 * N, y - depth}, {x - 0.27 * N, y}}, g, kLine, 1.2, 0.9));
  out.push_back(line({{x + 0.6 * N, y - depth}, {x + 0.27 * N, y}}, g, kLine, 1.2, 0.9));
  if (open) {
    append(out, openBlot({x, y + 0.05 * N}, 0.25 * N, 0.08 * N, g));
  } else {
    for (int k = 0; k < 4; ++k) {
      const double wy = y - 0.02 * N - 0.06 * N * k;
      out.push_back(line({{x - 0.22 * N, wy}, {x + 0.22 * N, wy}}, g, kLine, 0.5, 0.45));
    }
  }
}

void splitRock(Out& out, double x, double y, double N, Random& g, bool open) {
  // The gap is split between the halves: with N = 100 each inner foot stands 11 from the middle
  // when open and 2.5 when closed.
  const double gap = (open ? 0.22 : 0.05) * N;
  for (int side = -1; side <= 1; side += 2) {
    const double inner = x + side * gap / 2;
    const Points half{{inner, y},
                      {inner + side * 0.05 * N, y - 0.7 * N},
                      {inner + side * 0.45 * N, y - 0.75 * N},
                      {inner + side * 0.75 * N, y - 0.35 * N},
                      {inner + side * 0.8 * N, y}};
    out.push_back(curve(half, g, kCurve, 1.5, 0.95));
  }
  // Even swollen by 15%, the blot's half-width of 0.09 N comes to 0.1035 N, inside the open
  // half-gap of 0.11 N.
  if (open) append(out, openBlot({x, y - 0.35 * N}, 0.09 * N, 0.32 * N, g));
}

void hollowStump(Out& out, double x, double y, double N, Random& g, bool open) {
  const double w = 0.66 * N;
  out.push_back(line({{x - w, y}, {x - 0.9 * w, y - 0.6 * N}}, g, kLine, 1.5, 0.95));
  out.push_back(line({{x + w, y}, {x + 0.9 * w, y - 0.6 * N}}, g, kLine, 1.5, 0.95));
  for (int k = 0; k < 4; ++k) {
    // The ellipses shrink to 0.78, 0.56 and 0.34 of the first. The first is 0.9 w wide to meet the
    // tops of the two sides, and has the heavier line as the stump's edge.
    const double f = 1 - 0.22 * k;
    out.push_back(
        curve(arc({x, y - 0.6 * N}, 0.9 * w * f, 0.25 * w * f, 0, 2 * kPi, 18), g, 0.3, k ? 0.6 : 1.3, 0.85, true));
  }
  for (int k = 0; k < 6; ++k) {
    const double side = k < 3 ? -1 : 1;
    // Three roots go to each side, and k % 3 sets their starts 0.1 N further in each time.
    const double rx = x + side * (w - 0.1 * N * (k % 3));
    out.push_back(curve({{rx, y - 0.05 * N}, {rx + side * 0.2 * N, y + 0.05 * N}, {rx + side * 0.35 * N, y + 0.02 * N}},
                        g, kCurve, 1, 0.85));
  }
  if (open) append(out, openBlot({x, y - 0.6 * N}, 0.5 * w, 0.13 * w, g));
}

void ironHoop(Out& out, double x, double y, double N, Random& g, bool open) {
  const double r = 0.8 * N;
  // Raising the centre by the radius makes the hoop stand on the ground line at y.
  const Point c{x, y - r};
  out.push_back(curve(arc(c, r, r, 0, 2 * kPi, 32), g, kCurve, 2, 0.95, true));
  out.push_back(curve(arc(c, 0.9 * r, 0.9 * r, 0, 2 * kPi, 32), g, kCurve, 0.7, 0.8, true));
  out.push_back(line({{x - 0.5 * N, y}, {x + 0.5 * N, y}}, g, kLine, 1.4, 0.9));
  // These marks are drawn in both states and before the blot, so their draws from g come first
  // whether the hoop is open or closed.
  for (int k = 0; k < 7; ++k) {
    const double a = rr(g, 0, 2 * kPi);
    const Point p = polar(c, a, 0.5 * r);
    out.push_back(line({p, {p.x + jit(g, 0.2 * r), p.y + 0.15 * r}}, g, kLine, 0.5, 0.45));
  }
  if (open) append(out, openBlot(c, 0.75 * r, 0.75 * r, g));
}

using Drawer = void (*)(Out&, double, double, double, Random&, bool);
// Built on the first call and kept. The keys view string literals, which last as long as the
// program; a key made from a temporary string would dangle.
const std::map<std::string_view, Drawer>& drawers() {
  static const std::map<std::string_view, Drawer> table{
      {"stone-ring", stoneRing},   {"lone-door", loneDoor},   {"strange-well", strangeWell},
      {"shadow-tree", shadowTree}, {"cave-mouth", caveMouth}, {"ink-spiral", inkSpiral},
      {"mirror-pool", mirrorPool}, {"archway", archway},      {"ruin-hole", ruinHole},
      {"sunk-stair", sunkStair},   {"split-rock", splitRock}, {"hollow-stump", hollowStump},
      {"iron-hoop", ironHoop},
  };
  return table;
}
}  // namespace

// Builds a wobbly filled rim of 23 points, then seven short tendrils starting from points on it.
// rx and ry are half-extents.
std::vector<Stroke> openBlot(Point c, double rx, double ry, Random& g) {
  Out out;
  Points rim;
  for (int i = 0; i < 23; ++i) {
    const double th = 2 * kPi * i / 23;
    // The two wobbles together keep f between 0.85 and 1.15, the bound to use when fitting a blot
    // inside a frame. As 4.3 is not a whole number, the bulges do not repeat evenly round the rim.
    const double f = 1 + 0.1 * ostmere::sin(4.3 * th) + rr(g, -0.05, 0.05);
    rim.push_back({c.x + ostmere::cos(th) * rx * f, c.y + ostmere::sin(th) * ry * f});
  }
  out.push_back(filled(smoothPath(rim, true), 0.94));
  for (int k = 0; k < 7; ++k) {
    // The upper bound 22 is the last index of the 23 rim points; the two numbers must change
    // together.
    const Point from = rim[static_cast<std::size_t>(countOf(rr(g, 0, 22)))];
    const double len = rr(g, 2, 7);
    const double dx = from.x - c.x, dy = from.y - c.y;
    double l = std::sqrt(dx * dx + dy * dy);
    // With both radii zero the rim collapses onto the centre, and this avoids dividing by zero;
    // the tendril then has no length. Otherwise dx / l and dy / l point straight outwards: dx = 3,
    // dy = 4, len = 5 moves the end by (3, 4). The length is in plain units, not scaled to the
    // blot.
    if (l == 0) l = 1;
    out.push_back(curve({from, {from.x + dx / l * len, from.y + dy / l * len}}, g, 0.3, 0.8, 0.7));
  }
  return out;
}

// Every name here also needs an entry in drawers(); one without it would be drawn as a stone ring.
const std::vector<std::string_view>& portalForms() {
  static const std::vector<std::string_view> forms{
      "stone-ring", "lone-door", "strange-well", "shadow-tree", "cave-mouth",   "ink-spiral", "mirror-pool",
      "archway",    "ruin-hole", "sunk-stair",   "split-rock",  "hollow-stump", "iron-hoop"};
  return forms;
}

std::vector<Stroke> portalGlyph(std::string_view form, double x, double y, double size, Random& g, bool open) {
  Out out;
  // An unknown form falls back to the stone ring, so the caller still gets a picture. Opening a
  // form uses more draws from g than leaving it out would, so anything drawn later from the same g
  // differs between the two states.
  const auto it = drawers().find(form);
  (it == drawers().end() ? stoneRing : it->second)(out, x, y, size, g, open);
  return out;
}

}  // namespace ostmere
