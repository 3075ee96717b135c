# Settings of the browser build for every target (emscripten 3.1.6, clang 14, libc++ 13).
# <coroutine> from the shim, renameat2 from the compat header; coroutines resume through tail calls.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/cmake/web/include)
# clang 14 miscompiles ordinary calls it turns into tail calls (a by-value argument left pointing
# into the frame it has just dropped): only the coroutines' own transfers are tail calls.
# Exceptions are WebAssembly's own: the JavaScript kind sent every call that may throw through a
# JavaScript trampoline, which took nearly half of the page's time while the menu was built.
add_compile_options(-include ${CMAKE_SOURCE_DIR}/cmake/web/include/pd_web_compat.h -mtail-call -fno-optimize-sibling-calls
                    -fwasm-exceptions)
add_link_options(-mtail-call -fwasm-exceptions -sALLOW_MEMORY_GROWTH=1)
# The C library's missing calls, in every executable.
add_library(pd_web_compat STATIC ${CMAKE_SOURCE_DIR}/cmake/web/compat.c)
link_libraries(pd_web_compat)
# Test and tool executables run under node on the real file system (they read the sources' assets
# and write into the build tree).
set(PD_WEB_NODE_LINK_OPTIONS -sNODERAWFS=1 -sEXIT_RUNTIME=1)
# clang 14 warns that the shim's std::experimental names will go in LLVM 15 (this toolchain stays on
# 14). The native builds (g++) hold the game's code to its warnings; clang's own extra ones (unused
# private fields and constants, struct/class tags) would stop the page over what g++ accepts.
list(APPEND PD_WARNINGS -Wno-deprecated-experimental-coroutine -Wno-unused-private-field
     -Wno-unused-const-variable -Wno-mismatched-tags)
# Cases that need what node does not emulate: a file-size limit (setrlimit), fifos, child processes.
set(PD_WEB_TEST_EXCLUDE "AtomicWrite.KeepsTheOldFileWhenWritingFailsHalfway:ReadAllBytes.ReportsWhyNothingWasRead:UrlOpener.TheDesktopOpenerPassesTheAddressAsOneArgumentWithoutAShell")
