#!/usr/bin/env bash
# The packages as a user meets them: builds the .deb and the portable archive with CPack, installs the
# package with dpkg into a scratch root (an older version first, then this one over it, then this one
# again), starts the installed program under Xvfb, plays until it writes its scroll, and checks where
# everything went; then removes the package. The machine's own package database is never touched.
#   host/tests/install/run.sh BUILD_DIR
set -uo pipefail
build=$(cd "${1:?usage: run.sh BUILD_DIR}" && pwd)
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
id=org.ostmere.Ostmere

if [ -z "${OSTMERE_INSTALL_INNER:-}" ]; then
  exec env OSTMERE_INSTALL_INNER=1 xvfb-run -a -s "-screen 0 1920x1200x24" "$0" "$build"
fi
source "$here/../desktop/verdicts.sh"
cc -O1 -o "$work/x_input" "$here/../window/x_input.c" $(pkg-config --cflags --libs xtst x11) || exit 2
x_input=$work/x_input
dpkg_as() { if [ "$(id -u)" -eq 0 ]; then dpkg "$@"; else fakeroot dpkg --force-not-root "$@"; fi; }

# 1. The packages.
(cd "$build" && cpack -G "DEB;TGZ" -B "$work/new" >"$work/cpack.log" 2>&1 &&
  cpack -G DEB -B "$work/old" -D CPACK_PACKAGE_VERSION=0.0.9 >>"$work/cpack.log" 2>&1) ||
  { fail "cpack"; tail -n 20 "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/new/ostmere_*_*.deb) old=$(ls "$work"/old/ostmere_0.0.9_*.deb)
portable=$(ls "$work"/new/Ostmere-*-Linux-portable.tar.gz)
pass "cpack made $(basename "$deb"), $(basename "$old") and $(basename "$portable")"

listing=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in ./usr/bin/ostmere ./usr/share/applications/$id.desktop ./usr/share/metainfo/$id.metainfo.xml \
  ./usr/share/icons/hicolor/{16x16,22x22,24x24,32x32,48x48,64x64,128x128,256x256,512x512}/apps/$id.png; do
  grep -qx -- "$f" <<<"$listing" || fail "the package lacks $f"
done
grep -q portable.txt <<<"$listing" && fail "the package carries portable.txt" || pass "the package holds the program, its desktop files and icons, and no portable marker"
# What the package needs must be what this machine has: dpkg would refuse it otherwise.
missing=""
for dep in $(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/(.*)//; s/|.*//; s/ //g'); do
  dpkg-query -W -f='${Status}' "$dep" 2>/dev/null | grep -q 'install ok installed' || missing+=" $dep"
done
[ -z "$missing" ] && pass "every dependency of the package is installed here" || fail "dependencies not installed:$missing"

# 2. Installed into a scratch root with its own package database: an older version, this one over it,
#    and this one again.
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
install() {
  dpkg_as --root="$root" --force-depends --log=/dev/null -i "$1" >"$work/dpkg.log" 2>&1 ||
    { fail "dpkg -i $(basename "$1")"; tail -n 5 "$work/dpkg.log"; exit 1; }
}
installed_version() { dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${Version} ${Status}' ostmere 2>/dev/null; }
install "$old"
[ "$(installed_version)" = "0.0.9 install ok installed" ] && pass "the older package installs" || fail "older: $(installed_version)"
desktop-file-validate "$root/usr/share/applications/$id.desktop" && pass "desktop-file-validate passes on the installed .desktop file" ||
  fail "desktop-file-validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" >"$work/as.log" 2>&1 &&
  pass "appstreamcli validate passes on the installed metainfo" || { fail "appstreamcli validate"; cat "$work/as.log"; }

data=$work/data home=$work/home
mkdir -p "$data" "$home"
scroll=$data/Ostmere/save/scroll.json
# Starts the installed program; sets $pid once its window is up (or fails).
start() {
  # The scratch root's share folder is where a desktop would look for the installed icons.
  env -u APPDATA XDG_DATA_HOME="$data" HOME="$home" XDG_CACHE_HOME="$work/cache" \
    XDG_DATA_DIRS="$root/usr/share:${XDG_DATA_DIRS:-/usr/local/share:/usr/share}" "$1" >"$work/player.out" 2>&1 &
  pid=$!
  local line=""
  for _ in $(seq 1 300); do
    sleep 0.2
    line=$(xwininfo -root -tree 2>/dev/null | grep -E '"Ostmere": \(' | grep -v ' 10x10+' | head -n1)
    [ -n "$line" ] && break
  done
  [ -n "$line" ] && pass "$2 opens its window: $line" || fail "no window from $1: $(tail -n 3 "$work/player.out")"
  wid=$(echo "$line" | awk '{print $1}')
}
stop() { kill -TERM "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; }
# Plays as a newcomer would, until the scroll file appears: opens the tome (a click in the window's
# middle), then walks west pressing E, which examines a finding or enters a realm on the way.
play() {
  local deadline=$((SECONDS + 180))
  while [ ! -s "$scroll" ] && [ $SECONDS -lt $deadline ]; do
    for _ in 1 2 3; do "$x_input" click 720 450; sleep 1.5; done
    "$x_input" down a
    for _ in $(seq 1 80); do [ -s "$scroll" ] && break; "$x_input" key e; sleep 0.25; done
    "$x_input" up a
  done
}

start "$root/usr/bin/ostmere" "the installed program"
sizes=$(xprop -id "$wid" _NET_WM_ICON 2>/dev/null | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ')
grep -qE 'Icon \((3[2-9]|[4-9][0-9]|[1-9][0-9]{2,}) x' <<<"$sizes" &&
  pass "the installed program's window carries the theme's icon: $sizes" || fail "window icon sizes: '$sizes'"
play
if [ -s "$scroll" ] && node -e '
  const s = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8"));
  process.exit(s.version === 6 && s.updatedAt > 0 ? 0 : 1);
' "$scroll"; then pass "playing writes the scroll to the user's data folder: $(head -c 120 "$scroll")…"
else fail "no scroll with a record at $scroll after playing: $(cat "$scroll" 2>&1)"; fi
stop
[ ! -e "$root/usr/bin/save" ] && pass "nothing is written beside the installed program" || fail "the installed program wrote $root/usr/bin/save"
[ -d "$data/$id" ] && [ -d "$work/cache/$id" ] && pass "the web view keeps its data in $id folders" ||
  fail "web view folders: $(ls "$data" "$work/cache" 2>&1 | tr '\n' ' ')"
[ -f "$data/$id/window.ini" ] && pass "the window's size is remembered: $(tr '\n' ' ' <"$data/$id/window.ini")" || fail "no window.ini"

kept=$(cat "$scroll" 2>/dev/null)
install "$deb"
[ "$(installed_version)" = "0.1.0 install ok installed" ] && pass "the package installs over the older one" || fail "upgrade: $(installed_version)"
install "$deb"
[ "$(installed_version)" = "0.1.0 install ok installed" ] && pass "and installs again over itself" || fail "reinstall: $(installed_version)"
[ -n "$kept" ] && [ "$(cat "$scroll")" = "$kept" ] && pass "the scroll is kept through both" || fail "the scroll changed on install"
start "$root/usr/bin/ostmere" "the upgraded program"
stop
[ "$(cat "$scroll")" = "$kept" ] && pass "the upgraded program starts over the kept scroll" || fail "the scroll changed on start"

dpkg_as --root="$root" --log=/dev/null -r ostmere >"$work/dpkg.log" 2>&1 && [ ! -e "$root/usr/bin/ostmere" ] &&
  [ ! -e "$root/usr/share/applications/$id.desktop" ] && pass "the package removes cleanly" || fail "dpkg -r"
[ "$(cat "$scroll")" = "$kept" ] && pass "and the scroll outlives it" || fail "removing the package touched the scroll"

# 3. The portable archive: the marker beside the program keeps everything in its folder.
mkdir -p "$work/stick" "$work/portable-data"
tar -xzf "$portable" -C "$work/stick"
folder=$(ls -d "$work"/stick/Ostmere-*-Linux-portable)
[ -x "$folder/ostmere" ] && [ -f "$folder/portable.txt" ] && [ "$(ls "$folder" | wc -l)" -eq 2 ] &&
  pass "the portable archive holds the program with portable.txt beside it" || fail "portable archive: $(ls "$folder")"
data=$work/portable-data
start "$folder/ostmere" "the portable program"
for _ in $(seq 1 100); do [ -d "$folder/save/web" ] && break; sleep 0.2; done
stop
[ -f "$folder/save/instance.lock" ] && [ -d "$folder/save/web" ] && [ -f "$folder/save/window.ini" ] &&
  [ -z "$(ls -A "$data")" ] && [ ! -e "$work/cache/$id/x" ] &&
  pass "the portable program keeps its folders beside itself and writes nothing to the user's data folder" ||
  fail "portable: $(find "$folder/save" "$data" -maxdepth 1 | tr '\n' ' ')"

echo "install: $failures failure(s)"
[ "$failures" -eq 0 ]
