#!/usr/bin/env bash
# Cold start to first paint: the real window (the test host, which is the player's window plus a probe
# that reports the page's first paint) on the start page, against the same window and flags on an empty
# page, the floor the host and web view cost before the site does anything. Runs alternate between the
# two so that both see the same machine; each run gets a fresh data folder, so the web view starts
# without any stored state. Beside the medians it prints the ratio within each round (median over the
# rounds), the page's own part (its document's arrival to the paint) and the processor time to the paint,
# which a loaded machine moves less. Prints figures only; nothing here passes or fails.
#   host/bench/cold-start.sh [BUILD_DIR] [RUNS] [BASELINE]   (defaults build/native, 9; starts its own Xvfb
#   when there is no display)
# BASELINE, another build's ostmere-testhost (a copy made before a change), adds its start page to each
# round, so that a change is measured against the same machine in the same run.
# OSTMERE_COLD_PAGES="LABEL=PATH ..." adds those pages of the same build to each round (variants of the
# start page under a path of their own, say), each reported like the start page.
set -euo pipefail

build=${1:-build/native}
runs=${2:-9}
baseline=${3:-}
build=$(cd "$build" && pwd)
[ -z "$baseline" ] || baseline=$(realpath "$baseline")
if [ -z "${DISPLAY:-}" ] && [ -z "${OSTMERE_BENCH_UNDER_XVFB:-}" ]; then
  exec env OSTMERE_BENCH_UNDER_XVFB=1 xvfb-run -a -s "-screen 0 1920x1200x24" "$0" "$build" "$runs" $baseline
fi
testhost=$build/host/ostmere-testhost
work=$(mktemp -d)
extras=()
for e in ${OSTMERE_COLD_PAGES:-}; do extras+=("$e"); done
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

