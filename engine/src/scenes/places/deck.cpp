// The ghost ship's deck, seen from the side: hull and planks, the wheel, the chart table with its log, the
// lamp, the hatch over the hold, three masts with their yards and tatters, the crow's nest and the sea.
#include <algorithm>

#include "scenes/places/drawers.hpp"
#include "scenes/places/pen.hpp"

namespace ostmere {
using namespace places;

namespace {
// The deck line falls from (-430, 60) to (430, 54); things stand on it wherever they are.
double deckY(double x) { return 60 - 6 * (x + 430) / 860; }
}  // namespace

std::vector<Stroke> ghostShipDeck() {
  Pen p("ghost-ship-deck");
  // Deck and hull.
  p.curve(span({-430, 60}, {430, 54}, 9), 2.2, 0.95);
  p.curve({{-430, 60}, {-380, 120}, {-250, 178}, {0, 210}, {250, 178}, {380, 118}, {430, 54}}, 2, 0.9);
  p.curve({{-400, 92}, {-250, 128}, {0, 142}, {250, 126}, {400, 88}}, 0.8, 0.4);
  for (double x = -400; x <= 400; x += 34) p.curve({{x, deckY(x)}, {x + 3, deckY(x) + 14}}, 0.7, 0.45);
  // The rail, with a post every so often.
  p.curve(span({-420, 36}, {420, 31}, 9), 1.3, 0.8);
  for (double x = -400; x <= 400; x += 100) p.curve({{x, 35 - 5 * (x + 420) / 840}, {x, deckY(x)}}, 0.8, 0.6);
  // The wheel: rim, spokes and the post down to the deck.
  const Point wheel{-190, -40};
  p.curve(ring(wheel, 26, 26, 20), 1.8, 0.9, true);
  p.curve(ring(wheel, 8, 8, 8), 1, 0.8, true);
  for (int k = 0; k < 8; ++k) {
    const double a = k * kPi / 4;
    p.curve({detail::polar(wheel, a, 10), detail::polar(wheel, a, 34)}, 1.2, 0.85);
  }
  p.curve({{-190, -14}, {-190, deckY(-190)}}, 2.2, 0.9);
  // The chart table with two legs and the open log.
  p.curve({{80, 22}, {135, 21}, {190, 22}}, 1.8, 0.9);
  p.curve({{92, 22}, {94, deckY(94)}}, 1.4, 0.85);
  p.curve({{178, 22}, {176, deckY(176)}}, 1.4, 0.85);
  p.curve({{104, 20}, {120, 14}, {136, 18}, {136, 20}}, 1, 0.85);
  p.curve({{136, 20}, {152, 14}, {168, 17}, {168, 20}}, 1, 0.85);
  for (int k = 0; k < 3; ++k) {
    p.curve({{110, 18.5 - k * 1.4}, {130, 17 - k * 1.4}}, 0.5, 0.5);
    p.curve({{142, 17 - k * 1.4}, {162, 18 - k * 1.4}}, 0.5, 0.5);
  }
  // The lamp on its bracket off the aft mast.
  p.curve({{280, -86}, {296, -86}, {300, -80}}, 1.2, 0.85);
  p.line({{292, -80}, {308, -80}, {306, -60}, {294, -60}}, 1.4, 0.9, true);
  p.curve({{300, -56}, {300, -52}}, 1, 0.7);
  p.curve({{296, -74}, {304, -70}}, 0.6, 0.5);
  // The hatch over the hold: its frame and 7 slats.
  p.line({{-100, 66}, {-20, 66}, {-20, 100}, {-100, 100}}, 1.4, 0.85, true);
  for (int k = 1; k <= 7; ++k) {
    const double x = -100 + k * 10;
    p.curve({{x, 68}, {x, 98}}, 0.7, 0.55);
  }
  // Masts with two yards each; the tatters hang where the draw allows.
  struct Mast {
    double x, top;
  };
  for (const Mast m : {Mast{-230, -300}, Mast{10, -430}, Mast{280, -270}}) {
    const double foot = deckY(m.x), height = foot - m.top;
    p.curve({{m.x, foot}, {m.x + 1, (foot + m.top) / 2}, {m.x, m.top}}, 2.6, 0.92);
    for (const double a : {0.45, 0.75}) {
      const double y = foot - a * height, half = 70 * (1 - 0.4 * a);
      p.curve({{m.x - half, y + 2}, {m.x, y}, {m.x + half, y + 2}}, 1.6, 0.88);
      for (int k = 0; k < 5; ++k) {
        const double draw = p.r();
        if (draw < 0.3) continue;
        const double x = m.x - half + (k + 0.5) * (2 * half / 5);
        p.curve({{x, y + 2}, {x + 3, y + 2 + (26 + 40 * draw) / 2}, {x - 1, y + 2 + 26 + 40 * draw}}, 0.7, 0.5);
      }
    }
  }
  // The crow's nest on the middle mast and the rope ladder of 11 rungs up to it.
  p.line({{-14, -330}, {34, -330}, {30, -306}, {-10, -306}}, 1.6, 0.9, true);
  p.curve({{-12, -322}, {32, -322}}, 0.6, 0.5);
  const Point l0{-46, deckY(-46)}, l1{-8, -306}, r0{-28, deckY(-28)}, r1{4, -306};
  p.curve({l0, l1}, 0.9, 0.7);
  p.curve({r0, r1}, 0.9, 0.7);
  for (int k = 1; k <= 11; ++k) {
    const double t = k / 12.0;
    p.curve({lerpPoint(l0, l1, t), lerpPoint(r0, r1, t)}, 0.8, 0.65);
  }
  // The sea, fainter further down.
  for (int k = 0; k < 5; ++k) {
    const double y = 210 + 22 * k;
    p.curve(span({-520, y}, {520, y}, 12), 0.9, 0.3 - 0.04 * k);
  }
  return std::move(p.out);
}

}  // namespace ostmere
