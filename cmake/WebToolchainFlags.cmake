# Compile flags of the browser build, before any target is made.
# <coroutine> under its standard name (Emscripten's libc++ has only the experimental one).
include_directories(BEFORE SYSTEM "${CMAKE_CURRENT_SOURCE_DIR}/cmake/web/include")
# Symmetric transfer between sequences resumes through tail calls (WebAssembly tail calls run
# in Chrome 112+, Firefox 121+, Safari 18.2+).
add_compile_options(-mtail-call -Wno-deprecated-experimental-coroutine)
add_link_options(-mtail-call)
# C++ exceptions as WebAssembly exceptions (Chrome 95+, Firefox 100+, Safari 15.2+, all older
# than tail calls): a throw reaches its catch as on the desktop (damaged saved data is handled,
# not an abort), without the cost of Emscripten's JavaScript-emulated exceptions.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# Libraries linked whole (components register from static initialisers): wasm-ld's flags.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>"
    "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
