// ostmere-draw's place commands: every place drawn to SVG in its own paper and ink, and the digests the
// native and WebAssembly tests share.
//
//   ostmere-draw places -o DIR        one SVG per place, with its residents and its reader beside the entry
//   ostmere-draw places --digests     the fixture text: each place's request and the digest of its answer
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ostmere/places.hpp"
#include "ostmere/result.hpp"
#include "svg.hpp"
#include "world-files.hpp"

namespace ostmere::tools {
namespace {
namespace fs = std::filesystem;
using nlohmann::json;

// One place to draw: the request goes to the engine as it stands, while the other fields only
// steer how the answer is laid out and coloured.
struct PlaceCase {
  std::string id;
  json request;
  bool inner = false;  // drawn in the inner palette
  // Where the reader is set down, in the place's own coordinates. The engine's reader strokes are
  // moved here by placeSvg and do not carry this offset themselves.
  Point enterAt{0, 160};
};

// The places the registry draws without the Inner Lands' vignettes, with their fixed residents.
std::vector<PlaceCase> placeCases() {
  const json residents = world::data("residents.json"), sky = world::data("sky.json");
  // Picks a place's residents and copies just the five fields the request carries. The lookups by
  // [] on a const object need the key to exist, so each matching record must have all five. A
  // residents file that is no object yields an empty list.
  const auto residentsOf = [&](const std::string& placeId) {
    json list = json::array();
    if (residents.is_object())
      for (const json& r : residents.value("residents", json::array()))
        if (r.value("placeId", "") == placeId)
          list.push_back({{"id", r["id"]},
                          {"at", r["at"]},
                          {"height", r["height"]},
                          {"facing", r["facing"]},
                          {"cape", r["cape"]}});
    return list;
  };
  std::vector<PlaceCase> out;
  out.push_back({"sea-ghost-ship",
                 {{"kind", "deck"}, {"residents", residentsOf("sea-ghost-ship")}, {"reader", "cat"}},
                 false,
                 {-140, 58}});
  out.push_back({"lunar-lands",
                 {{"kind", "moon"}, {"residents", residentsOf("lunar-lands")}, {"reader", "astronaut"}},
                 false,
                 {-60, 180}});
  out.push_back({"whimsical-castle",
                 {{"kind", "castle"}, {"residents", residentsOf("whimsical-castle")}, {"reader", "astronaut"}},
                 false,
                 {-150, 170}});
  // The inner versions ask for the same kinds and enter at the same points as the two places
  // above, but with nobody living there and in the inner palette.
  out.push_back({"inner-lunar-lands",
                 {{"kind", "moon"}, {"residents", json::array()}, {"reader", "astronaut"}},
                 true,
                 {-60, 180}});
  out.push_back({"inner-whimsical-castle",
                 {{"kind", "castle"}, {"residents", json::array()}, {"reader", "astronaut"}},
                 true,
                 {-150, 170}});
  if (sky.is_object())
    for (const json& b : sky.value("bodies", json::array())) {
      if (b.value("kind", "") != "planet") continue;
      const std::string character = b.value("character", "");
      bool mood = false;
      // A planet whose character is not among the surface moods has no surface to ask for and is
      // skipped below.
      for (const std::string_view m : surfaceMoods()) mood |= m == character;
      if (!mood) continue;
      const std::string id = b.value("id", "");
      // Surface requests also carry the id and the character, unlike the fixed places, which are
      // told apart by kind.
      out.push_back({id,
                     {{"kind", "surface"},
                      {"id", id},
                      {"character", character},
                      {"residents", json::array()},
                      {"reader", "astronaut"}},
                     false,
                     {0, 420}});
    }
  return out;
}

struct Answer {
  std::vector<Stroke> drawing, residents, reader;
};

Answer ask(const json& request) {
  const ResultBytes bytes = answer("place", request.dump());
  ResultReader r(bytes);
  Answer a;
  // A refused request gives an empty answer: its SVG still shows paper and label, and its digest
  // is that of no strokes at all.
  if (!r.ok()) return a;
  // The reader is sequential, so the parts must be taken in the order they were written: drawing,
  // residents, then the reader's strokes. The count is read once, in the loop's initialiser,
  // before the strokes that follow it.
  for (int n = static_cast<int>(r.number()), i = 0; i < n; ++i) a.drawing.push_back(r.stroke());
  for (int n = static_cast<int>(r.number()), i = 0; i < n; ++i) a.residents.push_back(r.stroke());
  a.reader = r.strokes();
  return a;
}

void paint(std::ostringstream& out, const std::vector<Stroke>& strokes, const std::string& paper,
           const std::string& ink) {
  // Strokes are painted in the order given, so an occluder hides what came before it and nothing
  // after.
  for (const Stroke& s : strokes) {
    out << "<path d=\"" << s.d << "\"";
    // Occluders come first in the choice because they take the paper colour whatever else is set.
    // A width of 0 means a filled shape, since as an outline it would draw nothing.
    if (s.occlude)
      out << " fill=\"" << paper << "\" stroke=\"none\"";
    else if (s.fill || s.w == 0)
      out << " fill=\"" << ink << "\" fill-opacity=\"" << svgNumber(s.o) << "\" stroke=\"none\"";
    else
      out << " fill=\"none\" stroke=\"" << ink << "\" stroke-width=\"" << svgNumber(s.w) << "\" stroke-opacity=\""
          << svgNumber(s.o) << "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"";
    out << "/>\n";
  }
}

std::string placeSvg(const PlaceCase& c, const Answer& a) {
  const std::string& paper = c.inner ? palette().innerPaper : palette().window;
  const std::string& ink = c.inner ? palette().innerInk : palette().text;
  std::ostringstream body;
  // 1900 by 1300 units shown at 0.8 scale, hence 1520 by 1040.
  body << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"-950 -650 1900 1300\" width=\"1520\" height=\"1040\">\n"
       << "<rect x=\"-950\" y=\"-650\" width=\"1900\" height=\"1300\" fill=\"" << paper << "\"/>\n";
  // Back to front: the place, its residents, then the reader, so the occluders of each part can
  // cover the ones before.
  paint(body, a.drawing, paper, ink);
  paint(body, a.residents, paper, ink);
  body << "<g transform=\"translate(" << c.enterAt.x << ' ' << c.enterAt.y << ")\">\n";
  paint(body, a.reader, paper, ink);
  body << "</g>\n<text x=\"-930\" y=\"-620\" font-family=\"monospace\" font-size=\"22\" fill=\"" << ink << "\">" << c.id
       << "</text>\n</svg>\n";
  return body.str();
}
}  // namespace

bool isPlaceCommand(const std::string& command) { return command == "places"; }

int runPlaceCommand(int argc, char** argv) {
  const std::vector<PlaceCase> cases = placeCases();
  if (argc == 3 && std::string(argv[2]) == "--digests") {
    json list = json::array();
    for (const PlaceCase& c : cases) {
      const Answer a = ask(c.request);
      // The digest covers one joined list, so this order of the three parts is part of the
      // fixture; changing it changes every digest that has residents or a reader.
      std::vector<Stroke> all = a.drawing;
      all.insert(all.end(), a.residents.begin(), a.residents.end());
      all.insert(all.end(), a.reader.begin(), a.reader.end());
      list.push_back({{"id", c.id}, {"request", c.request}, {"sha256", strokeDigest(all)}});
    }
    json doc = {{"comment",
                 "Each place's request and the SHA-256 of its answer (drawing buckets, resident buckets, reader "
                 "strokes) as strokeDigest writes it; the native engine and the WebAssembly module must agree."},
                {"cases", list}};
    std::cout << doc.dump(1) << '\n';
    return 0;
  }
  // The count is checked first, so argv[2] is read only when it exists.
  if (argc != 4 || std::string(argv[2]) != "-o") {
    std::cerr << "usage: ostmere-draw places -o DIR | places --digests\n";
    return 2;
  }
  const fs::path dir = argv[3];
  fs::create_directories(dir);
  bool ok = true;
  for (const PlaceCase& c : cases) {
    // Binary mode keeps the line ends as written, giving the same bytes on Windows as elsewhere.
    std::ofstream out(dir / ("place-" + c.id + ".svg"), std::ios::binary);
    out << placeSvg(c, ask(c.request));
    // A failed file is remembered but does not stop the places after it; the exit status turns to
    // 1 at the end.
    ok &= static_cast<bool>(out);
  }
  return ok ? 0 : 1;
}

}  // namespace ostmere::tools
