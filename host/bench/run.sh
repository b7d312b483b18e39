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

# Cold start to first paint of the start page against an empty page, alternating.
"$(dirname "$0")/cold-start.sh" "$build" "${OSTMERE_BENCH_RUNS:-7}"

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
