#!/usr/bin/env bash
# The world page in the real window (xvfb-run -a host/tests/desktop/world.sh BUILD_DIR; run.sh calls it):
# the scroll store against the file and its mirror, and the first playable path from the tome to a
# recorded finding that survives a restart. The page is driven by pages/world-driver.js with real pointer
# and key events; the host logs every scroll command it runs, and the driver every mirror write, in order.
set -uo pipefail

build=${1:?usage: world.sh BUILD_DIR}
testhost=$build/host/ostmere-testhost
[ -x "$testhost" ] || { echo "world.sh: $testhost not built" >&2; exit 2; }

source "$(dirname "${BASH_SOURCE[0]}")/verdicts.sh"

# drive NAME DATA_DIR ARG_JSON: one run of the world page; its stdout is $work/NAME.out.
drive() {
  local name=$1 data=$2 arg=$3
  env -u APPDATA XDG_DATA_HOME="$data" timeout 400 "$testhost" --drive /__desktop-test/world-driver.js \
    --drive-arg "$arg" >"$work/$name.out" 2>"$work/$name.err"
  local rc=$?
  grep -E '^(PASS|FAIL) ' "$work/$name.out" | sed "s/^/  [$name] /"
  if [ $rc -eq 0 ] && grep -qx 'desktop checks passed' "$work/$name.out"; then pass "$name: the driven page (exit 0)"; else
    fail "$name: the driven page (exit $rc)"; tail -n 20 "$work/$name.err"; fi
}

