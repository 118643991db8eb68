#!/usr/bin/env bash
# What ./tumble check adds beyond the C++ format and layering, each on a temporary copy:
# tools/check/scripts.sh passes a small tree of good scripts and fails, naming the file, on a
# shell script with a syntax error and on a .mjs file with one; a warning in the page's C++,
# compiled with the web tree's own command for WebMain.cpp, fails the compile and shows the
# compiler's message. Exit 77 (skipped) for the web part when no web tree is configured.
#   tests/tools/check_test.sh [WEB_TREE]   (default: build/web/wasm of this checkout)
set -uo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
CHECK="$ROOT/tools/check/scripts.sh"
WEB="${1:-$ROOT/build/web/wasm}"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
failed=0
bad() { echo "FAIL: $*" >&2; failed=1; }

mkdir -p "$tree/tools" "$tree/tests"
printf '#!/usr/bin/env bash\nset -eu\nfor f in "$@"; do echo "$f"; done\n' >"$tree/tools/good.sh"
printf "export const twice = (x) => 2 * x;\n" >"$tree/tests/good.mjs"
"$CHECK" "$tree" >/dev/null 2>&1 || bad "scripts.sh fails a tree of good scripts"

expect_fault() {  # file: scripts.sh must fail and name it
  local out rc
  out="$("$CHECK" "$tree" 2>&1)"
  rc=$?
  [ "$rc" -ne 0 ] || bad "scripts.sh passes $1"
  [[ "$out" == *"$1"* ]] || bad "scripts.sh does not name $1: $out"
  rm -f "$tree/$1"
}
printf '#!/usr/bin/env bash\nif [ -n "$1" ]; then\n  echo yes\n' >"$tree/tools/broken.sh"
expect_fault tools/broken.sh
printf "export function f( {\n" >"$tree/tests/broken.mjs"
expect_fault tests/broken.mjs
"$CHECK" "$tree" >/dev/null 2>&1 || bad "scripts.sh still fails once the broken files are gone"

if [ ! -f "$WEB/compile_commands.json" ]; then
  echo "SKIP: no web tree in $WEB (tools/web/build.sh or ./tumble check makes it)" >&2
  [ "$failed" -eq 0 ] && exit 77
  exit 1
fi
# The page's main compiled as the web tree compiles it, with and without a planted warning.
command="$(node -e '
const entries = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8"));
const e = entries.find((x) => x.file.endsWith("/src/app/play/WebMain.cpp"));
if (e) console.log(e.directory + "\n" + e.command);' "$WEB/compile_commands.json")"
dir="$(head -1 <<<"$command")" cmd="$(tail -n +2 <<<"$command")"
[ -n "$cmd" ] || { bad "no compile command for WebMain.cpp in $WEB"; exit 1; }
compile() {  # source: the web command on it, into the temporary folder
  local c
  # Into the temporary folder, and no dependency file over the tree's own.
  c="$(sed -E 's/ -M[DP]\b//g; s/ -M[TF] [^ ]+//g' <<<"$cmd")"
  c="${c/ -o */ -o $tree/web.o -c $1}"
  (cd "$dir" && eval "$c") 2>&1
}
printf 'int Twice(int x) { return 2 * x; }\n' >"$tree/clean.cpp"
compile "$tree/clean.cpp" >/dev/null || bad "the web command fails a file without warnings"
printf 'int Twice(int x) {\n    int unused = x;\n    return 2 * x;\n}\n' >"$tree/warning.cpp"
if out="$(compile "$tree/warning.cpp")"; then
  bad "a warning in the web build does not fail it"
fi
[[ "$out" == *"unused"* && "$out" == *"-Werror"* ]] || bad "the web build's failure does not show the compiler's message: $out"
exit "$failed"
