#!/usr/bin/env bash
# The scripts' check: every shell script of the checkout parses (bash -n) and has no
# warning from the shell linter (where it is installed), and every JavaScript file parses
# (node --check). Each fault is named as file:line: message.
#   tools/check/scripts.sh [ROOT]   (default: this checkout)
set -uo pipefail
ROOT="$(cd "${1:-$(dirname "${BASH_SOURCE[0]}")/../..}" && pwd)"
cd "$ROOT" || exit 2

# Tracked and new files of a checkout; every file of a plain folder.
files() {  # patterns...
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1 && [ "$(git rev-parse --show-toplevel)" = "$ROOT" ]; then
    git ls-files -z --cached --others --exclude-standard -- "$@"
  else
    local args=() p
    for p in "$@"; do args+=(-o -name "$p"); done
    find . -path ./build -prune -o -name node_modules -prune -o -type f \( -false "${args[@]}" \) -print0
  fi
}

failed=0
shells=() scripts=()
while IFS= read -r -d '' f; do [ -f "$f" ] && shells+=("$f"); done < <(files '*.sh' tumble .ci/run)
while IFS= read -r -d '' f; do
  case "$f" in */node_modules/*) continue ;; esac
  [ -f "$f" ] && scripts+=("$f")
done < <(files '*.mjs' '*.js')

for f in "${shells[@]}"; do
  bash -n "$f" 2>&1 | sed "s|^|$f: |" >&2
  [ "${PIPESTATUS[0]}" -eq 0 ] || failed=1
done
if command -v shellcheck >/dev/null && [ ${#shells[@]} -gt 0 ]; then
  shellcheck -S warning -f gcc "${shells[@]}" >&2 || failed=1
fi
for f in "${scripts[@]}"; do
  node --check "$f" 2>&1 | head -5 | sed "s|^|$f: |" >&2
  [ "${PIPESTATUS[0]}" -eq 0 ] || failed=1
done
if [ "$failed" -ne 0 ]; then
  echo "scripts.sh: the scripts check failed (${#shells[@]} shell scripts, ${#scripts[@]} JavaScript files)" >&2
  exit 1
fi
