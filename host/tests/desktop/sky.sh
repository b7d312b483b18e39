#!/usr/bin/env bash
# The sky in the real window (xvfb-run -a host/tests/desktop/sky.sh BUILD_DIR; run.sh calls it): walk into
# the ladder's foot, watch the climb, fly the vessel to The Blank so that it is sighted; restart with fresh
# web-view storage, and the sighting is still there, read back from scroll.json. Driven by
# pages/sky-driver.js with real input.
set -uo pipefail

build=${1:?usage: sky.sh BUILD_DIR}
testhost=$build/host/ostmere-testhost
[ -x "$testhost" ] || { echo "sky.sh: $testhost not built" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
pass() { echo "PASS $*"; }
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

data=$work/data
mkdir -p "$data"
scroll=$data/Ostmere/save/scroll.json
body=planet-empty

drive() {  # drive NAME ARG_JSON
  env -u APPDATA XDG_DATA_HOME="$data" timeout 400 "$testhost" --drive /__desktop-test/sky-driver.js \
    --drive-arg "$2" >"$work/$1.out" 2>"$work/$1.err"
  local rc=$?
  grep -E '^(PASS|FAIL) ' "$work/$1.out" | sed "s/^/  [$1] /"
  if [ $rc -eq 0 ] && grep -qx 'desktop checks passed' "$work/$1.out"; then pass "$1: the driven page (exit 0)"; else
    fail "$1: the driven page (exit $rc)"; grep '^step ' "$work/$1.out" | tail -n 8; tail -n 20 "$work/$1.err"; fi
}

seen() {  # seen FILE ID: whether the scroll file's celestialSeen has the id
  FILE="$1" ID="$2" node -e '
    const fs = require("fs");
    try { process.exit(JSON.parse(fs.readFileSync(process.env.FILE, "utf8")).celestialSeen.includes(process.env.ID) ? 0 : 1); }
    catch { process.exit(1); }'
}

drive sight "{\"sight\": \"$body\"}"
seen "$scroll" "$body" && pass "scroll.json has sighted $body after flying to it" ||
  fail "scroll.json after flying to $body: $(cat "$scroll" 2>&1)"

# A restart with the same data folder and a fresh web-view storage: only the file can carry the sighting.
rm -rf "$data/com.ostmere.quillon"
drive restart "{\"expect\": \"$body\"}"
seen "$scroll" "$body" && pass "restart: scroll.json still has sighted $body" || fail "restart: scroll.json lost $body"

echo "sky: $failures failure(s)"
[ $failures -eq 0 ]
