# The world tables the engine itself reads (the WebAssembly module too, which has no files), compiled in as
# their own text (src/boundary/world_tables.hpp) and read by the same JSON reader as the requests. Shared by
# the engine's build and its fuzz build, so both compile the same tables.
#   ostmere_world_tables(WORLD_DIR OUT_SOURCE): writes the source under the current build folder and names it
# in OUT_SOURCE; a change to a table configures the build again and rewrites the source.
function(ostmere_world_tables world out_source)
  set(slugs "${world}/data/realm-slugs.json")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${slugs}")
  file(READ "${slugs}" OSTMERE_REALM_SLUGS_TEXT)
  set(source "${CMAKE_CURRENT_BINARY_DIR}/generated/world_tables.cpp")
  file(CONFIGURE OUTPUT "${source}" @ONLY CONTENT [[
// Written by engine/cmake/world-tables.cmake from world/data/realm-slugs.json: edit that file, not this one.
#include "boundary/world_tables.hpp"

namespace ostmere::world_tables {

const char kRealmSlugs[] = R"ostmere-table(@OSTMERE_REALM_SLUGS_TEXT@)ostmere-table";

}  // namespace ostmere::world_tables
]])
  set(${out_source} "${source}" PARENT_SCOPE)
endfunction()
