// The sky's entries' handlers: the sky table and the pass as JSON in; the sheet out already
// bucketed (far and mid) and tiled (near and micro), with the named marks.
#include <algorithm>
#include <chrono>
#include <cmath>

#include "boundary/bucketed_paths.hpp"
#include "boundary/entries.hpp"
#include "boundary/request_fields.hpp"
#include "glyphs/drawers.hpp"
#include "scenes/sky/scene.hpp"

namespace ostmere {

namespace {
using namespace detail;

SkyOptions optionsOf(const json& j) {
  SkyOptions o;
  // Counts grow with density; an absurd one would exhaust memory, so it is held to a sane range.
  const double density = num(j, "density", 1);
  o.density = std::isfinite(density) ? std::clamp(density, 0.0, 4.0) : 1;
  o.detailPass = !(j.contains("detailPass") && j["detailPass"].is_boolean() && !j["detailPass"].get<bool>());
  if (const auto it = j.find("mooring"); it != j.end()) o.mooring = pointOf(*it);
  if (const auto it = j.find("silkyWay"); it != j.end() && it->is_object()) o.spine = pointList(*it, "spine");
  for (const json& b : listOf(j, "bodies")) {
    if (!b.is_object() || str(b, "id").empty()) continue;
    const double r = num(b, "r", 0);
    o.bodies.push_back({str(b, "id"), str(b, "kind"), str(b, "name"), b.contains("at") ? pointOf(b["at"]) : Point{},
                        std::isfinite(r) ? std::clamp(r, 0.0, 4000.0) : 0, str(b, "character")});
  }
  for (const json& l : listOf(j, "links"))
    if (l.is_object()) o.links.push_back({str(l, "from"), str(l, "to"), str(l, "kind")});
  for (const json& c : listOf(j, "curiosities"))
    if (c.is_object() && !str(c, "id").empty())
      o.curiosities.push_back(
          {str(c, "id"), c.contains("at") ? pointOf(c["at"]) : Point{}, str(c, "form"), str(c, "layer", "mid")});
  return o;
}

}  // namespace

// Parsing is told not to throw. Bad text yields a discarded value, which is not an object, so it
// ends in the default options.
SkyOptions skyOptionsFromJson(std::string_view text) {
  const json j = json::parse(text.begin(), text.end(), nullptr, false);
  return j.is_object() ? optionsOf(j) : SkyOptions{};
}

ResultBytes entry::sky(const json& j) {
  const SkyOptions options = optionsOf(j);
  const double weight = num(j, "weight", 1), tone = num(j, "tone", 1);
  const auto started = std::chrono::steady_clock::now();
  const SkyScene scene = skyScene(options);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  ResultWriter w;
  writeKeyedBuckets(w, occludersFirst(bucketStrokes(scene.far, weight, tone)));
  writeKeyedBuckets(w, occludersFirst(bucketStrokes(scene.mid, weight, tone)));
  writeTiles(w, scene.nearTiles, weight, tone);
  writeTiles(w, scene.microTiles, weight, tone);
  w.number(static_cast<double>(scene.marks.size()));
  for (const SkyMark& m : scene.marks) {
    w.text(m.id);
    w.text(m.name);
    w.number(m.at.x);
    w.number(m.at.y);
  }
  w.number(scene.cost);
  w.flag(scene.detail);
  w.text(boolean(j, "digest", false) ? strokeDigest(allStrokes(scene)) : std::string());
  w.number(ms);
  return w.finish();
}

// The climb's and the sky's figures (ladder, vessel, exhaust), each glyph of the list {name, size, key} drawn
// about (0, 0) and bucketed with the request's weight and tone.
ResultBytes entry::skyGlyphs(const json& j) {
  const double weight = num(j, "weight", 1), tone = num(j, "tone", 1);
  const json& list = listOf(j, "glyphs");
  ResultWriter w;
  w.number(static_cast<double>(list.size()));
  for (const json& item : list) {
    GlyphRequest r;
    r.name = item.is_object() ? str(item, "name") : std::string();
    const double size = item.is_object() ? num(item, "size", 10) : 10;
    r.size = std::isfinite(size) ? std::clamp(size, 0.0, 10000.0) : 10;
    Random g = seededRandom(hashString(item.is_object() ? str(item, "key") : std::string()));
    const GlyphResult out = drawGlyph(r, g);
    if (!out.ok) return errorResult("unknown name \"" + r.name + "\"");
    writeKeyedBuckets(w, occludersFirst(bucketStrokes(out.strokes, weight, tone)));
  }
  return w.finish();
}

}  // namespace ostmere
