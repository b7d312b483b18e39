// The "place" entry: which drawing, who stands in it and which reader walks it, answered in one buffer.
#include <cmath>

#include <nlohmann/json.hpp>

#include "boundary/bucketed_paths.hpp"
#include "boundary/entries.hpp"
#include "boundary/request_fields.hpp"
#include "scenes/places/drawers.hpp"

namespace ostmere {
namespace {
using detail::json;
using detail::listOf;
using detail::num;
using detail::pointOf;
using detail::str;

// The largest resident a place would stand; beyond it a figure is not drawn rather than drawn huge.
constexpr double kMaxHeight = 400;
// The limit applies to the raw list, before unusable entries are dropped, so 65 entries refuse the
// whole request even if some of them would draw nothing.
constexpr std::size_t kMaxResidents = 64;
}  // namespace

// A JSON request naming the drawing (`kind` "deck", "moon", "castle", "surface" with `id` and `character`, or
// "none"), the `residents` to stand in it and the `reader` ("astronaut", "cat" or none). The answer: the
// drawing bucketed, the residents bucketed, then the reader's strokes as drawn.
ResultBytes entry::place(const json& j) {
  const std::string kind = str(j, "kind");
  std::vector<Stroke> drawing;
  if (kind == "deck")
    drawing = ghostShipDeck();
  else if (kind == "moon")
    drawing = moonCountry();
  else if (kind == "castle")
    drawing = castleInside();
  else if (kind == "surface")
    drawing = planetSurface(str(j, "id"), str(j, "character"));
  else if (kind != "none")
    return errorResult("unknown kind \"" + kind + "\"");

  std::vector<Stroke> figures;
  const json& residents = listOf(j, "residents");
  if (residents.size() > kMaxResidents) return errorResult("too many residents");
  for (const json& r : residents) {
    if (!r.is_object()) continue;
    ResidentFigure figure;
    figure.id = str(r, "id");
    figure.at = pointOf(r.value("at", json()));
    figure.height = num(r, "height", 34);
    figure.facing = num(r, "facing", -1);
    figure.cape = detail::boolean(r, "cape", false);
    if (!std::isfinite(figure.at.x) || !std::isfinite(figure.at.y) || !std::isfinite(figure.height) ||
        figure.height <= 0 || figure.height > kMaxHeight)
      continue;
    const std::vector<Stroke> strokes = residentFigure(figure);
    figures.insert(figures.end(), strokes.begin(), strokes.end());
  }

  const std::string reader = str(j, "reader");
  std::vector<Stroke> readerStrokes;
  if (reader == "astronaut")
    readerStrokes = astronautFigure();
  else if (reader == "cat")
    readerStrokes = catFigure();

  ResultWriter w;
  writeBucketedPaths(w, drawing, 1, 1);
  writeBucketedPaths(w, figures, 1, 1);
  w.strokes(readerStrokes);
  return w.finish();
}

}  // namespace ostmere
