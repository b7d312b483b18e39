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
#include <optional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "ostmere/plate.hpp"
#include "svg.hpp"
#include "world-files.hpp"

namespace ostmere::tools {

namespace {

// Works in one pass over the input, so the ampersands it adds are not escaped again. Quotes pass
// through unchanged, which makes the result fit for element text but not for attribute values.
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
      out << " fill=\"" << palette().paper << "\" stroke=\"none\"";
    else if (b.fill)
      out << " fill=\"" << palette().ink << "\" fill-opacity=\"" << shortestNumber(b.o) << "\" stroke=\"none\"";
    else
      out << " fill=\"none\" stroke=\"" << palette().ink << "\""
          << (b.w == 0 ? "" : " stroke-width=\"" + shortestNumber(b.w) + "\"") << " stroke-opacity=\""
          << shortestNumber(b.o) << "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"";
    out << "/>\n";
  }
}

// The command's options, with the plate view's defaults.
struct PlateArgs {
  std::string output, data = OSTMERE_WORLD_DATA;
  double density = 1.05, weight = 1, tone = 0.96;
  std::uint32_t seed = kWorldSeed;
  bool detail = false, realmsOn = true, digest = false, noBorders = false;
  std::string only;     // comma-separated slugs instead of the catalogue's realms
  double wanderer = 0;  // draw the walker's figure of this height instead of the plate
};

// The options, or nothing (after the usage line) when one is not understood.
std::optional<PlateArgs> readArgs(int argc, char** argv) {
  PlateArgs a;
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "-o" && hasValue)
      a.output = argv[++i];
    else if (arg == "--density" && hasValue)
      a.density = std::strtod(argv[++i], nullptr);
    else if (arg == "--seed" && hasValue)
      a.seed = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 10));
    else if (arg == "--weight" && hasValue)
      a.weight = std::strtod(argv[++i], nullptr);
    else if (arg == "--tone" && hasValue)
      a.tone = std::strtod(argv[++i], nullptr);
    else if (arg == "--data" && hasValue)
      a.data = argv[++i];
    else if (arg == "--detail")
      a.detail = true;
    else if (arg == "--no-borders")
      a.noBorders = true;
    else if (arg == "--no-realms")
      a.realmsOn = false;
    else if (arg == "--digest")
      a.digest = true;
    else if (arg == "--realms" && hasValue)
      a.only = argv[++i];
    else if (arg == "--wanderer" && hasValue)
      a.wanderer = std::strtod(argv[++i], nullptr);
    else {
      std::cerr
          << "usage: ostmere-draw plate [--density D] [--seed N] [--detail] [--no-borders] [--no-realms] [--data DIR] "
             "[--weight W] [--tone T] [--digest] [--realms A,B] [--wanderer HEIGHT] [-o FILE]\n";
      return std::nullopt;
    }
  }
  return a;
}

// The walker's figure as the plate view lays it out: staff, cloak in paper, folds, hem, hood, eye.
int drawWanderer(double h, const std::string& output) {
  const WandererShapes w = wandererShapes(h);
  std::ostringstream body;
  auto path = [&body](const std::string& d, const std::string& fill, double width, double opacity) {
    body << "<path d=\"" << d << "\" fill=\"" << fill << "\" stroke=\"" << palette().ink << "\" stroke-width=\""
         << width << "\" stroke-opacity=\"" << opacity << "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>\n";
  };
  path(w.staff, "none", 1.1, 0.9);
  path(w.cloak, palette().paper, 1.5, 1);
  path(w.folds[0], "none", 0.7, 0.55);
  path(w.folds[1], "none", 0.7, 0.5);
  path(w.hem, "none", 0.9, 0.7);
  path(w.hood, palette().paper, 1.3, 1);
  body << "<circle cx=\"" << 0.05 * h << "\" cy=\"" << -0.74 * h << "\" r=\"" << 0.035 * h << "\" fill=\""
       << palette().ink << "\"/>\n";
  path(w.arms[0], "none", 1.2, 0.9);
  path(w.arms[1], "none", 1.2, 0.9);
  if (output.empty()) return 2;
  std::ofstream file(output, std::ios::binary);
  file << svgDocument({-0.6 * h, -1.1 * h, 1.2 * h, 1.25 * h}, body.str());
  return file ? 0 : 1;
}

