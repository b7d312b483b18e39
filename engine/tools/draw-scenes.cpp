// ostmere-draw's scene commands: artifacts whole and in pieces, survey corrections, plate overlays,
// the tome's cover, the cursors and the card drawings, each to standalone SVG.
//
//   ostmere-draw artifact FORM [--count N] [--size S] [--key TEXT] -o FILE
//   ostmere-draw pair KEY-ID -o FILE     the key's two artifacts lying together, open and closed
//   ostmere-draw scenes -o DIR     every artifact of the catalogue and every other scene drawing
//   ostmere-draw realms -o DIR     every realm interior with its characters, and every figure form
#include "draw-scenes.hpp"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "ostmere/bucket.hpp"
#include "ostmere/ostmere.hpp"
#include "ostmere/scenes.hpp"
#include "boundary/bucketed_paths.hpp"
#include "scenes/drawers.hpp"
#include "scenes/realm/interior.hpp"
#include "svg.hpp"
#include "world-files.hpp"

namespace ostmere::tools {
namespace {
using nlohmann::json;
namespace fs = std::filesystem;

// Gives false when the file cannot be opened, for instance when its directory does not exist, so
// callers that write into a directory create it first.
bool writeFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

std::string body(const std::vector<Stroke>& strokes) {
  std::ostringstream out;
  // Two passes over the same list: paper shapes first, ink after, each pass keeping the given
  // order. An occluder thus never hides ink of its own list, only what an earlier call has drawn.
  for (const Stroke& s : strokes)
    if (s.occlude) svgStroke(out, s);
  for (const Stroke& s : strokes)
    if (!s.occlude) svgStroke(out, s);
  return out.str();
}

// Strokes are expected around their own origin and moved to (x, y). The caption sits at that same
// origin, which is why callers that want a label below a drawing make a second call with no
// strokes and a lower y.
std::string group(const std::vector<Stroke>& strokes, double x, double y, const std::string& caption = {}) {
  std::ostringstream out;
  out << "<g transform=\"translate(" << x << ' ' << y << ")\">\n" << body(strokes);
  if (!caption.empty())
    out << "<text x=\"0\" y=\"0\" font-family=\"monospace\" font-size=\"9\" text-anchor=\"middle\" fill=\"#6B6459\">"
        << caption << "</text>\n";
  out << "</g>\n";
  return out.str();
}

// One sheet per form: the whole artifact, half the pieces held, and every piece alone, framed by
// the piece's own origin cross.
std::string artifactSheet(std::string_view form, int count, double size, const std::string& key,
                          const std::string& title) {
  std::ostringstream out;
  // Each column is a square 1.9 times the artifact's size, so a size of 150 gives cells of 285
  // with the drawing in the middle.
  const double cell = size * 1.9;
  Random g1 = seededRandom(hashString(key + "-whole"));
  out << group(wholeDrawing(form, count, size, g1), cell / 2, cell / 2);
  out << group({}, cell / 2, cell - 6, "whole");
  std::vector<int> held;
  // Every second piece counting from 0: five pieces give 0, 2 and 4.
  for (int i = 0; i < count; i += 2) held.push_back(i);
  // The same seed text as for the whole, in a new generator. Reusing g1 would continue its
  // sequence, and the partial drawing would no longer start from the same random numbers as the
  // whole beside it.
  Random g2 = seededRandom(hashString(key + "-whole"));
  out << group(partialDrawing(form, count, size, held, g2), cell * 1.5, cell / 2);
  out << group({}, cell * 1.5, cell - 6, "partial (even held)");
  for (int i = 0; i < count; ++i) {
    // Seeds number the pieces from 1 while the drawing call and the caption count from 0, so piece
    // 0 uses the key with "-1" at its end. Changing either side alters the drawn pieces or their
    // labels.
    Random g = seededRandom(hashString(key + "-" + std::to_string(i + 1)));
    // The first two columns are taken by the whole and the partial. With cells of 285, piece 0 is
    // centred at 712.5.
    const double x = cell * (2.5 + i), y = cell / 2;
    // The cross marks the piece's origin and is drawn first, so the piece lies on top of it.
    std::vector<Stroke> cross{Stroke{"M -4 0 L 4 0 M 0 -4 L 0 4", 0.4, 0.5}};
    out << group(cross, x, y) << group(pieceDrawing(form, i, count, size, g), x, y);
    out << group({}, x, cell - 6, "piece " + std::to_string(i));
  }
  std::ostringstream doc;
  // Two fixed columns plus one for each piece, and 14 more below for the title: four pieces at
  // size 150 make 1710 by 299.
  const double w = cell * (2 + count), h = cell + 14;
  doc << "<text x=\"8\" y=\"" << h - 2 << "\" font-family=\"monospace\" font-size=\"10\" fill=\"" << palette().ink
      << "\">" << title << "</text>\n";
  return svgDocument({0, 0, w, h}, out.str() + doc.str());
}

// An artifact as the sheets need it; count is not read from its record but tallied from the pieces
// table.
struct CatalogueArtifact {
  std::string id, form, realmSlug;
  int count = 0;
};

std::vector<CatalogueArtifact> catalogue() {
  std::vector<CatalogueArtifact> out;
  const json arts = world::data("artifacts.json"), pieces = world::data("pieces.json");
  // Without both tables there is nothing to draw, and the sheets that go through the catalogue
  // simply come out without artifacts.
  if (!arts.is_array() || !pieces.is_array()) return out;
  for (const json& a : arts) {
    CatalogueArtifact c{a.value("id", ""), a.value("form", ""), a.value("realmSlug", ""), 0};
    // An artifact no piece refers to stays in the list with a count of 0.
    for (const json& p : pieces)
      if (p.value("artifactId", "") == c.id) ++c.count;
    out.push_back(c);
  }
  return out;
}

struct CatalogueKey {
  std::string id;
  CatalogueArtifact first, second;
};

// The keys of the catalogue that name two artifacts, each with its first two.
std::vector<CatalogueKey> keyCatalogue() {
  std::vector<CatalogueKey> out;
  const json keys = world::data("keys.json");
  if (!keys.is_array()) return out;
  const std::vector<CatalogueArtifact> arts = catalogue();
  // Looks an artifact up by id and returns a copy. An unknown id gives a blank artifact with an
  // empty form and no pieces, so its key stays in the list. The string test comes before get,
  // which would throw on another JSON type.
  auto find = [&arts](const json& id) {
    for (const CatalogueArtifact& a : arts)
      if (id.is_string() && a.id == id.get<std::string>()) return a;
    return CatalogueArtifact{};
  };
  for (const json& k : keys) {
    const json needs = k.value("requires", json::array());
    // Keys with fewer than two requirements are left out; of a longer list the first two are used.
    if (needs.size() >= 2) out.push_back({k.value("id", ""), find(needs[0]), find(needs[1])});
  }
  return out;
}

// Each key's pair as the Scroll draws it (its looks and shifts), open on the left and closed on the right.
std::string pairSheet(const std::vector<CatalogueKey>& keys) {
  std::ostringstream out;
  double y = 0;
  for (const CatalogueKey& k : keys) {
    for (const bool closed : {false, true}) {
      // Seeded anew from the key for both states, so open and closed start from the same random
      // sequence and what differs between them comes from the state.
      Random g = seededRandom(hashString(k.id + "-pair"));
      const PairStrokes p = pairDrawing({k.first.form, k.first.count}, {k.second.form, k.second.count}, pairDefaultSize,
                                        pairDefaultRadius, closed, g);
      // Two halves of 184 across the 368 page, centred at 92 and 276.
      const double x = closed ? 276 : 92;
      const double weight = 1.05 * pairArtifactWidth, tone = pairArtifactOpacity;
      // The two artifacts are pushed apart from the shared centre by equal and opposite steps, the
      // first up and to the left, the second down and to the right. The second is painted later
      // and so lies on top.
      out << group(applyLook(p.first, weight, tone), x - 19.2, y + 92 - 7.68);
      out << group(applyLook(p.second, weight, tone), x + 19.2, y + 92 + 7.68);
      std::vector<Stroke> marks;
      // A closed ring is drawn heavy and dark, an open one thin and faint; spokes and hub look the
      // same in both states.
      for (const std::string& d : p.ring) marks.push_back(closed ? Stroke{d, 1.3, 0.85} : Stroke{d, 0.6, 0.3});
      for (const std::string& d : p.spokes) marks.push_back(Stroke{d, 0.9, 0.6});
      for (const std::string& d : p.hub) marks.push_back(Stroke{d, 1, 0.8});
      out << group(marks, x, y + 92);
    }
    out << group({}, 184, y + 178, k.id + " (" + k.first.form + " · " + k.second.form + ")");
    y += 184;
  }
  // Each key takes a row of 184, so three keys make 552. The lower limit keeps a valid page when
  // there are no keys.
  return svgDocument({0, 0, 368, std::max(184.0, y)}, out.str());
}

std::string surveySheet() {
  std::ostringstream out;
  // The coast comes from the world seed in a fresh generator, so the shore here is the world's own
  // outline. It is drawn first, beneath the corrections.
  Random coastSeed = seededRandom(kWorldSeed);
  Stroke shore{smoothPath(buildCoast(coastSeed), true), 2, 0.5};
  out << body({shore});
  std::vector<std::pair<std::string, std::string>> all;
  // Drawn from the whole catalogue, so the sheet shows the corrections as they stand with every
  // artifact counted in.
  for (const CatalogueArtifact& a : catalogue()) all.emplace_back(a.id, a.realmSlug);
  // Doubled weight and full tone so the pale corrections read at sheet scale.
  out << body(applyLook(revealedDrawings(all), 2.5, 2.5));
  // Each id is written at the seat of its realm, which ties a correction on the sheet back to the
  // artifact behind it.
  for (const auto& [id, slug] : all) {
    const Point s = surveySeat(slug);
    out << "<text x=\"" << s.x << "\" y=\"" << s.y << "\" font-family=\"monospace\" font-size=\"36\" fill=\""
        << palette().accent << "\">" << id << "</text>\n";
  }
  return svgDocument({0, 0, plateWidth, plateHeight}, out.str());
}

std::string overlaySheet() {
  std::ostringstream out;
  // Findings of every kind in a row, with their found rings.
  std::vector<OverlayFinding> finds;
  double x = 30;
  // Nine kinds, 50 apart from x = 30, end at 430 and leave room for the pulse at 520.
  for (const char* kind : {"tower", "ruin", "stone", "creature", "note", "symbol", "cassette", "fragment", "other"}) {
    // The findings are gathered first and drawn in one call after the loop; the loop itself writes
    // the captions, 20 below each mark.
    finds.push_back({std::string("d-sheet-") + kind, kind, {x, 60}});
    out << group({}, x, 80, kind);
    x += 50;
  }
  out << body(findingMarks(finds));
  for (const std::string& d : foundRings(finds))
    out << "<path d=\"" << d << "\" fill=\"none\" stroke=\"" << palette().accent
        << "\" stroke-width=\"1.2\" opacity=\"0.75\"/>\n";
  out << "<path d=\"" << foundPulsePath() << "\" transform=\"translate(520 60)\" fill=\"none\" stroke=\""
      << palette().accent << "\" stroke-width=\"1.2\"/>\n";
  out << group({}, 520, 108, "found pulse");
  // Every portal form, sealed then open.
  std::vector<OverlayPortal> sealed, open;
  // Lists the ids of the open row alone. Both calls below get this same list, so the first row
  // stays sealed because its ids, without "-o", are not in it.
  std::vector<std::string> granted;
  double px = 50;
  for (const std::string_view form : portalForms()) {
    const std::string id = "portal-sheet-" + std::string(form);
    // The depth "near" matters: the drawings come back in layers, and the near layer is the one
    // put on the sheet.
    sealed.push_back({id, std::string(form), {px, 190}, "near"});
    open.push_back({id + "-o", std::string(form), {px, 300}, "near"});
    granted.push_back(id + "-o");
    out << group({}, px, 350, std::string(form));
    px += 110;
  }
  out << body(portalDrawings(sealed, granted).near) << body(portalDrawings(open, granted).near);
  // Every form as a piece on the ground (size 34).
  std::vector<OverlayPiece> ground;
  double gx = 40;
  for (const CatalogueArtifact& a : catalogue()) {
    // One ground piece for each artifact of the catalogue, so a new form in the tables shows up
    // here without a change.
    ground.push_back({"piece-sheet-" + a.id, a.form, a.count, 0, {gx, 420}});
    out << group({}, gx, 460, a.form);
    gx += 105;
  }
  out << body(groundPieces(ground));
  // The ghost ship, mark and full, and the wormhole.
  out << group(shipMark(), 100, 560, "") << group({}, 100, 590, "shipMark");
  out << group(shipFull(), 300, 560) << group({}, 300, 590, "shipFull");
  std::ostringstream worm;
  // Wrapped by hand instead of through group, with the same effect: the strokes are drawn around
  // their own origin and then moved.
  worm << "<g transform=\"translate(560 545)\">" << body(wormholeDrawing()) << "</g>\n";
  out << worm.str() << group({}, 560, 665, "wormhole");
  // The page size is fixed while the rows grow with the tables. At 105 apart from 40, a fourteenth
  // ground piece sits at 1405, so a longer catalogue needs a wider page.
  return svgDocument({0, 0, 1450, 680}, out.str());
}

std::string tomeSheet() {
  const TomeCover cover = tomeCover();
  std::ostringstream out;
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 300 420\" width=\"600\" height=\"840\">\n"
      << "<rect width=\"300\" height=\"420\" rx=\"5\" fill=\"#2A2622\"/>\n"
      << "<g fill=\"none\" stroke=\"" << palette().coverInk
      << "\" stroke-width=\"1.4\" stroke-linecap=\"round\" stroke-linejoin=\"round\" "
         "opacity=\"0.62\">\n";
  // The group supplies colour and caps, while each line brings its own width. Opacities multiply:
  // a line of 0.5 inside the group's 0.62 shows at 0.31.
  for (const Stroke& s : cover.lines)
    out << "<path d=\"" << s.d << "\" stroke-width=\"" << s.w << "\" opacity=\"" << s.o << "\"/>\n";
  out << "</g>\n<path d=\"" << cover.blot << "\" fill=\"#0C0A08\" opacity=\"0.5\"/>\n"
      << "<text x=\"150\" y=\"300\" text-anchor=\"middle\" font-family=\"Georgia,serif\" font-size=\"21\" "
         "letter-spacing=\"0.34em\" fill=\""
      << palette().coverInk << "\" fill-opacity=\"0.72\">OSTMERE</text>\n"
      << "<text x=\"150\" y=\"324\" text-anchor=\"middle\" font-family=\"monospace\" font-size=\"7.5\" "
         "letter-spacing=\"0.4em\" fill=\""
      << palette().coverInk << "\" fill-opacity=\"0.38\">FIELD RECORD · PLATE I</text>\n</svg>\n";
  return out.str();
}

std::string cursorSheet() {
  const EyeShape eye = eyeCursor();
  const QuillShape quill = quillCursor();
  const GhostShape ghost = ghostCursor();
  // The view is 150 by 70 at six times its size, 900 by 420. The three cursors stand side by side,
  // moved to x = 0, 40 and 90. In the eye, a paper rectangle ending at the lid line covers the top
  // of iris and pupil, and the clip path keeps it inside the almond.
  std::ostringstream out;
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"-25 -50 150 70\" width=\"900\" height=\"420\">\n"
      << "<rect x=\"-25\" y=\"-50\" width=\"150\" height=\"70\" fill=\"" << palette().window << "\"/>\n";
  // The eye, tracking state (lid 0.3, pupil 3.1, iris 5.6, outline 1.5).
  out << "<g transform=\"translate(0 -15)\"><defs><clipPath id=\"sv-eye-clip\"><path d=\"" << eye.almond
      << "\"/></clipPath></defs>\n"
      << "<path d=\"" << eye.almond << "\" fill=\"" << palette().paper << "\" stroke=\"" << palette().text
      << "\" stroke-width=\"1.5\" stroke-linejoin=\"round\"/>\n"
      << "<path d=\"" << eye.lashes << "\" stroke=\"" << palette().text
      << "\" stroke-width=\"0.5\" opacity=\"0.4\" fill=\"none\"/>\n"
      << "<g clip-path=\"url(#sv-eye-clip)\"><circle r=\"5.6\" fill=\"#4A443C\" fill-opacity=\"0.16\" "
         "stroke=\"#4A443C\" "
         "stroke-width=\"1.2\" stroke-opacity=\"0.92\"/><circle r=\"3.1\" fill=\""
      << palette().text
      << "\"/><circle cx=\"-1.15\" "
         "cy=\"-1.3\" r=\"0.95\" fill=\""
      << palette().paper << "\" opacity=\"0.9\"/>\n"
      << "<g transform=\"translate(0 -6.58)\"><rect x=\"-17\" y=\"-20\" width=\"34\" height=\"20\" fill=\""
      << palette().paper << "\"/>"
      << "<path d=\"" << eye.lid << "\" fill=\"none\" stroke=\"" << palette().text
      << "\" stroke-width=\"1.5\" stroke-linecap=\"round\"/>"
      << "</g></g></g>\n";
  // The quill, its tip at (40, 0).
  out << "<g transform=\"translate(40 0)\" fill=\"none\" stroke=\"" << palette().ink
      << "\" stroke-linecap=\"round\" "
         "stroke-linejoin=\"round\">\n";
  // The faint barbs go down before the darker shaft and nib, which then cross over them.
  for (const std::string& d : quill.barbs) out << "<path d=\"" << d << "\" stroke-width=\"0.6\" opacity=\"0.5\"/>\n";
  out << "<path d=\"" << quill.shaft << "\" stroke-width=\"1.15\" opacity=\"0.92\"/>\n"
      << "<path d=\"" << quill.nib << "\" stroke-width=\"1.15\" opacity=\"0.95\"/>\n"
      << "<path d=\"" << quill.nibBack << "\" stroke-width=\"0.8\" opacity=\"0.7\"/>\n"
      << "<circle cx=\"0.4\" cy=\"-0.6\" r=\"1.5\" fill=\"" << palette().accent
      << "\" stroke=\"none\" opacity=\"0.78\"/></g>\n";
  // The ghost.
  out << "<g transform=\"translate(90 -15)\" fill=\"none\" stroke=\"" << palette().ink
      << "\" stroke-linecap=\"round\" "
         "stroke-linejoin=\"round\">\n"
      << "<path d=\"" << ghost.body << "\" fill=\"" << palette().window
      << "\" fill-opacity=\"0.78\" stroke-width=\"1.25\" opacity=\"0.92\"/>\n"
      << "<path d=\"" << ghost.wisp << "\" stroke-width=\"0.7\" opacity=\"0.42\"/>\n"
      << "<path d=\"" << ghost.upperLid << "\" stroke-width=\"1.05\" opacity=\"0.9\"/>\n"
      << "<path d=\"" << ghost.lowerLid << "\" stroke-width=\"1.05\" opacity=\"0.9\"/>\n"
      << "<circle cx=\"-1.2\" cy=\"-6.2\" r=\"1.25\" fill=\"" << palette().accent
      << "\" stroke=\"none\" opacity=\"0.85\"/></g>\n</svg>\n";
  return out.str();
}

// The discovery card's drawn parts for a few findings: edge, picture in its frame, seal.
std::string cardSheet() {
  std::ostringstream out;
  const json findings = world::data("findings.json");
  double x = 0;
  int shown = 0;
  // Remembers which kinds already have a card, so each one appears once, through its first finding
  // in file order.
  std::map<std::string, bool> kinds;
  // A file that is no array is treated as an empty one, leaving a sheet without cards.
  for (const json& f : findings.is_array() ? findings : json::array()) {
    const std::string id = f.value("id", ""), kind = f.value("kind", "");
    // Looking a kind up also inserts it as false, which is what a first sight needs. After eight
    // cards the loop runs on without drawing.
    if (kinds[kind] || shown >= 8) continue;
    kinds[kind] = true;
    ++shown;
    // The stitched edge is made for a height of 260 and stretched to the card's 270 by
    // preserveAspectRatio "none"; the non-scaling stroke keeps the line's width even under that
    // stretch. Picture and seal are placed by their own transforms inside the card's group.
    out << "<g transform=\"translate(" << x << " 0)\">\n"
        << "<rect x=\"0\" y=\"0\" width=\"180\" height=\"270\" fill=\"" << palette().card << "\"/>\n"
        << "<svg x=\"0\" y=\"0\" width=\"16\" height=\"270\" viewBox=\"0 0 16 260\" preserveAspectRatio=\"none\">"
        << "<path d=\"" << stitchedEdge(id) << "\" fill=\"none\" stroke=\"" << palette().ink
        << "\" stroke-width=\"1\" opacity=\"0.34\" "
           "vector-effect=\"non-scaling-stroke\"/></svg>\n"
        << "<g transform=\"translate(40 40)\"><rect x=\"4\" y=\"4\" width=\"112\" height=\"122\" fill=\"none\" "
           "stroke=\""
        << palette().ink << "\" stroke-width=\"0.8\" opacity=\"0.2\"/>\n"
        << body(findingPicture(id, kind)) << "</g>\n"
        << "<g transform=\"translate(172 8)\"><path d=\"" << waxSeal(id) << "\" fill=\"" << palette().accent
        << "\" opacity=\"0.82\"/>"
        << "<path d=\"" << waxSealMark() << "\" fill=\"" << palette().card << "\" opacity=\"0.55\"/></g>\n"
        << "<text x=\"90\" y=\"200\" font-family=\"monospace\" font-size=\"9\" text-anchor=\"middle\">" << id << " ("
        << kind << ")</text>\n</g>\n";
    // A card is 180 wide, which leaves a gap of 20 to the next.
    x += 200;
  }
  return svgDocument({-10, -20, x + 20, 300}, out.str());
}

int artifactCommand(int argc, char** argv) {
  if (argc < 3) return 2;
  const std::string form = argv[2];
  int count = 4;
  double size = 150;
  // The key feeds the random seeds, so the same form with another key gives another variation;
  // output stays empty until -o is met.
  std::string key = "art-sheet", output;
  // Options are read as name and value pairs after the form, and i + 1 < argc guarantees that the
  // value exists.
  for (int i = 3; i + 1 < argc; i += 2) {
    const std::string a = argv[i], v = argv[i + 1];
    // stoi and stod throw on text that is no number. The exception is caught in runSceneCommand,
    // so a bad value ends with status 1 and a message, whereas an unknown option returns 2 and
    // brings up the usage line.
    if (a == "--count")
      count = std::stoi(v);
    else if (a == "--size")
      size = std::stod(v);
    else if (a == "--key")
      key = v;
    else if (a == "-o")
      output = v;
    else
      return 2;
  }
  if (output.empty()) return 2;
  return writeFile(output, artifactSheet(form, count, size, key, form)) ? 0 : 1;
}

int pairCommand(int argc, char** argv) {
  if (argc != 5 || std::string(argv[3]) != "-o") return 2;
  // Stops at the first key with this id and draws a sheet of one row. Not finding it is an error
  // of its own with status 1, not a misuse of the command.
  for (const CatalogueKey& k : keyCatalogue())
    if (k.id == argv[2]) return writeFile(argv[4], pairSheet({k})) ? 0 : 1;
  std::cerr << "ostmere-draw: no key \"" << argv[2] << "\" with two artifacts in the catalogue\n";
  return 1;
}

int scenesCommand(int argc, char** argv) {
  if (argc != 4 || std::string(argv[2]) != "-o") return 2;
  const fs::path dir = argv[3];
  // Must come before the first write, because opening a file does not create its directory.
  fs::create_directories(dir);
  bool ok = true;
  // File names come from the form, so the forms of the catalogue have to differ for each artifact
  // to keep its own file. The id serves as the key, which ties the random details to the artifact.
  for (const CatalogueArtifact& a : catalogue())
    ok &= writeFile(
        dir / ("artifact-" + a.form + ".svg"),
        artifactSheet(a.form, a.count, 150, a.id, a.id + " · " + a.form + " · " + std::to_string(a.count) + " pieces"));
  // A form the drawers do not know is drawn on purpose, so that its result can be looked at beside
  // the others.
  ok &= writeFile(dir / "artifact-unknown-form.svg",
                  artifactSheet("no-such-form", 3, 150, "art-unknown", "unknown form"));
  ok &= writeFile(dir / "pairs.svg", pairSheet(keyCatalogue()));
  ok &= writeFile(dir / "survey-corrections.svg", surveySheet());
  ok &= writeFile(dir / "overlays.svg", overlaySheet());
  ok &= writeFile(dir / "tome-cover.svg", tomeSheet());
  ok &= writeFile(dir / "cursors.svg", cursorSheet());
  ok &= writeFile(dir / "cards.svg", cardSheet());
  return ok ? 0 : 1;
}

// ---- Realm interiors ----

// A realm's interior environment from the table; what it leaves out keeps the defaults.
InteriorEnvironment interiorEnvironment(const json& environments, std::string_view slug) {
  InteriorEnvironment env;
  for (const json& e : environments)
    if (e.value("slug", std::string()) == slug) {
      // Each field falls back to the value env already has, so a partial entry changes what it
      // names. An unknown slug returns the plain defaults.
      env.stage = e.value("stage", env.stage);
      env.sky = e.value("sky", env.sky);
      env.interiorWeight = e.value("interiorWeight", env.interiorWeight);
      env.air = e.value("air", env.air);
    }
  return env;
}

// A layer as the page draws it: merged by look at the interior's weight, occluders first.
std::string bucketed(const std::vector<Stroke>& strokes, double weight) {
  std::ostringstream out;
  // Merging by look cuts the number of path elements. As each call sorts its own occluders to the
  // front, a layer's paper shapes cover earlier layers but not the layer's own ink.
  for (const PathBucket& b : occludersFirst(bucketStrokes(strokes, weight, 1))) svgStroke(out, strokeOf(b));
  return out.str();
}

std::string figureAt(const json& c, double weight) {
  const double h = c.value("height", 60.0);
  // Seeded from the character's id, so a figure keeps its details wherever it stands in the table.
  Random g = seededRandom(hashString(c.value("id", std::string())));
  const FigureDrawing f = figureForm(c.value("form", std::string()), h, g);
  const std::string depth = c.value("depth", std::string("mid"));
  std::ostringstream out;
  // x and y are fractions of the 1600 by 900 page: the defaults 0.5 and 0.8 put a figure at (800,
  // 720). Far figures are fainter than middle ones, and a depth other than these two is drawn at
  // full strength.
  out << "<g transform=\"translate(" << 1600 * c.value("x", 0.5) << ' ' << 900 * c.value("y", 0.8) << ")\" opacity=\""
      << (depth == "far"   ? 0.5
          : depth == "mid" ? 0.8
                           : 1)
      << "\">\n";
  // Four separate calls rather than one merged list, so the head's occluders can cover the body
  // and limbs painted before it.
  for (const auto* part : {&f.body, &f.limbs, &f.head, &f.detail}) out << bucketed(*part, weight);
  out << "</g>\n";
  return out.str();
}

std::string realmSheet(std::string_view slug, const json& environments, const json& characters) {
  const InteriorEnvironment env = interiorEnvironment(environments, slug);
  const RealmScene scene = realmScene(slug, env);
  // Three piles of finished SVG: 0 for far, 1 for mid, 2 for any other depth. Within a pile,
  // characters keep the order of the table, later ones on top.
  std::string people[3];
  for (const json& c : characters) {
    if (c.value("realmSlug", std::string()) != slug) continue;
    const std::string depth = c.value("depth", std::string("mid"));
    people[depth == "far" ? 0 : depth == "mid" ? 1 : 2] += figureAt(c, env.interiorWeight);
  }
  std::ostringstream out;
  // The order makes the depth: far figures stand behind the floor layer, middle ones behind the
  // near layer, and the rest behind the front layer alone.
  out << bucketed(scene.back, env.interiorWeight) << bucketed(scene.far, env.interiorWeight) << people[0]
      << bucketed(scene.floor, env.interiorWeight) << people[1] << bucketed(scene.near, env.interiorWeight) << people[2]
      << bucketed(scene.front, env.interiorWeight);
  std::string svg = svgDocument({0, 0, 1600, 900}, out.str());
  return svg;
}

// Every form at one height with its hand marked, and the unknown form's fall-back at the end.
std::string figureSheet() {
  std::ostringstream out;
  double x = 90;
  std::vector<std::string_view> forms = figureForms();
  // Goes through the same loop as the known forms, so it gets a caption and a hand mark too.
  forms.push_back("no-such-form");
  for (std::string_view form : forms) {
    Random g = seededRandom(hashString("npc-sheet-" + std::string(form)));
    const FigureDrawing f = figureForm(form, 120, g);
    out << "<g transform=\"translate(" << x << " 190)\">\n";
    for (const auto* part : {&f.body, &f.limbs, &f.head, &f.detail}) out << bucketed(*part, 2);
    out << "<circle cx=\"" << f.hand.x << "\" cy=\"" << f.hand.y << "\" r=\"3\" fill=\"" << palette().accent << "\"/>\n"
        << "<text x=\"0\" y=\"30\" font-family=\"monospace\" font-size=\"11\" text-anchor=\"middle\" fill=\"#6B6459\">"
        << form << "</text>\n</g>\n";
    x += 150;
  }
  // x has already moved on by 150 past the last figure, so taking 60 off leaves 90 to its right,
  // matching the 90 at the left. Three figures end with x = 540 and a width of 480, the last one
  // at 390.
  return svgDocument({0, 0, x - 60, 240}, out.str());
}

int realmsCommand(int argc, char** argv) {
  if (argc != 4 || std::string(argv[2]) != "-o") return 2;
  const fs::path dir = argv[3];
  fs::create_directories(dir);
  const json environments = world::data("realm-environments.json"), characters = world::data("characters.json");
  bool ok = true;
  for (std::string_view slug : interiorSceneSlugs())
    ok &= writeFile(dir / ("realm-" + std::string(slug) + ".svg"), realmSheet(slug, environments, characters));
  // The composition's cost and size per realm, natively: strokes drawn, path elements after merging
  // (what the page mounts), and the best of seven compositions.
  std::printf("%-18s %8s %14s %10s\n", "realm", "strokes", "path elements", "best ms");
  for (std::string_view slug : interiorSceneSlugs()) {
    const InteriorEnvironment env = interiorEnvironment(environments, slug);
    double best = 1e9;
    std::size_t strokes = 0, paths = 0;
    // The fastest of the runs is kept, as it is the least disturbed by other work on the machine.
    for (int run = 0; run < 7; ++run) {
      const auto started = std::chrono::steady_clock::now();
      const RealmScene scene = realmScene(slug, env);
      // Reset in each run so that the totals describe one composition and not the sum of seven.
      strokes = paths = 0;
      for (const auto* layer : {&scene.back, &scene.far, &scene.floor, &scene.near, &scene.front}) {
        strokes += layer->size();
        paths += bucketStrokes(*layer, env.interiorWeight, 1).size();
      }
      // The clock is read after the layers have been bucketed, so the time covers both composing
      // the scene and merging its strokes. Characters are not part of it.
      best =
          std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
    }
    // The slug is copied into a string because a string_view need not end in the null byte that %s
    // relies on.
    std::printf("%-18s %8zu %14zu %10.2f\n", std::string(slug).c_str(), strokes, paths, best);
  }
  // A slug outside the table gets the default environment, which shows what an unknown realm falls
  // back to.
  ok &= writeFile(dir / "realm-unknown-slug.svg", realmSheet("no-such-realm", environments, characters));
  ok &= writeFile(dir / "figures.svg", figureSheet());
  return ok ? 0 : 1;
}
}  // namespace

// The gate for runSceneCommand, which treats whatever is not one of the other three names as
// "scenes"; a new command has to be added in both.
bool isSceneCommand(const std::string& command) {
  return command == "artifact" || command == "pair" || command == "scenes" || command == "realms";
}

int runSceneCommand(int argc, char** argv) {
  const std::string command = argv[1];
  int status = 1;
  // Turns exceptions from the commands, such as a directory that cannot be created or a number
  // that cannot be read, into a message and status 1.
  try {
    status = command == "artifact" ? artifactCommand(argc, argv)
             : command == "pair"   ? pairCommand(argc, argv)
             : command == "realms" ? realmsCommand(argc, argv)
                                   : scenesCommand(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "ostmere-draw " << command << ": " << e.what() << "\n";
    return 1;
  }
  // The commands return 2 without printing anything, and the usage text is written here once for
  // all four.
  if (status == 2)
    std::cerr << "usage: ostmere-draw artifact FORM [--count N] [--size S] [--key TEXT] -o FILE | pair KEY-ID -o FILE"
                 " | scenes -o DIR | realms -o DIR\n";
  return status;
}

}  // namespace ostmere::tools
