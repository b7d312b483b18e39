#!/usr/bin/env bash
# A realm interior in the real window (xvfb-run -a host/tests/desktop/realm.sh BUILD_DIR; run.sh calls it):
# walk to the Warped Woods, press E, take the strip lying on its ground; restart with fresh web-view storage,
# and the strip is still held, read back from scroll.json. Driven by pages/realm-driver.js with real input.
check=realm
source "$(dirname "$0")/driven.sh"
piece=piece-ww-1

drive take "{\"take\": \"$piece\"}"
listed heldPieceIds "$piece" && pass "scroll.json holds $piece after taking it in the realm" ||
  fail "scroll.json after taking $piece: $(cat "$scroll" 2>&1)"
grep -q '"discoveredRealms":\["warped-woods"\]' "$scroll" && pass "scroll.json records the Warped Woods as discovered" ||
  fail "discoveredRealms in $(cat "$scroll" 2>&1)"

# A restart with the same data folder and a fresh web-view storage: only the file can carry the piece.
forget_web_storage
drive restart "{\"expect\": \"$piece\"}"
listed heldPieceIds "$piece" && pass "restart: scroll.json still holds $piece" || fail "restart: scroll.json lost $piece"

summary
