// The cartographer's furniture drawn in pen: the ruled frame, the title block's rules and ornament,
// and the surveyor's working marks. Not entry points: the module offers the "furniture" request only.
#pragma once

#include <vector>

#include "ostmere/geometry.hpp"

namespace ostmere {

// Three hand-ruled rectangles inset from the plate's edges (generator "plate-frame").
std::vector<Stroke> plateFrame();

// The title block's pen work (generator "atlas-title"): the three rules, then the ornament under the
// lettering (a one-pass circle between two short rules), which the page draws at half opacity.
struct AtlasTitleStrokes {
  std::vector<Stroke> rules;
  std::vector<Stroke> ornament;
};
AtlasTitleStrokes atlasTitle();

// The paper panel the title block is lettered on (generator "atlas-cartouche"): a paper fill that hides the
// country beneath, its inked edge along the same line, and a finer rule inside it. Drawn behind the title.
std::vector<Stroke> titleCartouche();

// Pencil circles round some territories' anchors, four guide lines across the plate and one crossed-out
// circle (generator "workings"). `anchors` are the territories' anchors in territory order.
std::vector<Stroke> workings(const std::vector<Point>& anchors);

}  // namespace ostmere
