// The plate generator's entry points and the order of its stages. The main generator draws only
// the coast, shore, sea and stipple; every later stage seeds its own from a fixed key.
#include <chrono>
#include <string>

#include "plate/detail.hpp"

namespace ostmere {

using detail::countOf;
using detail::stroked;

// An exact slug match returns at once, wherever it stands in the table; the "warped-woods" row is
// only remembered in passing and used when the loop ends without a match. That fallback keeps its
// own slug, so a caller that needs the realm's name must use the slug it asked with.
RealmEnvironment environmentOf(std::string_view slug, const std::vector<RealmEnvironment>& table) {
  const RealmEnvironment* fallback = nullptr;
  for (const RealmEnvironment& e : table) {
    if (e.slug == slug) return e;
    if (e.slug == "warped-woods") fallback = &e;
  }
  if (fallback) return *fallback;
  RealmEnvironment none;
  none.slug = std::string(slug);
  none.map = "warped-trails";
  return none;
}

namespace {

// Appends one StageTime for each call, after the stage has returned, so entries stand in order of
// completion and a stage that throws leaves none. It holds a reference to the list, which must
// outlive it. Stages run inside the call, so lambdas may capture locals by reference.
class StageClock {
 public:
  explicit StageClock(std::vector<StageTime>& out) : out_(out) {}
  template <typename F>
  void operator()(const char* stage, F&& run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
    out_.push_back({stage, spent.count()});
  }

