# Every third-party library comes from a Debian package; nothing is vendored.
# Native builds find them through their CMake configs; the web build reaches the
# header-only ones through a small include folder of links (see cmake/WebHeaders.cmake).
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/WebHeaders.cmake OPTIONAL)
else()
  find_package(nlohmann_json 3 REQUIRED)
  find_package(fmt REQUIRED)
  find_package(glm REQUIRED)
  find_package(Threads REQUIRED)
endif()

add_library(tumble_deps INTERFACE)
if(EMSCRIPTEN)
  # fmt without the C++ locale: the page formats no number by locale, and the locale would
  # bring in every facet of the library (money, time, wide characters). No 128-bit integers
  # either: nothing formats one, and WebAssembly has none (fmt emulates them in 64 bits).
  target_compile_definitions(tumble_deps INTERFACE FMT_HEADER_ONLY GLM_FORCE_SILENT_WARNINGS "FMT_STATIC_THOUSANDS_SEPARATOR=','"
    FMT_USE_INT128=0)
  if(TARGET tumble_web_headers)
    target_link_libraries(tumble_deps INTERFACE tumble_web_headers)
  endif()
else()
  target_link_libraries(tumble_deps INTERFACE nlohmann_json::nlohmann_json fmt::fmt glm::glm Threads::Threads)
endif()
target_compile_definitions(tumble_deps INTERFACE GLM_ENABLE_EXPERIMENTAL)
