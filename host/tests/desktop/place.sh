#!/usr/bin/env bash
# A place in the real window (xvfb-run -a host/tests/desktop/place.sh BUILD_DIR; run.sh calls it): open the
# moon country by the address, walk beside the waymark and take it with E; restart with fresh web-view
# storage, and the waymark is still held, read back from scroll.json. Driven by pages/place-driver.js.
set -uo pipefail

build=${1:?usage: place.sh BUILD_DIR}
testhost=$build/host/ostmere-testhost
[ -x "$testhost" ] || { echo "place.sh: $testhost not built" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
pass() { echo "PASS $*"; }
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

data=$work/data
mkdir -p "$data"
scroll=$data/Ostmere/save/scroll.json
piece=space-piece-lunar-waymark

drive() {  # drive NAME ARG_JSON
  env -u APPDATA XDG_DATA_HOME="$data" timeout 300 "$testhost" --start "/index.html?place=lunar-lands" \
    --drive /__desktop-test/place-driver.js --drive-arg "$2" >"$work/$1.out" 2>"$work/$1.err"
  local rc=$?
  grep -E '^(PASS|FAIL) ' "$work/$1.out" | sed "s/^/  [$1] /"
  if [ $rc -eq 0 ] && grep -qx 'desktop checks passed' "$work/$1.out"; then pass "$1: the driven page (exit 0)"; else
    fail "$1: the driven page (exit $rc)"; grep '^step ' "$work/$1.out" | tail -n 8; tail -n 20 "$work/$1.err"; fi
}

holds() {  # holds FILE ID: whether the scroll file's heldPieceIds has the id
  FILE="$1" ID="$2" node -e '
    const fs = require("fs");
    try { process.exit(JSON.parse(fs.readFileSync(process.env.FILE, "utf8")).heldPieceIds.includes(process.env.ID) ? 0 : 1); }
    catch { process.exit(1); }'
}

drive take "{\"take\": \"$piece\"}"
holds "$scroll" "$piece" && pass "scroll.json holds $piece after taking it in the moon country" ||
  fail "scroll.json after taking $piece: $(cat "$scroll" 2>&1)"

# A restart with the same data folder and a fresh web-view storage: only the file can carry the waymark.
rm -rf "$data/com.ostmere.quillon"
drive restart "{\"expect\": \"$piece\"}"
holds "$scroll" "$piece" && pass "restart: scroll.json still holds $piece" || fail "restart: scroll.json lost $piece"

echo "place: $failures failure(s)"
[ $failures -eq 0 ]
