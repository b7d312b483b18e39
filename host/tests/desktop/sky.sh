#!/usr/bin/env bash
# The sky in the real window (xvfb-run -a host/tests/desktop/sky.sh BUILD_DIR; run.sh calls it): walk into
# the ladder's foot, watch the climb, fly the vessel to The Blank so that it is sighted; restart with fresh
# web-view storage, and the sighting is still there, read back from scroll.json. Driven by
# pages/sky-driver.js with real input.
check=sky
source "$(dirname "$0")/driven.sh"
body=planet-empty

drive sight "{\"sight\": \"$body\"}"
listed celestialSeen "$body" && pass "scroll.json has sighted $body after flying to it" ||
  fail "scroll.json after flying to $body: $(cat "$scroll" 2>&1)"

# A restart with the same data folder and a fresh web-view storage: only the file can carry the sighting.
forget_web_storage
drive restart "{\"expect\": \"$body\"}"
listed celestialSeen "$body" && pass "restart: scroll.json still has sighted $body" || fail "restart: scroll.json lost $body"

summary
