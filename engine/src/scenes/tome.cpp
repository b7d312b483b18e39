// The tome's cover drawing, the three cursor shapes and the drawn parts of the record cards. Each
// is built from its own fixed seed text, so they look the same on every machine.
#include <string>

#include "glyphs/draw.hpp"
#include "glyphs/ruled.hpp"
#include "glyphs/drawers.hpp"
#include "scenes/drawers.hpp"

namespace ostmere {
namespace {
using namespace detail;

// Turns fixed seed texts into path text for drawings. Where chance is used, a function hashes its
// own key into a fresh generator, so one drawing's random draws cannot disturb another's. The
// usual path runs from hand-set points through jitterPoints to smoothPath, and styled adds width
// and opacity where the result is a list of strokes. Draws are taken in statement order, so
// adding, dropping or moving a jittered call changes what follows it in that drawing. Card parts
// add the card's id to a prefix, giving edge, picture and seal separate random sequences for one
// card.
Random keyed(std::string_view key) { return seededRandom(hashString(key)); }

constexpr double kCoverFrameStep = 24;

Stroke styled(std::string d, double w, double o = 1) {
  Stroke s;
  s.d = std::move(d);
  s.w = w;
  s.o = o;
  return s;
}
}  // namespace

TomeCover tomeCover() {
  Random g = keyed("tome-cover");
  // Generated in the fixed order of the cover's parts; painted in a different order below.
  // The frames carry points every 24 units along their edges, as the plate's frame does: a curve through
  // the four corners alone bows tens of units off the cover.
  const std::string outer = smoothPath(jitterPoints(ruledRing({16, 16}, {284, 404}, kCoverFrameStep), g, 1.2), true);
  const std::string inner = smoothPath(jitterPoints(ruledRing({24, 24}, {276, 396}, kCoverFrameStep), g, 1.2), true);
  const std::string upper = smoothPath(jitterPoints({{92, 196}, {150, 162}, {208, 196}}, g, 1));
  const std::string lower = smoothPath(jitterPoints({{92, 196}, {150, 230}, {208, 196}}, g, 1));
  const auto iris = scribbleCircle(150, 196, 19, g, 2);
  const auto pupil = scribbleCircle(150, 196, 7.5, g, 1);
  std::vector<std::string> corners;
  for (const Point c : {Point{30, 30}, Point{270, 30}, Point{30, 390}, Point{270, 390}}) {
    // Both arms point towards the middle of the cover. The corner {270, 390} gets -26 twice, so
    // its bracket runs (244, 390), (270, 390), (270, 364) before jitter.
    const double along = c.x < 150 ? 26 : -26, up = c.y < 210 ? 26 : -26;
    corners.push_back(smoothPath(jitterPoints({{c.x + along, c.y}, c, {c.x, c.y + up}}, g, 0.8)));
  }
  BlobOptions blob;
  blob.points = 12;
  blob.roughness = 0.45;
  const std::string blot = smoothPath(blobOutline(232, 336, 9, g, blob), true);
  // Tilts the scuff, because the shift is added to its far end alone.
  const double d = jitter(g, 4);
  const std::string scuff = smoothPath(jitterPoints({{58, 348}, {104, 356 + d}}, g, 1.4));

  TomeCover cover;
  // Keeps the strokes in painting order, which may change freely because all random draws are
  // already done.
  cover.lines.push_back(styled(outer, 2));
  cover.lines.push_back(styled(inner, 0.7, 0.6));
  for (const std::string& c : corners) cover.lines.push_back(styled(c, 1.6));
  cover.lines.push_back(styled(upper, 2));
  cover.lines.push_back(styled(lower, 2));
  for (const std::string& p : iris) cover.lines.push_back(styled(p, 1.1, 0.8));
  for (const std::string& p : pupil) cover.lines.push_back(styled(p, 2.4));
  cover.lines.push_back(styled(scuff, 0.6, 0.4));
  // The blot is a closed outline kept apart from the strokes, so it carries no width or opacity
  // here.
  cover.blot = blot;
  return cover;
}

EyeShape eyeCursor() {
  Random g = keyed("eye-almond");
  Points almond;
  for (int k = 0; k <= 26; ++k) {
    // k = 0 and k = 26 are the same angle, but each copy gets its own jitter, so the two ends of
    // the almond differ slightly before the path is closed.
    const double a = 2 * kPi * k / 26;
    const double c = ostmere::cos(a);
    // The last factor narrows the shape towards its corners. At 45 degrees the height is about
    // 5.6, where a plain ellipse would give 6.6.
    almond.push_back({15.5 * c, 9.4 * ostmere::sin(a) * (1 - 0.22 * std::abs(c))});
  }
  EyeShape eye;
  eye.almond = smoothPath(jitterPoints(almond, g, 0.45), true);
  Points lid;
  for (int k = 0; k <= 10; ++k) {
    const double s = k / 10.0;
    // Runs from x = -16 to 16, a little wider than the almond's 15.5, and bows to y = -1.2 in the
    // middle.
    lid.push_back({-16 + 32 * s, -1.2 * ostmere::sin(kPi * s)});
  }
  eye.lid = smoothPath(jitterPoints(lid, g, 0.3));
  eye.lashes = "M -14 -2.2 L -10.4 1.4 M -12.6 -4 L -8.4 0.2 M 14 -2.2 L 10.4 1.4 M 12.6 -4 L 8.4 0.2";
  return eye;
}

QuillShape quillCursor() {
  Random g = keyed("the-quill");
  QuillShape q;
  for (int n = 0; n <= 10; ++n) {
    // s is the position along the feather, from 0.28 to 0.94, which leaves the part of the shaft
    // near the nib bare.
    const double s = 0.28 + 0.066 * n;
    const double rx = 2.6 + 12.8 * s + jitter(g, 0.4);
    const double ry = -5 - 27 * s + jitter(g, 0.5);
    // Barbs are longest near s = 0.5: w is 1.15 there, so L is about 8.5 on the left and, after
    // the 0.82 factor, 6.9 on the right.
    const double w = 0.85 * ostmere::sin(kPi * s) + 0.3;
    for (const double side : {-1.0, 1.0}) {
      const double L = (3.4 + 4.4 * w) * (side < 0 ? 1 : 0.82);
      const Point tip{rx + side * L, ry + 0.52 * L + jitter(g, 0.5)};
      q.barbs.push_back(smoothPath(jitterPoints({{rx, ry}, tip}, g, 0.4)));
    }
  }
  q.shaft = smoothPath(jitterPoints({{0, 0}, {4.2, -7.5}, {8.4, -15.4}, {12.2, -23.8}, {15.1, -32.6}}, g, 0.35));
  q.nib = smoothPath(jitterPoints({{3.5, -6.2}, {1.5, -2.6}, {0, 0}}, g, 0.25));
  q.nibBack = smoothPath(jitterPoints({{1.2, -6.6}, {0.5, -3}, {0, 0}}, g, 0.25));
  return q;
}

GhostShape ghostCursor() {
  Random g = keyed("the-ghost");
  Points body{{-9, 6}, {-9.6, -3}, {-6.4, -10.4}, {0, -12.6}, {6.4, -10.4}, {9.6, -3}, {9, 6}};
  // From here the points run right to left along the hem, alternating between y near 2.5 and y
  // near 6.7 to make its scallops. Two of the notches vary with the seed.
  body.push_back({5.4, 2.4 + jitter(g, 0.6)});
  body.push_back({2.6, 6.6});
  body.push_back({-0.4, 2.6 + jitter(g, 0.6)});
  body.push_back({-3.4, 6.8});
  body.push_back({-6, 2.4});
  GhostShape gh;
  gh.body = smoothPath(jitterPoints(body, g, 0.45), true);
  gh.upperLid = smoothPath(jitterPoints({{-4.4, -6.2}, {-1.2, -8}, {2, -6.2}}, g, 0.3));
  // Starts from the same two corners as the upper lid and bows the other way, so together they
  // enclose an eye.
  gh.lowerLid = smoothPath(jitterPoints({{-4.4, -6.2}, {-1.2, -4.4}, {2, -6.2}}, g, 0.3));
  gh.wisp = smoothPath(jitterPoints({{7.6, 3.2}, {12.4, 5.6}, {15.6, 4.4}}, g, 0.5));
  return gh;
}

std::string stitchedEdge(std::string_view id) {
  Random g = keyed("edge-" + std::string(id));
  Points pts;
  // The last step lands on y = 252, since 260 is not a multiple of 14. Before jitter, x stays
  // between 3 and 9.
  for (int y = 0; y <= 260; y += 14) pts.push_back({6 + 3 * ostmere::sin(y / 23.0), static_cast<double>(y)});
  return smoothPath(jitterPoints(pts, g, 2.2));
}

std::vector<Stroke> findingPicture(std::string_view id, std::string_view kind) {
  Random g = keyed("card-" + std::string(id));
  Glyph mark = kind == "tower"  ? ruinGlyph(60, 96, 18, g)
               : kind == "ruin" ? ruinGlyph(60, 96, 14, g)
                                : findingGlyph(60, 96, kind, g);
  for (Stroke& s : mark.paths) s.w *= 1.9;
  // The explicit move is needed because a member of a local variable is not moved automatically on
  // return.
  return std::move(mark.paths);
}

std::string waxSeal(std::string_view id) {
  Random g = keyed("seal-" + std::string(id));
  BlobOptions b;
  b.points = 14;
  b.roughness = 0.36;
  // Centred on the origin like waxSealMark, so one translation can place both.
  return smoothPath(blobOutline(0, 0, 13, g, b), true);
}

std::string waxSealMark() { return "M -5 -1 L 0 -5 L 5 -1 L 0 4 Z"; }

}  // namespace ostmere
