#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test suite: C++ (CTest), site units (Vitest),
# pages in Chromium (Playwright), the real window under Xvfb and the installed package. Stops at the first
# failing suite.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh

echo "test: static checks"
scripts/check.sh

echo "test: C++ (CTest)"
ctest --test-dir build/native --output-on-failure -j "$(nproc)"

echo "test: fuzz targets (a short bounded run of each; scripts/fuzz.sh SECONDS for longer)"
scripts/fuzz.sh 2

echo "test: site units (Vitest)"
(cd site && npx vitest run)

echo "test: pages in Chromium"
node --test --test-concurrency=1 site/tests/e2e/

echo "test: desktop window under Xvfb"
xvfb-run -a -s "-screen 0 1920x1200x24" host/tests/desktop/run.sh "$PWD/build/native"

echo "test: the window as a desktop program (size remembered and fitted, F11) under Xvfb"
host/tests/window/run.sh "$PWD/build/native"

echo "test: the .deb and the portable archive, installed and played under Xvfb"
host/tests/install/run.sh "$PWD/build/native"

echo "test: all suites passed"
