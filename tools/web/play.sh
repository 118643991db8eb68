#!/usr/bin/env bash
# ./tumble play [--web] [--level N] [--port N] [start options]
#   start options: --seed N, --config-url URL, --analytics-url URL, --lang xx, --gdpr=apply|never|auto,
#                  --ads=normal|fail|slow|none|noreward|silent, --ad-seconds S, --kit-hang,
#                  --data DIR and --state-file FILE (desktop only); "--x=v" and "--x v" both work
# Runs the desktop game where a display exists; otherwise (or with --web) builds the web
# bundle and serves it on 127.0.0.1, printing the address to open (the kit options go into
# its query; the page takes a configuration service only on this machine).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$ROOT"
JOBS="${TUMBLE_JOBS:-$(nproc)}"

usage() { echo "usage: ./tumble play [--web] [--level N] [--port N] [--seed N] [--config-url URL] [--analytics-url URL] [--lang xx] [--ads=normal|fail|slow|none|noreward|silent] [--ad-seconds S] [--gdpr=apply|never|auto] [--kit-hang] [--data DIR] [--state-file FILE]" >&2; exit 2; }

web=0 level="" port=8080
kit=()    # name value pairs for the publisher kit
while [ $# -gt 0 ]; do
  case "$1" in
    --config-url|--analytics-url|--lang|--ads|--gdpr|--data|--seed|--ad-seconds|--state-file)
      [ $# -ge 2 ] || { echo "play: $1 needs a value" >&2; exit 2; }
      kit+=("${1#--}" "$2"); shift ;;
    --config-url=*|--analytics-url=*|--lang=*|--ads=*|--gdpr=*|--data=*|--seed=*|--ad-seconds=*|--state-file=*)
      name="${1%%=*}"; kit+=("${name#--}" "${1#*=}") ;;
    --kit-hang) kit+=(kit-hang 1) ;;
    --web) web=1 ;;
    --level)
      [ $# -ge 2 ] && [[ "$2" =~ ^[1-9][0-9]*$ ]] || { echo "play: --level needs a level number (1, 2, ...)" >&2; exit 2; }
      level="$2"; shift ;;
    --port)
      [ $# -ge 2 ] && [[ "$2" =~ ^[0-9]+$ ]] && [ "$2" -le 65535 ] || { echo "play: --port needs a port number" >&2; exit 2; }
      port="$2"; shift ;;
    *) usage ;;
  esac
  shift
done

if [ "$web" = 0 ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
  if [ ! -f build/release/build.ninja ]; then cmake --preset release >/dev/null; fi
  cmake --build --preset release --target tumble-play -j "$JOBS"
  args=()
  [ -n "$level" ] && args+=(--level "$level")
  for ((i = 0; i < ${#kit[@]}; i += 2)); do
    # The game's own flags take their value as the next argument.
    if [ "${kit[i]}" = state-file ]; then args+=(--state-file "${kit[i + 1]}")
    else args+=("--${kit[i]}=${kit[i + 1]}"); fi
  done
  exec build/release/bin/tumble-play "${args[@]}"
fi

params=()
[ -n "$level" ] && params+=(level "$level")
for ((i = 0; i < ${#kit[@]}; i += 2)); do
  [ "${kit[i]}" = data ] && { echo "play: --data is for the desktop game; the page keeps its data in the browser" >&2; exit 2; }
  [ "${kit[i]}" = state-file ] && { echo "play: --state-file is for the desktop game; the page has window.tumble.state()" >&2; exit 2; }
  params+=("${kit[i]}" "${kit[i + 1]}")
done
bash tools/web/build.sh
query=""
if [ ${#params[@]} -gt 0 ]; then
  query="?$(node -e 'const a = process.argv.slice(1), q = new URLSearchParams();
for (let i = 0; i < a.length; i += 2) q.append(a[i], a[i + 1]);
console.log(q.toString());' "${params[@]}")"
fi
echo "open the address below in a browser; Ctrl+C stops the server" >&2
exec node tools/web/serve.mjs build/web/dist --port "$port" --query "$query"
