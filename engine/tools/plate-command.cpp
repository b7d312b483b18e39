// ostmere-draw plate: the whole plate as a standalone SVG, with the generation time per stage.
//
//   ostmere-draw plate [--density D] [--seed N] [--detail] [--no-borders] [--no-realms] [--data DIR]
//                      [--weight W] [--tone T] [--digest] [--realms SLUG,SLUG] [-o FILE]
//   ostmere-draw plate --wanderer HEIGHT -o FILE   the walker's figure (arms drawn as when climbing)
//
// The realm list and the environment table are read from the site's data folder (DIR, by default
// the one beside the engine's sources), in catalogue order, as the page passes them.
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "ostmere/plate.hpp"
#include "svg.hpp"
#include "world-files.hpp"

namespace ostmere::tools {

namespace {

std::string escapeXml(const std::string& s) {
  std::string out;
  for (const char c : s) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else
      out += c;
  }
  return out;
}

// The bucket as the page draws it: occluders in paper, fills and strokes in ink.
void drawBuckets(std::ostringstream& out, const std::vector<PathBucket>& buckets) {
  for (const PathBucket& b : buckets) {
    out << "<path d=\"" << b.d << "\"";
    if (b.occlude)
      out << " fill=\"" << kPaper << "\" stroke=\"none\"";
    else if (b.fill)
      out << " fill=\"" << kInk << "\" fill-opacity=\"" << shortestNumber(b.o) << "\" stroke=\"none\"";
    else
      out << " fill=\"none\" stroke=\"" << kInk << "\""
          << (b.w == 0 ? "" : " stroke-width=\"" + shortestNumber(b.w) + "\"") << " stroke-opacity=\""
          << shortestNumber(b.o) << "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"";
    out << "/>\n";
  }
}

}  // namespace

