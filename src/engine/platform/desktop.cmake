# Desktop backend: POSIX files, libcurl, a GLFW window with an OpenGL ES 3 context through
# EGL, OpenAL Soft for sound, xdg-open for links.
find_package(PkgConfig REQUIRED)
pkg_check_modules(TUMBLE_GLFW REQUIRED IMPORTED_TARGET glfw3)
pkg_check_modules(TUMBLE_GLES REQUIRED IMPORTED_TARGET glesv2 egl)
pkg_check_modules(TUMBLE_OPENAL REQUIRED IMPORTED_TARGET openal)
find_package(CURL REQUIRED)
find_package(ZLIB REQUIRED)

add_library(tumble_files STATIC
  ${CMAKE_CURRENT_LIST_DIR}/posix/PosixFileStore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/desktop/DesktopFileStore.cpp)
target_link_libraries(tumble_files PUBLIC tumble_engine)

# gzip for the bodies the desktop posts and the service takes (engine/platform/PlatformGzip.hpp).
add_library(tumble_gzip STATIC ${CMAKE_CURRENT_LIST_DIR}/desktop/Gzip.cpp)
target_link_libraries(tumble_gzip PUBLIC tumble_engine PRIVATE ZLIB::ZLIB)

add_library(tumble_http STATIC ${CMAKE_CURRENT_LIST_DIR}/desktop/HttpCurl.cpp)
# libcurl is loaded when the first request is made (HttpCurl.cpp): only its headers at build time.
target_include_directories(tumble_http PRIVATE ${CURL_INCLUDE_DIRS})
target_link_libraries(tumble_http PUBLIC tumble_engine PRIVATE tumble_gzip ${CMAKE_DL_LIBS} Threads::Threads)

add_library(tumble_platform STATIC
  ${CMAKE_CURRENT_LIST_DIR}/desktop/DesktopApp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/desktop/DesktopServices.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gles/GlesRenderer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/openal/OpenALOutput.cpp)
# OpenAL is loaded when sound starts (OpenALOutput.cpp): only its headers at build time.
target_include_directories(tumble_platform PRIVATE ${TUMBLE_OPENAL_INCLUDE_DIRS})
target_link_libraries(tumble_platform PUBLIC tumble_files tumble_http
  PkgConfig::TUMBLE_GLFW PkgConfig::TUMBLE_GLES PRIVATE ${CMAKE_DL_LIBS})
