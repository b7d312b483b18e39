// The stage of an inner vignette: horizon, distant shapes, receding ground and atmosphere behind the
// centrepiece, the foreground in front of it. One generator draws them all, in that order.
#include <cmath>
#include <functional>
#include <string_view>
#include <utility>

#include "scenes/inner/kit.hpp"

namespace ostmere::inner {
namespace {

using Wave = std::function<double(double)>;

// 22 segments across P.x ± 300 at yh + dy + f(u); each fades with the side fade at its middle and
// is left out once it would be fainter than 0.03.
void horizonPass(Marks& out, const Frame& f, Random& g, double dy, const Wave& wave, double w, double o, double j) {
  for (int k = 0; k < 22; ++k) {
    // Both ends are computed from the index, so one segment's end is the next one's start and the
    // wave stays joined apart from the pen's jitter.
    const double u0 = k / 22.0, u1 = (k + 1) / 22.0;
    const double x0 = f.p.x - 300 + 600 * u0, x1 = f.p.x - 300 + 600 * u1;
    const double op = o * f.fade((x0 + x1) / 2);
    if (op < 0.03) continue;
    curve(out, {{x0, f.yh + dy + wave(u0)}, {x1, f.yh + dy + wave(u1)}}, g, w, op, j);
  }
}

const Wave flat = [](double) { return 0.0; };

}  // namespace

// Each kind is one or two passes with its own offset and wave, where negative values lift the
// line. The names are compared in turn and an unknown one leaves the stage without a horizon.
void drawHorizon(Marks& out, std::string_view kind, const Frame& f, Random& g) {
  if (kind == "hard") {
    horizonPass(out, f, g, 0, flat, 2.4, 0.95, 0.6);
  } else if (kind == "soft") {
    // Two faint waves, the second 14 lower and one radian ahead, so that they drift apart and
    // together instead of running parallel.
    horizonPass(
        out, f, g, 0, [](double u) { return 8 * ostmere::sin(4 * u); }, 1.6, 0.5, 5);
    horizonPass(
        out, f, g, 14, [](double u) { return 10 * ostmere::sin(4 * u + 1); }, 0.8, 0.22, 6);
  } else if (kind == "inverted") {
    horizonPass(
        out, f, g, -120, [](double u) { return -26 * std::abs(ostmere::sin(6 * u)); }, 2.6, 0.9, 2);
    for (int k = 0; k < 18; ++k) {
      const double x = f.p.x - 300 + 600 * (k + 0.5) / 18;
      // The strands hang from just under the raised line, 14 to 54 long. They go down from a fixed
      // height and do not follow its wave.
      const double len = randRange(g, 14, 54);
      line(out, {{x, f.yh - 118}, {x, f.yh - 118 + len}}, g, 0.8, 0.3 * f.fade(x));
    }
  } else if (kind == "double") {
    horizonPass(out, f, g, -26, flat, 1.8, 0.7, 1);
    horizonPass(
        out, f, g, 30, [](double u) { return 6 * ostmere::sin(3.1 * u); }, 1.8, 0.7, 1);
  } else if (kind == "broken") {
    for (int k = 0; k < 24; ++k) {
      // Pieces 10 to 13 are skipped, which needs a loop of its own since horizonPass cannot leave
      // a gap.
      if (k >= 10 && k <= 13) continue;  // the break, between 0.4 and 0.58 of the width
      const double x0 = f.p.x - 300 + 600 * k / 24.0, x1 = f.p.x - 300 + 600 * (k + 1) / 24.0;
      const double op = 0.9 * f.fade((x0 + x1) / 2);
      if (op < 0.03) continue;
      curve(out, {{x0, f.yh}, {x1, f.yh}}, g, 2.2, op, 1.4);
    }
  } else if (kind == "curved") {
    // The offset and the wave work together: the ends lie 40 below the horizon height and the
    // middle, at 40 - 84, lies 44 above it.
    horizonPass(
        out, f, g, 40, [](double u) { return -84 * ostmere::sin(kPi * u); }, 2.4, 0.9, 1.6);
  } else if (kind == "folded") {
    horizonPass(
        out, f, g, 0, [](double u) { return u < 0.5 ? -60 * u : -60 * (1 - u); }, 2.2, 0.9, 1.2);
    // The crease starts at the peak of the fold, where -60 times 0.5 gives the same 30 above the
    // horizon. Changing the slope means moving this start too.
    line(out, {{f.p.x, f.yh - 30}, {f.p.x, f.yh + 90}}, g, 1.2, 0.5);
  } else if (kind == "raised") {
    // Despite the lift of 40 the middle is the lowest part: the ends rise a further 35, to 75
    // above the horizon.
    horizonPass(
        out, f, g, -40, [](double u) { return -70 * std::abs(u - 0.5); }, 2, 0.85, 2.4);
  }
}

void drawDistant(Marks& out, std::string_view kind, const Frame& f, Random& g) {
  const Point p = f.p;
  if (kind == "range") {
    Pts ridge;
    for (int k = 0; k < 29; ++k) {
      const double u = k / 28.0;
      // The sine gives the ridge its broad shape and the random factor its roughness. Where the
      // sine nears zero, around u = 0.38 and 0.76, the ridge falls back to the horizon whatever
      // the factor.
      const double rise = std::abs(ostmere::sin(8.3 * u)) * randRange(g, 18, 54);
      ridge.push_back({p.x - 380 + 760 * u, f.yh - rise});
    }
    curve(out, ridge, g, 1, 0.3);
  } else if (kind == "towers") {
    for (int k = 0; k < 13; ++k) {
      // Towers keep to a grid of 55 and are only nudged from it, so they cover the whole width
      // without large holes.
      const double x = p.x - 330 + 55 * k + jitter(g, 10);
      const double h = randRange(g, 16, 62);
      line(out, {{x, f.yh}, {x, f.yh - h}}, g, 0.8, 0.3 * f.fade(x));
    }
  } else if (kind == "figure") {
    // Foot, hip, shoulder, head, shoulder, hip, foot: a standing shape on the horizon's far right.
    static const double lift[7] = {0, 70, 118, 150, 116, 64, 0};
    Pts pts;
    for (int k = 0; k < 7; ++k) pts.push_back({p.x + 300 + 104 * k / 6.0, f.yh - lift[k]});
    curve(out, pts, g, 1.1, 0.4, 3);
  } else if (kind == "wall") {
    Pts top;
    for (int k = 0; k <= 10; ++k) {
      const double y = f.yh - 30 + jitter(g, 3);
      top.push_back({p.x - 400 + 80 * k, y});
    }
    curve(out, top, g, 1.2, 0.3);
    for (int k = 0; k < 20; ++k) {
      const double x = p.x - 390 + 41 * k;
      line(out, {{x, f.yh}, {x, f.yh - 30}}, g, 0.6, 0.21 * f.fade(x));
    }
  } else if (kind == "arch") {
    Pts pts;
    for (int k = 0; k <= 12; ++k) {
      const double a = kPi * k / 12;
      pts.push_back({p.x - 120 * ostmere::cos(a), f.yh - 96 * ostmere::sin(a)});
    }
    curve(out, pts, g, 1.1, 0.38);
  } else if (kind == "flock") {
    for (int k = 0; k < 26; ++k) {
      const double x = p.x + randRange(g, -340, 340);
      const double y = f.yh - randRange(g, 20, 150);
      // The middle point is 3.5 lower than the tips, which makes each bird a shallow V.
      line(out, {{x - 5, y - 2.5}, {x, y + 1}, {x + 5, y - 2.5}}, g, 0.6, 0.24 * f.fade(x), 0.5);
    }
  } else if (kind == "shore") {
    for (int k = 0; k < 5; ++k) {
      const double y = f.yh - 6 - 7 * k;
      // Higher lines are drawn in by 22 a step on the left and 30 on the right, and fade to 0.44
      // of the first one's opacity at k = 4.
      curve(out, {{p.x - 400 + 22 * k, y}, {p.x, y}, {p.x + 400 - 30 * k, y}}, g, 0.7, 0.3 * (1 - 0.14 * k), 1.5);
    }
  } else if (kind == "stair") {
    for (int k = 0; k < 14; ++k) {
      const double x = p.x + 180 + 14 * k, y = f.yh - 13 * k;
      // Each tread is 70 long but the next begins only 14 further on, so treads overlap. The fade
      // factor is still 0.285 at the last of the 14 and would reach zero after 18.
      line(out, {{x, y}, {x + 70, y}}, g, 0.9, 0.3 * (1 - 0.055 * k));
    }
  } else if (kind == "smoke") {
    Pts pts{{p.x - 250, f.yh}};
    for (int k = 1; k < 9; ++k) {
      const double dx = jitter(g, 34);
      const double dy = randRange(g, 20, 40);
      // Each point builds on the one before: the drift sideways adds up, and the height always
      // increases, by 160 to 320 over the eight steps.
      pts.push_back({pts.back().x + dx, pts.back().y - dy});
    }
    curve(out, pts, g, 0.9, 0.3, 5);
  } else if (kind == "ring") {
    // With its centre 70 up and a radius of 62, the ring floats 8 above the horizon.
    ring(out, {p.x + 240, f.yh - 70}, 62, g, 1, 0.8, 0.3);
  }
}

namespace {

void groundPan(Marks& out, const Frame& f, Random& g) {
  const Point p = f.p;
  for (int k = 1; k <= 9; ++k) {
    // d is the depth shared by the ground drawers: as it goes to 1 the rows widen, here from a
    // half-width of about 113 to the full 300, and the frame supplies matching height, pen width
    // and opacity.
    const double d = k / 9.0, y = f.depthY(d), hw = 300 * (0.3 + 0.7 * d);
    line(out, {{p.x - hw, y}, {p.x, y}, {p.x + hw, y}}, g, 0.8 * Frame::widthAt(d), 0.6 * Frame::opacityAt(d));
  }
  for (int k = 0; k < 16; ++k) {
    const double d = randRange(g, 0.45, 1);
    // The scatter shrinks with the same factor as the rows, so a crack starts within 0.8 of the
    // row width at its depth.
    const double x = p.x + randRange(g, -0.8, 0.8) * 300 * (0.3 + 0.7 * d);
    const double y = f.depthY(d);
    const double a = randRange(g, 14, 30) * (0.5 + d), b = jitter(g, 6);
    line(out, {{x, y}, {x + a * 0.5, y + 3 + b * 0.3}, {x + a, y + b}}, g, 0.7 * Frame::widthAt(d),
         0.7 * Frame::opacityAt(d) * f.fade(x), 1.2);
  }
}

void groundTerrace(Marks& out, const Frame& f, Random& g) {
  const Point p = f.p;
  for (int k = 1; k <= 6; ++k) {
    const double d = k / 6.0, y = f.depthY(d), hw = 300 * (0.34 + 0.66 * d);
    line(out, {{p.x - hw, y}, {p.x, y}, {p.x + hw, y}}, g, 0.9 * Frame::widthAt(d), Frame::opacityAt(d));
    for (int r = 0; r < 7; ++r) {
      // One riser in the middle of each of seven equal cells, nudged a little so that the rows do
      // not look ruled.
      const double x = p.x - hw + 2 * hw * (r + 0.5) / 7 + jitter(g, 6);
      line(out, {{x, y}, {x, y + 10 + 26 * d}}, g, 0.6 * Frame::widthAt(d), 0.7 * Frame::opacityAt(d) * f.fade(x));
    }
  }
}

void groundSkin(Marks& out, const Frame& f, Random& g) {
  const Point p = f.p;
  for (int k = 1; k <= 13; ++k) {
    const double d = k / 13.0, y = f.depthY(d), hw = 300 * (0.3 + 0.7 * d);
    // The start lies between the left edge and 0.2 of the half-width right of the middle, so with
    // lengths up to 1.7 half-widths a fold may run well past the right edge. The fade, taken at
    // its middle, dims such strokes.
    const double x0 = p.x - hw + randRange(g, 0, 2 * hw) * 0.6;
    const double len = randRange(g, 0.5, 1.7) * hw;
    const double x1 = x0 + len;
    const double sag = jitter(g, 2 + 3 * d);
    curve(out, {{x0, y}, {(x0 + x1) / 2, y + sag}, {x1, y}}, g, 0.7 * Frame::widthAt(d),
          0.8 * Frame::opacityAt(d) * f.fade((x0 + x1) / 2), 1.5);
  }
}

void groundScree(Marks& out, const Frame& f, Random& g) {
  const Point p = f.p;
  for (int k = 0; k < 120; ++k) {
    // The square root moves stones towards the near ground, where there is more area to cover:
    // half of them get a depth above about 0.71. The lower bound keeps the smallest depth near
    // 0.14.
    const double d = std::sqrt(randRange(g, 0.02, 1));
    const double x = p.x + randRange(g, -1, 1) * 300 * (0.4 + 0.6 * d);
    const double y = f.depthY(d), s = 2 + 11 * d;
    const double tilt = jitter(g, 0.3);
    // The flat base lies on the ground line at y, and just the upper left corner takes the random
    // tilt, so no stone leaves the ground.
    line(out, {{x - s, y}, {x - s * 0.4, y - s * (0.6 + tilt)}, {x + s * 0.5, y - s * 0.5}, {x + s, y}}, g,
         0.5 * Frame::widthAt(d), 0.8 * Frame::opacityAt(d) * f.fade(x), 0.6, true);
  }
}

void groundPaving(Marks& out, const Frame& f, Random& g) {
  const Point p = f.p;
  for (int k = 1; k <= 10; ++k) {
    const double d = k / 10.0, y = f.depthY(d), hw = 300 * (0.3 + 0.7 * d);
    const double next = k < 10 ? f.depthY((k + 1) / 10.0) : f.yg + 30;
    line(out, {{p.x - hw, y}, {p.x, y}, {p.x + hw, y}}, g, 0.8 * Frame::widthAt(d), 0.7 * Frame::opacityAt(d));
    // Nearer courses are wider and get more joints, from 6 in the first row to 14 in the last.
    const int joints = 5 + static_cast<int>(roundHalfUp(9 * d));
    // One phase for the whole row shifts its joints together, which keeps their spacing even while
    // breaking the line between neighbouring courses.
    const double phase = randRange(g, 0, 1);
    for (int i = 0; i < joints; ++i) {
      const double t = (i + phase) / joints;
      const double x = p.x - hw + 2 * hw * t;
      // Joints stop at 0.8 of the way to the next course, leaving a small gap before its line.
      const double y1 = y + 0.8 * (next - y);
      // Joints lean outward with the perspective of the courses.
      const double x1 = p.x + (x - p.x) * (1 + 0.8 * (next - y) / std::max(1.0, f.yg - f.yh));
      line(out, {{x, y}, {x1, y1}}, g, 0.6 * Frame::widthAt(d), 0.6 * Frame::opacityAt(d) * f.fade(x));
    }
  }
}

void groundAsh(Marks& out, const Frame& f, Random& g) {
  const Point p = f.p;
  for (int k = 0; k < 26; ++k) {
    const double d = randRange(g, 0, 1);
    const double len = randRange(g, 60, 300) * (0.4 + d);
    const double cx = p.x + randRange(g, -240, 240);
    const double rise = randRange(g, 2, 16);
    const double y = f.depthY(d);
    // The streak climbs to the right by rise in all but only 0.4 of that by its middle, so it
    // curves upwards.
    curve(out, {{cx - len / 2, y}, {cx, y - rise * 0.4}, {cx + len / 2, y - rise}}, g, 0.7 * Frame::widthAt(d),
          0.7 * Frame::opacityAt(d) * f.fade(cx), 1.5);
  }
}

void groundRootMat(Marks& out, const Frame& f, Random& g) {
  const Point p = f.p;
  for (int k = 0; k < 30; ++k) {
    const double d = randRange(g, 0.1, 1);
    double x = p.x + randRange(g, -330, 60), y = f.depthY(d);
    Pts pts{{x, y}};
    for (int s = 1; s < 5; ++s) {
      // A root is a walk that only goes right, by 80 to 360 in total, while its height wanders
      // more the nearer it lies. That is why the starts reach far to the left but only 60 to the
      // right.
      x += randRange(g, 20, 90);
      y += jitter(g, 4 + 8 * d);
      pts.push_back({x, y});
    }
    // The third of the five points stands for the whole root when the side fade is taken, as a
    // stroke has a single opacity.
    curve(out, pts, g, 0.9 * Frame::widthAt(d), 0.75 * Frame::opacityAt(d) * f.fade(pts[2].x), 2);
  }
}

void groundCrust(Marks& out, const Frame& f, Random& g) {
  const Point p = f.p;
  for (int k = 0; k < 44; ++k) {
    const double d = std::sqrt(randRange(g, 0.04, 1));
    const double x = p.x + randRange(g, -1, 1) * 300 * (0.3 + 0.7 * d);
    const double y = f.depthY(d), w = 18 + 60 * d, h = 5 + 16 * d;
    // The skew scales with the plate's width and moves just its two upper corners, so the other
    // four points stay put and the plate seems to lean.
    const double skew = jitter(g, 0.2) * w;
    line(out,
         {{x - w / 2, y},
          {x - w * 0.3 + skew, y - h / 2},
          {x + w * 0.2 + skew, y - h / 2},
          {x + w / 2, y},
          {x + w * 0.3, y + h / 2},
          {x - w * 0.3, y + h / 2}},
         g, 0.6 * Frame::widthAt(d), 0.75 * Frame::opacityAt(d) * f.fade(x), 1, true);
  }
}

void groundRuled(Marks& out, const Frame& f, Random& g) {
  const Point p = f.p;
  for (int k = 1; k <= 12; ++k) {
    const double d = k / 12.0, y = f.depthY(d);
    // Unlike the other row grounds, the width stays at 282 at every depth; only pen width and
    // opacity change. The uprights below use the same 282 and so end flush with the rules.
    line(out, {{p.x - 282, y}, {p.x, y}, {p.x + 282, y}}, g, 0.6 * Frame::widthAt(d), 0.7 * Frame::opacityAt(d), 0.5);
  }
  for (int k = 0; k < 11; ++k) {
    const double x = p.x - 282 + 564 * k / 10.0;
    // Uprights begin at the first rule, not at the horizon. The second from the left is drawn
    // heavier than the rest.
    line(out, {{x, f.depthY(1 / 12.0)}, {x, f.yg}}, g, k == 1 ? 1.1 : 0.6, (k == 1 ? 0.5 : 0.3) * f.fade(x), 0.5);
  }
}

void groundAbsent(Marks& out, const Frame& f, Random& g) {
  const Point p = f.p;
  Pts edge;
  for (int k = 0; k < 31; ++k) {
    const double u = k / 30.0;
    // The edge hangs from the vignette's own point and ignores the depth scale, because beyond it
    // there is no ground to recede.
    const double y = p.y + 120 + 34 * ostmere::sin(11 * u) + randRange(g, -20, 20);
    edge.push_back({p.x - 300 + 600 * u, y});
  }
  curve(out, edge, g, 2.2, 0.9);
  for (int k = 0; k < 22; ++k) {
    // Picks an index from 0 to 30, which matches the 31 edge points. The bound just under 31 is
    // what keeps the floor from reaching past the end.
    const std::size_t i = static_cast<std::size_t>(std::floor(randRange(g, 0, 30.999)));
    const Point top = edge[i];
    const double len = randRange(g, 10, 46);
    line(out, {top, {top.x + jitter(g, 3), top.y + len}}, g, 0.8, 0.4 * f.fade(top.x));
  }
}

void groundCloud(Marks& out, const Frame& f, Random& g) {
  const Point p = f.p;
  for (int k = 0; k < 9; ++k) {
    const double d = (k + 1) / 9.0, y = f.depthY(d), hw = 300 * (0.3 + 0.7 * d);
    Pts pts;
    for (int i = 0; i < 19; ++i) {
      const double u = i / 18.0;
      // The absolute value turns the wave into humps that rise from the row's line, up to about 8
      // high at the back and 28 in front. Adding k shifts each row so that humps do not stack.
      pts.push_back({p.x - hw + 2 * hw * u, y - std::abs(ostmere::sin(7 * u + k)) * (6 + 22 * d)});
    }
    curve(out, pts, g, 0.8 * Frame::widthAt(d), 0.8 * Frame::opacityAt(d), 1.5);
  }
}

using StageDrawer = void (*)(Marks& out, const Frame& f, Random& g);

// The grounds by name; an unknown one draws nothing.
constexpr std::pair<std::string_view, StageDrawer> kGrounds[] = {
    {"pan", groundPan},       {"terrace", groundTerrace}, {"skin", groundSkin},        {"scree", groundScree},
    {"paving", groundPaving}, {"ash", groundAsh},         {"root-mat", groundRootMat}, {"crust", groundCrust},
    {"ruled", groundRuled},   {"absent", groundAbsent},   {"cloud", groundCloud}};

}  // namespace

// The table is searched in order and the first match draws and ends the loop.
void drawGround(Marks& out, std::string_view kind, const Frame& f, Random& g) {
  for (const auto& [name, draw] : kGrounds)
    if (kind == name) return draw(out, f, g);
}

// Atmosphere lies over the ground and uses the same frame, so marks that belong to a depth take
// height and pen from it while the rest are placed freely. An unknown kind adds nothing.
void drawAtmosphere(Marks& out, std::string_view kind, const Frame& f, Random& g) {
  const Point p = f.p;
  if (kind == "light-below") {
    for (int k = 1; k <= 16; ++k) {
      const double l = k / 16.0, y = f.yh + (f.yg - f.yh) * l + 3, hw = 255 * (0.2 + 0.8 * l);
      // Width and opacity both grow with l, so the lines go from nearly invisible under the
      // horizon to 2.2 wide near the ground's lower edge: the light seems to come from beneath.
      line(out, {{p.x - hw, y}, {p.x + hw, y}}, g, 2.2 * l, 0.5 * l);
    }
  } else if (kind == "no-shadow") {
    line(out, {{p.x - 240, p.y + 200}, {p.x + 240, p.y + 200}}, g, 1.2, 0.55);
  } else if (kind == "one-way-shadows") {
    for (int k = 0; k < 22; ++k) {
      const double l = randRange(g, 0.1, 1);
      const double x = p.x + randRange(g, -260, 200) * (0.4 + 0.6 * l);
      const double y = f.depthY(l);
      // Every stroke runs right and 8 down, from 66 to 120 long with depth, so all shadows agree
      // on one direction.
      line(out, {{x, y}, {x + 60 + 60 * l, y + 8}}, g, 0.9 * Frame::widthAt(l), 0.6 * Frame::opacityAt(l) * f.fade(x));
    }
  } else if (kind == "nothing-diminishes") {
    for (int k = 1; k <= 9; ++k) {
      // Squaring crowds the marks towards the horizon, yet all are 46 high with the same pen.
      // Scaling them by depth like the ground would undo the effect.
      const double d = (k / 9.0) * (k / 9.0);
      const double x = p.x - 300 + 76 * (k - 1), y = f.depthY(d);
      line(out, {{x, y}, {x, y - 46}}, g, 1.6, 0.6);
    }
  } else if (kind == "haze") {
    for (int k = 0; k < 4; ++k) {
      const double y = f.yh + 20 + 54 * k;
      for (int i = 0; i < 9; ++i) {
        const double len = randRange(g, 60, 220);
        const double cx = p.x + randRange(g, -300, 300);
        const double dy = jitter(g, 4);
        // Both ends share one offset, so a wisp stays level and only its height varies within its
        // band.
        curve(out, {{cx - len / 2, y + dy}, {cx + len / 2, y + dy}}, g, 0.6, 0.2 * f.fade(cx), 2);
      }
    }
  } else if (kind == "falling-up") {
    for (int k = 0; k < 28; ++k) {
      const double x = p.x + randRange(g, -300, 300);
      const double y = randRange(g, f.yh - 200, f.yg);
      const double len = randRange(g, 16, 52);
      line(out, {{x, y}, {x, y - len}}, g, 0.8, 0.4 * f.fade(x));
    }
  } else if (kind == "doubled-edges") {
    for (int k = 0; k < 14; ++k) {
      const double x = p.x + randRange(g, -290, 290);
      const double base = randRange(g, f.yh + 20, f.yg - 20);
      const double h = randRange(g, 30, 110);
      line(out, {{x, base}, {x, base - h}}, g, 1.2, 0.55 * f.fade(x));
      // The second stroke is the same length, moved 9 right and 4 up, and fainter. It must reuse
      // x, base and h; new random values would give two unrelated lines.
      line(out, {{x + 9, base - 4}, {x + 9, base - 4 - h}}, g, 0.8, 0.25 * f.fade(x));
    }
  } else if (kind == "dust-hangs") {
    // A fixed lattice, the same for every location; only the pen's jitter differs.
    for (int k = 0; k < 60; ++k) {
      // Multiplying by 137 and 89 and wrapping scatters the points without random numbers. For k =
      // 5, 685 wraps to 85 and 445 to 65, giving p.x - 215 and yh + 5. Neither multiplier shares a
      // factor with its range, so no two of the 60 share a column or a height.
      const double x = p.x - 300 + (137 * k) % 600, y = f.yh - 60 + (89 * k) % 380;
      line(out, {{x, y}, {x + 3, y}}, g, 1, 0.28 * f.fade(x), 0.4);
    }
  }
}

namespace {

void foregroundStones(Marks& out, const Frame& f, Random& g) {
  const Point p = f.p;
  const double yf = f.yf;
  for (int k = 0; k < 6; ++k) {
    // The spacing is drawn anew for each stone and multiplied by k, so the first is fixed at 380
    // left while the last may be anywhere from 120 to 445 right. Stones can overlap.
    const double x = p.x - 380 + k * randRange(g, 100, 165);
    const double w = randRange(g, 130, 250), h = randRange(g, 44, 104), base = yf + randRange(g, 40, 130);
    const double width = randRange(g, 2.6, 4);
    curve(out,
          {{x - w / 2, base},
           {x - w * 0.4, base - h * 0.6},
           {x - w * 0.15, base - h},
           {x + w * 0.2, base - h * 0.94},
           {x + w * 0.44, base - h * 0.5},
           {x + w / 2, base}},
          g, width, 0.95, 6);
    line(out, {{x - w * 0.1, base - h * 0.8}, {x, base - h * 0.5}, {x + w * 0.06, base - h * 0.25}}, g, 1.2, 0.6, 2);
  }
}

void foregroundReeds(Marks& out, const Frame& f, Random& g) {
  const Point p = f.p;
  const double yf = f.yf;
  for (int k = 0; k < 26; ++k) {
    const double x = p.x + randRange(g, -340, 340);
    const double h = randRange(g, 90, 260);
    const double lean = randRange(g, -24, 24);
    const double w = randRange(g, 1.6, 3.2);
    // The root stays put at yf + 60. Half way up the reed has 0.3 of its lean, less than an even
    // slant would give, so it bends towards the tip.
    curve(out, {{x, yf + 60}, {x + lean * 0.3, yf + 60 - h / 2}, {x + lean, yf + 60 - h}}, g, w, 0.95, 2);
  }
}

void foregroundRail(Marks& out, const Frame& f, Random& g) {
  const Point p = f.p;
  const double yf = f.yf;
  line(out, {{p.x - 300, yf - 60}, {p.x + 300, yf - 48}}, g, 3.4, 0.95);
  for (int k = 0; k < 9; ++k) {
    const double x = p.x - 300 + 75 * k;
    // The rail drops 12 from left to right and each post top repeats that slope, so posts meet it:
    // k = 4 stands at p.x with its top at yf - 54. Change one and the other must follow.
    line(out, {{x, yf - 60 + 12 * k / 8.0}, {x, yf + 60}}, g, 3, 0.95);
  }
}

void foregroundJamb(Marks& out, const Frame& f, Random& g) {
  const Point p = f.p;
  const double yf = f.yf;
  for (const int side : {-1, 1}) {
    // The outer upright goes on to 360 above the point, past both lintels, while the inner one
    // stops at the lower lintel at 300.
    line(out, {{p.x + side * 294, p.y - 360}, {p.x + side * 294, yf + 60}}, g, 5, 0.95);
    line(out, {{p.x + side * 276, p.y - 300}, {p.x + side * 276, yf + 60}}, g, 2.4, 0.8);
  }
  line(out, {{p.x - 294, p.y - 300}, {p.x + 294, p.y - 300}}, g, 5, 0.95);
  line(out, {{p.x - 294, p.y - 356}, {p.x + 294, p.y - 356}}, g, 2, 0.6);
}

void foregroundBranch(Marks& out, const Frame& f, Random& g) {
  const Point p = f.p;
  Pts pts{{p.x - 300, p.y - 300}};
  for (int k = 0; k < 7; ++k) {
    const double dx = randRange(g, 90, 160);
    const double dy = randRange(g, -30, 46);
    // Seven steps of at least 90 carry the branch a minimum of 630 from its start, so it always
    // crosses beyond the right side of the stage.
    pts.push_back({pts.back().x + dx, pts.back().y + dy});
  }
  curve(out, pts, g, 4, 0.95, 3);
  // Twigs hang from the inner points only; the two ends are left bare.
  for (std::size_t i = 1; i + 1 < pts.size(); ++i) {
    const double len = randRange(g, 40, 120);
    const double sway = jitter(g, 14);
    curve(out, {pts[i], {pts[i].x + sway * 0.4, pts[i].y + len * 0.5}, {pts[i].x + sway, pts[i].y + len}}, g, 1.2, 0.8,
          2);
  }
}

void foregroundStep(Marks& out, const Frame& f, Random& g) {
  const Point p = f.p;
  const double yf = f.yf;
  for (int k = 1; k <= 3; ++k) {
    // Steps climb from the foreground line and narrow with height: half-widths 228, 186 and 144,
    // with a thinner pen each time.
    const double y = yf - 46 * k, hw = 300 * (0.9 - 0.14 * k);
    line(out, {{p.x - hw, y}, {p.x, y}, {p.x + hw, y}}, g, 3.6 - 0.7 * k, 0.95);
  }
}

void foregroundPosts(Marks& out, const Frame& f, Random& g) {
  const Point p = f.p;
  const double yf = f.yf;
  for (const int side : {-1, 1}) {
    // Distance and height are drawn separately for each side, so the pair is deliberately uneven
    // in the result.
    const double x = p.x + side * randRange(g, 210, 330);
    const double h = randRange(g, 180, 280);
    line(out, {{x, yf + 60}, {x, yf + 60 - h}}, g, 4.2, 0.95);
  }
}

void foregroundChain(Marks& out, const Frame& f, Random& g) {
  const Point p = f.p;
  const double yf = f.yf;
  Pts pts;
  for (int i = 0; i < 21; ++i) {
    const double u = i / 20.0;
    // The chain hangs from yf - 120 at both ends to yf + 30 in the middle.
    pts.push_back({p.x - 300 + 600 * u, yf - 120 + 150 * ostmere::sin(kPi * u)});
  }
  curve(out, pts, g, 3.4, 0.95);
  // Links go on every second point from 2 to 18, nine in all, so the ends carry none.
  for (std::size_t i = 2; i + 1 < pts.size(); i += 2) ring(out, pts[i], 11, g, 1, 2, 0.85);
}

void foregroundLedger(Marks& out, const Frame& f, Random& g) {
  const Point p = f.p;
  const double yf = f.yf;
  const double cx = p.x - 186, top = yf - 120;
  line(out, {{cx - 36, yf + 60}, {cx, top + 30}, {cx + 36, yf + 60}}, g, 2.4, 0.9);
  // The two pages mirror each other about cx and each stops 4 short of it, leaving room for the
  // spine drawn next. The final true closes the outline.
  line(out, {{cx - 112, top + 8}, {cx - 4, top + 22}, {cx - 4, top - 40}, {cx - 108, top - 58}}, g, 2.2, 0.9, 1, true);
  line(out, {{cx + 112, top + 8}, {cx + 4, top + 22}, {cx + 4, top - 40}, {cx + 108, top - 58}}, g, 2.2, 0.9, 1, true);
  line(out, {{cx, top + 24}, {cx, top - 42}}, g, 2.6, 0.95);
  for (int k = 0; k < 8; ++k) {
    const int side = k < 4 ? -1 : 1;
    // The first four strokes go on the left page and the rest on the right; the remainder restarts
    // the height for each page, so the lines face each other in pairs.
    const double t = (k % 4 + 1) / 5.0;
    const double y0 = top - 50 + 60 * t;
    line(out, {{cx + side * 14, y0 + 12}, {cx + side * 96, y0}}, g, 0.8, 0.55, 0.5);
  }
}

void foregroundCrack(Marks& out, const Frame& f, Random& g) {
  const Point p = f.p;
  const double yf = f.yf;
  Pts pts{{p.x - 300, yf + 40}};
  for (int k = 1; k < 10; ++k) {
    const double dx = randRange(g, 70, 130);
    const double dy = randRange(g, -60, 60);
    // Steps add up from the left edge, so the crack always runs rightwards but may wander well
    // above or below its starting height.
    pts.push_back({pts.back().x + dx, pts.back().y + dy});
  }
  line(out, pts, g, 4.6, 0.95, 2);
  Pts copy;
  // The second edge is the same path shifted right and down, which keeps the two sides of the
  // crack roughly parallel; the thinner pen sets it back.
  for (const Point& q : pts) copy.push_back({q.x + 14, q.y + 34});
  line(out, copy, g, 2, 0.6, 2);
}

void foregroundBank(Marks& out, const Frame& f, Random& g) {
  const Point p = f.p;
  const double yf = f.yf;
  Pts pts;
  for (int i = 0; i < 25; ++i) {
    const double u = i / 24.0;
    // The sine runs from 0.6 to 3.2 radians, which puts the crest left of the middle: about yf -
    // 108 at the left end, yf - 160 near u = 0.37 and yf - 33 at the right.
    pts.push_back({p.x - 340 + 680 * u, yf - 40 - 120 * ostmere::sin(2.6 * u + 0.6)});
  }
  curve(out, pts, g, 4, 0.95, 5);
  for (int k = 0; k < 18; ++k) {
    // Gives an index from 0 to 24 for the 25 points of the bank. The upper bound has to stay below
    // the number of points.
    const std::size_t i = static_cast<std::size_t>(std::floor(randRange(g, 0, 24.999)));
    const double len = randRange(g, 30, 90);
    const double sway = jitter(g, 10);
    line(out, {pts[i], {pts[i].x + sway, pts[i].y + len}}, g, 1.3, 0.7, 1.5);
  }
}

// The foregrounds by name; an unknown one draws nothing.
constexpr std::pair<std::string_view, StageDrawer> kForegrounds[] = {
    {"stones", foregroundStones}, {"reeds", foregroundReeds}, {"rail", foregroundRail},   {"jamb", foregroundJamb},
    {"branch", foregroundBranch}, {"step", foregroundStep},   {"posts", foregroundPosts}, {"chain", foregroundChain},
    {"ledger", foregroundLedger}, {"crack", foregroundCrack}, {"bank", foregroundBank}};

}  // namespace

// Called last, after the centrepiece, so its strokes lie in front. The search works as in
// drawGround, over its own table.
void drawForeground(Marks& out, std::string_view kind, const Frame& f, Random& g) {
  for (const auto& [name, draw] : kForegrounds)
    if (kind == name) return draw(out, f, g);
}

}  // namespace ostmere::inner