// The environment table and the portals from the data folder, as the page sends them; false (said why)
// when the table is missing.
bool readOptions(const PlateArgs& a, PlateOptions& options) {
  options.seed = a.seed;
  options.density = a.density;
  options.detailPass = a.detail;
  options.environments = realmEnvironmentsFromJson(world::readText(a.data + "/realm-environments.json"));
  if (options.environments.empty()) {
    std::cerr << "no realm environments in " << a.data << "/realm-environments.json\n";
    return false;
  }
  // The portals' points give the micro layer its sigils, as the page sends them.
  const auto portals = nlohmann::json::parse(world::readText(a.data + "/portals.json"), nullptr, false);
  if (!portals.is_discarded() && portals.contains("portals"))
    for (const auto& p : portals["portals"])
      if (p.contains("at")) options.portals.push_back({p["at"].value("x", 0.0), p["at"].value("y", 0.0)});
  if (a.noBorders) options.borders = false;
  return true;
}

// The realms named on the command line, else the catalogue's with their artists, else none; nothing
// (said why) when the catalogue has no realms.
std::optional<std::vector<PlateRealm>> readRealms(const PlateArgs& a) {
  std::vector<PlateRealm> realms;
  if (!a.only.empty()) {
    std::stringstream list(a.only);
    for (std::string slug; std::getline(list, slug, ',');)
      if (!slug.empty()) realms.push_back({slug, "", ""});
  } else if (a.realmsOn) {
    const auto content = nlohmann::json::parse(world::readText(a.data + "/content.json"), nullptr, false);
    if (content.is_discarded() || !content.contains("realms")) {
      std::cerr << "no realms in " << a.data << "/content.json\n";
      return std::nullopt;
    }
    for (const auto& r : content["realms"]) {
      std::string artist;
      if (r.contains("artistSlugs") && !r["artistSlugs"].empty() && content.contains("artists"))
        for (const auto& ar : content["artists"])
          if (ar.value("slug", "") == r["artistSlugs"][0].get<std::string>()) artist = ar.value("name", "");
      realms.push_back({r.value("slug", ""), r.value("name", ""), artist});
    }
  }
  return realms;
}

// The plate's lists bucketed as the page buckets them, and how long that took.
struct BucketedPlate {
  std::vector<PathBucket> shore, sea, far;
  std::vector<std::vector<PathBucket>> tileLists;
  std::size_t bucketCount = 0;
  double ms = 0;
};

BucketedPlate bucketPlate(const PlateScene& scene, double weight, double tone) {
  const auto start = std::chrono::steady_clock::now();
  auto buckets = [&](const std::vector<Stroke>& list) { return occludersFirst(bucketStrokes(list, weight, tone)); };
  BucketedPlate b;
  b.shore = buckets(scene.land.shore);
  b.sea = buckets(scene.land.sea);
  b.far = buckets(scene.far);
  b.bucketCount = b.shore.size() + b.sea.size() + b.far.size();
  for (const auto* tiles : {&scene.midTiles, &scene.nearTiles, &scene.microTiles})
    for (const PlateTile& t : *tiles) {
      b.tileLists.push_back(buckets(t.paths));
      b.bucketCount += b.tileLists.back().size();
    }
  b.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return b;
}

