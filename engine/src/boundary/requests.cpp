// The core entries' handlers (generator, hashes, coordinates, builders, glyphs, terrain, the sample
// kernel): a JSON request in, one result buffer out, the same code for both builds.
#include <cmath>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "ostmere/ostmere.hpp"
#include "boundary/entries.hpp"
#include "boundary/limits.hpp"
#include "boundary/request_fields.hpp"

namespace ostmere {

namespace {
using nlohmann::json;

using detail::boolean;
using detail::num;
using detail::pointList;
using detail::str;
using detail::toUint32;

// A generator from "key" (hashed) or "seed" (a number).
Random generatorOf(const json& j, double defaultSeed = 0) {
  // A string "key" wins over "seed", even when it is empty; a key of any other type is ignored and
  // the seed is read. The seed wraps as JavaScript's ToUint32 does, so -1 becomes 4294967295 and
  // 1.9 becomes 1.
  const auto key = j.find("key");
  if (key != j.end() && key->is_string()) return seededRandom(hashString(key->get<std::string>()));
  return seededRandom(toUint32(num(j, "seed", defaultSeed)));
}
// JSON has no way to write infinity or NaN, so those arrive as strings. Other strings go to
// strtod, which reads the leading number and gives 0 when there is none: "12px" is 12 and "abc" is
// 0. Values that are neither number nor string become NaN.
double valueOf(const json& v) {
  if (v.is_number()) return v.get<double>();
  if (v.is_string()) {
    const std::string s = v.get<std::string>();
    if (s == "Infinity") return INFINITY;
    if (s == "-Infinity") return -INFINITY;
    if (s == "NaN") return NAN;
    return std::strtod(s.c_str(), nullptr);
  }
  return NAN;
}

}  // namespace

ResultBytes entry::random(const json& j) {
  Random g = generatorOf(j);
  // Clamped while still a double, so the cast cannot overflow: -3 gives no draws, 2.7 gives two.
  const int count = static_cast<int>(std::clamp(num(j, "count", 1), 0.0, 1e6));
  ResultWriter w;
  w.number(count);
  for (int i = 0; i < count; ++i) w.number(g());
  return w.finish();
}

ResultBytes entry::hash(const json& j) {
  ResultWriter w;
  const auto it = j.find("texts");
  // Returning early is fine here, since the writer's destructor frees its buffer.
  if (it == j.end() || !it->is_array()) return errorResult("texts must be a list");
  w.number(static_cast<double>(it->size()));
  // An entry that is not a string still writes a 0, so hash i in the result stays the hash of text
  // i.
  for (const json& t : *it) w.number(t.is_string() ? hashString(t.get<std::string>()) : 0);
  return w.finish();
}

ResultBytes entry::format(const json& j) {
  ResultWriter w;
  const auto it = j.find("values");
  if (it == j.end() || !it->is_array()) return errorResult("values must be a list");
  w.number(static_cast<double>(it->size()));
  for (const json& v : *it) w.text(formatCoord(valueOf(v)));
  return w.finish();
}

namespace {

HatchOptions hatchOptions(const json& o) {
  HatchOptions h;
  h.angle = detail::finiteField(o, "angle", h.angle);
  h.spacing = detail::stepField(o, "spacing", h.spacing);
  h.jitter = detail::boundedField(o, "jitter", h.jitter, detail::kMaxExtent);
  h.skip = num(o, "skip", h.skip);
  // A run length that is not positive would walk backwards along its line for ever.
  if (o.contains("maxLength") && o["maxLength"].is_number())
    h.maxLength = std::max(detail::kMinStep, detail::finiteField(o, "maxLength", detail::kMinStep));
  return h;
}

// Rows of a hatch and the runs each row may split into, against the point budget; the edge tests of
// every row against the work budget.
bool hatchFits(const std::vector<Point>& polygon, const HatchOptions& h) {
  if (polygon.size() < 3 || !(h.spacing > 0)) return true;
  // The diagonal bounds the polygon's width at any hatch angle. For a 300 by 400 rectangle with
  // spacing 5 it is 500, so 101 rows; maxLength 20 allows about 56.6 runs a row, and with four
  // corners the estimate is 101 * 3 * 56.6 * 2, some 34,300 points, well within budget.
  const double extent = detail::extentOf(polygon);
  const double rows = extent / h.spacing + 1;
  const double runs = h.maxLength ? extent / std::max(*h.maxLength * 0.45, h.spacing * 0.5) + 1 : 1;
  const double n = static_cast<double>(polygon.size());
  return detail::withinBudget(rows * (n / 2 + 1) * runs * 2) && detail::withinWork(rows * n);
}

// A length the page passes (a radius, a width, a jitter): finite and within a drawing's extent.
double lengthField(const json& j, const char* key, double fallback) {
  // The sign is kept: 25000 is cut to 10000, but -5 stays -5.
  return detail::boundedField(j, key, fallback, detail::kMaxExtent);
}

}  // namespace

ResultBytes entry::builder(const json& j) {
  const std::string op = str(j, "op");
  Random g = generatorOf(j);
  // Every coordinate and length is held to the bounds a drawing lives in before any builder walks it.
  const std::vector<Point> pts = detail::boundedPoints(pointList(j, "points"));
  // Anything but an object reads as an empty one, so every option falls back to its default. Blob,
  // sketch and hatch settings come from here; the other ops read their fields from the request
  // itself, as does a blob's radius.
  const json options = j.contains("options") && j["options"].is_object() ? j["options"] : json::object();
  const bool closed = boolean(j, "closed", false);
  double cx = 0, cy = 0;
  if (const auto c = j.find("centre"); c != j.end() && c->is_array() && c->size() >= 2) {
    // valueOf lets a centre hold numbers as strings, and bounding then turns NaN or infinity into
    // 0, so ["12", "Infinity"] is (12, 0).
    const Point centre = detail::boundedPoints({{valueOf((*c)[0]), valueOf((*c)[1])}}).front();
    cx = centre.x;
    cy = centre.y;
  }
  ResultWriter w;
  const std::string over = op + ": " + detail::overBudget();
  if (op == "resample") {
    // The estimate must use the floored step. A line of two points 1000 long with step 0.001 is
    // walked at 0.05, giving 20,004 points, which fits.
    const double step = detail::stepField(j, "step", 1);
    if (!detail::withinBudget(detail::resampledPoints(pts, step))) return errorResult(over);
    w.points(resample(pts, step));
  } else if (op == "jitterPoints") {
    w.points(jitterPoints(pts, g, lengthField(j, "jitter", 0)));
  } else if (op == "scatterInPolygon") {
    const int count = detail::countField(j, "count", 0, 0, detail::kMaxCount);
    // Up to fourteen tries a point, each tested against every edge.
    if (!detail::withinWork(14.0 * count * static_cast<double>(pts.size()))) return errorResult(over);
    // With 200,000 points asked for, a polygon of 100 corners costs 2.8e8 tests and passes; one of
    // 200 costs 5.6e8 and is refused above.
    w.points(scatterInPolygon(pts, g, count));
  } else if (op == "blobOutline" || op == "blobPath") {
    BlobOptions b;
    b.points = detail::countField(options, "points", b.points, 0, detail::kMaxOutlinePoints);
    b.roughness = detail::boundedField(options, "roughness", b.roughness, 100);
    b.squash = detail::boundedField(options, "squash", b.squash, 100);
    // Both ops draw the same ring from the same generator, so blobPath is the smoothed form of
    // what blobOutline returns for an equal request.
    const auto ring = blobOutline(cx, cy, lengthField(j, "radius", 10), g, b);
    if (op == "blobOutline")
      w.points(ring);
    else
      w.texts({smoothPath(ring, true)});
  } else if (op == "smoothPath") {
    // A single path still goes out as a list of one, so path ops share one result layout.
    w.texts({smoothPath(pts, closed)});
  } else if (op == "polylinePath") {
    w.texts({polylinePath(pts, g, lengthField(j, "jitter", 0), closed)});
  } else if (op == "curveStroke" || op == "lineStroke") {
    const double width = lengthField(j, "width", 1), opacity = num(j, "opacity", 1),
                 amount = lengthField(j, "jitter", 0);
    const Stroke s = op == "curveStroke" ? curveStroke(pts, g, width, opacity, amount, closed)
                                         : lineStroke(pts, g, width, opacity, amount, closed);
    // Only the path text is returned; the stroke's width and opacity are not written.
    w.texts({s.d});
  } else if (op == "sketchStroke") {
    SketchOptions s;
    s.jitter = lengthField(options, "jitter", s.jitter);
    s.step = detail::stepField(options, "step", s.step);
    s.passes = detail::countField(options, "passes", s.passes, 1, detail::kMaxPasses);
    s.passSpread = lengthField(options, "passSpread", s.passSpread);
    s.overshoot = lengthField(options, "overshoot", s.overshoot);
    s.closed = boolean(options, "closed", s.closed);
    if (!detail::withinBudget(detail::resampledPoints(pts, s.step) * s.passes)) return errorResult(over);
    w.texts(sketchStroke(pts, g, s));
  } else if (op == "taperedStroke") {
    // Resampled every 7 units before it is drawn.
    if (!detail::withinBudget(detail::resampledPoints(pts, 7))) return errorResult(over);
    w.texts({taperedStroke(pts, g, lengthField(j, "startWidth", 1), lengthField(j, "endWidth", 1),
                           lengthField(j, "jitter", 0.6))});
  } else if (op == "hatchFill") {
    const HatchOptions h = hatchOptions(options);
    // Checked on the options already floored, and before hatchFill starts walking rows.
    if (!hatchFits(pts, h)) return errorResult(over);
    w.texts(hatchFill(pts, g, h));
  } else if (op == "scribbleCircle") {
    w.texts(scribbleCircle(cx, cy, lengthField(j, "radius", 10), g,
                           detail::countField(j, "passes", 2, 0, detail::kMaxPasses)));
  } else {
    return errorResult("unknown op \"" + op + "\"");
  }
  return w.finish();
}

ResultBytes entry::glyph(const json& j) {
  GlyphRequest r;
  r.name = str(j, "name");
  r.x = detail::boundedField(j, "x", 0, detail::kMaxCoordinate);
  r.y = detail::boundedField(j, "y", 0, detail::kMaxCoordinate);
  r.size = detail::boundedField(j, "size", r.size, detail::kMaxExtent);
  r.width = detail::boundedField(j, "width", 0, detail::kMaxExtent);
  r.height = detail::boundedField(j, "height", 0, detail::kMaxExtent);
  r.kind = str(j, "kind");
  r.open = boolean(j, "open", false);
  r.count = detail::countField(j, "count", 0, 0, detail::kMaxGlyphCount);
  r.radius = detail::boundedField(j, "radius", 0, detail::kMaxExtent);
  r.scale = detail::boundedField(j, "scale", 1, 100);
  // Bounded corners can still make a long line, as one leg may reach about 2.83 million units. The
  // total is therefore checked before drawing, and the negated comparison also refuses NaN.
  r.points = detail::boundedPoints(pointList(j, "points"));
  // Ribbons and stipples walk their line in steps of a unit or so.
  if (!(detail::polylineLength(r.points) <= 4 * detail::kMaxCoordinate)) return errorResult(detail::overBudget());
  Random g = generatorOf(j);
  const GlyphResult out = drawGlyph(r, g);
  if (!out.ok) return errorResult("unknown name \"" + r.name + "\"");
  ResultWriter w;
  // The sort position comes before the strokes, and a reader must take them in that order.
  w.number(out.sortY);
  w.strokes(out.strokes);
  return w.finish();
}

ResultBytes entry::terrain(const json& j) {
  Random g = seededRandom(toUint32(num(j, "seed", kWorldSeed)));
  // Built once and shared by all points. The coast entry seeds its generator the same way.
  const Coast coast(buildCoast(g));
  std::vector<RealmInfluence> realms;
  if (const auto it = j.find("realms"); it != j.end() && it->is_array())
    for (const json& r : *it) realms.push_back({str(r, "slug"), str(r, "biome"), num(r, "influence", 0)});
  const auto pts = pointList(j, "points");
  ResultWriter w;
  // Counts the points kept, not those sent: pointList drops malformed entries, so a caller
  // matching results by position must send only valid points.
  w.number(static_cast<double>(pts.size()));
  for (const Point& p : pts) {
    const double coastDist = coast.coastDistance(p);
    const double river = riverDistance(p);
    const auto forest = forestAt(p);
    const Water* water = waterAt(p);
    const OpenLand* open = openLandAt(p);
    // Thirteen values follow for each point, in a fixed order that the reader depends on. Where no
    // forest, water or open land is found, an empty text or a zero holds the place, so the layout
    // never shifts.
    w.flag(coast.onLand(p));
    w.number(coastDist);
    w.number(ridgeHeight(p));
    w.number(river);
    w.number(fieldDensity(p));
    w.flag(inVoid(p));
    w.number(settlementScore(p, coastDist, river));
    w.text(biomeAt(p, coastDist));
    w.text(countrysideBiome(p, coast, realms));
    w.text(forest ? forest->forest->id : "");
    w.number(forest ? forest->density : 0);
    w.text(water ? water->id : "");
    w.text(open ? open->id : "");
  }
  return w.finish();
}

ResultBytes entry::coast(const json& j) {
  Random g = seededRandom(toUint32(num(j, "seed", kWorldSeed)));
  ResultWriter w;
  w.points(buildCoast(g));
  return w.finish();
}

ResultBytes entry::geography(const json&) {
  ResultWriter w;
  // Three lists follow one another, each led by its length, so a reader can find where the next
  // begins.
  w.number(static_cast<double>(realmSeats().size()));
  for (const RealmSeat& s : realmSeats()) {
    w.text(s.slug);
    w.number(s.seat.x);
    w.number(s.seat.y);
  }
  w.number(static_cast<double>(realmLinks().size()));
  for (const RealmLink& l : realmLinks()) {
    w.text(l.from);
    w.text(l.to);
    w.text(l.linkClass);
    w.text(l.key());
  }
  w.number(static_cast<double>(voids().size()));
  for (const VoidCircle& v : voids()) {
    w.number(v.x);
    w.number(v.y);
    w.number(v.r);
  }
  return w.finish();
}

ResultBytes entry::sample(const json& j) {
  ResultWriter w;
  // The benchmark kernel draws 60,000; five million strokes would take gigabytes and minutes.
  const int count = detail::countField(j, "count", 0, 0, 100'000);
  // strokes() writes the list's length itself. A count of 250,000 is lowered to 100,000 without an
  // error, so that length is the one to trust.
  w.strokes(sampleStrokes(toUint32(num(j, "seed", 0)), count));
  return w.finish();
}

}  // namespace ostmere
