# The browser build: emscripten's own toolchain, with the game's libraries found in the cache that
# scripts/setup-web builds from Debian's sources (its prefix in PD_WEB_PREFIX, or asked of the script).
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

if(NOT PD_WEB_PREFIX)
  if(DEFINED ENV{PD_WEB_PREFIX})
    set(PD_WEB_PREFIX $ENV{PD_WEB_PREFIX})
  else()
    execute_process(COMMAND ${CMAKE_CURRENT_LIST_DIR}/../../scripts/setup-web --print-prefix
                    OUTPUT_VARIABLE PD_WEB_PREFIX OUTPUT_STRIP_TRAILING_WHITESPACE)
  endif()
endif()
if(NOT EXISTS "${PD_WEB_PREFIX}/.complete")
  message(FATAL_ERROR "The wasm libraries are not built (${PD_WEB_PREFIX}): run scripts/setup-web")
endif()
set(PD_WEB_PREFIX "${PD_WEB_PREFIX}" CACHE PATH "The wasm libraries built by scripts/setup-web")
set(EMSCRIPTEN_FORCE_COMPILERS ON)
list(APPEND CMAKE_FIND_ROOT_PATH "${PD_WEB_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "${PD_WEB_PREFIX}")
# pkg-config answers for the wasm libraries only, never the host's.
set(ENV{PKG_CONFIG_LIBDIR} "${PD_WEB_PREFIX}/lib/pkgconfig:${PD_WEB_PREFIX}/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(PKG_CONFIG_USE_CMAKE_PREFIX_PATH OFF)
# -O2 and the optimiser's passes need node's modules; the cache must be writable for variants the
# package did not prebuild.
set(PD_WEB_EMCC_ENV /usr/bin/env NODE_PATH=/usr/share/nodejs "EM_CACHE=${PD_WEB_PREFIX}/emcache" EM_FROZEN_CACHE=)
set(ENV{NODE_PATH} /usr/share/nodejs)
set(ENV{EM_CACHE} "${PD_WEB_PREFIX}/emcache")
set(ENV{EM_FROZEN_CACHE} "")
# The build's links run emcc too (its optimiser runs on node): the same settings there.
set(CMAKE_C_LINKER_LAUNCHER ${PD_WEB_EMCC_ENV})
set(CMAKE_CXX_LINKER_LAUNCHER ${PD_WEB_EMCC_ENV})
set(CMAKE_CROSSCOMPILING_EMULATOR "/usr/bin/node;--no-experimental-fetch" CACHE FILEPATH "" FORCE)
