// The request boundary: a request of the wrong type or of absurd size reads as defaults, is clamped, or
// answers an error result; it never aborts, hangs or exhausts memory.
#include <gtest/gtest.h>

#include <string>

#include "ostmere/ostmere.hpp"
#include "ostmere/result.hpp"
#include "ostmere/scenes.hpp"

using namespace ostmere;

namespace {

enum Expect { answers, refuses };

struct Case {
  const char* entry;
  std::string request;
  Expect expect;
};

const std::string square = R"("points":[[0,0],[100,0],[100,100],[0,100]])";
const std::string huge = R"("points":[[0,0],[1e308,0],[1e308,1e308],[0,1e308]])";

}  // namespace

TEST(RequestLimits, WrongTypesReadAsDefaultsAndAbsurdSizesAreClampedOrRefused) {
  const Case cases[] = {
      // Flags of the wrong type read as false, as every other field reader does.
      {"overlays", R"({"pulse":"yes","ship":1})", answers},
      {"overlays", R"({"pulse":[true],"ship":{"a":1}})", answers},
      // Counts are clamped.
      {"builder", R"({"op":"scatterInPolygon","count":1e9,)" + square + "}", answers},
      {"builder", R"({"op":"blobOutline","options":{"points":1e9}})", answers},
      {"builder", R"({"op":"blobPath","options":{"points":1e20}})", answers},
      {"builder", R"({"op":"sketchStroke","options":{"passes":1e9},)" + square + "}", answers},
      {"builder", R"({"op":"scribbleCircle","passes":1e9})", answers},
      {"builder", R"({"op":"scribbleCircle","passes":-1e20})", answers},
      {"random", R"({"count":1e20})", answers},
      {"sample", R"({"count":1e9,"seed":1})", answers},
      {"glyph", R"({"name":"hamletCluster","count":1e9,"radius":1e308})", answers},
      {"glyph", R"({"name":"bookcaseLandmark","x":1e308,"y":-1e308,"width":1e9,"height":1e308})", answers},
      {"glyph", R"({"name":"mountainGlyph","width":1e308,"height":1e308})", answers},
      {"glyph", R"({"name":"landStipple","count":1e20,"points":[[0,0],[1e308,0],[0,1e308]]})", answers},
      {"glyph", R"({"name":"riverRibbon","points":[[0,0],[1e6,0],[-1e6,0],[1e6,0],[-1e6,0],[1e6,0]]})", refuses},
      // Steps and spacings have a floor; what would still pass the point budget is refused.
      {"builder", R"({"op":"resample","step":1e-9,)" + square + "}", answers},
      {"builder", R"({"op":"resample","step":1e-300,)" + square + "}", answers},
      {"builder", R"({"op":"sketchStroke","options":{"step":1e-300},)" + square + "}", answers},
      {"builder", R"({"op":"hatchFill","options":{"spacing":1e-9},)" + square + "}", answers},
      {"builder", R"({"op":"hatchFill","options":{"spacing":1e-300,"maxLength":-1e9},)" + square + "}", refuses},
      {"builder", R"({"op":"resample","step":1,)" + huge + "}", refuses},
      // Held within the coordinate bound, a square a million units across still passes the budget
      // when walked a unit at a time.
      {"builder", R"({"op":"sketchStroke","options":{"step":1},)" + huge + "}", refuses},
      {"builder", R"({"op":"hatchFill","options":{"spacing":0.5},)" + huge + "}", refuses},
      {"builder", R"({"op":"resample","step":0.05,"points":[[0,0],[1e6,0]]})", refuses},
      // A step as long as the line: the budget and the walk measure alike, so neither overflows.
      {"builder", R"({"op":"resample","step":1e200,"points":[[0,0],[1e200,0]]})", answers},
      {"builder", R"({"op":"resample","step":1e308,"points":[[-1e308,-1e308],[1e308,1e308]]})", answers},
      {"builder", R"({"op":"sketchStroke","options":{"step":1e200,"overshoot":1e300},"points":[[0,0],[1e200,0]]})",
       answers},
      {"builder", R"({"op":"taperedStroke","startWidth":1e308,"points":[[0,0],[1e200,0]]})", answers},
      {"builder",
       R"({"op":"taperedStroke","points":[[0,0],[1e200,0],[0,0],[1e200,0],[0,0],[1e200,0],[0,0],[1e200,0],[0,0],[1e200,0],[0,0],[1e200,0],[0,0],[1e200,0],[0,0],[1e200,0],[0,0],[1e200,0],[0,0],[1e200,0],[0,0]]})",
       refuses},
      {"builder", R"({"op":"scribbleCircle","centre":[1e308,-1e308],"radius":1e308})", answers},
      {"builder",
       R"({"op":"blobPath","centre":[1e308,1e308],"radius":-1e308,"options":{"squash":1e308,"roughness":1e308}})",
       answers},
      {"builder",
       R"({"op":"hatchFill","options":{"spacing":1e200,"jitter":1e300},"points":[[0,0],[1e200,0],[1e200,1e200],[0,1e200]]})",
       answers},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.entry) + " " + c.request.substr(0, 90));
    ResultBytes bytes;
    ASSERT_NO_THROW(bytes = answer(c.entry, c.request));
    ResultReader r(bytes);
    if (c.expect == answers) {
      EXPECT_TRUE(r.ok()) << r.text();
    } else {
      ASSERT_FALSE(r.ok());
      EXPECT_NE(r.text().find("would need more than"), std::string::npos);
    }
  }
}

TEST(RequestLimits, ClampedValuesDrawWhatTheirLimitDraws) {
  // A step below the floor draws exactly what the floor draws; a count above the cap what the cap draws.
  auto strings = [](const std::string& request) {
    ResultReader r(answer("builder", request));
    EXPECT_TRUE(r.ok());
    return r.texts();
  };
  auto pointsOf = [](const std::string& request) {
    ResultReader r(answer("builder", request));
    EXPECT_TRUE(r.ok());
    return r.points().size();
  };
  EXPECT_EQ(pointsOf(R"({"op":"resample","step":1e-300,)" + square + "}"),
            pointsOf(R"({"op":"resample","step":0.05,)" + square + "}"));
  EXPECT_EQ(strings(R"({"op":"scribbleCircle","passes":1e20})").size(), 64u);
  EXPECT_EQ(pointsOf(R"({"op":"blobOutline","options":{"points":1e20}})"), 10'000u);
  // A coordinate past the bound draws what the bound draws.
  EXPECT_EQ(pointsOf(R"({"op":"resample","step":1e5,"points":[[0,0],[1e200,0]]})"),
            pointsOf(R"({"op":"resample","step":1e5,"points":[[0,0],[1e6,0]]})"));
  {
    ResultReader r(answer("builder", R"({"op":"resample","step":1e200,"points":[[0,0],[1e200,-1e200]]})"));
    ASSERT_TRUE(r.ok());
    const auto pts = r.points();
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_EQ(pts[1].x, 1e6);
    EXPECT_EQ(pts[1].y, -1e6);
  }
  // The usual values are untouched.
  EXPECT_EQ(strings(R"({"op":"scribbleCircle","passes":3})").size(), 3u);
  EXPECT_EQ(pointsOf(R"({"op":"resample","step":0,)" + square + "}"), 4u);
}
