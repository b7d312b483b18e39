#!/usr/bin/env bash
# Builds Ostmere incrementally, in dependency order: the engine as WebAssembly (for the site), the site,
# then the native tree (engine library, tools and tests; the host embedding the built site).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${OSTMERE_JOBS:-$(nproc)}

echo "build: engine (WebAssembly)"
if [ ! -f build/wasm/CMakeCache.txt ]; then
  NODE_PATH=/usr/share/nodejs emcmake cmake -S engine -B build/wasm -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
NODE_PATH=/usr/share/nodejs cmake --build build/wasm -j "$jobs"

echo "build: site"
(cd site && npm run --silent build)

echo "build: native engine and host"
if [ ! -f build/native/CMakeCache.txt ]; then
  cmake -S . -B build/native -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
cmake --build build/native -j "$jobs"
