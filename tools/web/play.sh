#!/usr/bin/env bash
# ./tumble play [--web] [--level N] [--port N]
# Runs the desktop game where a display exists; otherwise (or with --web) builds the web
# bundle and serves it on 127.0.0.1, printing the address to open.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$ROOT"
JOBS="${TUMBLE_JOBS:-$(nproc)}"

web=0 level="" port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --web) web=1 ;;
    --level)
      [ $# -ge 2 ] && [[ "$2" =~ ^[1-9][0-9]*$ ]] || { echo "play: --level needs a level number (1, 2, ...)" >&2; exit 2; }
      level="$2"; shift ;;
    --port)
      [ $# -ge 2 ] && [[ "$2" =~ ^[0-9]+$ ]] && [ "$2" -le 65535 ] || { echo "play: --port needs a port number" >&2; exit 2; }
      port="$2"; shift ;;
    *) echo "usage: ./tumble play [--web] [--level N] [--port N]" >&2; exit 2 ;;
  esac
  shift
done

if [ "$web" = 0 ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
  if [ ! -f build/release/build.ninja ]; then cmake --preset release >/dev/null; fi
  cmake --build --preset release --target tumble-play -j "$JOBS"
  args=()
  [ -n "$level" ] && args+=(--level "$level")
  exec build/release/bin/tumble-play "${args[@]}"
fi

bash tools/web/build.sh
query=""
[ -n "$level" ] && query="?level=$level"
echo "open the address below in a browser; Ctrl+C stops the server" >&2
exec node tools/web/serve.mjs build/web/dist --port "$port" --query "$query"
