#!/usr/bin/env bash
# A place in the real window (xvfb-run -a host/tests/desktop/place.sh BUILD_DIR; run.sh calls it): open the
# moon country by the address, walk beside the waymark and take it with E; restart with fresh web-view
# storage, and the waymark is still held, read back from scroll.json. Driven by pages/place-driver.js.
check=place
source "$(dirname "$0")/driven.sh"
piece=space-piece-lunar-waymark

drive take "{\"take\": \"$piece\"}" --start "/index.html?place=lunar-lands"
listed heldPieceIds "$piece" && pass "scroll.json holds $piece after taking it in the moon country" ||
  fail "scroll.json after taking $piece: $(cat "$scroll" 2>&1)"

# A restart with the same data folder and a fresh web-view storage: only the file can carry the waymark.
forget_web_storage
drive restart "{\"expect\": \"$piece\"}" --start "/index.html?place=lunar-lands"
listed heldPieceIds "$piece" && pass "restart: scroll.json still holds $piece" || fail "restart: scroll.json lost $piece"

summary
