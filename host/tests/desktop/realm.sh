#!/usr/bin/env bash
# A realm interior in the real window (xvfb-run -a host/tests/desktop/realm.sh BUILD_DIR; run.sh calls it):
# walk to the Warped Woods, press E, take the strip lying on its ground; restart with fresh web-view storage,
# and the strip is still held, read back from scroll.json. Driven by pages/realm-driver.js with real input.
set -uo pipefail

build=${1:?usage: realm.sh BUILD_DIR}
testhost=$build/host/ostmere-testhost
[ -x "$testhost" ] || { echo "realm.sh: $testhost not built" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
pass() { echo "PASS $*"; }
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

data=$work/data
mkdir -p "$data"
scroll=$data/Ostmere/save/scroll.json
piece=piece-ww-1

drive() {  # drive NAME ARG_JSON
  env -u APPDATA XDG_DATA_HOME="$data" timeout 400 "$testhost" --drive /__desktop-test/realm-driver.js \
    --drive-arg "$2" >"$work/$1.out" 2>"$work/$1.err"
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
holds "$scroll" "$piece" && pass "scroll.json holds $piece after taking it in the realm" ||
  fail "scroll.json after taking $piece: $(cat "$scroll" 2>&1)"
grep -q '"discoveredRealms":\["warped-woods"\]' "$scroll" && pass "scroll.json records the Warped Woods as discovered" ||
  fail "discoveredRealms in $(cat "$scroll" 2>&1)"

# A restart with the same data folder and a fresh web-view storage: only the file can carry the piece.
rm -rf "$data/com.ostmere.quillon"
drive restart "{\"expect\": \"$piece\"}"
holds "$scroll" "$piece" && pass "restart: scroll.json still holds $piece" || fail "restart: scroll.json lost $piece"

echo "realm: $failures failure(s)"
[ $failures -eq 0 ]
