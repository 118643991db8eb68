# Web backend: emscripten's file system (the data folder on IndexedDB), emscripten_fetch,
# the html5 canvas with a WebGL2 context, touch, mouse and keys through html5.h callbacks,
# our own WebAudio graph for sound, navigator.vibrate and window.open.
add_library(tumble_files STATIC
  ${CMAKE_CURRENT_LIST_DIR}/posix/PosixFileStore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/web/WebFileStore.cpp)
target_link_libraries(tumble_files PUBLIC tumble_engine)

add_library(tumble_http STATIC ${CMAKE_CURRENT_LIST_DIR}/web/HttpFetch.cpp)
target_link_libraries(tumble_http PUBLIC tumble_engine)
target_link_options(tumble_http INTERFACE -sFETCH=1)

add_library(tumble_platform STATIC
  ${CMAKE_CURRENT_LIST_DIR}/web/WebApp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/web/WebServices.cpp
  ${CMAKE_CURRENT_LIST_DIR}/web/WebShaper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/web/WebAudioOutput.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gles/GlesRenderer.cpp)
target_link_libraries(tumble_platform PUBLIC tumble_files tumble_http)
target_link_options(tumble_platform INTERFACE
  -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1)