int plateCommand(int argc, char** argv) {
  std::string output, data = OSTMERE_WORLD_DATA;
  double density = 1.05, weight = 1, tone = 0.96;
  std::uint32_t seed = kWorldSeed;
  bool detail = false, realmsOn = true, digest = false, noBorders = false;
  std::string only;     // comma-separated slugs instead of the catalogue's realms
  double wanderer = 0;  // draw the walker's figure of this height instead of the plate
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "-o" && hasValue)
      output = argv[++i];
    else if (arg == "--density" && hasValue)
      density = std::strtod(argv[++i], nullptr);
    else if (arg == "--seed" && hasValue)
      seed = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 10));
    else if (arg == "--weight" && hasValue)
      weight = std::strtod(argv[++i], nullptr);
    else if (arg == "--tone" && hasValue)
      tone = std::strtod(argv[++i], nullptr);
    else if (arg == "--data" && hasValue)
      data = argv[++i];
    else if (arg == "--detail")
      detail = true;
    else if (arg == "--no-borders")
      noBorders = true;
    else if (arg == "--no-realms")
      realmsOn = false;
    else if (arg == "--digest")
      digest = true;
    else if (arg == "--realms" && hasValue)
      only = argv[++i];
    else if (arg == "--wanderer" && hasValue)
      wanderer = std::strtod(argv[++i], nullptr);
    else {
      std::cerr
          << "usage: ostmere-draw plate [--density D] [--seed N] [--detail] [--no-borders] [--no-realms] [--data DIR] "
             "[--weight W] [--tone T] [--digest] [--realms A,B] [--wanderer HEIGHT] [-o FILE]\n";
      return 2;
    }
  }

  if (wanderer > 0) {
    // The figure as the plate view lays it out: staff, cloak in paper, folds, hem, hood, eye.
    const WandererShapes w = wandererShapes(wanderer);
    std::ostringstream body;
    auto path = [&body](const std::string& d, const char* fill, double width, double opacity) {
      body << "<path d=\"" << d << "\" fill=\"" << fill << "\" stroke=\"" << kInk << "\" stroke-width=\"" << width
           << "\" stroke-opacity=\"" << opacity << "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>\n";
    };
    path(w.staff, "none", 1.1, 0.9);
    path(w.cloak, kPaper, 1.5, 1);
    path(w.folds[0], "none", 0.7, 0.55);
    path(w.folds[1], "none", 0.7, 0.5);
    path(w.hem, "none", 0.9, 0.7);
    path(w.hood, kPaper, 1.3, 1);
    const double h = wanderer;
    body << "<circle cx=\"" << 0.05 * h << "\" cy=\"" << -0.74 * h << "\" r=\"" << 0.035 * h << "\" fill=\"" << kInk
         << "\"/>\n";
    path(w.arms[0], "none", 1.2, 0.9);
    path(w.arms[1], "none", 1.2, 0.9);
    if (output.empty()) return 2;
    std::ofstream file(output, std::ios::binary);
    file << svgDocument({-0.6 * h, -1.1 * h, 1.2 * h, 1.25 * h}, body.str());
    return file ? 0 : 1;
  }

  PlateOptions options;
  options.seed = seed;
  options.density = density;
  options.detailPass = detail;
  options.environments = realmEnvironmentsFromJson(world::readText(data + "/realm-environments.json"));
  if (options.environments.empty()) {
    std::cerr << "no realm environments in " << data << "/realm-environments.json\n";
    return 1;
  }
  // The portals' points give the micro layer its sigils, as the page sends them.
  const auto portals = nlohmann::json::parse(world::readText(data + "/portals.json"), nullptr, false);
  if (!portals.is_discarded() && portals.contains("portals"))
    for (const auto& p : portals["portals"])
      if (p.contains("at")) options.portals.push_back({p["at"].value("x", 0.0), p["at"].value("y", 0.0)});
  if (noBorders) options.borders = false;
  std::vector<PlateRealm> realms;
  if (!only.empty()) {
    std::stringstream list(only);
    for (std::string slug; std::getline(list, slug, ',');)
      if (!slug.empty()) realms.push_back({slug, "", ""});
  } else if (realmsOn) {
    const auto content = nlohmann::json::parse(world::readText(data + "/content.json"), nullptr, false);
    if (content.is_discarded() || !content.contains("realms")) {
      std::cerr << "no realms in " << data << "/content.json\n";
      return 1;
    }
    for (const auto& r : content["realms"]) {
      std::string artist;
      if (r.contains("artistSlugs") && !r["artistSlugs"].empty() && content.contains("artists"))
        for (const auto& a : content["artists"])
          if (a.value("slug", "") == r["artistSlugs"][0].get<std::string>()) artist = a.value("name", "");
      realms.push_back({r.value("slug", ""), r.value("name", ""), artist});
    }
  }

  const auto start = std::chrono::steady_clock::now();
  const PlateScene scene = generatePlate(realms, options);
  const std::chrono::duration<double, std::milli> generated = std::chrono::steady_clock::now() - start;

  const auto bucketStart = std::chrono::steady_clock::now();
  auto buckets = [&](const std::vector<Stroke>& list) { return occludersFirst(bucketStrokes(list, weight, tone)); };
  const auto shore = buckets(scene.land.shore), sea = buckets(scene.land.sea), far = buckets(scene.far);
  std::size_t bucketCount = shore.size() + sea.size() + far.size();
  std::vector<std::vector<PathBucket>> tileLists;
  for (const auto* tiles : {&scene.midTiles, &scene.nearTiles, &scene.microTiles})
    for (const PlateTile& t : *tiles) {
      tileLists.push_back(buckets(t.paths));
      bucketCount += tileLists.back().size();
    }
  const std::chrono::duration<double, std::milli> bucketed = std::chrono::steady_clock::now() - bucketStart;

  std::cout << std::fixed << std::setprecision(2);
  std::cout << (detail ? "detailed" : "quick") << " plate, density " << density << ", " << realms.size() << " realms\n";
  for (const StageTime& s : scene.stages) std::cout << "  " << std::left << std::setw(24) << s.stage << s.ms << " ms\n";
  std::cout << "  generation total          " << generated.count() << " ms\n";
  std::cout << "  bucketing and tiling      " << bucketed.count() << " ms\n";
  const std::size_t strokes = scene.land.shore.size() + scene.land.sea.size() + scene.far.size() + scene.mid.size() +
                              scene.near.size() + scene.micro.size();
  std::cout << "strokes " << strokes << " (far " << scene.far.size() << ", mid " << scene.mid.size() << ", near "
            << scene.near.size() << ", micro " << scene.micro.size() << "), cost " << scene.cost << "\n";
  std::size_t tileBucketCount = 0;
  for (const auto& list : tileLists) tileBucketCount += list.size();
  std::cout << "buckets " << bucketCount << " (shore " << shore.size() << ", sea " << sea.size() << ", far "
            << far.size() << ", in " << tileLists.size() << " tiles " << tileBucketCount << " [mid "
            << scene.midTiles.size() << ", near " << scene.nearTiles.size() << ", micro " << scene.microTiles.size()
            << " tiles]); the untiled mid list makes " << buckets(scene.mid).size() << "\n";
  if (digest) {
    std::cout << "digest " << strokeDigest(allStrokes(scene)) << "\n";
  }
  if (output.empty()) return 0;

  std::ostringstream body;
  drawBuckets(body, sea);
  body << "<path d=\"" << scene.land.path << "\" fill=\"" << kPaper << "\" fill-opacity=\"0.5\" stroke=\"none\"/>\n";
  drawBuckets(body, shore);
  drawBuckets(body, far);
  for (const auto& list : tileLists) drawBuckets(body, list);
  for (std::size_t i = 0; i < scene.territories.size(); ++i) {
    const Territory& t = scene.territories[i];
    body << "<text x=\"" << t.label.x << "\" y=\"" << t.label.y
         << "\" font-family=\"Georgia,serif\" font-size=\"34\" font-style=\"italic\" text-anchor=\"middle\" fill=\""
         << kInk << "\" stroke=\"" << kPaper << "\" stroke-width=\"6\" paint-order=\"stroke\">"
         << escapeXml(realms[i].name.empty() ? t.slug : realms[i].name) << "</text>\n";
  }
  std::ofstream file(output, std::ios::binary);
  file << svgDocument({0, 0, plateWidth, plateHeight}, body.str());
  return file ? 0 : 1;
}

}  // namespace ostmere::tools
