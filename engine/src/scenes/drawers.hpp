// The scene drawers the scene entry points answer with: artifacts piece by piece, the pair, survey
// corrections, the plate's overlays, the tome's cover, the cursors and the card drawings. Not entry
// points: the public header offers the requests only.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ostmere/geometry.hpp"
#include "ostmere/scenes.hpp"

namespace ostmere {

// ---- Artifacts ----

// One piece of an assembled artifact: strokes about the piece's own origin, and where that origin
// sits in the assembled object (whose centre is 0, 0).
struct PieceDrawing {
  std::vector<Stroke> paths;
  Point at;
};

// Every form with a recipe is one of artifactForms.
bool hasArtifactForm(std::string_view form);

// All `count` pieces of a form, in index order, from one generator. An unknown form draws
// "faceted-key"; a count below 1 gives nothing.
std::vector<PieceDrawing> formPieces(std::string_view form, double size, Random& g, int count);

// One piece about its own origin; the index is clamped to 0 .. count - 1.
std::vector<Stroke> pieceDrawing(std::string_view form, int index, int count, double size, Random& g);
// Every piece moved to its place.
std::vector<Stroke> wholeDrawing(std::string_view form, int count, double size, Random& g);
// Every piece moved to its place; pieces not held are faint (width at most 0.5, opacity 0.16).
std::vector<Stroke> partialDrawing(std::string_view form, int count, double size, const std::vector<int>& held,
                                   Random& g);

// Moves every absolute point of a path; relative segments keep their lengths.
std::string translatePath(std::string_view d, Point offset);
std::vector<Stroke> translateStrokes(const std::vector<Stroke>& strokes, Point offset);

// ---- Two whole artifacts lying together ----

struct PairArtifact {
  std::string form;  // an unknown form draws "faceted-key"
  int count = 1;
};

// The picture's proportions: the artifacts' size, the ring's radius, and the share of their own width
// and opacity the two artifacts keep under the ring.
inline constexpr double pairDefaultSize = 0.78 * 64;
inline constexpr double pairDefaultRadius = 35.84;
inline constexpr double pairArtifactWidth = 0.8;
inline constexpr double pairArtifactOpacity = 0.4;

// The strokes in the order they are drawn from the one generator. The two artifacts are whole and
// about (0, 0), at their own widths and opacities (the caller applies the pair's share and shifts
// them apart); the ring is one pass while open and two once closed; a closed pair also has three
// spokes across the ring and a one-pass circle at its centre, drawn after the ring, so that an open
// and a closed pair of the same seed share everything up to the ring's second pass.
struct PairStrokes {
  std::vector<Stroke> first, second;
  std::vector<std::string> ring, spokes, hub;
};
PairStrokes pairDrawing(const PairArtifact& first, const PairArtifact& second, double size, double radius, bool closed,
                        Random& g);

// ---- Survey corrections ----

// One of surveyArtifactIds.
bool hasSurveyCorrection(std::string_view artifactId);
// The seat of a realm on the plate, or the plate's centre when the realm has none.
Point surveySeat(std::string_view realmSlug);
// The correction drawn about `seat`, seeded by "revealed-" + id; empty for any other id.
std::vector<Stroke> surveyCorrection(std::string_view artifactId, Point seat);

// ---- Plate overlays ----

struct OverlayFinding {
  std::string id;
  std::string kind;
  Point at;
};
struct OverlayPortal {
  std::string id;
  std::string form;
  Point at;
  std::string layer;  // "mid", "near" or "opened"
};
struct OverlayPiece {
  std::string id;
  std::string form;
  int count = 1;
  int index = 0;
  Point at;
};

std::vector<Stroke> findingMarks(const std::vector<OverlayFinding>& findings);
// One-pass ring paths over recorded findings.
std::vector<std::string> foundRings(const std::vector<OverlayFinding>& found);
std::string foundPulsePath();
struct PortalLayers {
  std::vector<Stroke> mid;
  std::vector<Stroke> near;
};
PortalLayers portalDrawings(const std::vector<OverlayPortal>& portals, const std::vector<std::string>& granted);
std::vector<Stroke> revealedDrawings(const std::vector<std::pair<std::string, std::string>>& completed);
std::vector<Stroke> groundPieces(const std::vector<OverlayPiece>& pieces);
Point wormholeAt(const std::vector<Point>& outline, double step, Point ladder);
std::vector<Stroke> wormholeDrawing();
std::vector<Stroke> shipMark();
std::vector<Stroke> shipFull();

// ---- Tome and cursors ----

struct TomeCover {
  std::vector<Stroke> lines;  // paint order; `o` is the stroke's own opacity inside the group
  std::string blot;
};
TomeCover tomeCover();

struct EyeShape {
  std::string almond, lid, lashes;
};
struct QuillShape {
  std::vector<std::string> barbs;
  std::string shaft, nib, nibBack;
};
struct GhostShape {
  std::string body, upperLid, lowerLid, wisp;
};
EyeShape eyeCursor();
QuillShape quillCursor();
GhostShape ghostCursor();

// ---- Cards ----

std::string stitchedEdge(std::string_view id);
std::vector<Stroke> findingPicture(std::string_view id, std::string_view kind);
std::string waxSeal(std::string_view id);
std::string waxSealMark();

// Scales widths by `weight` and opacities by `tone` (the batching look) for results that cross to
// the page; merging happens where the strokes are bucketed.
std::vector<Stroke> applyLook(std::vector<Stroke> strokes, double weight, double tone);

}  // namespace ostmere
