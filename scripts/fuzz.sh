#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, address and undefined-behaviour sanitizers) and runs
# each for SECONDS, starting from the kept corpus (inputs that once found faults among them). Prints runs
# and findings per target; a finding's input is kept under build/fuzz/findings/ and the script fails.
#   scripts/fuzz.sh [SECONDS] [TARGET...]     SECONDS defaults to 2; TARGET is http, bridge, scroll or an
#                                             engine entry (random, builder, plate, ...); default: all.
# The test command runs it for a few seconds a target; run it with a larger SECONDS to fuzz for longer.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-2}
[ $# -gt 0 ] && shift
jobs=${OSTMERE_JOBS:-$(nproc)}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}

for part in engine host; do
  dir=build/fuzz/$part
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    cmake -S "$part/fuzz" -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug >/dev/null
  fi
  # Quiet when it builds; a failed build shows why instead of ending the script without a word.
  if ! cmake --build "$dir" -j "$jobs" >"$dir/build.log" 2>&1; then
    grep -E -m 20 'error|undefined reference' "$dir/build.log" >&2 || tail -n 30 "$dir/build.log" >&2
    echo "fuzz: the $part targets did not build (whole log: $dir/build.log)" >&2
    exit 1
  fi
done

findings_dir=build/fuzz/findings
mkdir -p "$findings_dir"
failed=0
total_runs=0
started=$(date +%s)

# run NAME BINARY SEEDS PER_INPUT_TIMEOUT [VAR=VALUE]
run() {
  local name=$1 binary=$2 seeds=$3 timeout=$4
  shift 4
  local work log
  work=$(mktemp -d)
  log=$(mktemp)
  [ -d "$seeds" ] && cp -r "$seeds/." "$work/"
  local rc=0
  env "$@" "$binary" "$work" -max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb=2048 -max_len=8192 \
    -print_final_stats=1 -artifact_prefix="$findings_dir/$name-" >"$log" 2>&1 || rc=$?
  local runs
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n1)
  runs=${runs:-0}
  total_runs=$((total_runs + runs))
  if [ $rc -eq 0 ]; then
    printf 'fuzz %-22s %8d runs in %ss, no findings\n' "$name" "$runs" "$seconds"
  else
    printf 'fuzz %-22s FINDING after %d runs (exit %d):\n' "$name" "$runs" "$rc"
    grep -E 'ERROR|runtime error|SUMMARY|Test unit written|==[0-9]+==|#[0-9]+ ' "$log" | head -n 25
    failed=$((failed + 1))
  fi
  rm -rf "$work" "$log"
}

wanted() {  # no names given: every target
  [ ${#targets[@]} -eq 0 ] && return 0
  local t
  for t in "${targets[@]}"; do [ "$t" = "$1" ] && return 0; done
  return 1
}
targets=("$@")

for t in http bridge scroll; do
  wanted "$t" && run "host:$t" "build/fuzz/host/ostmere-fuzz-$t" "host/fuzz/corpus/$t" 10
done
engine=build/fuzz/engine/ostmere-fuzz-engine
for entry in $(OSTMERE_FUZZ_ENTRY=list "$engine"); do
  wanted "$entry" || continue
  # A whole plate, or the 100,000-stroke sample kernel, takes a while under the sanitizers on a busy
  # machine; they get a longer limit a request, the same total.
  case $entry in plate | plate_hatch | plate_marks | sample) limit=60 ;; *) limit=10 ;; esac
  run "engine:$entry" "$engine" "engine/fuzz/corpus/$entry" "$limit" OSTMERE_FUZZ_ENTRY="$entry"
done

echo "fuzz: $total_runs runs in $(($(date +%s) - started)) s, $failed target(s) with findings"
[ $failed -eq 0 ]
