#!/usr/bin/env bash
# Desktop checks of the real window, under a display (xvfb-run -a host/tests/desktop/run.sh BUILD_DIR).
# The test host is the player's window built with test-only commands and pages; the player itself is
# checked for its command line, its failure without a display and for carrying nothing test-only.
set -uo pipefail

build=${1:?usage: run.sh BUILD_DIR}
bin=$build/host
[ -x "$bin/ostmere" ] || { echo "run.sh: $bin/ostmere not built" >&2; exit 2; }
[ -x "$bin/ostmere-testhost" ] || { echo "run.sh: $bin/ostmere-testhost not built" >&2; exit 2; }

source "$(dirname "${BASH_SOURCE[0]}")/verdicts.sh"

# 1. Bridge, policy, scroll file and window size, from a page inside the real window.
data=$work/data
mkdir -p "$data"
out=$work/bridge.out
home=$work/home
mkdir -p "$home"
env -u APPDATA XDG_DATA_HOME="$data" HOME="$home" XDG_DOWNLOAD_DIR="$home/Downloads" timeout 300 \
  "$bin/ostmere-testhost" --start /__desktop-test/bridge.html >"$out" 2>"$work/bridge.err"
rc=$?
grep -E '^(PASS|FAIL) ' "$out"
if [ $rc -eq 0 ] && grep -qx 'desktop checks passed' "$out"; then pass "window checks (exit 0)"; else
  fail "window checks (exit $rc)"; tail -n 20 "$work/bridge.err"; fi

scroll=$data/Ostmere/save/scroll.json
expected='{"version":6,"note":"round ✓ trip"}'
if [ -f "$scroll" ] && [ "$(cat "$scroll")" = "$expected" ]; then pass "the scroll file on disk holds the saved text"; else
  fail "scroll file $scroll: $(cat "$scroll" 2>&1)"; fi
if grep -qx "save_location $scroll" "$out"; then pass "save_location answers $scroll"; else
  fail "save_location: $(grep save_location "$out")"; fi
[ ! -e "$scroll.tmp" ] && pass "no temporary file is left" || fail "scroll.json.tmp left behind"
saved=$(find "$home" "$data" -name 'Ostmere-Portable.zip*' 2>/dev/null)
[ -z "$saved" ] && pass "a download link saves nothing" || fail "a download link saved $saved"

# 2. Every page of the embedded site loads in the window with its bridge and without policy violations.
for page in /index.html /archive/ /download /404.html; do
  env -u APPDATA XDG_DATA_HOME="$work/page-data" timeout 60 "$bin/ostmere-testhost" --check-page --start "$page" \
    >"$work/page.out" 2>"$work/page.err"
  rc=$?
  grep -E '^(PASS|FAIL) ' "$work/page.out"
  [ $rc -eq 0 ] && pass "page $page" || { fail "page $page (exit $rc)"; tail -n 5 "$work/page.err"; }
done

# 3. The player: command line, failure without a display, and a window that stays up until closed.
player=$bin/ostmere
[ "$("$player" --version)" = "Ostmere 0.1.0" ] && pass "--version" || fail "--version: $("$player" --version)"
"$player" --help | grep -q -- '--serve PORT' && pass "--help" || fail "--help"
"$player" --no-such-option >/dev/null 2>"$work/usage.err"; rc=$?
[ $rc -eq 2 ] && grep -q "unknown argument" "$work/usage.err" && pass "unknown option is a usage error" || fail "unknown option (exit $rc)"

env -u DISPLAY -u WAYLAND_DISPLAY "$player" >/dev/null 2>"$work/nodisplay.err"; rc=$?
if [ $rc -ne 0 ] && grep -q '^Ostmere failed to start' "$work/nodisplay.err"; then
  pass "without a display: exit $rc, $(head -n1 "$work/nodisplay.err")"
else fail "without a display: exit $rc, $(cat "$work/nodisplay.err")"; fi

env -u APPDATA XDG_DATA_HOME="$work/player-data" "$player" >"$work/player.out" 2>&1 &
pid=$!
found=""
for _ in $(seq 1 300); do  # a busy machine may take a while to map the window
  sleep 0.2
  # GTK also makes a hidden 10 x 10 group-leader window with the same name; skip it.
  found=$(xwininfo -root -tree 2>/dev/null | grep -E '"Ostmere": \(' | grep -v ' 10x10+' | head -n1)
  [ -n "$found" ] && break
done
if [ -n "$found" ] && echo "$found" | grep -q ' 1440x900+'; then pass "the player's window: $found"; else
  fail "the player's window not found at 1440x900: $found"; fi
wid=$(echo "$found" | awk '{print $1}')
if [ -n "$wid" ]; then
  hints=$(xprop -id "$wid" WM_NORMAL_HINTS 2>/dev/null)
  echo "$hints" | grep -q 'minimum size: 880 by 620' && pass "the player's window asks for at least 880 x 620" ||
    fail "minimum size hint: $hints"
  # xprop draws the icon as text: ink pixels as a shade block, background as blanks.
  art=$(xprop -id "$wid" _NET_WM_ICON 2>/dev/null | sed -n '/Icon (16 x 16):/,+16p' | tail -n 16 | sed 's/^\t//')
  eye=$(printf '%s\n' oooooooooooooooo oooooooooooooooo oooooooooooooooo oooooooooooooooo ooooXXXXXXXXXooo \
    oooXXXXXXXXXXXoo ooXXXoXXXXXoXXXo ooXooXXXXXXXooXo ooXooXXooXXXooXo ooXXoXXooXXXoXXo ooXXXoXXXXXoXXXo \
    oooXXXXXXXXXXXoo oooooXXXXXXXoooo oooooooooooooooo oooooooooooooooo oooooooooooooooo | sed 's/X/▓/g; s/o/ /g')
  [ "$art" = "$eye" ] && pass "the player's window has the 16 x 16 eye icon" || fail "window icon:
