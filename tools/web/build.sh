#!/usr/bin/env bash
# Builds the web bundle into build/web/dist/: index.html, tumble.js, tumble.wasm,
# tumble.data (levels, settings, the interface and picture atlases, the sounds) and the PWA
# files (the manifest, its icons and the offline service worker). With --floor, also the
# floor program that `./tumble bench` times the page against.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$ROOT"
JOBS="${TUMBLE_JOBS:-$(nproc)}"
say() { printf '\033[1m==>\033[0m %s\n' "$*" >&2; }
# Quiet when it works; the whole output when it does not.
quiet() {
  local log
  log="$(mktemp)"
  if ! "$@" >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    echo "build.sh: failed: $*" >&2
    exit 1
  fi
  rm -f "$log"
}

# emscripten's JavaScript optimiser needs Debian's acorn module on NODE_PATH.
if [ -z "${NODE_PATH:-}" ]; then
  acorn="$(dpkg -L node-acorn 2>/dev/null | grep -m1 '/acorn/package.json$' || true)"
  [ -n "$acorn" ] || { echo "build.sh: node-acorn is missing: run ./tumble setup" >&2; exit 1; }
  NODE_PATH="$(dirname "$(dirname "$acorn")")"
  export NODE_PATH
fi

# The baked data (interface atlas, sounds, picture atlases) comes from the native tools.
# Both trees are configured every time (a fraction of a second) so a changed setting counts.
# TUMBLE_WEB_HOST names a native build tree that is already configured (./tumble test passes
# its dev tree, which has made the same data) so the tools are not built a second time.
if [ -n "${TUMBLE_WEB_HOST:-}" ]; then
  HOST="$TUMBLE_WEB_HOST"
  [ -f "$HOST/build.ninja" ] || { echo "build.sh: $HOST is not a configured build tree" >&2; exit 1; }
else
  HOST=build/web/host
  quiet cmake -S . -B "$HOST" -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
quiet cmake --build "$HOST" --target tumble_baked tumble_atlases tumble_app_icons -j "$JOBS"
HOST_BAKED="$(cd "$HOST" && pwd)/baked"

# The bundle's pictures, recompressed (zopflipng, without loss, writes PNG files a third
# smaller than the bake's encoder). The flat-coloured ones (the app icons and the interface
# icons: a few colours and their edges) are first reduced to a palette by pngquant, which
# looks the same and takes half again. Each is kept under its source's hash, so an unchanged
# picture is not compressed again, and a file is only rewritten when its bytes change (an
# unchanged bundle is not linked again).
command -v zopflipng >/dev/null || { echo "build.sh: zopflipng is missing: run ./tumble setup" >&2; exit 1; }
command -v pngquant >/dev/null || { echo "build.sh: pngquant is missing: run ./tumble setup" >&2; exit 1; }
BAKED=build/web/baked
PNGS=build/web/png-cache
mkdir -p "$BAKED" "$PNGS"
flat_png() {  # SOURCE.png: whether it is one of the flat-coloured pictures
  case "$(basename "$1")" in icon-192.png | icon-512.png | ui_icons_atlas.png) return 0 ;; esac
  return 1
}
small_png() {  # SOURCE.png: prints the path of its recompressed copy
  local hash src="$1"
  hash="$(sha256sum "$1" | cut -c1-32)"
  if flat_png "$1"; then hash="q$hash"; fi
  if [ ! -f "$PNGS/$hash.png" ]; then
    # A picture pngquant cannot keep at that quality stays as it is.
    if flat_png "$1" && pngquant --quality=80-100 --speed 1 --strip --force --output "$PNGS/$hash.q.png" "$1"; then
      src="$PNGS/$hash.q.png"
    fi
    zopflipng -y --iterations=3 "$src" "$PNGS/$hash.tmp.png" >/dev/null
    rm -f "$PNGS/$hash.q.png"
    mv "$PNGS/$hash.tmp.png" "$PNGS/$hash.png"
  fi
  echo "$PNGS/$hash.png"
}
export -f flat_png
export -f small_png
export PNGS
pngs=("$HOST"/app-icons/icon-192.png "$HOST"/app-icons/icon-512.png)
while IFS= read -r -d '' f; do pngs+=("$f"); done < <(find "$HOST_BAKED" -name '*.png' -print0)
printf '%s\0' "${pngs[@]}" | xargs -0 -n1 -P "$JOBS" bash -c 'small_png "$0" >/dev/null' \
  || { echo "build.sh: zopflipng failed" >&2; exit 1; }
# Same bytes, same file: cmp keeps the time of an unchanged one.
put() { mkdir -p "$(dirname "$2")"; cmp -s "$1" "$2" || cp "$1" "$2"; }
(cd "$HOST_BAKED" && find . -type f -print) | while IFS= read -r rel; do
  case "$rel" in
    *.png) put "$(small_png "$HOST_BAKED/$rel")" "$BAKED/$rel" ;;
    *) put "$HOST_BAKED/$rel" "$BAKED/$rel" ;;
  esac
