# Web backend: emscripten's html5 canvas with a WebGL2 context, touch, mouse and keys
# through html5.h callbacks, emscripten's OpenAL, navigator.vibrate and window.open.
if(EMSCRIPTEN)
  file(GLOB TUMBLE_WEB_SOURCES CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_LIST_DIR}/web/*.cpp
    ${CMAKE_CURRENT_LIST_DIR}/gles/*.cpp
    ${CMAKE_CURRENT_LIST_DIR}/openal/*.cpp)
  list(FILTER TUMBLE_WEB_SOURCES EXCLUDE REGEX "/web/Http[^/]*\\.cpp$")
  add_library(tumble_platform STATIC ${TUMBLE_WEB_SOURCES})
  target_link_libraries(tumble_platform PUBLIC tumble_engine)
  target_link_options(tumble_platform INTERFACE
    -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2 -lopenal -sALLOW_MEMORY_GROWTH=1)
endif()
