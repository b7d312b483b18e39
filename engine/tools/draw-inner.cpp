// ostmere-draw's Inner Lands commands: every location's vignette and every inhabitant form, in the
// Inner Lands' light ink on near-black paper.
//
//   ostmere-draw inner -o DIR          a sheet of all vignettes, one file per vignette, the figures
//   ostmere-draw inner-digest          the digest fixture's values for the vignettes and figures
#include "draw-inner.hpp"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "ostmere/bucket.hpp"
#include "ostmere/result.hpp"
#include "scenes/inner/drawers.hpp"
#include "palette.hpp"
#include "world-files.hpp"

namespace ostmere::tools {
namespace {
using nlohmann::json;
namespace fs = std::filesystem;

// Default stream formatting: up to six significant digits and no trailing zeros, so 960.0 becomes
// 960 and 1234567 becomes 1.23457e+06.
std::string num(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

// The strokes as the page draws them: bucketed, round-capped, in ink.
std::string paths(const std::vector<Stroke>& strokes) {
  std::ostringstream out;
  // SVG paints in document order. With the paper-coloured shapes first, they cover what was drawn
  // before this set without hiding its own ink lines.
  for (const PathBucket& b : occludersFirst(bucketStrokes(strokes, 1, 1))) {
    out << "<path d=\"" << b.d << "\"";
    // Tested before fill, so a bucket that has both flags is painted as paper and not as ink.
    if (b.occlude)
      out << " fill=\"" << palette().innerPaper << "\"";
    else if (b.fill)
      out << " fill=\"" << palette().innerInk << "\" fill-opacity=\"" << num(b.o) << "\"";
    else
      out << " fill=\"none\" stroke=\"" << palette().innerInk << "\" stroke-width=\"" << num(b.w)
          << "\" stroke-opacity=\"" << num(b.o) << "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"";
    out << "/>\n";
  }
  return out.str();
}

// Sets a width but no height, which leaves the viewer to keep the viewBox's proportions. The paper
// rectangle repeats the viewBox so that the ground also reaches negative coordinates.
std::string document(double x, double y, double w, double h, const std::string& body, double width) {
  std::ostringstream out;
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"" << num(x) << ' ' << num(y) << ' ' << num(w) << ' '
      << num(h) << "\" width=\"" << num(width) << "\">\n<rect x=\"" << num(x) << "\" y=\"" << num(y) << "\" width=\""
      << num(w) << "\" height=\"" << num(h) << "\" fill=\"" << palette().innerPaper << "\"/>\n"
      << body << "</svg>\n";
  return out.str();
}

std::string caption(double x, double y, const std::string& text, double size = 22) {
  return "<text x=\"" + num(x) + "\" y=\"" + num(y) + "\" font-family=\"monospace\" font-size=\"" + num(size) +
         "\" text-anchor=\"middle\" fill=\"" + palette().innerInk + "\" fill-opacity=\"0.6\">" + text + "</text>\n";
}

struct Location {
  std::string id, name;
  // While this is false the stage below holds blanks, and vignetteBody passes a null pointer
  // instead of it.
  bool staged = false;
  InnerStage stage;
};

std::vector<Location> locations() {
  std::vector<Location> out;
  const json realms = world::data("inner-realms.json"), stages = world::data("inner-stages.json");
  for (const json& r : realms.value("innerRealms", json::array())) {
    Location l{r.value("id", ""), r.value("name", "")};
    // Joins the two tables by id. The scan does not stop at a match, so with duplicate stages the
    // last one wins; a realm with no stage stays in the list, unstaged.
    for (const json& s : stages.value("innerStages", json::array()))
      if (s.value("id", "") == l.id) {
        l.staged = true;
        // Filled by position, so the order here has to follow the fields of InnerStage.
        l.stage = {s.value("ground", ""),     s.value("horizon", ""),    s.value("distant", ""),
                   s.value("foreground", ""), s.value("atmosphere", ""), s.value("landmark", "")};
      }
    out.push_back(l);
  }
  return out;
}

// The vignette at the origin with its frame: the ±300 side fade, the horizon and the label line.
std::string vignetteBody(const Location& l) {
  const std::vector<Stroke> strokes = innerVignette(l.id, l.staged ? &l.stage : nullptr, {0, 0});
  // The label line sits 44 above the drawing's top, but no lower than -0.72 * 150 = -108. A top of
  // -200 puts it at -244; a top of -50 would give -94, so -108 is used.
  const double top = innerVignetteTop(strokes, {0, 0});
  std::ostringstream out;
  out << "<rect x=\"-300\" y=\"-480\" width=\"600\" height=\"820\" fill=\"none\" stroke=\"#5a5448\" "
         "stroke-dasharray=\"6 8\"/>\n"
      << paths(strokes) << "<line x1=\"-300\" x2=\"300\" y1=\"" << num(std::min(-0.72 * 150, top - 44)) << "\" y2=\""
      << num(std::min(-0.72 * 150, top - 44)) << "\" stroke=\"" << palette().accent << "\" stroke-width=\"1\"/>\n"
      << caption(0, 380, l.id + " · " + std::to_string(strokes.size()) + " strokes · top " + num(top));
  return out.str();
}

int innerSheets(const fs::path& dir) {
  fs::create_directories(dir);
  bool ok = true;
  std::ostringstream sheet;
  const std::vector<Location> all = locations();
  int i = 0;
  for (const Location& l : all) {
    const std::string body = vignetteBody(l);
    // substr(6) cuts as many characters as "inner-" has, and the file name puts that prefix back.
    // An id shorter than six characters makes substr throw.
    std::ofstream(dir / ("inner-" + l.id.substr(6) + ".svg")) << document(-480, -520, 960, 940, body, 960);
    // Five to a row, with integer division picking the row: number 7 lands in column 2 of row 1,
    // at (1800, 960).
    const double x = (i % 5) * 900, y = (i / 5) * 960;
    sheet << "<g transform=\"translate(" << num(x) << ' ' << num(y) << ")\">\n" << body << "</g>\n";
    ++i;
  }
  // (i + 4) / 5 rounds the row count up: 12 vignettes give 16 / 5 = 3 rows and a height of 2880.
  std::ofstream(dir / "inner-vignettes.svg") << document(-450, -520, 4500, 960 * ((i + 4) / 5), sheet.str(), 2400);

  std::ostringstream figures;
  int k = 0;
  for (const std::string_view form : innerFigureForms()) {
    for (const double height : {60.0, 120.0}) {
      // Seeded from the form alone and anew for each height, so both sizes start from the same
      // random sequence and can be compared.
      Random g = seededRandom(hashString("inner-npc-sheet-" + std::string(form)));
      const double x = k * 150;
      figures << "<g transform=\"translate(" << num(x) << " 0)\">\n"
              << "<line x1=\"-50\" x2=\"50\" y1=\"0\" y2=\"0\" stroke=\"#5a5448\"/>\n"
              << paths(innerFigure(form, height, g)) << caption(0, 30, std::string(form) + " " + num(height), 11)
              << "</g>\n";
      ++k;
    }
  }
  // The view starts 80 left of the first figure and, at k * 150 + 10 wide, ends 80 right of the
  // last.
  std::ofstream(dir / "inner-figures.svg") << document(-80, -160, k * 150 + 10, 210, figures.str(), 1800);
  for (const char* name : {"inner-vignettes.svg", "inner-figures.svg"}) ok &= fs::exists(dir / name);
  return ok ? 0 : 1;
}

}  // namespace

bool isInnerCommand(const std::string& command) { return command == "inner"; }

int runInnerCommand(int argc, char** argv) {
  // Returns 0 or 1 from the sheets, and 2 for a wrong command line.
  if (argc == 4 && std::string(argv[2]) == "-o") return innerSheets(argv[3]);
  std::cerr << "usage: ostmere-draw inner -o DIR\n";
  return 2;
}

}  // namespace ostmere::tools
