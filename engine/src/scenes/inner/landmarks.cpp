// The landmark to one side of each vignette, drawn about its anchor A on the horizon. Curves default
// to width 1.7, opacity 0.62 and jitter 2; the caller scales a landmark in when it reaches too far.
#include <cmath>

#include "scenes/inner/kit.hpp"

namespace ostmere::inner {
namespace {

// Thin wrapper that supplies this file's pen defaults for smooth strokes. The generator is passed
// by reference, so one sequence of random numbers runs through a whole landmark; adding, dropping
// or reordering strokes can change the look of those drawn after it.
void c(Marks& out, const Pts& pts, Random& g, double w = 1.7, double o = 0.62, double j = 2, bool closed = false) {
  curve(out, pts, g, w, o, j, closed);
}
// The straight counterpart of c, with a steadier default jitter of 0.8. It has no closed
// parameter, so an outline that must close calls line directly, as theBreach does.
void l(Marks& out, const Pts& pts, Random& g, double w = 1.7, double o = 0.62, double j = 0.8) {
  line(out, pts, g, w, o, j);
}

// y grows downward, so the column starts 300 above the anchor and ends 40 below the horizon,
// narrowing from a half-width of 34 to 8.
void hangingColumn(Marks& out, Point a, Random& g) {
  const double top = a.y - 300, bottom = a.y + 40;
  c(out, {{a.x - 34, top}, {a.x - 24, a.y - 150}, {a.x - 8, bottom}}, g);
  c(out, {{a.x + 34, top}, {a.x + 24, a.y - 150}, {a.x + 8, bottom}}, g);
  l(out, {{a.x - 60, top}, {a.x + 60, top}}, g, 2, 0.7);
  for (int k = 1; k <= 5; ++k) {
    // The half-width repeats the taper of the sides, so the bands end close to them: k = 3 gives t
    // = 0.5, y = a.y - 130 and hw = 21. Dividing by 6 while k stops at 5 keeps bands off both
    // ends.
    const double t = k / 6.0, y = top + (bottom - top) * t, hw = 34 - 26 * t;
    l(out, {{a.x - hw, y}, {a.x + hw, y + 3}}, g, 1, 0.45);
  }
}

void secondThrone(Marks& out, Point a, Random& g) {
  c(out, {{a.x - 90, a.y}, {a.x - 90, a.y - 215}, {a.x + 90, a.y - 215}, {a.x + 90, a.y}}, g, 1.9, 0.7, 1.2);
  l(out, {{a.x - 90, a.y - 150}, {a.x + 90, a.y - 150}}, g, 1.4, 0.55);
  l(out, {{a.x - 90, a.y - 70}, {a.x + 90, a.y - 70}}, g, 1.7, 0.62);
  // Four steps below the horizon, each 22 lower and 20 wider on either side than the last, so they
  // seem to come towards the viewer: half-widths run from 110 to 170.
  for (int k = 1; k <= 4; ++k) {
    const double y = a.y + 22 * k, hw = 90 + 20 * k;
    l(out, {{a.x - hw, y}, {a.x + hw, y}}, g, 1.3, 0.5);
  }
}

void indexTower(Marks& out, Point a, Random& g) {
  for (int k = 0; k < 11; ++k) {
    // The divisor 13 ties the floors to the two side curves drawn below. Carried on to k = 11, at
    // a.y - 330, it would give 11.4, close to the 12 where the sides end. Change the floor count
    // or height and both must be matched again.
    const double y = a.y - 30 * k, hw = 74 * (1 - k / 13.0);
    l(out, {{a.x - hw, y}, {a.x + hw, y}}, g, 1.3, 0.55);
    for (int i = 0; i < 4; ++i) {
      // Centres one dash in each quarter of the floor. On the top floor hw is about 17, so centres
      // are 8.5 apart and dashes 8 wide; a fifth dash or a narrower floor would make them run
      // together.
      const double x = a.x - hw + 2 * hw * (i + 0.5) / 4;
      l(out, {{x - 4, y - 15}, {x + 4, y - 15}}, g, 0.9, 0.45, 0.4);
    }
  }
  c(out, {{a.x - 74, a.y}, {a.x - 12, a.y - 330}}, g);
  c(out, {{a.x + 74, a.y}, {a.x + 12, a.y - 330}}, g);
}

void seedHead(Marks& out, Point a, Random& g) {
  const Point head{a.x + 14, a.y - 220};
  c(out, {a, {a.x + 10, a.y - 110}, head}, g);
  ring(out, head, 44, g, 2, 1.5, 0.6);
  for (int k = 0; k < 22; ++k) {
    const double ang = 2 * kPi * k / 22;
    // Reach is measured from the centre of the head, not from its ring of 44, so the visible
    // spokes are 22 to 52 long. A lower bound under 44 would turn some of them inwards.
    const double reach = randRange(g, 66, 96);
    l(out,
      {{head.x + ostmere::cos(ang) * 44, head.y + ostmere::sin(ang) * 44},
       {head.x + ostmere::cos(ang) * reach, head.y + ostmere::sin(ang) * reach}},
      g, 0.9, 0.5, 0.6);
  }
}

void stoppedSun(Marks& out, Point a, Random& g) {
  const double beam = a.y - 150;
  l(out, {{a.x - 150, beam}, {a.x + 150, beam}}, g, 2.2, 0.7);
  l(out, {{a.x - 120, a.y}, {a.x - 120, beam}}, g);
  l(out, {{a.x + 120, a.y}, {a.x + 120, beam}}, g);
  // The centre sits one radius above the beam, so the circle just touches it. The two 96s have to
  // change together.
  ring(out, {a.x, beam - 96}, 96, g, 2, 1.7, 0.62);
}

// Sixteen posts recede from the near point at lower right to the vanishing point at upper left,
// losing height, pen width and spacing on the way.
void straightMile(Marks& out, Point a, Random& g) {
  const Point vanish{a.x - 300, a.y - 40};
  const Point near{a.x + 80, a.y + 60};
  for (int k = 0; k < 16; ++k) {
    // Easing out bunches the posts towards the far end: t goes from 0 to 0.129 in the first step
    // but only from 0.996 to 1 in the last. Even steps would lose the sense of distance.
    const double t = 1 - (1 - k / 15.0) * (1 - k / 15.0);
    const Point at = lerpPoint(near, vanish, t);
    const double h = 70 - 56 * k / 15.0;
    // The pen thins from 1.7 to 0.8 at k = 15. The formula reaches zero a little after k = 28,
    // which limits how many posts can be added without changing it.
    l(out, {at, {at.x, at.y - h}}, g, 1.7 - 0.06 * k, 0.62);
  }
  l(out, {{near.x + 40, near.y}, vanish}, g, 1.2, 0.5);
  l(out, {{vanish.x, vanish.y - 16}, {vanish.x, vanish.y + 4}}, g, 1, 0.5);
  l(out, {{vanish.x - 14, vanish.y - 10}, {vanish.x + 14, vanish.y - 10}}, g, 1.3, 0.55);
}

void mooringPillar(Marks& out, Point a, Random& g) {
  c(out, {{a.x - 22, a.y}, {a.x - 18, a.y - 280}}, g, 2);
  c(out, {{a.x + 22, a.y}, {a.x + 18, a.y - 280}}, g, 2);
  c(out, {{a.x - 30, a.y - 280}, {a.x, a.y - 296}, {a.x + 30, a.y - 280}}, g, 2);
  for (int k = 0; k < 5; ++k) {
    // Ropes leave the pillar's left side 44 apart, the lowest at a.y - 74. Each ends to the left
    // and lower than it began, by 30 for the first and 70 for the last.
    const Point from{a.x - 20, a.y - 250 + 44 * k};
    const double reach = randRange(g, 170, 250);
    const Point to{from.x - reach, from.y + 30 + 10 * k};
    const double sag = 40 + 8 * k;
    // The middle point is the average of the ends pushed down by sag, so the rope hangs below
    // both. For k = 0 the ends are at a.y - 250 and a.y - 220 and the middle at a.y - 195.
    c(out, {from, {from.x - reach / 2, (from.y + to.y) / 2 + sag}, to}, g, 1.2, 0.5, 1.5);
  }
}

void finishedGnomon(Marks& out, Point a, Random& g) {
  l(out, {{a.x - 150, a.y}, {a.x + 150, a.y}}, g, 1.7, 0.62);
  l(out, {a, {a.x + 110, a.y - 268}}, g, 2.4, 0.75);
  for (int k = 0; k < 7; ++k) {
    // Seven rays fan from 18 to 162 degrees, which keeps them off the horizon line. The factor 0.3
    // on the vertical part below flattens the fan so that it lies on the ground.
    const double ang = kPi * (0.1 + 0.8 * k / 6);
    const double len = randRange(g, 110, 150);
    l(out, {a, {a.x - ostmere::cos(ang) * len, a.y + ostmere::sin(ang) * len * 0.3}}, g, 0.8, 0.28);
  }
}

void emptyPlinth(Marks& out, Point a, Random& g) {
  for (int k = 0; k < 4; ++k) {
    const double hw = 110 - 16 * k, y = a.y - 24 * k;
    // Each course is left open underneath because the one below closes it; the lowest rests on the
    // horizon.
    l(out, {{a.x - hw, y}, {a.x - hw, y - 24}, {a.x + hw, y - 24}, {a.x + hw, y}}, g);
  }
  // The top of the fourth course, 4 times 24. Everything below stands on it, so it must follow the
  // course count and height.
  const double top = a.y - 96;
  l(out, {{a.x - 40, top}, {a.x - 40, top - 130}, {a.x + 40, top - 130}, {a.x + 40, top}}, g, 1.5, 0.55);
  ring(out, {a.x - 14, top - 5}, 6, g, 1, 1.2, 0.6);
  ring(out, {a.x + 14, top - 5}, 6, g, 1, 1.2, 0.6);
}

void faceWall(Marks& out, Point a, Random& g) {
  l(out, {{a.x - 180, a.y}, {a.x - 180, a.y - 220}, {a.x + 180, a.y - 220}, {a.x + 180, a.y}}, g);
  for (int r = 0; r < 4; ++r) {
    for (int k = 0; k < 7; ++k) {
      // Rows and columns are 50 apart while the ovals are 26 wide and 34 high, leaving gaps of 24
      // and 16. The grid keeps inside the wall: the outer ovals reach 163 of its 180 to either
      // side.
      const Point at{a.x - 150 + 50 * k, a.y - 190 + 50 * r};
      c(out, ellipse(at, 13, 17, 10), g, 1, 0.5, 0.8, true);
    }
  }
}

void tallyStone(Marks& out, Point a, Random& g) {
  c(out,
    {{a.x - 48, a.y},
     {a.x - 52, a.y - 150},
     {a.x - 30, a.y - 228},
     {a.x + 6, a.y - 240},
     {a.x + 40, a.y - 214},
     {a.x + 50, a.y - 120},
     {a.x + 46, a.y}},
    g, 2, 0.7);
  for (int k = 0; k < 9; ++k) {
    const double y = a.y - 200 + 18 * k;
    // k % 5 is the place within a group of five. Places 0 to 3 are uprights 10 apart; place 4 goes
    // back to the left edge for the slanting stroke. Nine marks make one full group and four over,
    // and y keeps descending across groups, so k = 5 starts again at the left at a.y - 110.
    const double x = a.x - 22 + (k % 5 == 4 ? 0 : 10 * (k % 5));
    if (k % 5 == 4)
      l(out, {{x - 8, y - 30}, {x + 44, y + 4}}, g, 1.2, 0.6, 0.5);
    else
      l(out, {{x, y - 14}, {x, y + 14}}, g, 1.2, 0.6, 0.5);
  }
}

void measuredBole(Marks& out, Point a, Random& g) {
  c(out, {{a.x - 36, a.y}, {a.x - 30, a.y - 170}, {a.x - 24, a.y - 330}}, g, 2);
  c(out, {{a.x + 36, a.y}, {a.x + 30, a.y - 170}, {a.x + 24, a.y - 330}}, g, 2);
  l(out, {a, {a.x, a.y - 330}}, g, 0.9, 0.45);
  for (int k = 0; k < 17; ++k) {
    const double y = a.y - 330 * (k + 1) / 18.0;
    // Every fourth tick, at k = 3, 7, 11 and 15, is longer. Even 22 stays inside the right edge of
    // the trunk, which is 24 from the middle at its narrowest.
    const double len = k % 4 == 3 ? 22 : 10;
    l(out, {{a.x, y}, {a.x + len, y}}, g, 1, 0.55, 0.3);
  }
}

void thornArch(Marks& out, Point a, Random& g) {
  // The outer and inner edge share one formula; the tests on r > 120 below only pick the heavier
  // pen for the outer one.
  for (const double r : {130.0, 112.0}) {
    Pts pts;
    for (int k = 0; k <= 12; ++k) {
      const double ang = kPi * k / 12;
      pts.push_back({a.x - r * ostmere::cos(ang), a.y - 40 - 1.5 * r * ostmere::sin(ang)});
    }
    // The half-ellipse ends 40 above the horizon. Pulling just its two end points down to a.y
    // gives the arch legs that reach the ground.
    pts.front().y = a.y;
    pts.back().y = a.y;
    c(out, pts, g, r > 120 ? 1.8 : 1.2, r > 120 ? 0.62 : 0.45);
  }
  for (int k = 0; k < 20; ++k) {
    const double ang = kPi * (k + 0.5) / 20;
    const double ca = ostmere::cos(ang), sa = ostmere::sin(ang);
    // Repeats the outer edge, with 195 being 1.5 times 130, so that the thorns root on it. The
    // half step in the angle keeps them clear of the feet.
    const Point base{a.x - 130 * ca, a.y - 40 - 195 * sa};
    const double len = randRange(g, 12, 22);
    l(out, {base, {base.x - ca * len, base.y - sa * len}}, g, 1.1, 0.6, 0.5);
  }
}

void closedLid(Marks& out, Point a, Random& g) {
  const double y = a.y - 60;
  Pts lid;
  for (int k = 0; k <= 16; ++k) {
    const double u = k / 16.0;
    // Adding the sine lowers the middle by 70, so the lid bulges downwards from the straight line
    // drawn between its corners.
    lid.push_back({a.x - 280 + 560 * u, y + 70 * ostmere::sin(kPi * u)});
  }
  c(out, lid, g, 2.2, 0.7);
  l(out, {{a.x - 280, y}, {a.x + 280, y}}, g, 1.4, 0.55);
  for (int k = 0; k < 22; ++k) {
    const double u = (k + 0.5) / 22;
    const Point at{a.x - 280 + 560 * u, y + 70 * ostmere::sin(kPi * u)};
    const double len = randRange(g, 16, 30);
    // The lash starts on the same curve as the lid and leans away from the middle, from about 7.6
    // to the left at the first to 7.6 to the right at the last.
    l(out, {at, {at.x + (u - 0.5) * 16, at.y + len}}, g, 1, 0.55, 0.5);
  }
}

void continuingCase(Marks& out, Point a, Random& g) {
  for (int k = 0; k < 5; ++k) {
    const double y = a.y - 50 * k;
    // The shelves reach 330 to the right but only 200 to the left, and fade from 0.6 to 0.4 as
    // they rise.
    l(out, {{a.x - 200, y}, {a.x + 330, y}}, g, 1.4, 0.6 - 0.05 * k);
  }
  for (int k = 0; k < 9; ++k) {
    const double x = a.x - 200 + 530 * k / 8.0;
    // The last three uprights, from about 197 right of the anchor onwards, are fainter, so the
    // case seems to go on out of sight.
    l(out, {{x, a.y}, {x, a.y - 200}}, g, 1.1, k < 6 ? 0.55 : 0.3);
  }
  const Point foot{a.x - 120, a.y + 30}, top{a.x - 60, a.y - 180};
  l(out, {{foot.x - 14, foot.y}, {top.x - 14, top.y}}, g, 1.3, 0.6);
  l(out, {{foot.x + 14, foot.y}, {top.x + 14, top.y}}, g, 1.3, 0.6);
  for (int k = 1; k <= 8; ++k) {
    // Rungs sit at ninths of the way up, leaving both ends of the rails free, and use the same
    // offset of 14 as the rails so that they meet them.
    const Point at = lerpPoint(foot, top, k / 9.0);
    l(out, {{at.x - 14, at.y}, {at.x + 14, at.y}}, g, 1, 0.55, 0.4);
  }
}

void thornCrown(Marks& out, Point a, Random& g) {
  const Point centre{a.x, a.y - 160};
  c(out, ellipse(centre, 150, 45, 24), g, 1.9, 0.66, 2, true);
  for (int k = 0; k < 18; ++k) {
    const double ang = 2 * kPi * k / 18;
    const Point base{centre.x + 150 * ostmere::cos(ang), centre.y + 45 * ostmere::sin(ang)};
    const double len = randRange(g, 20, 40);
    l(out, {base, {base.x + ostmere::cos(ang) * len * 0.5, base.y - len}}, g, 1.2, 0.6, 0.5);
  }
  for (const double dx : {-110.0, 0.0, 110.0}) {
    // Solves the ellipse for its lower edge, so each leg hangs from the front of the crown: 45
    // below the centre in the middle and about 30.6 at dx = 110. The clamp keeps the root from a
    // negative argument if a leg is ever set beyond 150.
    const double y0 = centre.y + 45 * std::sqrt(std::max(0.0, 1 - (dx / 150) * (dx / 150)));
    l(out, {{a.x + dx, y0}, {a.x + dx * 1.1, a.y}}, g, 1.4, 0.55);
  }
}

void drownedBelfry(Marks& out, Point a, Random& g) {
  const double base = a.y, top = a.y - 190;
  l(out, {{a.x - 50, base}, {a.x - 50, top}}, g);
  l(out, {{a.x + 50, base}, {a.x + 50, top}}, g);
  l(out, {{a.x - 62, top}, {a.x, top - 80}, {a.x + 62, top}}, g, 1.9, 0.66);
  c(out, {{a.x - 26, top + 100}, {a.x - 26, top + 40}, {a.x, top + 18}, {a.x + 26, top + 40}, {a.x + 26, top + 100}}, g,
    1.2, 0.5);
  c(out, {{a.x - 16, top + 80}, {a.x - 12, top + 48}, {a.x, top + 40}, {a.x + 12, top + 48}, {a.x + 16, top + 80}}, g,
    1.5, 0.66, 1);
  l(out, {{a.x - 18, top + 80}, {a.x + 18, top + 80}}, g, 1.2, 0.6);
  // Ripples around the foot of the tower. The first, 60 to either side, already clears the walls
  // at 50; the others spread by 42 each and grow fainter.
  for (int k = 0; k < 4; ++k)
    c(out, ellipse({a.x, base}, 60 + 42 * k, (60 + 42 * k) * 0.22, 24), g, 1, 0.45 - 0.08 * k, 2, true);
}

void seamPost(Marks& out, Point a, Random& g) {
  for (const int side : {-1, 1}) {
    // The two posts share one shape and differ only in opacity, strong on the left and faint on
    // the right of the central line.
    const double x = a.x + side * 34, o = side < 0 ? 0.72 : 0.4;
    l(out, {{x, a.y + 40}, {x, a.y - 190}}, g, 2.2, o);
    l(out, {{x - 12, a.y - 190}, {x + 12, a.y - 190}}, g, 1.6, o);
  }
  l(out, {{a.x, a.y - 300}, {a.x, a.y + 90}}, g, 1, 0.5, 0.4);
}

void buriedLamp(Marks& out, Point a, Random& g) {
  ring(out, {a.x, a.y + 40}, 120, g, 2, 1.7, 0.62);
  l(out, {{a.x - 160, a.y + 40}, {a.x + 160, a.y + 40}}, g, 1.4, 0.5);
  for (int k = 0; k < 9; ++k) {
    const double ang = kPi * (0.15 + 0.7 * k / 8);
    const double len = randRange(g, 120, 190);
    const Point from{a.x - ostmere::cos(ang) * 30, a.y + 40};
    // The length counts from the centre of the ring, so a ray ends on the circle of 120 or up to
    // 70 beyond it, while its start is spread along the ground line.
    l(out, {from, {a.x - ostmere::cos(ang) * len, a.y + 40 - ostmere::sin(ang) * len}}, g, 1, 0.4);
  }
}

void theBreach(Marks& out, Point a, Random& g) {
  const Point centre{a.x, a.y - 230};
  Pts rim;
  for (int k = 0; k < 16; ++k) {
    const double ang = 2 * kPi * k / 16;
    // One factor scales both axes, so a rim point moves along its own spoke and the points keep
    // their order around the hole.
    const double r = 1 + jitter(g, 0.16);
    rim.push_back({centre.x + 130 * r * ostmere::cos(ang), centre.y + 60 * r * ostmere::sin(ang)});
  }
  line(out, rim, g, 2, 0.7, 2, true);
  for (int k = 0; k < 16; ++k) {
    // The shift of 0.3 starts each crack between two rim points instead of at a corner.
    const double ang = 2 * kPi * (k + 0.3) / 16;
    const double len = randRange(g, 30, 80);
    const Point from{centre.x + 132 * ostmere::cos(ang), centre.y + 62 * ostmere::sin(ang)};
    const Point mid{from.x + ostmere::cos(ang) * len * 0.5 + jitter(g, 6), from.y + ostmere::sin(ang) * len * 0.5};
    l(out, {from, mid, {from.x + ostmere::cos(ang) * len, from.y + ostmere::sin(ang) * len}}, g, 1, 0.5, 1);
  }
  for (int k = 0; k < 14; ++k) {
    const double x = a.x + randRange(g, -150, 150);
    const double s = randRange(g, 4, 12);
    l(out, {{x - s, a.y}, {x - s * 0.3, a.y - s}, {x + s, a.y - s * 0.4}, {x + s * 0.6, a.y}}, g, 1.1, 0.55, 0.8);
  }
}

void scaffold(Marks& out, Point a, Random& g) {
  for (int k = 0; k < 5; ++k) {
    const double x = a.x - 120 + 60 * k;
    l(out, {{x, a.y}, {x, a.y - 300}}, g, 1.7, 0.62);
  }
  for (int k = 0; k < 6; ++k) {
    const double y = a.y - 20 - 55 * k;
    l(out, {{a.x - 136, y}, {a.x + 136, y}}, g, 1.2, 0.5);
  }
  for (int k = 0; k < 5; ++k) {
    const double y0 = a.y - 20 - 55 * k, y1 = y0 - 55;
    // Five poles make four bays, so the bay index wraps: the fifth brace returns to the first bay.
    // Without the remainder it would run from 120 to 180, outside the frame. Odd levels lean the
    // other way.
    const double x0 = a.x - 120 + 60 * (k % 4), x1 = x0 + 60;
    if (k % 2 == 0)
      l(out, {{x0, y0}, {x1, y1}}, g, 1, 0.45);
    else
      l(out, {{x1, y0}, {x0, y1}}, g, 1, 0.45);
  }
}

struct Landmark {
  std::string_view kind;
  // Either -1 or 1 in the table; innerLandmarkSide keeps 0 for a kind that is not listed.
  int side;
  void (*draw)(Marks&, Point, Random&);
};

// The single list of landmarks: drawing, listing and side lookup all read it. Its order is the
// order innerLandmarkKinds reports, and if a kind were listed twice, find would reach only the
// first.
const Landmark kLandmarks[] = {
    {"hanging-column", -1, hangingColumn},
    {"second-throne", 1, secondThrone},
    {"index-tower", 1, indexTower},
    {"seed-head", -1, seedHead},
    {"stopped-sun", -1, stoppedSun},
    {"straight-mile", -1, straightMile},
    {"mooring-pillar", 1, mooringPillar},
    {"finished-gnomon", -1, finishedGnomon},
    {"empty-plinth", 1, emptyPlinth},
    {"face-wall", -1, faceWall},
    {"tally-stone", 1, tallyStone},
    {"measured-bole", -1, measuredBole},
    {"thorn-arch", 1, thornArch},
    {"closed-lid", -1, closedLid},
    {"continuing-case", 1, continuingCase},
    {"thorn-crown", -1, thornCrown},
    {"drowned-belfry", 1, drownedBelfry},
    {"seam-post", -1, seamPost},
    {"buried-lamp", 1, buriedLamp},
    {"the-breach", -1, theBreach},
    {"scaffold", 1, scaffold},
};

// Linear search by exact name. The result points into the static table, so callers neither own it
// nor need to worry about its lifetime.
const Landmark* find(std::string_view kind) {
  for (const Landmark& m : kLandmarks)
    if (m.kind == kind) return &m;
  return nullptr;
}

}  // namespace

// For an unknown kind this returns false before touching the marks or the generator, so the
// caller's random sequence is unchanged.
bool drawLandmark(Marks& out, std::string_view kind, Point anchor, Random& g) {
  const Landmark* m = find(kind);
  if (!m) return false;
  m->draw(out, anchor, g);
  return true;
}

}  // namespace ostmere::inner

namespace ostmere {

const std::vector<std::string_view>& innerLandmarkKinds() {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid. The views refer to string literals in the table.
  static const std::vector<std::string_view> kinds = [] {
    std::vector<std::string_view> out;
    for (const inner::Landmark& m : inner::kLandmarks) out.push_back(m.kind);
    return out;
  }();
  return kinds;
}

int innerLandmarkSide(std::string_view kind) {
  const inner::Landmark* m = inner::find(kind);
  return m ? m->side : 0;
}

}  // namespace ostmere
