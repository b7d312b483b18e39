#!/usr/bin/env bash
# Time from an act in the window to the renamed scroll file on disk. Prints figures only.
#   host/bench/scroll-write.sh [BUILD_DIR] [RUNS] [WRITES] [BIG_RUNS] [BIG_BYTES]
#   (defaults build/native, 5, 200, 3, 62914560; starts its own Xvfb when there is no display)
# 1. The real act: RUNS fresh starts of the world page over an existing scroll file, each walking to the
#    abandoned tower and pressing E; from the page's keydown event (and from the moment the key was sent
#    into the window) to the host having renamed scroll.json.tmp over scroll.json, split at the mirror write
#    and at the moment the host's file worker takes the command up.
# 2. The write path alone, WRITES times in one window: the mirror key, then save_scroll through __HOST__,
#    with a 2 kB scroll; from the start of the write to the file in place, and to the page seeing the answer.
# 3. A large scroll (BIG_BYTES, default 60 MiB), BIG_RUNS times in one window: the longest the window's
#    thread went without running its loop while the save was under way (a 1 ms timer's longest gap), and
#    the time to the renamed file and to the answer; then a load_scroll of what was saved, its longest stall
#    and the time to the answer in the page.
# Page and host stamps are both wall-clock milliseconds on this machine.
# The data folders are made under TMPDIR (default /tmp): TMPDIR=/dev/shm puts them on a memory filesystem,
# where a flush costs next to nothing, to tell the disk's share from the host's own.
set -euo pipefail

build=${1:-build/native}
runs=${2:-5}
writes=${3:-200}
big_runs=${4:-3}
big_bytes=${5:-62914560}
build=$(cd "$build" && pwd)
if [ -z "${DISPLAY:-}" ] && [ -z "${OSTMERE_BENCH_UNDER_XVFB:-}" ]; then
  exec env OSTMERE_BENCH_UNDER_XVFB=1 xvfb-run -a -s "-screen 0 1920x1200x24" "$0" "$build" "$runs" "$writes" \
    "$big_runs" "$big_bytes"
fi
testhost=$build/host/ostmere-testhost
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "scroll write benchmark ($(date -u +%FT%TZ), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg))"
echo "data folders under $(dirname "$work"), on $(stat -f -c %T "$work") ($(df --output=source "$work" | tail -n 1))"

stats() {  # reads numbers, prints "median M ms, mean A ms, min L ms, max H ms (n N)"
  sort -n | awk '{ v[NR] = $1; s += $1 } END {
    if (NR == 0) { print "no samples"; exit }
    m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "median %.2f ms, mean %.2f ms, min %.2f ms, max %.2f ms (n %d)\n", m, s / NR, v[1], v[NR], NR }'
}

: >"$work/act-page"; : >"$work/act-sent"; : >"$work/act-mirror"; : >"$work/act-file"; : >"$work/act-queue"; : >"$work/act-disk"
for r in $(seq 1 "$runs"); do
  data=$work/act-$r
  # A player who has played before: the save folder and a scroll file already exist, so the act's save
  # replaces a file, as almost every save does.
  mkdir -p "$data/Ostmere/save"
  printf '%s' '{"version":6,"discoveredRealms":[],"metArtists":[],"heldPieceIds":[],"completedArtifactIds":[],"innerVisited":[],"heardFrom":[],"openedPortalIds":[],"discoveryIds":["d-standing-stone"],"celestialSeen":[],"seaSighted":[],"wormholeStep":0,"lastRealmSlug":null,"updatedAt":1}' \
    >"$data/Ostmere/save/scroll.json"
  env -u APPDATA XDG_DATA_HOME="$data" timeout 400 "$testhost" --drive /__desktop-test/world-driver.js \
    --drive-arg '{"prompt": "Tower, abandoned. Press E to examine", "press": true, "logKey": true}' \
    >"$work/act-$r.out" 2>/dev/null || { echo "run $r failed:"; grep -E '^FAIL' "$work/act-$r.out" || true; continue; }
  saved=$(grep -m1 '^host save_scroll done at ' "$work/act-$r.out" | awk '{ print $5 }')
  key=$(grep -m1 '^page keydown e at ' "$work/act-$r.out" | awk '{ print $5 }')
  sent=$(grep -m1 '^input .*"key":"e"' "$work/act-$r.out" | awk '{ print $NF }')
  [ -n "$saved" ] && [ -n "$key" ] && echo "$saved - $key" | bc -l >>"$work/act-page"
  mirror=$(grep '^mirror-set-at ' "$work/act-$r.out" | tail -n 1 | awk '{ print $2 }')  # the act's, after the start's refresh
  [ -n "$mirror" ] && [ -n "$key" ] && echo "$mirror - $key" | bc -l >>"$work/act-mirror"
  [ -n "$mirror" ] && [ -n "$saved" ] && echo "$saved - $mirror" | bc -l >>"$work/act-file"
  received=$(grep -m1 '^host save_scroll received at ' "$work/act-$r.out" | awk '{ print $5 }')
  [ -n "$mirror" ] && [ -n "$received" ] && echo "$received - $mirror" | bc -l >>"$work/act-queue"
  [ -n "$received" ] && [ -n "$saved" ] && echo "$saved - $received" | bc -l >>"$work/act-disk"
  [ -n "$saved" ] && [ -n "$sent" ] && echo "$saved - $sent" | bc -l >>"$work/act-sent"
