#!/usr/bin/env bash
# kill -9 at random moments while the host saves the scroll, then check the file on disk: it must always
# be one whole text that a save wrote. Prints saves, kills and corrupt files; exits non-zero on any.
#   host/bench/kill-during-saves.sh [BUILD_DIR] [KILLS]     (defaults build/native, 200)
set -euo pipefail
build=${1:-build/native}
kills=${2:-200}
loop=$build/host/ostmere-bench-save-loop
[ -x "$loop" ] || { echo "kill-during-saves: $loop not built (cmake --build $build --target ostmere-bench-save-loop)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
file=$work/Ostmere/save/scroll.json
pad=$(printf 'a%.0s' $(seq 1 20000))
whole() {  # whole FILE: the file is exactly one text the saver writes
  local text n
  text=$(cat "$1")
  [[ $text =~ ^\{\"n\":([0-9]+), ]] || return 1
  n=${BASH_REMATCH[1]}
  [ "$text" = "{\"n\":$n,\"pad\":\"$pad\"}" ]
}
saves=0 corrupt=0 missing=0 leftover=0
for k in $(seq 1 "$kills"); do
  "$loop" "$work" >"$work/count" 2>>"$work/errors" &
  pid=$!
  # Past the process's start-up, then anywhere within a few saves.
  sleep "0.$((100 + RANDOM % 300))"
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  n=$(tail -n1 "$work/count" 2>/dev/null)
  saves=$((saves + ${n:-0}))
  if [ -e "$file" ]; then
    whole "$file" || { corrupt=$((corrupt + 1)); cp "$file" "$work/../corrupt-$k.json" 2>/dev/null || true; }
  elif [ "$saves" -gt 0 ]; then
    missing=$((missing + 1))
  fi
  [ -e "$file.tmp" ] && leftover=$((leftover + 1))
done
echo "kill -9 during saves ($(date -u +%FT%TZ), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg))"
echo "  saves completed: $saves; kills: $kills; corrupt files: $corrupt; scroll missing after a save: $missing;" \
  "temporary file left by a kill: $leftover (removed by the next save)"
[ -s "$work/errors" ] && { echo "  save errors:"; sort "$work/errors" | uniq -c | head; }
[ $corrupt -eq 0 ] && [ $missing -eq 0 ]
