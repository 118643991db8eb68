#!/usr/bin/env bash
# ./tumble play [--web] [--port N] [--dry-run] [start options]
#   start options: the rows of src/app/kit/StartOptionTable.hpp, the one table the desktop
#   and the page read too, as --name VALUE or --name=VALUE (a switch alone is on): --level N,
#   --picture N, --coins N, --seed N, --config-url URL, --lang xx, --ads=MODE, --ad-seconds S,
#   --gdpr=apply|never|auto, --kit-hang, and on the desktop --data DIR, --state-file FILE, ...
#   --options lists them (name, kind, desktop, page).
# Runs the desktop game where a display exists; otherwise (or with --web) builds the web
# bundle and serves it on 127.0.0.1, printing the address to open (the options go into its
# query; the page takes the ones that change the game only when served from this machine).
# The game checks every value; --dry-run prints the command it would run instead.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$ROOT"
JOBS="${TUMBLE_JOBS:-$(nproc)}"
TABLE=src/app/kit/StartOptionTable.hpp

# The table's rows: "name kind desktop page", desktop and page 1 or 0.
declare -A KIND DESKTOP PAGE
names=()
row='^[[:space:]]*StartOption\{"([a-z-]+)", StartOptionKind::([A-Za-z]+), [^,]+, [^,]+, ([A-Z_ |]+),'
while IFS= read -r line; do
  [[ "$line" =~ $row ]] || continue
  name="${BASH_REMATCH[1]}"
  names+=("$name")
  KIND[$name]="${BASH_REMATCH[2]}"
  flags="${BASH_REMATCH[3]}"
  [[ " ${flags//|/ } " == *" DESKTOP "* ]] && DESKTOP[$name]=1 || DESKTOP[$name]=0
  [[ " ${flags//|/ } " == *" PAGE "* ]] && PAGE[$name]=1 || PAGE[$name]=0
done <"$TABLE"
[ ${#names[@]} -gt 0 ] || { echo "play: no start options read from $TABLE" >&2; exit 2; }

usage() {
  echo "usage: ./tumble play [--web] [--port N] [--dry-run] [--options] [--NAME VALUE | --NAME=VALUE ...]" >&2
  echo "  start options (./tumble play --options lists them with their kinds): ${names[*]/#/--}" >&2
  exit 2
}

web=0 port=8080 dry=0
opts=()    # name value pairs, in the order given
while [ $# -gt 0 ]; do
  case "$1" in
    --web) web=1 ;;
    --dry-run) dry=1 ;;
    --options)
      for n in "${names[@]}"; do echo "$n ${KIND[$n]} ${DESKTOP[$n]} ${PAGE[$n]}"; done
      exit 0 ;;
    --port)
      [ $# -ge 2 ] && [[ "$2" =~ ^[0-9]+$ ]] && [ "$2" -le 65535 ] || { echo "play: --port needs a port number" >&2; exit 2; }
      port="$2"; shift ;;
    --*)
      name="${1#--}" value=""
      if [[ "$name" == *=* ]]; then value="${name#*=}"; name="${name%%=*}"; has=1; else has=0; fi
      [ -n "${KIND[$name]:-}" ] || usage
      if [ "$has" = 0 ]; then
        if [ "${KIND[$name]}" = Switch ]; then value=1
        else
          [ $# -ge 2 ] || { echo "play: --$name needs a value" >&2; exit 2; }
          value="$2"; shift
        fi
      fi
      opts+=("$name" "$value") ;;
    *) usage ;;
  esac
  shift
done

run() {
  if [ "$dry" = 1 ]; then printf '%q ' "$@"; echo; exit 0; fi
  exec "$@"
}

if [ "$web" = 0 ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
  args=()
  for ((i = 0; i < ${#opts[@]}; i += 2)); do
    [ "${DESKTOP[${opts[i]}]}" = 1 ] || { echo "play: --${opts[i]} is for the page only" >&2; exit 2; }
    args+=("--${opts[i]}=${opts[i + 1]}")
  done
  if [ "$dry" = 0 ]; then
    if [ ! -f build/release/build.ninja ]; then cmake --preset release >/dev/null; fi
    cmake --build --preset release --target tumble-play -j "$JOBS"
  fi
  run build/release/bin/tumble-play "${args[@]}"
fi

params=()
for ((i = 0; i < ${#opts[@]}; i += 2)); do
  if [ "${PAGE[${opts[i]}]}" != 1 ]; then
    echo "play: --${opts[i]} is for the desktop game (the page keeps its data in the browser and has window.tumble.state())" >&2
    exit 2
  fi
  params+=("${opts[i]}" "${opts[i + 1]}")
done
query=""
if [ ${#params[@]} -gt 0 ]; then
  query="?$(node -e 'const a = process.argv.slice(1), q = new URLSearchParams();
for (let i = 0; i < a.length; i += 2) q.append(a[i], a[i + 1]);
console.log(q.toString());' "${params[@]}")"
fi
if [ "$dry" = 0 ]; then
  bash tools/web/build.sh
  echo "open the address below in a browser; Ctrl+C stops the server" >&2
fi
run node tools/web/serve.mjs build/web/dist --port "$port" --query "$query"
