#!/usr/bin/env bash
# The Inner Lands in the real window (xvfb-run -a host/tests/desktop/inner.sh BUILD_DIR; run.sh calls it):
# walk to the opened cave mouth, press E and arrive in the Inner Lands; restart with fresh web-view storage,
# and the visit is still there, read back from scroll.json. Driven by pages/inner-driver.js with real input.
set -uo pipefail

build=${1:?usage: inner.sh BUILD_DIR}
testhost=$build/host/ostmere-testhost
[ -x "$testhost" ] || { echo "inner.sh: $testhost not built" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
pass() { echo "PASS $*"; }
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

data=$work/data
mkdir -p "$data"
scroll=$data/Ostmere/save/scroll.json
place=inner-crystal-caves

drive() {  # drive NAME ARG_JSON
  env -u APPDATA XDG_DATA_HOME="$data" timeout 400 "$testhost" --drive /__desktop-test/inner-driver.js \
    --drive-arg "$2" >"$work/$1.out" 2>"$work/$1.err"
  local rc=$?
  grep -E '^(PASS|FAIL) ' "$work/$1.out" | sed "s/^/  [$1] /"
  if [ $rc -eq 0 ] && grep -qx 'desktop checks passed' "$work/$1.out"; then pass "$1: the driven page (exit 0)"; else
    fail "$1: the driven page (exit $rc)"; grep '^step ' "$work/$1.out" | tail -n 8; tail -n 20 "$work/$1.err"; fi
}

visited() {  # visited FILE ID: whether the scroll file's innerVisited has the id
  FILE="$1" ID="$2" node -e '
    const fs = require("fs");
    try { process.exit(JSON.parse(fs.readFileSync(process.env.FILE, "utf8")).innerVisited.includes(process.env.ID) ? 0 : 1); }
    catch { process.exit(1); }'
}

drive cross '{"cross": true}'
visited "$scroll" "$place" && pass "scroll.json has visited $place after crossing" ||
  fail "scroll.json after crossing: $(cat "$scroll" 2>&1)"
grep -q '"openedPortalIds":\["portal-cave-mouth"\]' "$scroll" && pass "scroll.json records the cave mouth as opened" ||
  fail "openedPortalIds in $(cat "$scroll" 2>&1)"

# A restart with the same data folder and a fresh web-view storage: only the file can carry the visit.
rm -rf "$data/com.ostmere.quillon"
drive restart "{\"expect\": \"$place\"}"
visited "$scroll" "$place" && pass "restart: scroll.json still has visited $place" || fail "restart: scroll.json lost $place"

echo "inner: $failures failure(s)"
[ $failures -eq 0 ]