$art"
fi

# One window per scroll folder: a second start with the same folder brings the first forward and ends
# with a message; a start with another folder (a separate profile) opens its own window alongside.
if [ -n "$wid" ]; then
  env -u APPDATA XDG_DATA_HOME="$work/player-data" timeout 30 "$player" >"$work/second.out" 2>"$work/second.err"; rc=$?
  if [ $rc -eq 0 ] && grep -q 'already running' "$work/second.err" && kill -0 "$pid" 2>/dev/null; then
    pass "a second start ends at once: $(head -n1 "$work/second.err")"
  else fail "a second start (exit $rc): $(cat "$work/second.err")"; fi
  env -u APPDATA XDG_DATA_HOME="$work/other-data" "$player" >"$work/other.out" 2>&1 &
  other=$!
  windows=0
  for _ in $(seq 1 300); do
    sleep 0.2
    windows=$(xwininfo -root -tree 2>/dev/null | grep -E '"Ostmere": \(' | grep -v ' 10x10+' | grep -c ' 1440x900+')
    [ "$windows" -ge 2 ] && break
  done
  [ "$windows" -ge 2 ] && kill -0 "$other" 2>/dev/null && pass "another scroll folder opens its own window" ||
    fail "another scroll folder: $windows window(s); $(tail -n 3 "$work/other.out")"
  kill -TERM "$other" 2>/dev/null; wait "$other" 2>/dev/null
fi
kill -TERM "$pid" 2>/dev/null; wait "$pid" 2>/dev/null

# A FIFO (or any non-file) in the scroll file's place must not freeze the window's thread: the world
# page loads, its load_scroll is answered with an error, and the page reports as usual.
mkdir -p "$work/fifo-data/Ostmere/save"
mkfifo "$work/fifo-data/Ostmere/save/scroll.json"
env -u APPDATA XDG_DATA_HOME="$work/fifo-data" timeout 60 "$bin/ostmere-testhost" --check-page --start /index.html \
  >"$work/fifo.out" 2>"$work/fifo.err"; rc=$?
[ $rc -eq 0 ] && pass "a FIFO as the scroll file leaves the window responsive" ||
  { fail "a FIFO as the scroll file (exit $rc)"; grep -E '^(FAIL) ' "$work/fifo.out"; tail -n 5 "$work/fifo.err"; }

# A scroll file that cannot be read (one invalid byte) is kept beside itself before the first save
# replaces it, and the host says so once; the page plays on as with no file.
bad=$work/bad-data/Ostmere/save
mkdir -p "$bad"
printf '{"version":6,"discoveryIds":["d-kept"],"note":"\xff"}' >"$bad/scroll.json"
cp "$bad/scroll.json" "$work/bad-original"
env -u APPDATA XDG_DATA_HOME="$work/bad-data" timeout 400 "$bin/ostmere-testhost" --drive /__desktop-test/world-driver.js \
  --drive-arg '{"prompt": "Tower, abandoned. Press E to examine", "press": true}' >"$work/bad.out" 2>"$work/bad.err"; rc=$?
kept=$(find "$bad" -name 'scroll.json.unreadable-*')
told=$(grep -c 'could not be read (stream did not contain valid UTF-8); kept it as ' "$work/bad.err")
if [ $rc -eq 0 ] && [ "$(echo "$kept" | grep -c .)" -eq 1 ] && cmp -s "$kept" "$work/bad-original" && [ "$told" -eq 1 ] &&
  grep -q 'd-watchtower' "$bad/scroll.json"; then
  pass "an unreadable scroll file is kept as $(basename "$kept") before the first save, said once"
else
  fail "an unreadable scroll file (exit $rc): kept '$kept', told $told time(s), file now $(head -c 200 "$bad/scroll.json")"
  grep -E '^FAIL ' "$work/bad.out"; tail -n 5 "$work/bad.err"
fi

if grep -a -q -e '__desktop-test' -e 'test.report' "$player"; then fail "the player carries test-only code or pages"; else
  pass "the player carries nothing test-only"; fi

# 4. The world page driven with real input: the scroll store against its file and mirror, and the first
#    playable path from the tome to a recorded finding that survives a restart.
"$(dirname "$0")/world.sh" "$build" || fail "the world page (see above)"
"$(dirname "$0")/realm.sh" "$build" || fail "a realm interior (see above)"
"$(dirname "$0")/sky.sh" "$build" || fail "the sky (see above)"
"$(dirname "$0")/place.sh" "$build" || fail "a place (see above)"
"$(dirname "$0")/inner.sh" "$build" || fail "the Inner Lands (see above)"

echo "desktop: $failures failure(s)"
[ $failures -eq 0 ]
