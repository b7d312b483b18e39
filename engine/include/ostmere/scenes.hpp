// Scene drawings: artifacts piece by piece, survey corrections, the plate's overlays, the tome's
// cover, the cursors and the drawn parts of the record cards. Positions, forms and flags come in
// from the caller; nothing here keeps game state.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ostmere/geometry.hpp"
#include "ostmere/result.hpp"

namespace ostmere {

// ---- Artifacts ----

// One piece of an assembled artifact: strokes about the piece's own origin, and where that origin
// sits in the assembled object (whose centre is 0, 0).
struct PieceDrawing {
  std::vector<Stroke> paths;
  Point at;
};

// Every form with a recipe, in catalogue order.
const std::vector<std::string_view>& artifactForms();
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

// The outer artifacts whose completion corrects the plate, in catalogue order.
const std::vector<std::string_view>& surveyArtifactIds();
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

// The scene entry points ("artifact", "pair", "overlays", "tome", "cursors", "cards"): JSON request text
// in, one result buffer out; every failure is an error result.
ResultBytes handleSceneRequest(std::string_view entry, std::string_view request);

// ---- Realm interiors ----

// The fields of a realm's environment record that its interior uses; the defaults are those of
// "warped-woods", which a slug without a record gets.
struct InteriorEnvironment {
  std::string stage = "thicket";  // open, hall, cave, vault, thicket, shore, undercroft, street, canopy, hedge
  std::string sky = "none";       // none, dusk, pall, overcast, clearing, moonlit (drawn on the open stage only)
  double interiorWeight = 2.1;
  double air = 0.5;               // haze, 0 .. 1
};

// A realm's tableau in the 1600 x 900 scene box, bottom layer first. Characters stand in `far`,
// `floor` and `near`; `front` covers them.
struct RealmScene {
  std::vector<Stroke> back, far, floor, near, front;
};

// The two old slugs in their current form; every other text unchanged.
std::string canonicalRealmSlug(std::string_view slug);
// The thirteen realms with an interior scene, in catalogue order.
const std::vector<std::string_view>& interiorSceneSlugs();
// The realm whose scene definition a slug draws: its own canonical slug when it has one, else
// "warped-woods".
std::string_view interiorSceneOf(std::string_view slug);
// The tableau of a realm, seeded by "interior-" + the canonical slug; a slug without a scene draws
// "warped-woods"'s composition under its own seed.
RealmScene realmScene(std::string_view slug, const InteriorEnvironment& environment);

// A character's figure in local units: feet at the origin, up is negative y. `hand` is where a
// carried piece sits.
struct FigureDrawing {
  std::vector<Stroke> body, head, limbs, detail;
  double height = 0;
  Point hand;
};
const std::vector<std::string_view>& figureForms();
// An unknown form draws "humanoid".
FigureDrawing figureForm(std::string_view form, double height, Random& g);

// The realm entry points ("realm_scene", "realm_figure"): JSON request text in, one result buffer
// out; every failure is an error result.
ResultBytes handleRealmRequest(std::string_view entry, std::string_view request);

}  // namespace ostmere
