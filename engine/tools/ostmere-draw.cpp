// ostmere-draw: renders an engine drawing to a standalone SVG file, or prints the identity digest.
//
//   ostmere-draw glyph NAME [--key TEXT | --seed N] [--x X] [--y Y] [--size N] [--width W]
//                [--height H] [--kind K] [--open] [--count N] [--radius R] [--scale S] -o FILE
//   ostmere-draw sheet -o FILE              every glyph and portal form on one sheet
//   ostmere-draw coast [--seed N] -o FILE   the coast outline with the fixed geography
//   ostmere-draw digest [--seed N] [--count N]
//   ostmere-draw plate [options] [-o FILE]    the whole plate (see plate-command.cpp)
//   ostmere-draw inner -o DIR                every Inner Lands vignette and figure (see draw-inner.cpp)
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <limits>
#include <map>
#include <sstream>
#include <string>

#include "ostmere/ostmere.hpp"
#include "draw-scenes.hpp"
#include "draw-inner.hpp"
#include "svg.hpp"

using namespace ostmere;
using ostmere::tools::Box;

namespace {

// Option texts are kept under their names without the dashes, so "--seed 7" is stored as "seed"
// with "7", and become numbers only when a command asks through value(). The name is filled only
// for the glyph command.
struct Args {
  std::string command, name, output;
  std::map<std::string, std::string> values;
  bool open = false;
};

// Returns 2 so callers can pass it straight on as the exit status, apart from the 1 that a failed
// drawing or write gives.
int usage() {
  std::cerr << "usage: ostmere-draw glyph NAME [options] -o FILE | sheet -o FILE | coast [--seed N] -o FILE | digest "
               "[--seed N] [--count N]\n";
  return 2;
}

// The fallback stands in only for an absent option. Text that does not start with a number goes
// through strtod and gives 0, not the fallback.
double value(const Args& a, const std::string& key, double fallback) {
  const auto it = a.values.find(key);
  return it == a.values.end() ? fallback : std::strtod(it->second.c_str(), nullptr);
}

// Binary mode keeps the line ends as written on every platform. A path that cannot be opened
// leaves the stream failed, so the one test at the end reports that too.
bool writeFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

// Finds the box around the absolute coordinate pairs in the path data, widened by the margin on
// each side. Points (0,0) and (80,-20) with margin 10 give x -10, y -30, width 100, height 40.
// Curve control points count as well, and stroke width does not, so the margin has to leave room
// for it.
Box boundsOf(const std::vector<Stroke>& strokes, double margin) {
  double minX = std::numeric_limits<double>::infinity(), minY = minX, maxX = -minX, maxY = -minX;
  for (const Stroke& s : strokes) {
    std::string tok;
    std::vector<double> nums;
    std::string d = s.d;
    std::replace(d.begin(), d.end(), ',', ' ');
    std::istringstream tokens(d);
    bool relative = false;
    while (tokens >> tok) {
      // A command letter must stand apart from its numbers, because the whole token is dropped
      // here. Clearing the list stops an unpaired number from joining the next command's first
      // one.
      if (std::isalpha(static_cast<unsigned char>(tok[0]))) {
        relative = std::islower(static_cast<unsigned char>(tok[0]));
        nums.clear();
        continue;
      }
      // Numbers after a lower-case command are offsets from the current point, which is not
      // tracked, so they are passed over until the next upper-case command.
      if (relative) continue;
      nums.push_back(std::strtod(tok.c_str(), nullptr));
      if (nums.size() == 2) {
        minX = std::min(minX, nums[0]);
        maxX = std::max(maxX, nums[0]);
        minY = std::min(minY, nums[1]);
        maxY = std::max(maxY, nums[1]);
        nums.clear();
      }
    }
  }
  // With no absolute pair found the minimum is still infinite, so a plain 100 by 100 box is
  // returned instead of infinite sizes.
  if (!std::isfinite(minX)) return {0, 0, 100, 100};
  return {minX - margin, minY - margin, maxX - minX + 2 * margin, maxY - minY + 2 * margin};
}

std::string body(const std::vector<Stroke>& strokes) {
  std::ostringstream out;
  // Occluders first, as the plate draws them, so paper never hides ink drawn in the same call.
  for (const Stroke& s : strokes)
    if (s.occlude) tools::svgStroke(out, s);
  for (const Stroke& s : strokes)
    if (!s.occlude) tools::svgStroke(out, s);
  return out.str();
}

int glyph(const Args& a) {
  GlyphRequest r;
  r.name = a.name;
  r.x = value(a, "x", 0);
  r.y = value(a, "y", 0);
  r.size = value(a, "size", 14);
  r.width = value(a, "width", 90);
  r.height = value(a, "height", 56);
  r.kind = a.values.count("kind") ? a.values.at("kind") : "";
  r.open = a.open;
  r.count = static_cast<int>(value(a, "count", 8));
  r.radius = value(a, "radius", 40);
  r.scale = value(a, "scale", 1);
  // A fixed sample line for glyphs that follow points; no option changes it.
  r.points = {{0, 0}, {80, -20}, {160, 30}, {240, 0}};
  // A key wins over a seed when both are given. Its text is hashed into the seed, so the same key
  // repeats the same drawing.
  Random g = a.values.count("key") ? seededRandom(hashString(a.values.at("key")))
                                   : seededRandom(static_cast<std::uint32_t>(value(a, "seed", 1)));
  const GlyphResult out = drawGlyph(r, g);
  if (!out.ok) {
    std::cerr << "unknown glyph \"" << a.name << "\"; known:";
    for (auto n : glyphNames()) std::cerr << ' ' << n;
    std::cerr << '\n';
    return 1;
  }
  return writeFile(a.output, tools::svgDocument(boundsOf(out.strokes, 10), body(out.strokes))) ? 0 : 1;
}

int sheet(const Args& a) {
  std::vector<Stroke> all;
  double x = 60, y = 120;
  // Strokes gather in one list while x and y move on to the next cell. Cells start at 60 and step
  // by 140, so the tenth, at 1320, takes x to 1460, past 1400, and the next row begins 170 lower.
  // The strokes passed in are drawn before the body runs, so they use the cell's position from
  // before the move.
  auto place = [&](std::vector<Stroke> strokes) {
    for (Stroke& s : strokes) all.push_back(std::move(s));
    x += 140;
    if (x > 1400) {
      x = 60;
      y += 170;
    }
  };
  for (const std::string_view name : glyphNames()) {
    // The ladder and vessel are placed after the loop at larger sizes; the other two are left off
    // the sheet.
    if (name == "ladderGlyph" || name == "vesselGlyph" || name == "mooringRing" || name == "exhaustGlyph") continue;
    GlyphRequest r;
    r.name = name;
    r.x = x;
    r.y = y;
    // The two tests are joined before the choice is made, so either one gives 8 and every other
    // name gets 16.
    r.size = name.find("Landmark") != std::string_view::npos || name == "sameTreeRing" ? 8 : 16;
    const bool mountain = name == "mountainGlyph" || name == "bookcaseLandmark";
    r.width = mountain ? 90 : name == "riverRibbon" ? 3 : 20;
    r.height = mountain ? 56 : 12;
    r.kind = name == "realmLandmark" ? "magik-sector" : "stone";
    r.count = 8;
    r.radius = 40;
    r.points = {{x - 50, y - 20}, {x, y - 40}, {x + 50, y}, {x, y + 20}};
    // Seeding from the name gives each glyph its own random sequence, so adding or removing one
    // does not shift the random draws of the others.
    Random g = seededRandom(hashString(name));
    place(drawGlyph(r, g).strokes);
  }
  // The portals sealed and open, the ladder and the vessel, each at its own size.
  auto drawn = [&](std::string_view name, std::string_view kind, double size, bool open, std::string_view key) {
    GlyphRequest r;
    r.name = name;
    r.kind = kind;
    r.x = x;
    r.y = y;
    r.size = size;
    r.open = open;
    Random g = seededRandom(hashString(key));
    return drawGlyph(r, g).strokes;
  };
  // The closed and open drawings of a form share its name as key, so both start from the same
  // random state.
  for (const std::string_view form : portalForms())
    for (const bool open : {false, true}) place(drawn("portalGlyph", form, 40, open, form));
  place(drawn("ladderGlyph", "", 140, false, "the-ladder"));
  place(drawn("vesselGlyph", "", 150, false, "the-brush"));
  return writeFile(a.output, tools::svgDocument(boundsOf(all, 20), body(all))) ? 0 : 1;
}

// The tilt is in radians and SVG wants degrees, so 0.5 becomes about 28.6. The turn is about the
// ellipse's own centre, and the label is a separate element that stays level. The label is written
// unescaped, so it must hold no markup characters.
std::string ellipse(Point c, double rx, double ry, double tilt, const char* colour, const std::string& label) {
  std::ostringstream out;
  out << "<ellipse cx=\"" << c.x << "\" cy=\"" << c.y << "\" rx=\"" << rx << "\" ry=\"" << ry
      << "\" transform=\"rotate(" << tilt * 180 / 3.141592653589793 << ' ' << c.x << ' ' << c.y << ")\" fill=\""
      << colour << "\" fill-opacity=\"0.25\" stroke=\"" << colour << "\" stroke-width=\"3\"/>\n"
      << "<text x=\"" << c.x << "\" y=\"" << c.y << "\" font-size=\"40\" text-anchor=\"middle\" fill=\""
      << tools::palette().ink << "\">" << label << "</text>\n";
  return out.str();
}

std::string polyline(const std::vector<Point>& pts, const char* colour, double width) {
  std::ostringstream out;
  out << "<polyline fill=\"none\" stroke=\"" << colour << "\" stroke-width=\"" << width << "\" points=\"";
  for (const Point& p : pts) out << p.x << ',' << p.y << ' ';
  out << "\"/>\n";
  return out.str();
}

// Later elements paint over earlier ones, so the order of the loops is the stacking order, from
// the shore up to the realm seats. The seed reaches only the coast outline; the other features are
// fetched without it.
int coastMap(const Args& a) {
  Random g = seededRandom(static_cast<std::uint32_t>(value(a, "seed", kWorldSeed)));
  const Coast coast(buildCoast(g));
  std::ostringstream out;
  Stroke shore;
  shore.d = smoothPath(coast.outline(), true);
  shore.w = 2.4;
  tools::svgStroke(out, shore);
  for (const Forest& f : forests()) out << ellipse(f.centre, f.rx, f.ry, f.tilt, "#2f6b2f", std::string(f.id));
  for (const OpenLand& o : openLands()) out << ellipse(o.centre, o.rx, o.ry, o.tilt, "#b08a3c", std::string(o.id));
  for (const Water& w : waters()) out << ellipse(w.centre, w.rx, w.ry, w.tilt, "#2c5d8f", std::string(w.id));
  for (const Range& r : ranges()) out << polyline(r.spine, "#6B6459", 10);
  for (const River& r : rivers()) out << polyline(r.points, "#2c5d8f", r.width * 3);
  for (const VoidCircle& v : voids())
    out << "<circle cx=\"" << v.x << "\" cy=\"" << v.y << "\" r=\"" << v.r << "\" fill=\"none\" stroke=\""
        << tools::palette().accent << "\" stroke-dasharray=\"20 14\" stroke-width=\"3\"/>\n";
  // Links come before the seats so that the discs cover the line ends. A class other than major or
  // secondary gets the thinnest line.
  for (const RealmLink& l : realmLinks()) {
    const double w = l.linkClass == "major" ? 8 : l.linkClass == "secondary" ? 5 : 2;
    out << polyline({seatOf(l.from), seatOf(l.to)}, tools::palette().ink.c_str(), w);
  }
  for (const RealmSeat& s : realmSeats())
    out << "<circle cx=\"" << s.seat.x << "\" cy=\"" << s.seat.y << "\" r=\"18\" fill=\"" << tools::palette().accent
        << "\"/>\n<text x=\"" << s.seat.x << "\" y=\"" << s.seat.y - 30 << "\" font-size=\"44\" text-anchor=\"middle\">"
        << s.slug << "</text>\n";
  return writeFile(a.output, tools::svgDocument({0, 0, plateWidth, plateHeight}, out.str())) ? 0 : 1;
}

int digest(const Args& a) {
  // The seed passes through a double, which holds every 32-bit integer exactly, but it must lie
  // between 0 and 4294967295 for the conversion to be defined.
  const auto seed = static_cast<std::uint32_t>(value(a, "seed", kWorldSeed));
  const int count = static_cast<int>(value(a, "count", 3000));
  std::cout << strokeDigest(sampleStrokes(seed, count)) << '\n';
  return 0;
}

}  // namespace

