// The Inner Lands drawings: each inner location's vignette (a small stage of its own round the
// location's point), the inhabitants' figure forms and the map's layers. Light ink on dark paper is the
// caller's business; everything here is one colour. Not entry points: the public header offers the
// requests only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ostmere/geometry.hpp"
#include "ostmere/inner.hpp"

namespace ostmere {

// The design vocabulary of one location's stage, one kind per part (the page's inner stage table).
struct InnerStage {
  std::string ground, horizon, distant, foreground, atmosphere, landmark;
};

// Whether an id is one of innerCentrepieceIds.
bool hasInnerCentrepiece(std::string_view id);
// The side of the centre a landmark kind stands on (-1 left, +1 right; 0 for none).
int innerLandmarkSide(std::string_view kind);

// The vignette centred on `at`: back (horizon, distant, ground, atmosphere), landmark, centrepiece,
// front (foreground). An id without a centrepiece draws nothing; without a stage, the centrepiece
// alone. Unknown kinds draw nothing in their place.
std::vector<Stroke> innerVignette(std::string_view id, const InnerStage* stage, Point at);

// The smallest y offset from `at` among every coordinate of the strokes (the drawing's top, for
// placing a label above it); 0 for an empty drawing.
double innerVignetteTop(const std::vector<Stroke>& strokes, Point at);

// An inhabitant of `height` with its feet at the origin; an unknown form draws nothing.
std::vector<Stroke> innerFigure(std::string_view form, double height, Random& g);

// ---- The Inner Lands map ----

// The map's static drawing: the mirrored land and the far strokes, the inner ladder, and the
// title's two rules with the small mark beneath them (its own path: the page draws it faintly).
struct InnerLandsDrawing {
  std::vector<Stroke> far, ladder, title;
  std::string titleMark;
};
InnerLandsDrawing innerLandsDrawing(const std::vector<Point>& mirroredOutline, Point ladder);

// One location of the location layer, as the page's catalogues and rules describe it.
struct InnerLocationDrawing {
  struct Figure {
    std::string id, form;
    Point at;  // offset from the location's point
    double height = 60;
  };
  std::string id;
  Point at;
  double radius = 150;
  bool open = false, visited = false, staged = false;
  InnerStage stage;
  std::vector<Figure> inhabitants;
};
// Every location in order: an open one's inhabitants, vignette and ring, a closed one's broken ring
// and dash. `parts` picks the scenery (inhabitants and vignettes, which change only with what is open)
// and the rings (which also change with a visit); each keeps its own generators, so drawing the two
// apart gives the same strokes as drawing them together. `tops` receives each location's vignette top
// (0 for a closed one, an empty vignette, or when the scenery is not drawn).
inline constexpr int kInnerScenery = 1, kInnerRings = 2;
std::vector<Stroke> innerLocationLayer(const std::vector<InnerLocationDrawing>& locations, std::vector<double>* tops,
                                       int parts = kInnerScenery | kInnerRings);

}  // namespace ostmere
