// Every glyph reachable by name, for the command-line tool and the page's glyph entry point.
#include <algorithm>
#include <functional>
#include <map>

#include "glyphs/draw.hpp"

namespace ostmere {
using namespace detail;

namespace {
using Draw = std::function<GlyphResult(const GlyphRequest&, Random&)>;

// The glyph is taken by value so its paths can be moved out rather than copied; the leading true
// marks the name as found.
GlyphResult fromGlyph(Glyph g) { return {true, std::move(g.paths), g.sortY}; }
// Bare strokes carry no sort depth of their own, so the caller supplies one; the table passes the
// request's y.
GlyphResult fromStrokes(std::vector<Stroke> s, double sortY) { return {true, std::move(s), sortY}; }

// The glyph function is a template argument, so the lambda captures nothing and one line in the
// table is enough. Only functions taking exactly x, y, size and the generator fit; the rest need a
// lambda that picks their fields from the request.
template <Glyph (*F)(double, double, double, Random&)>
Draw sized() {
  return [](const GlyphRequest& r, Random& g) { return fromGlyph(F(r.x, r.y, r.size, g)); };
}

// Built once, on first use, with keys viewing string literals. Each entry reads just the request
// fields its glyph needs and ignores the others.
const std::map<std::string_view, Draw>& table() {
  static const std::map<std::string_view, Draw> t{
      {"coniferGlyph", sized<coniferGlyph>()},
      {"broadleafGlyph", sized<broadleafGlyph>()},
      {"deadTreeGlyph", sized<deadTreeGlyph>()},
      {"houseGlyph", sized<houseGlyph>()},
      {"towerGlyph", sized<towerGlyph>()},
      {"ruinGlyph", sized<ruinGlyph>()},
      {"duneGlyph", sized<duneGlyph>()},
      {"oddMarkGlyph", sized<oddMarkGlyph>()},
      {"mountainGlyph",
       [](const GlyphRequest& r, Random& g) { return fromGlyph(mountainGlyph(r.x, r.y, r.width, r.height, g)); }},
      {"findingGlyph", [](const GlyphRequest& r, Random& g) { return fromGlyph(findingGlyph(r.x, r.y, r.kind, g)); }},
      {"hamletCluster",
       [](const GlyphRequest& r, Random& g) {
         // The houses' strokes are joined into one list in the order the cluster returns them.
         // Their separate sort depths are dropped, and the whole hamlet sorts at the request's y.
         GlyphResult out{true, {}, r.y};
         for (Glyph& h : hamletCluster({r.x, r.y}, r.radius, r.count, g, r.scale)) append(out.strokes, h.paths);
         return out;
       }},
      {"dashedPath", [](const GlyphRequest& r, Random& g) { return fromStrokes(dashedPath(r.points, g), r.y); }},
      {"riverRibbon",
       [](const GlyphRequest& r, Random& g) { return fromGlyph(riverRibbon(r.points, g, r.width > 0 ? r.width : 2)); }},
      {"shoreRipples", [](const GlyphRequest& r, Random& g) { return fromStrokes(shoreRipples(r.points, g), r.y); }},
      {"landStipple",
       [](const GlyphRequest& r, Random& g) { return fromStrokes(landStipple(r.points, g, r.count), r.y); }},
      {"ladderGlyph",
       [](const GlyphRequest& r, Random& g) {
         return fromStrokes(ladderGlyph({r.x, r.y}, r.size, g), r.y);
       }},
      {"vesselGlyph",
       [](const GlyphRequest& r, Random& g) {
         return fromStrokes(vesselGlyph({r.x, r.y}, r.size, g), r.y);
       }},
      {"exhaustGlyph",
       [](const GlyphRequest& r, Random& g) {
         return fromStrokes(exhaustGlyph({r.x, r.y}, r.size, g), r.y);
       }},
      {"mooringRing",
       [](const GlyphRequest& r, Random& g) {
         return fromStrokes(mooringRing({r.x, r.y}, r.size, g), r.y);
       }},
      {"openBlot",
       [](const GlyphRequest& r, Random& g) {
         // Width and height go in as radii, so a width of 40 gives a blot about 80 across.
         return fromStrokes(openBlot({r.x, r.y}, r.width, r.height, g), r.y);
       }},
      {"portalGlyph", [](const GlyphRequest& r,
                         Random& g) { return fromStrokes(portalGlyph(r.kind, r.x, r.y, r.size, g, r.open), r.y); }},
      {"realmLandmark",
       [](const GlyphRequest& r, Random& g) { return fromGlyph(realmLandmark(r.kind, r.x, r.y, r.size, g)); }},
      {"bookcaseLandmark",
       [](const GlyphRequest& r, Random& g) { return fromGlyph(bookcaseLandmark(r.x, r.y, r.width, r.height, g)); }},
      {"thornLandmark",
       [](const GlyphRequest& r, Random& g) {
         ThornOptions o;
         // A count of zero or less leaves the cane number that ThornOptions starts with.
         if (r.count > 0) o.canes = r.count;
         return fromGlyph(thornLandmark(r.x, r.y, r.size, g, o));
       }},
      {"shardsLandmark", sized<shardsLandmark>()},
      {"fingersLandmark", sized<fingersLandmark>()},
      {"daisLandmark", sized<daisLandmark>()},
      {"fallenBoughLandmark", sized<fallenBoughLandmark>()},
      {"gapRingLandmark", sized<gapRingLandmark>()},
      {"shrineHouseLandmark", sized<shrineHouseLandmark>()},
      {"gateLandmark", sized<gateLandmark>()},
      {"pathLandmark", sized<pathLandmark>()},
      {"leaningStoneLandmark", sized<leaningStoneLandmark>()},
      {"sameTreeRing", sized<sameTreeRing>()},
      {"youngTreeLandmark", sized<youngTreeLandmark>()},
  };
  return t;
}
}  // namespace

GlyphResult drawGlyph(const GlyphRequest& request, Random& g) {
  // An unknown name returns a default result and draws nothing from g. An unknown kind is a
  // different matter: portalGlyph answers it with a stone ring, so that result still has its first
  // field true.
  const auto it = table().find(request.name);
  if (it == table().end()) return {};
  return it->second(request, g);
}

const std::vector<std::string_view>& glyphNames() {
  // The lambda runs once, on the first call. The names come out in the map's sorted order, with
  // bookcaseLandmark first, not in the order the table is written. They are views of the table's
  // own keys, which stay valid because the table is static as well.
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> n;
    for (const auto& [name, draw] : table()) n.push_back(name);
    return n;
  }();
  return names;
}

}  // namespace ostmere
