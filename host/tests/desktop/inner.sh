#!/usr/bin/env bash
# The Inner Lands in the real window (xvfb-run -a host/tests/desktop/inner.sh BUILD_DIR; run.sh calls it):
# walk to the opened cave mouth, press E and arrive in the Inner Lands; restart with fresh web-view storage,
# and the visit is still there, read back from scroll.json. Driven by pages/inner-driver.js with real input.
check=inner
source "$(dirname "$0")/driven.sh"
place=inner-crystal-caves

drive cross '{"cross": true}'
listed innerVisited "$place" && pass "scroll.json has visited $place after crossing" ||
  fail "scroll.json after crossing: $(cat "$scroll" 2>&1)"
grep -q '"openedPortalIds":\["portal-cave-mouth"\]' "$scroll" && pass "scroll.json records the cave mouth as opened" ||
  fail "openedPortalIds in $(cat "$scroll" 2>&1)"

forget_web_storage
drive restart "{\"expect\": \"$place\"}"
listed innerVisited "$place" && pass "restart: scroll.json still has visited $place" || fail "restart: scroll.json lost $place"

summary
