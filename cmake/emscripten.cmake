# The browser build: Debian's emscripten, with SDL2, Bullet and SQLite built
# for WebAssembly by cmake/wasm_deps.sh into DRAGRACE_WASM_DEPS.
#   cmake -B build-web -DCMAKE_TOOLCHAIN_FILE=cmake/emscripten.cmake -DDRAGRACE_WASM_DEPS=PREFIX
# (./dev web does all of it, with EM_CACHE pointing at the prefix's copy of
# emscripten's cache.)
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

if(NOT DRAGRACE_WASM_DEPS)
  set(DRAGRACE_WASM_DEPS "$ENV{DRAGRACE_WASM_DEPS}")
endif()
if(NOT EXISTS "${DRAGRACE_WASM_DEPS}/.done")
  message(FATAL_ERROR "DRAGRACE_WASM_DEPS (${DRAGRACE_WASM_DEPS}) holds no finished build of cmake/wasm_deps.sh")
endif()
# A build folder made against another prefix (an older recipe of the
# libraries) forgets what it found there: pkg-config's answers are cached.
# (A folder from before this note: its install prefix names the old one.)
if(NOT DEFINED CACHE{DRAGRACE_WASM_DEPS_FOUND} AND CMAKE_INSTALL_PREFIX MATCHES "^(.+)/em-cache/sysroot$")
  set(DRAGRACE_WASM_DEPS_FOUND "${CMAKE_MATCH_1}" CACHE INTERNAL "")
endif()
if(DEFINED CACHE{DRAGRACE_WASM_DEPS_FOUND} AND NOT DRAGRACE_WASM_DEPS_FOUND STREQUAL DRAGRACE_WASM_DEPS)
  get_cmake_property(cached CACHE_VARIABLES)
  foreach(var ${cached})
    get_property(value CACHE ${var} PROPERTY VALUE)
    string(FIND "${value}" "${DRAGRACE_WASM_DEPS_FOUND}" at)
    if(NOT at EQUAL -1 OR var MATCHES "^__pkg_config_")
      unset(${var} CACHE)
    endif()
  endforeach()
endif()
set(DRAGRACE_WASM_DEPS_FOUND "${DRAGRACE_WASM_DEPS}" CACHE INTERNAL "The libraries' prefix this folder was configured with")
# Passed on to the compiler checks, which run this file again.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES DRAGRACE_WASM_DEPS)

# pkg-config sees the WebAssembly libraries only, never the host's.
set(ENV{PKG_CONFIG_LIBDIR} "${DRAGRACE_WASM_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
list(APPEND CMAKE_FIND_ROOT_PATH "${DRAGRACE_WASM_DEPS}")
include_directories(SYSTEM "${DRAGRACE_WASM_DEPS}/include")
# Two C++20 pieces that emscripten 3.1.6's libc++ lacks: the coroutine
# header and std::bit_cast.
include_directories(BEFORE SYSTEM "${CMAKE_CURRENT_LIST_DIR}/wasm-compat")