// The time of every stage, the stroke and bucket counts and, when asked, the digest.
void report(const PlateArgs& a, const PlateScene& scene, std::size_t realmCount, double generatedMs,
            const BucketedPlate& b) {
  std::cout << std::fixed << std::setprecision(2);
  std::cout << (a.detail ? "detailed" : "quick") << " plate, density " << a.density << ", " << realmCount
            << " realms\n";
  for (const StageTime& s : scene.stages) std::cout << "  " << std::left << std::setw(24) << s.stage << s.ms << " ms\n";
  std::cout << "  generation total          " << generatedMs << " ms\n";
  std::cout << "  bucketing and tiling      " << b.ms << " ms\n";
  const std::size_t strokes = scene.land.shore.size() + scene.land.sea.size() + scene.far.size() + scene.mid.size() +
                              scene.near.size() + scene.micro.size();
  std::cout << "strokes " << strokes << " (far " << scene.far.size() << ", mid " << scene.mid.size() << ", near "
            << scene.near.size() << ", micro " << scene.micro.size() << "), cost " << scene.cost << "\n";
  std::size_t tileBucketCount = 0;
  for (const auto& list : b.tileLists) tileBucketCount += list.size();
  std::cout << "buckets " << b.bucketCount << " (shore " << b.shore.size() << ", sea " << b.sea.size() << ", far "
            << b.far.size() << ", in " << b.tileLists.size() << " tiles " << tileBucketCount << " [mid "
            << scene.midTiles.size() << ", near " << scene.nearTiles.size() << ", micro " << scene.microTiles.size()
            << " tiles]); the untiled mid list makes "
            << occludersFirst(bucketStrokes(scene.mid, a.weight, a.tone)).size() << "\n";
  if (a.digest) {
    std::cout << "digest " << strokeDigest(allStrokes(scene)) << "\n";
  }
}

// The plate as the page lays it out: sea, land, shore, far, the tiles, then the territories' names.
int writePlate(const std::string& output, const PlateScene& scene, const BucketedPlate& b,
               const std::vector<PlateRealm>& realms) {
  std::ostringstream body;
  drawBuckets(body, b.sea);
  body << "<path d=\"" << scene.land.path << "\" fill=\"" << palette().paper
       << "\" fill-opacity=\"0.5\" stroke=\"none\"/>\n";
  drawBuckets(body, b.shore);
  drawBuckets(body, b.far);
  for (const auto& list : b.tileLists) drawBuckets(body, list);
  for (std::size_t i = 0; i < scene.territories.size(); ++i) {
    const Territory& t = scene.territories[i];
    body << "<text x=\"" << t.label.x << "\" y=\"" << t.label.y
         << "\" font-family=\"Georgia,serif\" font-size=\"34\" font-style=\"italic\" text-anchor=\"middle\" fill=\""
         << palette().ink << "\" stroke=\"" << palette().paper << "\" stroke-width=\"6\" paint-order=\"stroke\">"
         << escapeXml(realms[i].name.empty() ? t.slug : realms[i].name) << "</text>\n";
  }
  std::ofstream file(output, std::ios::binary);
  file << svgDocument({0, 0, plateWidth, plateHeight}, body.str());
  return file ? 0 : 1;
}

}  // namespace

int plateCommand(int argc, char** argv) {
  const std::optional<PlateArgs> a = readArgs(argc, argv);
  if (!a) return 2;
  if (a->wanderer > 0) return drawWanderer(a->wanderer, a->output);
  PlateOptions options;
  if (!readOptions(*a, options)) return 1;
  const std::optional<std::vector<PlateRealm>> realms = readRealms(*a);
  if (!realms) return 1;

  const auto start = std::chrono::steady_clock::now();
  const PlateScene scene = generatePlate(*realms, options);
  const double generatedMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  const BucketedPlate bucketed = bucketPlate(scene, a->weight, a->tone);
  report(*a, scene, realms->size(), generatedMs, bucketed);
  if (a->output.empty()) return 0;
  return writePlate(a->output, scene, bucketed, *realms);
}

}  // namespace ostmere::tools
