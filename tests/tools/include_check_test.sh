#!/usr/bin/env bash
# tools/check/includes.sh on a small tree that breaks each rule once (and keeps to them
# elsewhere): it must name every offending file, line and include, and fail.
set -euo pipefail
CHECK="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/tools/check/includes.sh"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree"/src/{game/board,engine/core,engine/platform/desktop,app}
printf '#include "engine/core/Log.hpp"\n#include "engine/platform/PlatformHttp.hpp"\n#include "app/scene/MainScene.hpp"\n#include <curl/curl.h>\n' \
  >"$tree/src/game/board/Chunk.cpp"
printf '#pragma once\n  #  include "game/board/Chunk.hpp"\n#include "engine/platform/PlatformFileStore.hpp"\n#include <unistd.h>\n' \
  >"$tree/src/engine/core/Scene.hpp"
# The platform and the front ends may include all of it.
printf '#include <unistd.h>\n#include "engine/platform/PlatformFileStore.hpp"\n' >"$tree/src/engine/platform/desktop/Files.cpp"
printf '#include <unistd.h>\n#include "engine/platform/PlatformFileStore.hpp"\n#include "game/board/Chunk.hpp"\n' >"$tree/src/app/Main.cpp"

set +e
out="$("$CHECK" "$tree" 2>&1)"
rc=$?
set -e
expected='src/game/board/Chunk.cpp:2: game code includes a platform header: #include "engine/platform/PlatformHttp.hpp"
src/game/board/Chunk.cpp:3: game code includes an app header: #include "app/scene/MainScene.hpp"
src/game/board/Chunk.cpp:4: game code includes an OS or device header: #include <curl/curl.h>
src/engine/core/Scene.hpp:2: engine code includes a game header: #  include "game/board/Chunk.hpp"
src/engine/core/Scene.hpp:3: engine code outside platform/ includes a platform header: #include "engine/platform/PlatformFileStore.hpp"
src/engine/core/Scene.hpp:4: engine code outside platform/ includes an OS or device header: #include <unistd.h>
includes.sh: 6 include(s) break the layering (docs/ARCHITECTURE.md)'
if [ "$rc" -ne 1 ] || [ "$out" != "$expected" ]; then
  printf 'expected exit 1 and:\n%s\ngot exit %s and:\n%s\n' "$expected" "$rc" "$out" >&2
  exit 1
fi
# A tree that keeps to the rules passes quietly.
rm "$tree/src/game/board/Chunk.cpp" "$tree/src/engine/core/Scene.hpp"
out="$("$CHECK" "$tree" 2>&1)"
[ -z "$out" ] || { printf 'a clean tree gave:\n%s\n' "$out" >&2; exit 1; }
