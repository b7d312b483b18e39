// Drawings cross to the page already merged by look, occluders first, with the caller's weight and tone
// applied; each bucket travels as one stroke record, preceded by the count.
#pragma once

#include <vector>

#include "ostmere/bucket.hpp"
#include "ostmere/result.hpp"

namespace ostmere {

// A bucket as the one stroke it is drawn as.
inline Stroke strokeOf(const PathBucket& b) {
  Stroke s;
  s.d = b.d;
  s.w = b.w;
  s.o = b.o;
  s.fill = b.fill;
  s.occlude = b.occlude;
  return s;
}

inline void writeBucketedPaths(ResultWriter& w, const std::vector<Stroke>& strokes, double weight, double tone) {
  const std::vector<PathBucket> buckets = occludersFirst(bucketStrokes(strokes, weight, tone));
  w.number(static_cast<double>(buckets.size()));
  for (const PathBucket& b : buckets) w.stroke(strokeOf(b));
}

// Buckets with their keys (key, d, w, o, flags 1 fill and 2 occlude), as the tiled scenes send them.
inline void writeKeyedBuckets(ResultWriter& w, const std::vector<PathBucket>& buckets) {
  w.number(static_cast<double>(buckets.size()));
  for (const PathBucket& b : buckets) {
    w.text(b.key);
    w.text(b.d);
    w.number(b.w);
    w.number(b.o);
    w.number((b.fill ? 1 : 0) | (b.occlude ? 2 : 0));
  }
}

// Tiles (key, x, y, w, h, then their keyed buckets, occluders first).
inline void writeTiles(ResultWriter& w, const std::vector<PlateTile>& tiles, double weight, double tone) {
  w.number(static_cast<double>(tiles.size()));
  for (const PlateTile& t : tiles) {
    w.text(t.key);
    w.number(t.x);
    w.number(t.y);
    w.number(t.w);
    w.number(t.h);
    writeKeyedBuckets(w, occludersFirst(bucketStrokes(t.paths, weight, tone)));
  }
}

}  // namespace ostmere
