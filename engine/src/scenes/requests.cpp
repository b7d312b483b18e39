// The scene drawings' entries' handlers: a JSON request names what to draw (forms, positions, flags from
// the page's catalogues); the answer is one result buffer the page decodes once.
#include <algorithm>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "ostmere/bucket.hpp"
#include "scenes/drawers.hpp"
#include "ostmere/terrain.hpp"
#include "boundary/bucketed_paths.hpp"
#include "boundary/entries.hpp"
#include "boundary/request_fields.hpp"

namespace ostmere {
namespace {
using nlohmann::json;

using detail::listOf;
using detail::num;
using detail::pointOf;
using detail::str;

int count(double v, int lo, int hi) {
  if (!std::isfinite(v)) return lo;
  return static_cast<int>(std::clamp(std::floor(v), static_cast<double>(lo), static_cast<double>(hi)));
}
// Entries that aren't objects are dropped, so the result can be shorter than the list. A finding
// without "at" is kept, with pointOf given a JSON null.
std::vector<OverlayFinding> findingsOf(const json& list) {
  std::vector<OverlayFinding> out;
  for (const json& f : list)
    if (f.is_object()) out.push_back({str(f, "id"), str(f, "kind"), pointOf(f.value("at", json()))});
  return out;
}

// The largest count any artifact drawing accepts; the catalogue's artifacts have at most six.
constexpr int kMaxPieces = 64;

}  // namespace

ResultBytes entry::artifact(const json& j) {
  const std::string mode = str(j, "mode"), form = str(j, "form");
  const int n = count(num(j, "count", 1), 0, kMaxPieces);
  const double size = num(j, "size", 34);
  // Checked before anything is drawn, so a bad size yields an error result and no partly written
  // buffer.
  if (!std::isfinite(size)) return errorResult("size must be a number");
  // One generator, seeded from the hash of "key", is handed to whichever drawing the mode selects.
  Random g = seededRandom(hashString(str(j, "key")));
  std::vector<Stroke> strokes;
  if (mode == "piece") {
    // The index may go down to -1 while the piece count stops at 0. It is bounded by kMaxPieces,
    // not by n, so an index above n reaches pieceDrawing unchanged.
    strokes = pieceDrawing(form, count(num(j, "index", 0), -1, kMaxPieces), n, size, g);
  } else if (mode == "whole") {
    strokes = wholeDrawing(form, n, size, g);
  } else if (mode == "partial") {
    // Non-numbers are skipped; the rest keep their order and duplicates. For example, [2.7, "x",
    // 2, -5] becomes 2, 2, -1.
    std::vector<int> held;
    for (const json& h : listOf(j, "held"))
      if (h.is_number()) held.push_back(count(h.get<double>(), -1, kMaxPieces));
    strokes = partialDrawing(form, n, size, held, g);
  } else {
    return errorResult("unknown mode \"" + mode + "\"");
  }
  ResultWriter w;
  writeBucketedPaths(w, strokes, num(j, "weight", 1), num(j, "tone", 1));
  return w.finish();
}

// Two whole artifacts and the ring they lie in, from one generator seeded by `key`. The artifacts
// come back as buckets at the pair's share of the caller's weight and tone; the ring, spokes and
// centre circle as bare paths, which the page strokes at their own widths.
ResultBytes entry::pair(const json& j) {
  const double size = num(j, "size", pairDefaultSize), radius = num(j, "radius", pairDefaultRadius);
  if (!std::isfinite(size) || !std::isfinite(radius)) return errorResult("size and radius must be numbers");
  auto artifactOf = [&j](const char* field) {
    // A missing or non-object field reads from this empty object, so the artifact falls back to a
    // count of 1. Being a named constant, it lets the reference bind to either branch without
    // copying JSON.
    static const json none = json::object();
    const auto it = j.find(field);
    const json& a = it != j.end() && it->is_object() ? *it : none;
    return PairArtifact{str(a, "form"), count(num(a, "count", 1), 0, kMaxPieces)};
  };
  // Both artifacts and the ring draw from this generator inside pairDrawing. The artifactOf calls
  // don't touch it, so the order in which the arguments are evaluated can't change the drawing.
  Random g = seededRandom(hashString(str(j, "key")));
  const PairStrokes drawn =
      pairDrawing(artifactOf("first"), artifactOf("second"), size, radius, detail::boolean(j, "closed", false), g);
  const double weight = num(j, "weight", 1) * pairArtifactWidth, tone = num(j, "tone", 1) * pairArtifactOpacity;
  ResultWriter w;
  writeBucketedPaths(w, drawn.first, weight, tone);
  writeBucketedPaths(w, drawn.second, weight, tone);
  w.texts(drawn.ring);
  w.texts(drawn.spokes);
  w.texts(drawn.hub);
  return w.finish();
}

// Writes eight optional sections in a fixed order, each preceded by a flag saying whether its data
// follows. The reader must take them in the same order. A request holding only "ship": true yields
// seven false flags, then a true one and the two ship drawings.
ResultBytes entry::overlays(const json& j) {
  // The plate style's look unless the caller says otherwise.
  const double weight = num(j, "weight", 1), tone = num(j, "tone", 0.96);
  ResultWriter w;
  // Presence alone decides here: an empty "findings" list still raises the flag and writes a
  // bucket section. "found", "revealed" and "pieces" work the same way.
  const bool marks = j.contains("findings");
  w.flag(marks);
  if (marks) writeBucketedPaths(w, findingMarks(findingsOf(listOf(j, "findings"))), weight, tone);
  const bool found = j.contains("found");
  w.flag(found);
  if (found) w.texts(foundRings(findingsOf(listOf(j, "found"))));
  const bool pulse = detail::boolean(j, "pulse", false);
  w.flag(pulse);
  if (pulse) w.text(foundPulsePath());
  const auto portals = j.find("portals");
  // Unlike the list sections, this one needs an object; "portals": null writes a false flag.
  const bool hasPortals = portals != j.end() && portals->is_object();
  w.flag(hasPortals);
  if (hasPortals) {
    std::vector<OverlayPortal> list;
    for (const json& p : listOf(*portals, "portals"))
      if (p.is_object())
        list.push_back({str(p, "id"), str(p, "form"), pointOf(p.value("at", json())), str(p, "layer")});
    std::vector<std::string> granted;
    for (const json& id : listOf(*portals, "granted"))
      if (id.is_string()) granted.push_back(id.get<std::string>());
    PortalLayers layers = portalDrawings(list, granted);
    writeBucketedPaths(w, layers.mid, weight, tone);
    writeBucketedPaths(w, layers.near, weight, tone);
  }
  const bool revealed = j.contains("revealed");
  w.flag(revealed);
  if (revealed) {
    std::vector<std::pair<std::string, std::string>> completed;
    for (const json& a : listOf(j, "revealed"))
      if (a.is_object()) completed.emplace_back(str(a, "id"), str(a, "realmSlug"));
    writeBucketedPaths(w, revealedDrawings(completed), weight, tone);
  }
  const bool ground = j.contains("pieces");
  w.flag(ground);
  if (ground) {
    std::vector<OverlayPiece> list;
    for (const json& p : listOf(j, "pieces"))
      if (p.is_object())
        list.push_back({str(p, "id"), str(p, "form"), count(num(p, "count", 1), 0, kMaxPieces),
                        count(num(p, "index", 0), -1, kMaxPieces), pointOf(p.value("at", json()))});
    writeBucketedPaths(w, groundPieces(list), weight, tone);
  }
  const auto worm = j.find("wormhole");
  const bool hasWorm = worm != j.end() && worm->is_object();
  w.flag(hasWorm);
  if (hasWorm) {
    std::vector<Point> outline;
    // No entry is filtered out, so the outline keeps one point per listed item.
    for (const json& p : listOf(*worm, "outline")) outline.push_back(pointOf(p));
    // The world's own coast stands in only when "outline" is absent. An outline given as an empty
    // list is passed on empty.
    if (!worm->contains("outline")) {
      Random coastSeed = seededRandom(kWorldSeed);
      outline = buildCoast(coastSeed);
    }
    const Point at = wormholeAt(outline, num(*worm, "step", 0), pointOf(worm->value("ladder", json())));
    w.number(at.x);
    w.number(at.y);
    w.strokes(wormholeDrawing());  // its own colours and looks: no plate weighting
  }
  const bool ship = detail::boolean(j, "ship", false);
  w.flag(ship);
  if (ship) {
    writeBucketedPaths(w, shipMark(), weight, tone);
    writeBucketedPaths(w, shipFull(), weight, tone);
  }
  return w.finish();
}

ResultBytes entry::tome(const json&) {
  const TomeCover cover = tomeCover();
  ResultWriter w;
  // The line count goes first so the reader knows where the width, opacity and path triples end
  // and the blot begins. Two lines make eight values: the count, six for the lines, and the blot.
  w.number(static_cast<double>(cover.lines.size()));
  for (const Stroke& s : cover.lines) {
    w.number(s.w);
    w.number(s.o);
    w.text(s.d);
  }
  w.text(cover.blot);
  return w.finish();
}

ResultBytes entry::cursors(const json&) {
  const EyeShape eye = eyeCursor();
  const QuillShape quill = quillCursor();
  const GhostShape ghost = ghostCursor();
  // Nothing in the buffer names the shapes, so this write order is the layout: eye, quill, ghost.
  // The barbs go out as a list, the other parts as single texts.
  ResultWriter w;
  w.text(eye.almond);
  w.text(eye.lid);
  w.text(eye.lashes);
  w.texts(quill.barbs);
  w.text(quill.shaft);
  w.text(quill.nib);
  w.text(quill.nibBack);
  w.text(ghost.body);
  w.text(ghost.upperLid);
  w.text(ghost.lowerLid);
  w.text(ghost.wisp);
  return w.finish();
}

ResultBytes entry::cards(const json& j) {
  const std::string id = str(j, "id");
  ResultWriter w;
  w.text(stitchedEdge(id));
  // Weight and tone are fixed at 1; the request's own "weight" and "tone" aren't read here.
  writeBucketedPaths(w, findingPicture(id, str(j, "kind")), 1, 1);
  w.text(waxSeal(id));
  w.text(waxSealMark());
  return w.finish();
}

}  // namespace ostmere
