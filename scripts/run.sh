#!/usr/bin/env bash
# Installs what is missing, builds what changed and opens the Ostmere window. On a built tree where nothing
# changed, every step is a quick check and the window opens within seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh ostmere
exec build/native/host/ostmere "$@"
