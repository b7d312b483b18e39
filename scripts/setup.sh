#!/usr/bin/env bash
# Installs whatever a fresh Debian bookworm machine lacks to build and test Ostmere: Debian packages
# (scripts/apt-packages.txt) and the site's npm packages (site/package-lock.json). Safe to run again.
set -euo pipefail
cd "$(dirname "$0")/.."

# One query for the whole list: a process per package takes seconds on a busy machine.
wanted=()
while read -r pkg; do [ -n "$pkg" ] && wanted+=("$pkg"); done < scripts/apt-packages.txt
declare -A installed=()
while IFS=$'\t' read -r name status; do
  [ "$status" = "install ok installed" ] && installed[$name]=1
done < <(dpkg-query -W -f='${Package}\t${Status}\n' "${wanted[@]}" 2>/dev/null || true)
missing=()
for pkg in "${wanted[@]}"; do [ -n "${installed[$pkg]:-}" ] || missing+=("$pkg"); done
# Node.js may come from Debian or from another packager; only ask Debian for it when none is there.
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# Vite 8 needs Node.js 20.19 or later; Debian bookworm's own nodejs is older, so say so plainly.
node_version=$(node --version)
IFS=. read -r major minor _ <<<"${node_version#v}"
if [ "$major" -lt 20 ] || { [ "$major" -eq 20 ] && [ "$minor" -lt 19 ]; }; then
  echo "setup: Node.js $node_version is too old; the site's build needs 20.19 or later" >&2
  exit 1
fi

# The packages are current when npm's own record of the installed tree is newer than the lock file. A
# checkout or a copied tree can leave the lock newer with nothing to install, so then the installed
# versions are compared with the lock's before anything is reinstalled.
npm_current() {
  [ -d site/node_modules ] || return 1
  [ site/package-lock.json -nt site/node_modules/.package-lock.json ] || return 0
  node -e '
    const fs = require("fs");
    const lock = JSON.parse(fs.readFileSync("site/package-lock.json", "utf8"));
    for (const [where, p] of Object.entries(lock.packages ?? {})) {
      if (!where.startsWith("node_modules/")) continue;
      let found = null;
      try { found = JSON.parse(fs.readFileSync(`site/${where}/package.json`, "utf8")).version; } catch {}
      // Optional packages for other platforms are never installed.
      if (found === null && p.optional) continue;
      if (found !== p.version) process.exit(1);
    }'
}
if ! npm_current; then
  echo "setup: installing npm packages"
  (cd site && npm ci --no-audit --no-fund)
fi
