#!/usr/bin/env bash
# The window as a desktop program: its size remembered between runs and fitted to a smaller screen, F11
# for full screen, its class and id. Starts its own displays (a window manager on each, since full screen
# and decorations are the manager's to grant): host/tests/window/run.sh BUILD_DIR
set -uo pipefail
build=${1:?usage: run.sh BUILD_DIR}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
player=$(cd "$build" && pwd)/host/ostmere
[ -x "$player" ] || { echo "window: $player not built" >&2; exit 2; }
command -v jwm >/dev/null || { echo "window: jwm (a small window manager) is missing; scripts/setup.sh installs it" >&2; exit 2; }

if [ -z "${OSTMERE_WINDOW_INNER:-}" ]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  cc -O1 -o "$work/x_input" "$here/x_input.c" $(pkg-config --cflags --libs xtst x11) || exit 2
  OSTMERE_WINDOW_INNER=1 OSTMERE_WORK=$work xvfb-run -a -s "-screen 0 1600x1000x24" "$0" "$build"; rc=$?
  # A screen smaller than the window's default size (1440 x 900).
  OSTMERE_WINDOW_INNER=small OSTMERE_WORK=$work xvfb-run -a -s "-screen 0 1280x720x24" "$0" "$build" || rc=1
  exit $rc
fi

source "$here/../desktop/verdicts.sh"  # its own scratch folder in $work
x_input=$OSTMERE_WORK/x_input
printf '<?xml version="1.0"?>\n<JWM></JWM>\n' >"$work/jwmrc"
jwm -f "$work/jwmrc" >/dev/null 2>&1 &
manager=$!
data=$work/data
state=$data/org.ostmere.Ostmere/window.ini
mkdir -p "${state%/*}"