done
echo "E pressed at the abandoned tower -> scroll.json renamed on disk ($runs fresh starts):"
echo "  from the page's keydown:        $(stats <"$work/act-page")"
echo "  from the key sent to the window: $(stats <"$work/act-sent")"
echo "  of which keydown -> mirror written (the page's work before the write): $(stats <"$work/act-mirror")"
echo "  and mirror written -> file renamed (bridge and file):                 $(stats <"$work/act-file")"
echo "      mirror written -> command taken up by the host's file worker:     $(stats <"$work/act-queue")"
echo "      command taken up -> file renamed (write, flush, rename):          $(stats <"$work/act-disk")"

data=$work/writes
mkdir -p "$data"
env -u APPDATA XDG_DATA_HOME="$data" timeout 400 "$testhost" --start /__desktop-test/blank.html --stall-probe \
  --drive /__desktop-test/scroll-write-bench.js --drive-arg "{\"count\": $writes, \"stall\": true}" >"$work/writes.out" 2>/dev/null ||
  echo "the write-path run failed: $(grep -E '^FAIL' "$work/writes.out")"
grep '^bench write ' "$work/writes.out" | awk '{ print $5 }' >"$work/starts"
grep '^bench write ' "$work/writes.out" | awk '{ print $7 - $5 }' >"$work/answered"
grep '^host save_scroll done at ' "$work/writes.out" | awk '{ print $5 }' >"$work/saved"
grep '^host save_scroll received at ' "$work/writes.out" | awk '{ print $5 }' >"$work/received"
bytes=$(grep -m1 '^bench write ' "$work/writes.out" | awk '{ print $9 }')
echo "mirror + save_scroll of a ${bytes:-?}-byte scroll, $writes times in one window:"
echo "  start -> scroll.json renamed:    $(paste "$work/saved" "$work/starts" | awk '{ print $1 - $2 }' | stats)"
echo "  start -> answer in the page:     $(stats <"$work/answered")"
echo "  host: taken up -> renamed:       $(paste "$work/saved" "$work/received" | awk '{ print $1 - $2 }' | stats)"
echo "  window thread's longest stall per write: $(grep '^bench write ' "$work/writes.out" | awk '{ print $11 }' | stats)"

data=$work/big
mkdir -p "$data"
env -u APPDATA XDG_DATA_HOME="$data" timeout 600 "$testhost" --start /__desktop-test/blank.html --stall-probe \
  --drive /__desktop-test/scroll-write-bench.js --drive-arg "{\"count\": $big_runs, \"bytes\": $big_bytes, \"stall\": true, \"load\": true}" \
  >"$work/big.out" 2>/dev/null || echo "the large-scroll run failed: $(grep -E '^FAIL' "$work/big.out")"
bytes=$(grep -m1 '^bench write ' "$work/big.out" | awk '{ print $9 }')
grep '^bench write ' "$work/big.out" | awk '{ print $5 }' >"$work/starts"
grep '^host save_scroll done at ' "$work/big.out" | awk '{ print $5 }' >"$work/saved"
echo "save_scroll of a ${bytes:-?}-byte scroll, $big_runs times in one window (load $(cut -d' ' -f1-3 /proc/loadavg)):"
echo "  window thread's longest stall:   $(grep '^bench write ' "$work/big.out" | awk '{ print $11 }' | stats)"
echo "  start -> scroll.json renamed:    $(paste "$work/saved" "$work/starts" | awk '{ print $1 - $2 }' | stats)"
echo "  start -> answer in the page:     $(grep '^bench write ' "$work/big.out" | awk '{ print $7 - $5 }' | stats)"
echo "load_scroll of the same scroll, $big_runs times:"
echo "  window thread's longest stall:   $(grep '^bench load ' "$work/big.out" | awk '{ print $11 }' | stats)"
echo "  start -> answer in the page:     $(grep '^bench load ' "$work/big.out" | awk '{ print $7 - $5 }' | stats)"