namespace ostmere::tools {
// These declarations are written by hand, so they must be kept in step with the definitions. The
// plate and sky commands receive the arguments after the command word, while the place command
// receives the full list.
int plateCommand(int argc, char** argv);          // plate-command.cpp
bool isPlaceCommand(const std::string& command);  // draw-places.cpp
int runPlaceCommand(int argc, char** argv);
int skyCommand(int argc, char** argv);  // sky-command.cpp
}  // namespace ostmere::tools

int main(int argc, char** argv) {
  if (argc >= 2 && std::string(argv[1]) == "plate") return ostmere::tools::plateCommand(argc - 2, argv + 2);
  if (argc >= 2 && std::string(argv[1]) == "sky") return ostmere::tools::skyCommand(argc - 2, argv + 2);
  // This has to come before the checks below, which read argv[1] without testing the count.
  if (argc < 2) return usage();
  if (tools::isSceneCommand(argv[1])) return tools::runSceneCommand(argc, argv);
  if (tools::isPlaceCommand(argv[1])) return tools::runPlaceCommand(argc, argv);
  if (tools::isInnerCommand(argv[1])) return tools::runInnerCommand(argc, argv);
  Args a;
  a.command = argv[1];
  int i = 2;
  if (a.command == "glyph") {
    if (argc < 3) return usage();
    a.name = argv[i++];
  }
  // The --open flag is matched before the general "--" case, which would otherwise take the next
  // argument as its value. Other option names are stored unchecked, and a repeated one replaces
  // the earlier value. An option left without its value at the end leads to the usage line.
  for (; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-o" && i + 1 < argc)
      a.output = argv[++i];
    else if (arg == "--open")
      a.open = true;
    else if (arg.rfind("--", 0) == 0 && i + 1 < argc)
      a.values[arg.substr(2)] = argv[++i];
    else
      return usage();
  }
  // The digest goes to standard output, so it runs before the test that demands an output file.
  if (a.command == "digest") return digest(a);
  if (a.output.empty()) return usage();
  if (a.command == "glyph") return glyph(a);
  if (a.command == "sheet") return sheet(a);
  if (a.command == "coast") return coastMap(a);
  return usage();
}
