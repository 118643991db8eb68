#!/usr/bin/env bash
# The same level under each colour preset, side by side: docs/screenshots/presets.png.
#   tools/skins/preset-screenshots.sh BUILD_DIR [LEVEL] [MOVES] [SKIN]
# Runs the real game in a virtual screen once per preset (each time with that preset
# first in a copy of the assets), plays MOVES, and lays the frames out in a grid.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD="${1:?usage: preset-screenshots.sh BUILD_DIR [LEVEL] [MOVES] [SKIN]}"
LEVEL="${2:-61}"
MOVES="${3:-}"
SKIN="${4:-sponge_default}"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

count=$(node -e "console.log(require('$ROOT/assets/config/presets.json').presets.length)")
shots=()
for ((i = 0; i < count; i++)); do
  mkdir -p "$WORK/assets$i/config" "$WORK/data$i"
  for entry in "$ROOT"/assets/*; do
    [ "$(basename "$entry")" = config ] || ln -s "$entry" "$WORK/assets$i/"
  done
  cp "$ROOT"/assets/config/* "$WORK/assets$i/config/"
  node -e "
    const fs = require('fs'); const file = '$WORK/assets$i/config/presets.json';
    const doc = JSON.parse(fs.readFileSync(file)); const p = doc.presets.splice($i, 1)[0];
    doc.presets.unshift(p); fs.writeFileSync(file, JSON.stringify(doc));"
  printf '{"CURRENT_SPONGE_NAME":"%s"}' "$SKIN" > "$WORK/data$i/prefs.json"
  TUMBLE_ASSETS_DIR="$WORK/assets$i" TUMBLE_DATA_DIR="$WORK/data$i" \
    xvfb-run -a -s "-screen 0 540x960x24" "$BUILD/bin/tumble-play" --level "$LEVEL" \
      ${MOVES:+--autoplay "$MOVES"} --screenshot "$WORK/shot$i.png" >/dev/null 2>&1
  shots+=("$WORK/shot$i.png")
done
mkdir -p "$ROOT/docs/screenshots"
"$BUILD/bin/tumble-skin-pictures" --montage "$ROOT/docs/screenshots/presets.png" 4 "${shots[@]}"
echo "docs/screenshots/presets.png: level $LEVEL under $count presets"
