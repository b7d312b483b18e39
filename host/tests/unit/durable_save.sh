#!/bin/sh
# A save flushes the temporary file to the device before renaming it, and the folder after the rename:
# traced at the system-call level while one scroll-file unit test saves.
#   durable_save.sh HOST_UNIT_TESTS
set -eu
command -v strace >/dev/null 2>&1 || { echo "strace is not installed; skipping"; exit 77; }
log=$(mktemp)
trap 'rm -f "$log"' EXIT
strace -f -qq -e trace=openat,fsync,rename -o "$log" "$1" \
  --gtest_filter=ScrollFile.LeftOverTemporaryIsTruncatedAndReused >/dev/null
awk '
  state == 0 && /openat\(.*scroll\.json\.tmp".*O_CLOEXEC/ { fd = $NF; state = 1; next }
  state == 1 && /rename\(/ { print "renamed before the temporary file was flushed"; exit 1 }
  state == 1 && $0 ~ "fsync\\(" fd "\\) += 0" { state = 2; next }
  state == 2 && /rename\(.*scroll\.json\.tmp", ".*scroll\.json"\) += 0/ { state = 3; next }
  state == 3 && /openat\(.*\/save", O_RDONLY.*O_DIRECTORY/ { dir = $NF; state = 4; next }
  state == 4 && $0 ~ "fsync\\(" dir "\\) += 0" { state = 5; next }
  END {
    if (state != 5) { print "flush sequence stopped at step " state; exit 1 }
    print "temporary file flushed, renamed, folder flushed"
  }' "$log"
