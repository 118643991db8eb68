# The web build compiles against emscripten's own sysroot, so it cannot see /usr/include.
# The header-only libraries it needs are reached through a folder of links to just them.
set(TUMBLE_WEB_HEADER_DIR ${CMAKE_BINARY_DIR}/web-headers)
file(MAKE_DIRECTORY ${TUMBLE_WEB_HEADER_DIR})
foreach(lib nlohmann glm fmt stb)
  if(NOT EXISTS /usr/include/${lib})
    message(FATAL_ERROR "/usr/include/${lib} is missing: run ./tumble setup")
  endif()
  file(CREATE_LINK /usr/include/${lib} ${TUMBLE_WEB_HEADER_DIR}/${lib} SYMBOLIC)
endforeach()
add_library(tumble_web_headers INTERFACE)
target_include_directories(tumble_web_headers SYSTEM INTERFACE ${TUMBLE_WEB_HEADER_DIR})