done
# Files the bake no longer makes leave the bundle too.
(cd "$BAKED" && find . -type f -print) | while IFS= read -r rel; do
  [ -e "$HOST_BAKED/$rel" ] || rm -f "$BAKED/$rel"
done
BAKED="$(cd "$BAKED" && pwd)"

# The web build's npm packages, installed when one is missing (the script knows which).
bash tools/web/npm-packages.sh

# The bundle names each file of the baked data, so it is configured after the data exists.
WASM=build/web/wasm
quiet cmake --preset web -DTUMBLE_BAKED_DIR="$BAKED"
quiet cmake --build "$WASM" --target tumble-web -j "$JOBS"

DIST=build/web/dist
rm -rf "$DIST"
mkdir -p "$DIST"
cp web/* "$DIST/"
# tumble.wasm: the code up to the first interactive frame; tumble.deferred.wasm: the rest,
# fetched after the first frame (tools/web/split.mjs).
cp "$WASM"/bin/tumble.js "$WASM"/bin/tumble.wasm "$WASM"/bin/tumble.deferred.wasm "$WASM"/bin/tumble.data "$DIST/"
cp "$HOST/baked/OFL.txt" "$DIST/font-licence.txt"
cp "$(small_png "$HOST"/app-icons/icon-192.png)" "$DIST/icon-192.png"
cp "$(small_png "$HOST"/app-icons/icon-512.png)" "$DIST/icon-512.png"
# The skin and gallery pictures and the picture levels: fetched by the page after its first
# frame (the levels before it when the first board is a picture level).
cp "$BAKED"/atlases/sponges_atlas.png "$BAKED"/atlases/closed_atlas.png "$DIST/"
cp "$BAKED"/levels/picture.pack "$DIST/"
# The ordinary levels and the interface icons: fetched as soon as the first frame is shown.
cp "$BAKED"/levels/ordinary.pack "$BAKED"/atlases/ui_icons_atlas.png "$BAKED"/atlases/ui_icons_atlas.json "$DIST/"
# The font packs: fetched after the first frame, only the ones the player's language needs.
mkdir -p "$DIST/fonts"
cp "$HOST"/baked/fonts/* "$DIST/fonts/"
# The shaper for joined letters (HarfBuzz's own wasm build, npm harfbuzzjs from the lock file):
# fetched after the first frame, only for a language that needs it. Its licence beside it.
HB=tools/web/node_modules/harfbuzzjs
cp "$HB/dist/harfbuzz.wasm" "$DIST/hb.wasm"
cp tools/web/harfbuzz-licence.txt "$DIST/hb-licence.txt"

# The service worker keeps every other file of the bundle for offline play, in a cache named
# by the bundle's content: a changed bundle is a new cache, taken into use on the next start.
files=()
for f in "$DIST"/*; do
  [ -f "$f" ] || continue
  name="$(basename "$f")"
  # The large icon is fetched by the browser when the page is installed, never in play; the
  # shaper only by players whose language needs it (kept offline once fetched).
  case "$name" in sw.js | icon-512.png | hb.wasm) ;; *) files+=("$name") ;; esac
done
version="$(cd "$DIST" && sha256sum "${files[@]}" fonts/*.?tf hb.wasm | sha256sum | cut -c1-16)"
list="$(printf '"%s",' "${files[@]}")"
sed -i -e "s/__BUNDLE_VERSION__/$version/" -e "s|\[/\*__BUNDLE_FILES__\*/\]|[${list%,}]|" "$DIST/sw.js"
grep -q "$version" "$DIST/sw.js" || { echo "build.sh: the service worker has no version" >&2; exit 1; }

total=0
for f in "$DIST"/*; do [ -f "$f" ] && [ "${f##*/}" != hb.wasm ] && total=$((total + $(gzip -9c "$f" | wc -c))); done
say "bundle version $version"
for f in "$DIST"/fonts/*.?tf; do say "font pack $(basename "$f"): $(($(gzip -9c "$f" | wc -c) / 1024)) KB gzipped (fetched only when a language needs it)"; done
say "shaper hb.wasm: $(($(gzip -9c "$DIST/hb.wasm" | wc -c) / 1024)) KB gzipped (fetched only when a language needs it)"
say "web bundle in $DIST: $(du -sk "$DIST" | cut -f1) KB, $((total / 1024)) KB gzipped"

# With --floor, also the floor program of the start-up benchmark, into build/web/floor.
if [ "${1:-}" = --floor ]; then
  quiet cmake --build "$WASM" --target tumble-floor -j "$JOBS"
  rm -rf build/web/floor
  cp -r "$WASM/floor" build/web/floor
  say "floor program in build/web/floor"
fi
