#!/usr/bin/env bash
# The static checks, each printing what it found: the site's TypeScript (tsc), the Node scripts and desktop
# page drivers as checked JavaScript, eslint over site/ (the import direction, circles, the engine's door, the
# recommended rules) and the C++ layout against .clang-format. Run by scripts/test.sh
# whether or not the site build was up to date.
set -euo pipefail
cd "$(dirname "$0")/.."

echo "check: tsc over all TypeScript (the site and the engine's benchmark pages)"
(cd site && npx tsc --noEmit -p tsconfig.json && echo "tsc: no type errors")

echo "check: the Node scripts and desktop page drivers as checked JavaScript (site/tsconfig.scripts.json)"
(cd site && npx tsc -p tsconfig.scripts.json && echo "checkJs: no type errors in $(cd .. && git ls-files '*.mjs' 'host/tests/desktop/*.js' | wc -l) files")

echo "check: eslint over site/"
(cd site && npx eslint --max-warnings 0 . && echo "eslint: no problems")

echo "check: C++ layout against .clang-format"
scripts/check-format.sh
