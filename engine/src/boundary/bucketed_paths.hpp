// Drawings cross to the page already merged by look, occluders first, with the caller's weight and tone
// applied; each bucket travels as one stroke record, preceded by the count.
#pragma once

#include <vector>

#include "ostmere/bucket.hpp"
#include "ostmere/result.hpp"

namespace ostmere {

inline void writeBucketedPaths(ResultWriter& w, const std::vector<Stroke>& strokes, double weight, double tone) {
  const std::vector<PathBucket> buckets = occludersFirst(bucketStrokes(strokes, weight, tone));
  w.number(static_cast<double>(buckets.size()));
  for (const PathBucket& b : buckets) {
    Stroke s;
    s.d = b.d;
    s.w = b.w;
    s.o = b.o;
    s.fill = b.fill;
    s.occlude = b.occlude;
    w.stroke(s);
  }
}

}  // namespace ostmere