# check NAME SCROLL_FILE JS: runs JS in Node with `log` (the run's stdout lines), `file` (the scroll
# file's text or null), `lastSave`/`saves` (texts the host saved), `mirrors` (texts written to the mirror)
# and `ids(text)`; the script prints "ok" or a reason.
check() {
  local what=$1 name=$2 file=$3 js=$4
  local verdict
  verdict=$(OUT="$work/$name.out" FILE="$file" node -e '
    const fs = require("fs");
    const log = fs.readFileSync(process.env.OUT, "utf8").split("\n");
    const file = fs.existsSync(process.env.FILE) ? fs.readFileSync(process.env.FILE, "utf8") : null;
    const saves = log.filter((l) => l.startsWith("host save_scroll done at ")).map((l) => l.replace(/^host save_scroll done at \S+ /, ""));
    const mirrors = log.filter((l) => l.startsWith("mirror-set ")).map((l) => l.slice(11));
    const lastSave = saves.length ? saves[saves.length - 1] : null;
    const ids = (t) => { try { return JSON.parse(t).discoveryIds; } catch { return null; } };
    const at = (t) => { try { return JSON.parse(t).updatedAt; } catch { return null; } };
    try { console.log((() => { '"$js"' })()); } catch (e) { console.log("check threw " + e.message); }
  ')
  [ "$verdict" = ok ] && pass "$what" || fail "$what: $verdict"
}

tower_prompt='Tower, abandoned. Press E to examine'
recorded_prompt='Tower, abandoned, already recorded'
scroll_of() {  # scroll_of UPDATED_AT ID: a whole record as the site writes it, holding one finding
  printf '{"version":6,"discoveredRealms":[],"metArtists":[],"heldPieceIds":[],"completedArtifactIds":[],"innerVisited":[],"heardFrom":[],"openedPortalIds":[],"discoveryIds":["%s"],"celestialSeen":[],"seaSighted":[],"wormholeStep":0,"lastRealmSlug":null,"updatedAt":%s}' "$2" "$1"
}

# 1. No file and no mirror: the first change, recording the tower, creates the file with the mirror's text;
#    every change writes the mirror, then the file; the web edition's key is never touched.
data=$work/first
mkdir -p "$data"
scroll=$data/Ostmere/save/scroll.json
drive first "$data" "{\"prompt\": \"$tower_prompt\", \"press\": true}"
check "first run: no mirror and no file at start" first "$scroll" '
  if (!log.includes("mirror-at-start (none)")) return "mirror at start: " + log.find((l) => l.startsWith("mirror-at-start"));
  if (!log.includes("host load_scroll null")) return "load_scroll did not answer null";
  return "ok";'
check "first run: the file is created by the first change, holds d-watchtower and equals the mirror" first "$scroll" '
  if (file === null) return "no scroll.json";
  if (!saves.length) return "no save_scroll reached the host";
  if (!(ids(file) || []).includes("d-watchtower")) return "discoveryIds " + JSON.stringify(ids(file));
  if (file !== lastSave) return "file differs from the last save";
  if (file !== mirrors[mirrors.length - 1]) return "file differs from the last mirror write";
  if (!(at(file) > 0)) return "updatedAt " + at(file);
  return "ok";'
check "every change writes the mirror, then the file, with the same text" first "$scroll" '
  let mirror = null, n = 0;
  for (const l of log) {
    if (l.startsWith("mirror-set ")) mirror = l.slice(11);
    else if (l.startsWith("host save_scroll") && !l.startsWith("host save_scroll received")) {
      n++;
      if (!l.startsWith("host save_scroll done at ")) return "a save failed: " + l;
      const text = l.replace(/^host save_scroll done at \S+ /, "");
      if (mirror !== text) return "save " + n + " was not preceded by a mirror write of its text";
      mirror = null;
    }
  }
  if (log.some((l) => l.startsWith("web-key-set"))) return "the desktop wrote the web key";
  return n > 0 ? "ok" : "no saves";'
[ ! -e "$scroll.tmp" ] && pass "first run: no temporary file is left" || fail "first run: scroll.json.tmp left behind"

# 2. A restart with the same data folder and a fresh web-view storage: only the file can carry the record.
saved=$(cat "$scroll" 2>/dev/null)
rm -rf "$data/org.ostmere.Ostmere"
drive restart "$data" "{\"prompt\": \"$recorded_prompt\", \"press\": true, \"noCard\": true}"
check "restart: fresh storage, the file is loaded, the tower shows as already recorded and E there writes nothing" restart "$scroll" '
  if (!log.includes("mirror-at-start (none)")) return "the web view kept its storage: " + log.find((l) => l.startsWith("mirror-at-start"));
  if (!log.includes("host load_scroll " + file)) return "load_scroll did not answer the file";
  const sent = log.filter((l) => l.startsWith("host save_scroll received")).length;
  if (sent) return "examining a recorded finding sent " + sent + " save(s)";
  return "ok";'
[ "$(cat "$scroll")" = "$saved" ] && pass "restart: the file is unchanged" || fail "restart: the file changed"

# 3. Mirror against file at start, told apart by what the next change writes: the record in use then is the
#    one shown. Rows: name, mirror updatedAt, file updatedAt, the finding the written record must keep.
while read -r name mirror_at file_at kept; do
  data=$work/$name
  scroll=$data/Ostmere/save/scroll.json
  mkdir -p "$(dirname "$scroll")"
  file_text=$(scroll_of "$file_at" d-standing-stone)
  printf '%s' "$file_text" >"$scroll"
  mirror_text=$(scroll_of "$mirror_at" d-eye-carving)
  arg=$(node -e 'console.log(JSON.stringify({ seedMirror: process.argv[1], prompt: process.argv[2], press: true }))' \
    "$mirror_text" "$tower_prompt")
  drive "$name" "$data" "$arg"
  check "$name (mirror $mirror_at, file $file_at): the next change keeps $kept, and the mirror was refreshed from the file" \
    "$name" "$scroll" '
    const seeded = '"'$file_text'"';
    if (!log.includes("host load_scroll " + seeded)) return "load_scroll did not answer the seeded file";
    if (mirrors[0] !== seeded) return "the mirror was not first refreshed with the file text";
    const got = ids(file);
    if (JSON.stringify(got) !== JSON.stringify(["'"$kept"'", "d-watchtower"])) return "discoveryIds " + JSON.stringify(got);
    if (!(at(file) > Math.max('"$mirror_at"', '"$file_at"'))) return "updatedAt " + at(file);
    if (file !== mirrors[mirrors.length - 1]) return "the mirror does not hold the file text";
    return "ok";'
done <<'EOF'
mirror-newer 2000 1000 d-eye-carving
file-equal 1500 1500 d-standing-stone
file-newer 1000 2000 d-standing-stone
EOF

echo "world: $failures failure(s)"
[ $failures -eq 0 ]