# The helper processes of a tree, so that a run can wait for the last run's to be gone before it starts.
tree_pids() {
  local p
  local -a todo=("$1")
  while [ ${#todo[@]} -gt 0 ]; do
    p=${todo[0]}
    todo=("${todo[@]:1}")
    echo "$p"
    for c in $(ps -o pid= --ppid "$p" 2>/dev/null); do todo+=("$c"); done
  done
}

one_run() {  # one_run LABEL START_PATH I [HOST]: appends the time to $work/LABEL.ms, prints the milestones
  local label=$1 page=$2 i=$3 host=${4:-$testhost} data=$work/data-$1-$3 start pid line cpu_ms helpers deadline p
  local -a tree
  mkdir -p "$data"
  start=$(date +%s%3N)
  env -u APPDATA XDG_DATA_HOME="$data" "$host" --first-paint --start "$page" >"$work/fp.out" 2>/dev/null &
  pid=$!
  # A deadline in time, not in polls: under load each poll itself takes long.
  deadline=$((start + 90000))
  while [ "$(date +%s%3N)" -lt "$deadline" ] && kill -0 "$pid" 2>/dev/null; do
    grep -q '^first-paint-epoch-ms' "$work/fp.out" 2>/dev/null && break
    sleep 0.02
  done
  cpu_ms=$(cpu_ms_of_tree "$pid")
  helpers=$(helpers_started "$pid" "$start")
  mapfile -t tree < <(tree_pids "$pid")
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  # The web view's helpers end when their host does; the next run starts only once they have, so that
  # it does not share the machine with this one's shutdown.
  for p in "${tree[@]}"; do
    for _ in $(seq 1 250); do kill -0 "$p" 2>/dev/null || break; sleep 0.02; done
  done
  line=$(grep '^first-paint-epoch-ms' "$work/fp.out" || true)
  if [ -z "$line" ]; then echo "  $label run $i: no first paint reported"; return; fi
  echo $(($(echo "$line" | awk '{print $2}') - start)) >>"$work/$label.ms"
  echo "$i $(tail -n 1 "$work/$label.ms")" >>"$work/$label.rounds"
  echo "$cpu_ms" >>"$work/$label.cpu"
  # The page's own part, from its document's arrival to the paint: what the site costs, far less moved by
  # how long the host and the web view's processes took to start.
  awk '$1 == "milestone" && $2 == "page-responseEnd" { r = $3 } $1 == "first-paint-epoch-ms" { p = $2 }
    END { if (r && p) print p - r }' "$work/fp.out" >>"$work/$label.page"
  # Milestones in the order they happened (the page's own come in with its report), each also kept for
  # the medians at the end.
  awk -v s="$start" -v i="$i" -v l="$label" -v cpu="$cpu_ms" -v h="$helpers" -v keep="$work/$label.milestones" '
    $1 == "milestone" { n++; name[n] = $2; at[n] = $3 - s }
    $1 == "first-paint-epoch-ms" { n++; name[n] = "painted(" $4 ")"; at[n] = $2 - s }
    END {
      for (a = 2; a <= n; a++) for (b = a; b > 1 && at[b] < at[b - 1]; b--) {
        t = at[b]; at[b] = at[b - 1]; at[b - 1] = t; t = name[b]; name[b] = name[b - 1]; name[b - 1] = t }
      printf "  %-5s run %d:", l, i
      for (a = 1; a <= n; a++) { printf " %s %d", name[a], at[a]; print name[a], at[a] >> keep }
      printf "; helpers started:%s; CPU %d ms\n", h, cpu }' "$work/fp.out"
}

summary() {  # summary LABEL: "median M, min L, max H (n N)"
  sort -n "$work/$1.ms" | awk '{ v[NR] = $1 } END {
    if (NR == 0) { print "no runs"; exit }
    m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "median %d ms, min %d ms, max %d ms (n %d)\n", m, v[1], v[NR], NR }'
}
median_of() { sort -n "$1" | awk '{ v[NR] = $1 } END { if (NR) print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
median() { median_of "$work/$1.ms"; }
# The median over the rounds of LABEL's time over the empty page's in the same round: each round's two
# runs saw the same machine, so this moves less with the load than the ratio of the medians.
round_ratio() {
  join <(sort -k1,1 "$work/$1.rounds") <(sort -k1,1 "$work/empty.rounds") | awk '$3 > 0 { print $2 / $3 }' >"$work/$1.ratios"
  median_of "$work/$1.ratios" | awk '{ printf "%.2f", $1 }'
}

echo "cold start to first paint ($(date -u +%FT%TZ), $(nproc) cores, load before $(cut -d' ' -f1-3 /proc/loadavg))"
echo "  times from the process start, in ms; milestones as the host prints them"
labels=(start empty base)
for e in "${extras[@]}"; do labels+=("${e%%=*}"); done
for label in "${labels[@]}"; do
  for kind in ms rounds cpu page; do : >"$work/$label.$kind"; done
done
for i in $(seq 1 "$runs"); do
  one_run start /index.html "$i"
  one_run empty /__desktop-test/blank.html "$i"
  [ -z "$baseline" ] || one_run base /index.html "$i" "$baseline"
  for e in "${extras[@]}"; do one_run "${e%%=*}" "${e#*=}" "$i"; done
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "start page: $(summary start)"
echo "empty page: $(summary empty)"
[ -z "$baseline" ] || echo "start page, baseline $baseline: $(summary base)"
awk -v a="$(median start)" -v b="$(median empty)" 'BEGIN { if (b > 0) printf "start page / empty page (medians): %.2f\n", a / b }'
echo "start page / empty page, median over the rounds: $(round_ratio start)${baseline:+; baseline: $(round_ratio base)}"
echo "the page's own part (document arrived to painted), median ms: start $(median_of "$work/start.page"), empty $(median_of "$work/empty.page")${baseline:+, baseline $(median_of "$work/base.page")}"
for e in "${extras[@]}"; do
  l=${e%%=*}
  echo "$l (${e#*=}): $(summary "$l"); over the empty page, median over the rounds $(round_ratio "$l"); own part $(median_of "$work/$l.page") ms; processor $(median_of "$work/$l.cpu") ms"
done
echo "processor time to the paint (the whole tree), median ms: start $(median_of "$work/start.cpu"), empty $(median_of "$work/empty.cpu")${baseline:+, baseline $(median_of "$work/base.cpu")}"
# Where the time goes: each milestone's median over the runs, for both pages.
echo "median milestones (ms from the process start):"
for label in "${labels[@]}"; do
  [ -s "$work/$label.milestones" ] || continue
  sort -k1,1 -k2,2n "$work/$label.milestones" | awk -v l="$label" '
    function flush() { if (n) { m = (n % 2) ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2; out[++k] = m; nm[k] = prev } n = 0 }
    $1 != prev { flush(); prev = $1 }
    { v[++n] = $2 }
    END { flush()
      for (a = 2; a <= k; a++) for (b = a; b > 1 && out[b] < out[b - 1]; b--) {
        t = out[b]; out[b] = out[b - 1]; out[b - 1] = t; t = nm[b]; nm[b] = nm[b - 1]; nm[b - 1] = t }
      printf "  %-5s", l; for (a = 1; a <= k; a++) printf " %s %d", nm[a], out[a]; printf "\n" }'
done
