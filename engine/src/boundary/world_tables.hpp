// The small world tables the engine compiles in as their own JSON text, for the WebAssembly module reads
// no files: engine/CMakeLists.txt writes each from world/data into the build tree.
#pragma once

namespace ostmere::world_tables {

// world/data/realm-slugs.json: the older realm slugs and the realm each now names.
extern const char kRealmSlugs[];

}  // namespace ostmere::world_tables
