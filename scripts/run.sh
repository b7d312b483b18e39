#!/usr/bin/env bash
# Installs what is missing, builds everything and opens the Ostmere window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
exec build/native/host/ostmere "$@"
