# The web build (emcmake cmake ...; scripts/web.sh does it): the header-only libraries come from
# the host's packages through a folder holding just them, since the host's include folder would mix
# its C library headers in with emscripten's. Tests, tools and benchmarks are the host build's.
set(CAKEDOCK_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(CAKEDOCK_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${CAKEDOCK_WEB_INCLUDE})
foreach(lib nlohmann glm stb)
  if(NOT EXISTS /usr/include/${lib})
    message(FATAL_ERROR "cakedock web build: /usr/include/${lib} is missing (install scripts/debian-packages.txt)")
  endif()
  if(NOT EXISTS ${CAKEDOCK_WEB_INCLUDE}/${lib})
    file(CREATE_LINK /usr/include/${lib} ${CAKEDOCK_WEB_INCLUDE}/${lib} SYMBOLIC)
  endif()
endforeach()
add_library(cakedock_web_headers INTERFACE)
target_include_directories(cakedock_web_headers SYSTEM INTERFACE ${CAKEDOCK_WEB_INCLUDE})
# Standard headers emscripten's library lacks (cmake/web-include), for every target.
include_directories(SYSTEM ${CMAKE_CURRENT_LIST_DIR}/web-include)
add_compile_options(-include ${CMAKE_CURRENT_LIST_DIR}/web-include/cakedock_web_compat.h
  -Wno-deprecated-experimental-coroutine)
add_library(nlohmann_json::nlohmann_json ALIAS cakedock_web_headers)
add_library(glm::glm ALIAS cakedock_web_headers)
# The game reports a broken level file by an exception; the page catches them as the desktop does.
# WebAssembly's own exceptions, not emscripten's emulation in JavaScript: that one sends every call
# that may unwind through a JavaScript wrapper, which made reading the levels at start-up about four
# times as slow and the whole module a fifth larger. Browsers have them since 2021-22 (Chrome 95,
# Firefox 100, Safari 15.2).
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
