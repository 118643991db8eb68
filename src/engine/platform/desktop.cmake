# Desktop backend: GLFW window with an OpenGL ES 3 context through EGL, OpenAL Soft for
# sound, xdg-open for links. The GL renderer and the OpenAL device are shared with the web.
if(NOT EMSCRIPTEN)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(TUMBLE_GLFW REQUIRED IMPORTED_TARGET glfw3)
  pkg_check_modules(TUMBLE_GLES REQUIRED IMPORTED_TARGET glesv2 egl)
  pkg_check_modules(TUMBLE_OPENAL REQUIRED IMPORTED_TARGET openal)

  file(GLOB TUMBLE_DESKTOP_SOURCES CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_LIST_DIR}/desktop/*.cpp
    ${CMAKE_CURRENT_LIST_DIR}/gles/*.cpp
    ${CMAKE_CURRENT_LIST_DIR}/openal/*.cpp)
  # FileSystem.cpp belongs to the headless engine library.
  list(FILTER TUMBLE_DESKTOP_SOURCES EXCLUDE REGEX "/desktop/FileSystem\\.cpp$")
  list(FILTER TUMBLE_DESKTOP_SOURCES EXCLUDE REGEX "/desktop/Http[^/]*\\.cpp$")
  add_library(tumble_platform STATIC ${TUMBLE_DESKTOP_SOURCES})
  target_link_libraries(tumble_platform PUBLIC tumble_engine
    PkgConfig::TUMBLE_GLFW PkgConfig::TUMBLE_GLES PkgConfig::TUMBLE_OPENAL)
endif()