 private:
  std::vector<StageTime>& out_;
};

// What the detail stages read and where they draw.
struct DetailContext {
  PlateScene& scene;
  const std::vector<PlateRealm>& realms;
  const PlateOptions& options;
  plate::DetailWorld world;
  // Built from scene, which is declared earlier and therefore initialised first. generatePlate
  // gives the aggregate four values and leaves this default to apply.
  plate::DetailOut out{scene.mid, scene.near, scene.micro};
  // Notes where a detail stage's strokes landed.
  template <typename F>
  void part(const char* name, F&& draw) {
    const std::size_t far0 = scene.far.size(), mid0 = scene.mid.size(), near0 = scene.near.size(),
                      micro0 = scene.micro.size();
    draw();
    // Each pair is a half-open index range: with 900 mid strokes before and 40 added, the span is
    // 900 to 940. Equal ends mean nothing landed in that list. The ranges stay true only while
    // later stages append and do not insert, remove or sort.
    scene.spans.push_back(
        {name, far0, scene.far.size(), mid0, scene.mid.size(), near0, scene.near.size(), micro0, scene.micro.size()});
  }
};
using DetailStage = void (*)(DetailContext&);

// The detail pass's later stages, in drawing order, each appending to the scene's mid, near and
// micro lists, so that each list holds its stages' strokes in this order.
const std::vector<std::pair<const char*, DetailStage>>& detailStages() {
  // The order also carries data: the road network fills the seats and roads that the sites stage
  // reads, and the micro marks read the sites placed before them.
  static const std::vector<std::pair<const char*, DetailStage>> stages{
      {"road network",
       [](DetailContext& c) {
         // Fills the world without drawing, so this stage is timed but records no span. The
         // realm's own slug goes into the influence, because env may be the fallback row of
         // another realm.
         for (const PlateRealm& realm : c.realms) {
           c.world.seats.push_back(seatOf(realm.slug));
           const RealmEnvironment env = environmentOf(realm.slug, c.options.environments);
           c.world.influences.push_back({realm.slug, env.biome, env.influence});
         }
         c.world.roads = plate::buildRoadNetwork();
       }},
      {"countryside",
       [](DetailContext& c) {
         c.part("countryside", [&] { plate::scatterCountryside(c.world, c.out, c.options.density); });
       }},
      {"sites",
       [](DetailContext& c) { c.part("sites", [&] { plate::placeSites(c.world, c.out, c.options.density); }); }},
      {"spurs", [](DetailContext& c) { c.part("spurs", [&] { plate::drawSideRoads(c.world, c.out); }); }},
      {"approaches",
       [](DetailContext& c) {
         c.part("realm approaches",
                [&] { plate::approachScatter(c.world, c.out, c.options.density, c.options.environments, c.realms); });
       }},
      {"curiosities", [](DetailContext& c) { c.part("curiosities", [&] { plate::drawCuriosities(c.world, c.out); }); }},
      {"fine detail",
       [](DetailContext& c) { c.part("fine detail", [&] { plate::fineDetail(c.world, c.out, c.options.density); }); }},
      {"micro marks",
       [](DetailContext& c) {
         c.part("micro marks", [&] { plate::microMarks(c.world, c.out, c.options.density, c.options.portals); });
       }},
      {"borders",
       [](DetailContext& c) {
         // Reads scene.territories, which generatePlate fills before the detail pass. With the
         // option off the stage still gets a time, but no span.
         if (c.options.borders) c.part("borders", [&] { plate::realmBorders(c.scene.territories, c.scene.mid); });
       }},
  };
  return stages;
}

}  // namespace

// The four stages that share g take its draws in sequence, so an extra draw in one changes all
// that follow it. Density sets only the stipple count, and stipple is the last to use g, so the
// coast, shore and sea of a seed stay the same at every density.
PlateScene generatePlate(const std::vector<PlateRealm>& realms, const PlateOptions& options) {
  PlateScene scene;
  StageClock stage(scene.stages);
  const double density = options.density;
  Random g = seededRandom(options.seed);
  PlateLand& land = scene.land;

  stage("coast", [&] {
    land.outline = buildCoast(g);
    land.path = smoothPath(land.outline, true);
  });
  stage("shore", [&] {
    // The coast line itself at full strength, then two echoes, each jittered afresh from the same
    // outline: looser, thinner and fainter.
    land.shore.push_back(stroked(land.path, 2.4, 1));
    land.shore.push_back(stroked(smoothPath(jitterPoints(land.outline, g, 3), true), 1.2, 0.5));
    land.shore.push_back(stroked(smoothPath(jitterPoints(land.outline, g, 5.6), true), 0.6, 0.22));
  });
  stage("sea", [&] { land.sea = shoreRipples(resample(land.outline, 26), g, 2, 13, 34); });
  plate::Layers layers{scene.far, scene.mid, density, &scene.spans};
  stage("stipple", [&] {
    layers.part("stipple", [&] { plate::put(scene.far, landStipple(land.outline, g, countOf(420 * density))); });
  });
  stage("ranges", [&] { plate::drawRanges(layers); });
  stage("forests", [&] { plate::drawForests(layers); });
  stage("waters", [&] { plate::drawWaters(layers); });
  stage("rivers", [&] { plate::drawRivers(layers); });
  stage("open lands", [&] { plate::drawOpenLands(layers); });
  stage("regions", [&] {
    for (const PlateRealm& realm : realms)
      layers.part("region-" + realm.slug, [&] {
        plate::drawRegion(environmentOf(realm.slug, options.environments).map, realm.slug, seatOf(realm.slug), layers);
      });
  });
  const bool detailed = options.detailPass;
  stage("roads", [&] { plate::drawRealmRoads(layers, !detailed, options.environments); });
  if (detailed)
    stage("ceremonial approaches", [&] {
      layers.part("approaches", [&] { plate::drawCeremonialApproaches(scene.mid, options.environments); });
    });
  stage("territories", [&] {
    for (const PlateRealm& realm : realms) {
      // Keyed by slug, so adding or reordering realms leaves the outlines of the others as they
      // were.
      Random hg = plate::keyed(realm.slug + "-hit");
      const Point seat = seatOf(realm.slug);
      BlobOptions blob;
      blob.points = 22;
      blob.roughness = 0.22;
      blob.squash = 0.72;
      scene.territories.push_back(
          {realm.slug, blobOutline(seat.x, seat.y, 150, hg, blob), {seat.x, seat.y - 140}, seat});
    }
  });
  stage("ladder", [&] {
    Random lg = plate::keyed("the-ladder");
    layers.part("ladder", [&] { plate::put(scene.far, ladderGlyph({300, 1980}, 980, lg)); });
  });

  if (detailed) {
    DetailContext context{scene, realms, options, plate::DetailWorld(land.outline)};
    // The context refers to the scene, the realms and the options, so it stays inside this block.
    for (const auto& step : detailStages()) stage(step.first, [&] { step.second(context); });
    // Only after the loop, since the micro marks still read world.sites.
    scene.sites = std::move(context.world.sites);
  }

  // Runs once the lists are final: a stroke appended later would be in its list but in no bucket.
  stage("tiles", [&] {
    scene.midTiles = tileBuckets(scene.mid);
    if (detailed) {
      scene.nearTiles = tileBuckets(scene.near);
      scene.microTiles = tileBuckets(scene.micro);
    }
  });
  // A stroke count: micro is left out even for a detailed plate, and near counts only there.
  scene.cost = static_cast<double>(land.shore.size() + land.sea.size() + scene.far.size() + scene.mid.size() +
                                   (detailed ? scene.near.size() : 0));
  scene.detail = detailed;
  return scene;
}

// Takes the options by value, so switching the detail pass on leaves the caller's copy unchanged.
PlateScene generatePlateDetailed(const std::vector<PlateRealm>& realms, PlateOptions options) {
  options.detailPass = true;
  return generatePlate(realms, options);
}

std::vector<Stroke> allStrokes(const PlateScene& scene) {
  std::vector<Stroke> out;
  // The list order is the order of the result: shore, sea, far, mid, near, micro. Span indices
  // count within single lists and do not apply to this joined one.
  for (const auto* list : {&scene.land.shore, &scene.land.sea, &scene.far, &scene.mid, &scene.near, &scene.micro})
    out.insert(out.end(), list->begin(), list->end());
  return out;
}

}  // namespace ostmere
