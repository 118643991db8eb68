#!/usr/bin/env bash
# The layering check: src/engine <- src/game <- src/app, and only src/engine/platform
# touches the OS or a device.
#   - game code never includes engine/platform or app headers;
#   - engine code never includes game or app headers;
#   - engine code outside platform/ never includes engine/platform headers;
#   - neither includes an OS or device header (POSIX, emscripten, GLFW, EGL, GL ES, OpenAL, curl).
# Prints one line per offending include (file:line: the rule, the include) and exits 1.
#   tools/check/includes.sh [ROOT]   ROOT: the checkout (default: this one)
set -euo pipefail
ROOT="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}"
cd "$ROOT"
[ -d src/engine ] && [ -d src/game ] || { echo "includes.sh: no src/engine and src/game under $ROOT" >&2; exit 2; }

OS_HEADERS='<(unistd\.h|fcntl\.h|spawn\.h|dlfcn\.h|pthread\.h|sys/[^>]*|emscripten[^>]*|GLFW/[^>]*|EGL/[^>]*|GLES[^>]*|AL/[^>]*|curl/[^>]*)>'
faults=0

# check FOLDER PATTERN RULE [EXCLUDED_FOLDER]
check() {
  local folder="$1" pattern="$2" rule="$3" excluded="${4:-}" hit file line text
  while IFS= read -r hit; do
    file="${hit%%:*}"
    [ -n "$excluded" ] && [[ "$file" == "$excluded"/* ]] && continue
    line="${hit#*:}"
    text="${line#*:}"
    line="${line%%:*}"
    echo "$file:$line: $rule: ${text#"${text%%[![:space:]]*}"}"
    faults=$((faults + 1))
  done < <(grep -rnE --include='*.cpp' --include='*.hpp' --include='*.h' --include='*.inl' \
             "^[[:space:]]*#[[:space:]]*include[[:space:]]*$pattern" "$folder" | sort || true)
}

check src/game '"engine/platform/' "game code includes a platform header"
check src/game '"app/' "game code includes an app header"
check src/game "$OS_HEADERS" "game code includes an OS or device header"
check src/engine '"game/' "engine code includes a game header"
check src/engine '"app/' "engine code includes an app header"
check src/engine '"engine/platform/' "engine code outside platform/ includes a platform header" src/engine/platform
check src/engine "$OS_HEADERS" "engine code outside platform/ includes an OS or device header" src/engine/platform

if [ "$faults" -gt 0 ]; then
  echo "includes.sh: $faults include(s) break the layering (docs/ARCHITECTURE.md)" >&2
  exit 1
fi