# Starts the player on $data and waits for its window; sets $pid, $wid, and $geometry (WIDTHxHEIGHT).
start() {
  env -u APPDATA XDG_DATA_HOME="$data" HOME="$work/home" "$player" >"$work/player.out" 2>&1 &
  pid=$!
  wid="" geometry=""
  for _ in $(seq 1 300); do
    sleep 0.2
    line=$(xwininfo -root -tree 2>/dev/null | grep -E '"Ostmere": \(' | grep -v ' 10x10+' | head -n1)
    [ -n "$line" ] && break
  done
  wid=$(echo "$line" | awk '{print $1}')
  size
}
size() { geometry=$(xwininfo -id "$wid" 2>/dev/null | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'); }
stop() { kill -TERM "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; }
# Waits until the window manager's state of the window does (or, with "!", does not) list full screen.
until_state() {
  for _ in $(seq 1 100); do
    if xprop -id "$wid" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_FULLSCREEN; then [ "$1" = on ] && return 0
    else [ "$1" = off ] && return 0; fi
    sleep 0.1
  done
  return 1
}

until_active() {
  for _ in $(seq 1 100); do
    local active
    active=$(xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | awk '$NF ~ /^0x[0-9a-f]+$/ {print $NF}')
    [ -n "$wid" ] && [ -n "$active" ] && [ "$(printf '%d' "$active")" = "$(printf '%d' "$wid")" ] && return 0
    sleep 0.1
  done
  return 1
}

if [ "$OSTMERE_WINDOW_INNER" = small ]; then
  start
  w=${geometry%x*} h=${geometry#*x}
  [ -n "$wid" ] && [ "$w" -le 1280 ] && [ "$h" -le 720 ] && pass "on a 1280 x 720 screen the first window opens at $geometry" ||
    fail "on a 1280 x 720 screen the first window opened at '$geometry'"
  stop
  kill "$manager" 2>/dev/null; wait "$manager" 2>/dev/null
  echo "window (small screen): $failures failure(s)"
  [ "$failures" -eq 0 ]
  exit
fi

# 1. A size remembered from a larger screen shrinks to this one.
printf 'width=3000\nheight=2000\nmaximized=0\n' >"$state"
start
w=${geometry%x*} h=${geometry#*x}
[ -n "$wid" ] && [ "$w" -le 1600 ] && [ "$h" -le 1000 ] && [ "$w" -ge 880 ] &&
  pass "a size remembered from a 3000 x 2000 screen opens at $geometry on 1600 x 1000" ||
  fail "a remembered 3000 x 2000 on 1600 x 1000 opened at '$geometry'"
xprop -id "$wid" WM_CLASS 2>/dev/null | grep -q '"org.ostmere.Ostmere", "Ostmere"' &&
  pass "window class: the application id, and Ostmere" || fail "window class: $(xprop -id "$wid" WM_CLASS 2>&1)"
stop

# 2. F11 toggles full screen; the size remembered is the one outside it.
printf 'width=1200\nheight=760\nmaximized=0\n' >"$state"
start
before=$geometry
[ "$before" = 1200x760 ] && pass "the remembered 1200 x 760 opens as it was" || fail "remembered 1200 x 760 opened at $before"
# The key goes to the focused window: wait for the manager to name this one active.
until_active || fail "the manager never made the window active: $(xprop -root _NET_ACTIVE_WINDOW 2>&1)"
"$x_input" key F11
until_state on && pass "F11 makes the window full screen" || fail "F11: $(xprop -id "$wid" _NET_WM_STATE 2>&1)"
"$x_input" key F11
until_state off && pass "F11 again leaves full screen" || fail "F11 again: $(xprop -id "$wid" _NET_WM_STATE 2>&1)"
"$x_input" key F11
until_state on || fail "F11 a third time"
stop
grep -qx 'width=1200' "$state" && grep -qx 'height=760' "$state" &&
  pass "closed in full screen, it remembers 1200 x 760" || fail "remembered after full screen: $(tr '\n' ' ' <"$state")"

# 3. A window closed maximised opens maximised, and remembers the size it had before.
printf 'width=1000\nheight=700\nmaximized=1\n' >"$state"
start
if xprop -id "$wid" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_MAXIMIZED; then pass "a window closed maximised opens maximised ($geometry)"
else fail "remembered maximised: $(xprop -id "$wid" _NET_WM_STATE 2>&1)"; fi
stop
grep -qx 'width=1000' "$state" && grep -qx 'maximized=1' "$state" && pass "and still remembers 1000 x 700 beneath" ||
  fail "remembered after maximised: $(tr '\n' ' ' <"$state")"

# 4. Unreadable state is no state: the default size, and the next close writes a good one.
printf 'width=wide\nheight=-3\n' >"$state"
start
[ "$geometry" = 1440x900 ] && pass "unreadable state opens at the default 1440 x 900" || fail "unreadable state opened at $geometry"
stop
grep -qx 'width=1440' "$state" && pass "and is replaced on close" || fail "state after close: $(tr '\n' ' ' <"$state")"

# 5. Web storage kept under the earlier program name (the page's mirror of the scroll) moves to the id's folder.
rm -rf "$data"
mkdir -p "$data/com.ostmere.quillon/localstorage"
echo kept >"$data/com.ostmere.quillon/localstorage/marker"
start
stop
[ "$(cat "$data/org.ostmere.Ostmere/localstorage/marker" 2>/dev/null)" = kept ] && [ ! -e "$data/com.ostmere.quillon" ] &&
  pass "web storage under the earlier name moves to org.ostmere.Ostmere" || fail "earlier web storage: $(ls "$data")"

# 6. A second start on the same scroll folder raises the open window above another and ends with exit 0.
start
first=$wid first_pid=$pid
until_active || fail "the first window never became active"
env -u APPDATA XDG_DATA_HOME="$work/other-data" HOME="$work/home" "$player" >"$work/other.out" 2>&1 &
other_pid=$!
wid=""
for _ in $(seq 1 300); do
  sleep 0.2
  wid=$(xwininfo -root -tree 2>/dev/null | grep -E '"Ostmere": \(' | grep -v ' 10x10+' | awk '{print $1}' | grep -vx "$first" | head -n1)
  [ -n "$wid" ] && until_active && break
done
[ -n "$wid" ] && pass "another profile's window opens and is active" || fail "another profile's window: $(tail -n 3 "$work/other.out")"
env -u APPDATA XDG_DATA_HOME="$data" HOME="$work/home" timeout 30 "$player" >/dev/null 2>"$work/second.err"; rc=$?
wid=$first
if [ $rc -eq 0 ] && grep -q 'already running' "$work/second.err" && until_active; then
  pass "a second start raises the first window and ends (exit 0): $(head -n1 "$work/second.err")"
else fail "a second start (exit $rc, active $(xprop -root _NET_ACTIVE_WINDOW 2>&1)): $(cat "$work/second.err")"; fi
kill -TERM "$other_pid" 2>/dev/null; wait "$other_pid" 2>/dev/null
pid=$first_pid
stop

kill "$manager" 2>/dev/null; wait "$manager" 2>/dev/null
echo "window: $failures failure(s)"
[ "$failures" -eq 0 ]
