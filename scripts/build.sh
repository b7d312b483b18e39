#!/usr/bin/env bash
# Builds Ostmere incrementally, in dependency order: the engine as WebAssembly (for the site), the site,
# then the native tree (engine library, tools and tests; the host embedding the built site).
#   scripts/build.sh [TARGET...]   native targets to build (all of them when none is given)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${OSTMERE_JOBS:-$(nproc)}

echo "build: engine (WebAssembly)"
if [ ! -f build/wasm/CMakeCache.txt ]; then
  NODE_PATH=/usr/share/nodejs emcmake cmake -S engine -B build/wasm -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
NODE_PATH=/usr/share/nodejs cmake --build build/wasm -j "$jobs"

# The site's export is remade only when a file it is built from (anything under site/ but its packages and
# its export, the fixed tables in world/data and the engine module in build/wasm) is newer than the stamp
# of the last good build: remaking it
# rewrites every exported file, and the host then embeds the whole site again. The stamp is taken before
# the build, so a file changed while it runs is seen next time.
site_stamp=build/site.stamp
site_changed() {
  [ -f "$site_stamp" ] && [ -f site/out/index.html ] || return 0
  [ -n "$(find site -mindepth 1 \( -path site/node_modules -o -path site/out \) -prune -o -newer "$site_stamp" -print -quit)" ] ||
    [ -n "$(find world/data build/wasm/ostmere-engine.mjs build/wasm/ostmere-engine.wasm build/wasm/ostmere-engine.d.mts \
      -newer "$site_stamp" -print -quit)" ]
}
if site_changed; then
  echo "build: site"
  mkdir -p build
  touch "$site_stamp.next"
  (cd site && npm run --silent build)
  mv "$site_stamp.next" "$site_stamp"
else
  echo "build: site is up to date"
fi

echo "build: native engine and host"
if [ ! -f build/native/CMakeCache.txt ]; then
  cmake -S . -B build/native -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
cmake --build build/native -j "$jobs" ${1:+--target "$@"}
