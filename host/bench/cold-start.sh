#!/usr/bin/env bash
# Cold start to first paint: the real window (the test host, which is the player's window plus a probe
# that reports the page's first paint) on the start page, against the same window and flags on an empty
# page, the floor the host and web view cost before the site does anything. Runs alternate between the
# two so that both see the same machine; each run gets a fresh data folder, so the web view starts
# without any stored state. Prints figures only; nothing here passes or fails.
#   host/bench/cold-start.sh [BUILD_DIR] [RUNS]     (defaults build/native, 9; starts its own Xvfb when
#   there is no display)
set -euo pipefail

build=${1:-build/native}
runs=${2:-9}
build=$(cd "$build" && pwd)
if [ -z "${DISPLAY:-}" ] && [ -z "${OSTMERE_BENCH_UNDER_XVFB:-}" ]; then
  exec env OSTMERE_BENCH_UNDER_XVFB=1 xvfb-run -a -s "-screen 0 1920x1200x24" "$0" "$build" "$runs"
fi
testhost=$build/host/ostmere-testhost
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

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

# When each helper process of the tree started, in ms after START (epoch ms), at the clock tick's 10 ms.
helpers_started() {  # helpers_started PID START
  local boot_ms tick p
  boot_ms=$(($(awk '/^btime/ {print $2}' /proc/stat) * 1000))
  tick=$(getconf CLK_TCK)
  for p in $(ps -o pid= --ppid "$1" 2>/dev/null); do
    [ -r "/proc/$p/stat" ] || continue
    awk -v boot="$boot_ms" -v tick="$tick" -v s="$2" '{ name = $2; sub(/^.*\) /, "");
      printf " %s@%d", name, boot + $20 * 1000 / tick - s }' "/proc/$p/stat"
  done
}

one_run() {  # one_run LABEL START_PATH I: appends the time to $work/LABEL.ms, prints the milestones
  local label=$1 page=$2 i=$3 data=$work/data-$1-$3 start pid line cpu_ms helpers
  mkdir -p "$data"
  start=$(date +%s%3N)
  env -u APPDATA XDG_DATA_HOME="$data" "$testhost" --first-paint --start "$page" >"$work/fp.out" 2>/dev/null &
  pid=$!
  for _ in $(seq 1 600); do
    grep -q '^first-paint-epoch-ms' "$work/fp.out" 2>/dev/null && break
    sleep 0.02
  done
  cpu_ms=$(cpu_ms_of_tree "$pid")
  helpers=$(helpers_started "$pid" "$start")
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  line=$(grep '^first-paint-epoch-ms' "$work/fp.out" || true)
  if [ -z "$line" ]; then echo "  $label run $i: no first paint reported"; return; fi
  echo $(($(echo "$line" | awk '{print $2}') - start)) >>"$work/$label.ms"
  awk -v s="$start" -v i="$i" -v l="$label" -v cpu="$cpu_ms" -v h="$helpers" 'BEGIN { printf "  %-5s run %d:", l, i }
    $1 == "milestone" { printf " %s %d", $2, $3 - s }
    $1 == "first-paint-epoch-ms" { printf " painted %d (%s)", $2 - s, $4 }
    END { printf "; helpers started:%s; CPU %d ms\n", h, cpu }' "$work/fp.out"
}

summary() {  # summary LABEL: "median M, min L, max H (n N)"
  sort -n "$work/$1.ms" | awk '{ v[NR] = $1 } END {
    if (NR == 0) { print "no runs"; exit }
    m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "median %d ms, min %d ms, max %d ms (n %d)\n", m, v[1], v[NR], NR }'
}
median() { sort -n "$work/$1.ms" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "cold start to first paint ($(date -u +%FT%TZ), $(nproc) cores, load before $(cut -d' ' -f1-3 /proc/loadavg))"
echo "  times from the process start, in ms; milestones as the host prints them"
: >"$work/start.ms"
: >"$work/empty.ms"
for i in $(seq 1 "$runs"); do
  one_run start /index.html "$i"
  one_run empty /__desktop-test/blank.html "$i"
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "start page: $(summary start)"
echo "empty page: $(summary empty)"
awk -v a="$(median start)" -v b="$(median empty)" 'BEGIN { if (b > 0) printf "start page / empty page (medians): %.2f\n", a / b }'
