#!/usr/bin/env bash
# Installs whatever a fresh Debian bookworm machine lacks to build and test Ostmere: Debian packages
# (scripts/apt-packages.txt) and the site's npm packages (site/package-lock.json). Safe to run again.
set -euo pipefail
cd "$(dirname "$0")/.."

missing=()
while read -r pkg; do
  [ -z "$pkg" ] && continue
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done < scripts/apt-packages.txt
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
if ! node -e 'const [a, b] = process.versions.node.split(".").map(Number); process.exit(a > 20 || (a === 20 && b >= 19) ? 0 : 1)'; then
  echo "setup: Node.js $(node --version) is too old; the site's build needs 20.19 or later" >&2
  exit 1
fi

if [ ! -d site/node_modules ] || [ site/package-lock.json -nt site/node_modules/.package-lock.json ]; then
  echo "setup: installing npm packages"
  (cd site && npm ci --no-audit --no-fund)
fi
