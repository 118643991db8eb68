# Run after linking the web bundle: cmake -DJS=tumble.js -DDATA=tumble.data -P StableDataId.cmake
# emscripten's file packager stamps a random id on each data package (read only by its
# optional IndexedDB cache, which the game does not use). The id is made from the data's
# own hash instead, so one commit builds the same tumble.js every time.
file(SHA256 "${DATA}" hash)
string(SUBSTRING "${hash}" 0 8 a)
string(SUBSTRING "${hash}" 8 4 b)
string(SUBSTRING "${hash}" 12 4 c)
string(SUBSTRING "${hash}" 16 4 d)
string(SUBSTRING "${hash}" 20 12 e)
file(READ "${JS}" js)
# The closure compiler writes the key without its quotes.
string(REGEX REPLACE "(\"?package_uuid\"?:)\"[0-9a-f-]+\"" "\\1\"${a}-${b}-${c}-${d}-${e}\"" stable "${js}")
if(stable STREQUAL js AND NOT js MATCHES "\"?package_uuid\"?:\"${a}-${b}-${c}-${d}-${e}\"")
  message(FATAL_ERROR "${JS}: no package id found; the bundle would differ from build to build")
endif()
file(WRITE "${JS}" "${stable}")
