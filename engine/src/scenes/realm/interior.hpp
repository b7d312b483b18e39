// A realm's interior and its characters' figures, which the realm entry points and the Inner Lands'
// vignettes draw. Not entry points: the public header offers the requests only.
#pragma once

#include <string>
#include <string_view>

#include "ostmere/geometry.hpp"
#include "ostmere/scenes.hpp"

namespace ostmere {

// The fields of a realm's environment record that its interior uses; the defaults are those of
// "warped-woods", which a slug without a record gets.
struct InteriorEnvironment {
  std::string stage = "thicket";  // open, hall, cave, vault, thicket, shore, undercroft, street, canopy, hedge
  std::string sky = "none";       // none, dusk, pall, overcast, clearing, moonlit (drawn on the open stage only)
  double interiorWeight = 2.1;
  double air = 0.5;  // haze, 0 .. 1
};

// A realm's tableau in the 1600 x 900 scene box, bottom layer first. Characters stand in `far`,
// `floor` and `near`; `front` covers them.
struct RealmScene {
  std::vector<Stroke> back, far, floor, near, front;
};

// The older slugs of world/data/realm-slugs.json in their current form; every other text unchanged.
std::string canonicalRealmSlug(std::string_view slug);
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
// An unknown form draws "humanoid".
FigureDrawing figureForm(std::string_view form, double height, Random& g);

}  // namespace ostmere
