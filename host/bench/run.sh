#!/usr/bin/env bash
# Host figures: cold start to first paint of the start page, executable size, resident memory, and the
# time to decompress the whole embedded site. Prints figures only; nothing here passes or fails.
#   host/bench/run.sh [BUILD_DIR]      (default build/native; starts its own Xvfb when there is no display)
set -euo pipefail

build=${1:-build/native}
build=$(cd "$build" && pwd)
if [ -z "${DISPLAY:-}" ] && [ -z "${OSTMERE_BENCH_UNDER_XVFB:-}" ]; then
  exec env OSTMERE_BENCH_UNDER_XVFB=1 xvfb-run -a -s "-screen 0 1920x1200x24" "$0" "$build"
fi
bin=$build/host
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "host benchmarks ($(date -u +%FT%TZ), $(nproc) cores)"

bytes=$(stat -c %s "$bin/ostmere")
stripped=$work/ostmere.stripped
strip -o "$stripped" "$bin/ostmere"
printf 'executable size: %d bytes (%.1f MiB); stripped %d bytes (%.1f MiB)\n' \
  "$bytes" "$(echo "$bytes / 1048576" | bc -l)" "$(stat -c %s "$stripped")" \
  "$(echo "$(stat -c %s "$stripped") / 1048576" | bc -l)"

"$bin/ostmere-bench-decompress"

# First paint: the test host is the player's window plus a probe that reports the first paint of the
# page; each run gets a fresh data folder, so the web view starts without any stored state.
# CPU time (user + system) spent by a process and all its descendants so far, in ms: a start-up cost that,
# unlike wall time, hardly depends on what else the machine is doing.
cpu_ms_of_tree() {
  local ticks=0 p
  local -a todo=("$1")
  while [ ${#todo[@]} -gt 0 ]; do
    p=${todo[0]}
    todo=("${todo[@]:1}")
    if [ -r "/proc/$p/stat" ]; then
      ticks=$((ticks + $(awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$p/stat")))
    fi
    for c in $(ps -o pid= --ppid "$p" 2>/dev/null); do todo+=("$c"); done
  done
  echo $((ticks * 1000 / $(getconf CLK_TCK)))
}

first_paint() {  # first_paint LABEL START_PATH
  local label=$1 page=$2 i data start pid line painted how cpu_ms
  local -a times=()
  for i in $(seq 1 "$runs"); do
    data=$work/fp-$label-$i
    mkdir -p "$data"
    start=$(date +%s%3N)
    env -u APPDATA XDG_DATA_HOME="$data" "$bin/ostmere-testhost" --first-paint --start "$page" >"$work/fp.out" 2>/dev/null &
    pid=$!
    for _ in $(seq 1 600); do
      grep -q '^first-paint-epoch-ms' "$work/fp.out" 2>/dev/null && break
      sleep 0.05
    done
    cpu_ms=$(cpu_ms_of_tree "$pid")
    kill -TERM "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    line=$(grep '^first-paint-epoch-ms' "$work/fp.out" || true)
    if [ -z "$line" ]; then echo "  $label run $i: no first paint reported"; continue; fi
    painted=$(echo "$line" | awk '{print $2}')
    how=$(echo "$line" | awk '{print $4}')
    times+=($((painted - start)))
    awk -v s="$start" -v i="$i" -v l="$label" 'BEGIN { printf "  %s run %d:", l, i }
      $1 == "milestone" { printf " %s %d", $2, $3 - s }
      $1 == "first-paint-epoch-ms" { printf " painted %d", $2 - s }
      END { print "" }' "$work/fp.out"
    echo "    CPU time of the host and its helpers when the paint was seen: ${cpu_ms} ms"
  done
  local sorted
  sorted=$(printf '%s\n' "${times[@]}" | sort -n)
  echo "cold start to first paint of $label (ms, $runs runs, probe: $how): first ${times[0]}," \
    "median $(echo "$sorted" | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'), min $(echo "$sorted" | head -n1)," \
    "max $(echo "$sorted" | tail -n1)"
}

runs=${OSTMERE_BENCH_RUNS:-7}
echo "load average before: $(cut -d" " -f1-3 /proc/loadavg)"
first_paint "the start page" /index.html
# The same window on an empty page: what the host and web view cost before the site does anything.
first_paint "an empty page" /__desktop-test/blank.html
echo "load average after: $(cut -d" " -f1-3 /proc/loadavg)"

# Resident memory of the player a few seconds after start, and of the web view's helper processes.
env -u APPDATA XDG_DATA_HOME="$work/rss" "$bin/ostmere" >/dev/null 2>&1 &
pid=$!
sleep "${OSTMERE_BENCH_SETTLE:-4}"
host_kb=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")
pss_kb() { awk '/^Pss:/ {print $2}' "/proc/$1/smaps_rollup" 2>/dev/null || echo 0; }
echo "resident memory: host process $((host_kb / 1024)) MiB RSS, $(($(pss_kb "$pid") / 1024)) MiB PSS (shared libraries split)"
ps -o pid=,rss=,comm= --ppid "$pid" | while read -r cpid crss ccomm; do
  echo "  web view helper $ccomm: $((crss / 1024)) MiB RSS, $(($(pss_kb "$cpid") / 1024)) MiB PSS"
done
kill -TERM "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
