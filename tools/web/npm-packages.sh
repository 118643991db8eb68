#!/usr/bin/env bash
# The web build's npm packages (tools/web/package-lock.json): the closure compiler the link
# runs on tumble.js, and HarfBuzz's own wasm build the page fetches for joined letters.
# Installs them with `npm ci` when a file the build uses is missing; does nothing when all
# are there. Both ./tumble setup and tools/web/build.sh ask this script, so the list of
# what must exist is kept here alone.
set -euo pipefail
WEB="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

NEEDED=(
  node_modules/harfbuzzjs/dist/harfbuzz.wasm
  node_modules/.bin/google-closure-compiler
)
missing=0
for f in "${NEEDED[@]}"; do [ -e "$WEB/$f" ] || missing=1; done
[ "$missing" = 0 ] && exit 0

command -v npm >/dev/null || { echo "tools/web/npm-packages.sh: npm is missing: run ./tumble setup" >&2; exit 1; }
echo "installing npm packages for the web bundle" >&2
log="$(mktemp)"
if ! npm ci --prefix "$WEB" --no-audit --no-fund --loglevel=error >"$log" 2>&1; then
  cat "$log" >&2
  rm -f "$log"
  echo "tools/web/npm-packages.sh: npm ci failed in $WEB" >&2
  exit 1
fi
rm -f "$log"
for f in "${NEEDED[@]}"; do
  [ -e "$WEB/$f" ] || { echo "tools/web/npm-packages.sh: npm ci left $WEB/$f missing" >&2; exit 1; }
done
