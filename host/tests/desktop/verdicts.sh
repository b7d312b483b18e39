# What every desktop check script starts with: a scratch folder removed on exit, and PASS/FAIL lines counted
# in `failures` for the script's own verdict at its end.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
pass() { echo "PASS $*"; }
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
