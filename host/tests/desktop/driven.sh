# What the driven desktop checks share; sourced by realm.sh, sky.sh, place.sh and inner.sh after setting
# `check` (their name, which is also their driver's: pages/$check-driver.js). Gives the test host, a fresh
# data folder, pass/fail counting, `drive`, `listed` and `forget_web_storage`.
set -uo pipefail

build=${1:?usage: $check.sh BUILD_DIR}
testhost=$build/host/ostmere-testhost
[ -x "$testhost" ] || { echo "$check.sh: $testhost not built" >&2; exit 2; }

source "$(dirname "${BASH_SOURCE[0]}")/verdicts.sh"

data=$work/data
mkdir -p "$data"
scroll=$data/Ostmere/save/scroll.json

# drive NAME ARG_JSON [TESTHOST_ARG...]: one run of the window with the check's driver; its verdict and lines.
drive() {
  local name=$1 arg=$2
  shift 2
  env -u APPDATA XDG_DATA_HOME="$data" timeout 400 "$testhost" "$@" --drive "/__desktop-test/$check-driver.js" \
    --drive-arg "$arg" >"$work/$name.out" 2>"$work/$name.err"
  local rc=$?
  grep -E '^(PASS|FAIL) ' "$work/$name.out" | sed "s/^/  [$name] /"
  if [ $rc -eq 0 ] && grep -qx 'desktop checks passed' "$work/$name.out"; then pass "$name: the driven page (exit 0)"; else
    fail "$name: the driven page (exit $rc)"; grep '^step ' "$work/$name.out" | tail -n 8; tail -n 20 "$work/$name.err"; fi
}

# listed FIELD ID: whether the scroll file's list FIELD has the id.
listed() {
  FILE="$scroll" FIELD="$1" ID="$2" node -e '
    const fs = require("fs");
    try { process.exit(JSON.parse(fs.readFileSync(process.env.FILE, "utf8"))[process.env.FIELD].includes(process.env.ID) ? 0 : 1); }
    catch { process.exit(1); }'
}

# A restart with the same data folder and a fresh web-view storage: only the file can carry what was done.
forget_web_storage() { rm -rf "$data/org.ostmere.Ostmere"; }

summary() {
  echo "$check: $failures failure(s)"
  [ $failures -eq 0 ]
}
