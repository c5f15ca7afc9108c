# The browser build's dependencies and flags, included by the top CMakeLists.txt when
# configuring through emcmake. Nothing here is seen by the desktop build.
#
# The header-only libraries come from the Debian packages, each through a folder holding
# one link to it: pointing at /usr/include itself would shadow emscripten's own libc.

set(SLOPES_WEB_DIR ${CMAKE_SOURCE_DIR}/web)
set(slopes_web_includes ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${slopes_web_includes})
foreach(dep glm nlohmann CLI stb)
  if(NOT EXISTS /usr/include/${dep})
    message(FATAL_ERROR "web build: /usr/include/${dep} is missing (see scripts/packages.sh)")
  endif()
  file(CREATE_LINK /usr/include/${dep} ${slopes_web_includes}/${dep} SYMBOLIC)
endforeach()

# Code generation for every object: exceptions (a throw without them aborts), tail calls
# (the routines' coroutines need them).
add_compile_options(-fexceptions -mtail-call)
# The coroutine stand-in is deliberate; and this clang, unlike the desktop GCC, warns in
# -Wall about unused namespace-scope constants, about overloads a derived class hides and
# about typeid(*p) through a call, which the desktop build lets pass.
add_compile_options(-Wno-deprecated-experimental-coroutine -Wno-unused-const-variable -Wno-overloaded-virtual)
add_link_options(-fexceptions -mtail-call)
# Stand-ins for what this libc++ lacks (<coroutine>, floating-point <charconv>) and for
# libepoxy, whose answers are fixed in WebGL2. System headers: their extensions stay quiet.
include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/src/platform/web/compat)

function(slopes_web_interface name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${name} SYSTEM INTERFACE ${ARGN})
endfunction()
slopes_web_interface(glm::glm ${slopes_web_includes})
slopes_web_interface(nlohmann_json::nlohmann_json ${slopes_web_includes})
slopes_web_interface(CLI11::CLI11 ${slopes_web_includes})
# SDL2 is not used in the browser (html5.h instead); GL comes from emscripten's GLES3 headers.
add_library(PkgConfig::SDL2 INTERFACE IMPORTED GLOBAL)
add_library(PkgConfig::EPOXY INTERFACE IMPORTED GLOBAL)
# Single-threaded: no -pthread (it would need cross-origin isolation headers).
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# Debian's libstb is a host archive; the two implementations the game uses are compiled here.
add_library(stb STATIC ${CMAKE_SOURCE_DIR}/src/platform/web/compat/stb_implementation.c)
target_include_directories(stb SYSTEM PUBLIC ${slopes_web_includes}/stb)
