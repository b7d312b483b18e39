// ostmere-draw sky: the sky sheet as a standalone SVG, in either pass.
//
//   ostmere-draw sky [--quick] [--density D] [--view X,Y,W,H] [--digest] [--data DIR] [-o FILE]
//
// The sky table is read from the site's data folder (DIR, by default the one beside the engine's
// sources), as the page sends it. --view crops to a rectangle of the sheet.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "scenes/sky/scene.hpp"
#include "svg.hpp"
#include "world-files.hpp"

namespace ostmere::tools {

namespace {

// Writes one path element per bucket, in the order given, since later SVG elements paint over
// earlier ones. The occlude test comes first, so a bucket marked both occlude and fill becomes an
// opaque patch in the window colour, the same colour skyCommand gives the background.
void drawSkyBuckets(std::ostringstream& out, const std::vector<PathBucket>& buckets) {
  for (const PathBucket& b : buckets) {
    out << "<path d=\"" << b.d << "\"";
    if (b.occlude)
      out << " fill=\"" << palette().window << "\" stroke=\"none\"";
    else if (b.fill)
      out << " fill=\"" << palette().text << "\" fill-opacity=\"" << shortestNumber(b.o) << "\" stroke=\"none\"";
    else
      out << " fill=\"none\" stroke=\"" << palette().text << "\" stroke-width=\"" << shortestNumber(b.w)
          << "\" stroke-opacity=\"" << shortestNumber(b.o) << "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"";
    out << "/>\n";
  }
}

}  // namespace

int skyCommand(int argc, char** argv) {
  std::string data = OSTMERE_WORLD_DATA, output;
  bool quick = false, digest = false;
  double density = 1;
  Box view{0, 0, skyWidth, skyHeight};
  // Starts at 0, so argv must hold just the options, without the program or command name. An
  // option that needs a value but comes last fails its test on more and ends as an unknown
  // argument.
  for (int i = 0; i < argc; ++i) {
    const std::string a = argv[i];
    const bool more = i + 1 < argc;
    if (a == "--quick")
      quick = true;
    else if (a == "--digest")
      digest = true;
    else if (a == "--density" && more)
      density = std::stod(argv[++i]);
    else if (a == "--data" && more)
      data = argv[++i];
    else if (a == "-o" && more)
      output = argv[++i];
    else if (a == "--view" && more &&
             std::sscanf(argv[++i], "%lf,%lf,%lf,%lf", &view.x, &view.y, &view.w, &view.h) == 4)
      continue;
    else {
      // A malformed --view also lands here: "0,0,100" fills three numbers, not four, and the
      // message names --view because a was copied before i moved on.
      std::cerr << "sky: unknown argument " << a << "\n";
      return 2;
    }
  }
  SkyOptions options = skyOptionsFromJson(world::readText(data + "/sky.json"));
  if (options.bodies.empty()) {
    std::cerr << "sky: no bodies in " << data << "/sky.json\n";
    return 1;
  }
  // Set after the table is parsed, so the command line wins; without --density the value is 1
  // whatever the table gave.
  options.density = density;
  options.detailPass = !quick;
  const auto started = std::chrono::steady_clock::now();
  const SkyScene scene = skyScene(options);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  // Timings and counts go to stderr, leaving stdout to the digest alone.
  std::cerr << "sky: " << (quick ? "quick" : "detail") << " pass " << ms << " ms, far " << scene.far.size() << ", mid "
            << scene.mid.size() << ", near " << scene.near.size() << " in " << scene.nearTiles.size()
            << " tiles, micro " << scene.micro.size() << " in " << scene.microTiles.size() << " tiles\n";
  if (digest) std::cout << strokeDigest(allStrokes(scene)) << "\n";
  if (output.empty()) return 0;
  std::ostringstream body;
  // Buckets are formed and occluders moved forward within one call only, so a nearer layer's
  // occluders still cover the layers drawn before it.
  auto layer = [&](const std::vector<Stroke>& strokes) {
    drawSkyBuckets(body, occludersFirst(bucketStrokes(strokes, 1, 1)));
  };
  layer(scene.far);
  layer(scene.mid);
  for (const PlateTile& t : scene.nearTiles) layer(t.paths);
  for (const PlateTile& t : scene.microTiles) layer(t.paths);
  for (const SkyMark& m : scene.marks) {
    if (m.name.empty()) continue;
    // SVG's y grows downward, so subtracting 120 lifts the name above its mark: y 500 gives 380.
    body << "<text x=\"" << m.at.x << "\" y=\"" << m.at.y - 120
         << "\" text-anchor=\"middle\" font-size=\"62\" font-family=\"serif\" font-style=\"italic\" fill=\""
         << palette().text << "\" fill-opacity=\"0.72\">" << m.name << "</text>\n";
  }
  std::string svg = svgDocument(view, body.str());
  // The sky's own paper rather than the plate's.
  const std::string plate = std::string("fill=\"") + palette().paper + "\"";
  // Replaces just the first match, which is the background rectangle because svgDocument writes it
  // ahead of the body.
  if (const auto at = svg.find(plate); at != std::string::npos)
    svg.replace(at, plate.size(), std::string("fill=\"") + palette().window + "\"");
  std::ofstream(output, std::ios::binary) << svg;
  return 0;
}

}  // namespace ostmere::tools
