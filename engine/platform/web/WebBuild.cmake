# The browser build (Emscripten): the engine, the game and the web backend linked into
# snowlark.js + snowlark.wasm + snowlark.data, then the page's own files beside them in
# ${CMAKE_BINARY_DIR}/www. SDL, OpenSSL, the tests, the benchmarks and the tools' own targets are
# not part of it: the assets come from the tools built natively (tools/ does that nested build).

set(web_dir ${CMAKE_SOURCE_DIR}/web)
set(web_site_dir ${CMAKE_BINARY_DIR}/www)
find_program(SNOWLARK_NODE node REQUIRED)

# Header-only libraries from Debian's /usr/include, without the rest of /usr/include (glibc's
# headers must not meet the browser's libc).
set(web_third_party ${CMAKE_BINARY_DIR}/third-party-include)
file(MAKE_DIRECTORY ${web_third_party})
foreach(lib nlohmann stb)
  if(NOT EXISTS /usr/include/${lib})
    message(FATAL_ERROR "/usr/include/${lib} is missing (scripts/install-deps.sh installs it)")
  endif()
  file(CREATE_LINK /usr/include/${lib} ${web_third_party}/${lib} SYMBOLIC)
endforeach()

# Exceptions stay on: the save file's and the assets' readers report damage by throwing. The
# routines' coroutines hand over to each other by tail calls (-mtail-call), but only they may:
# clang 14 turns ordinary calls in tail position into wasm tail calls too, and one that passes
# a struct by value then hands the callee a pointer into the caller's finished stack frame (the
# snow tiles' colour came out black that way).
set(web_compile_flags -fwasm-exceptions -mtail-call -fno-optimize-sibling-calls)
add_compile_options(${web_compile_flags})
add_link_options(${web_compile_flags})

# The browser's compiler is clang: the same warnings, in its spelling (g++ does not warn of
# unused constants in C++, which builds without the debug overlay have).
function(snowlark_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow-uncaptured-local -Wnon-virtual-dtor
                         -Wno-unused-const-variable)
endfunction()

function(snowlark_web_sources out)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB dir_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND files ${dir_files})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# --- engine, with the browser's cipher and the GL ES renderer ----------------------------------
file(GLOB engine_dirs LIST_DIRECTORIES true RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/engine/*)
list(FILTER engine_dirs EXCLUDE REGEX "engine/(platform|memory)")
snowlark_web_sources(engine_src ${engine_dirs} engine/render/gl engine/platform/web)
list(FILTER engine_src EXCLUDE REGEX "/(CryptoOpenSsl|NativeHttpClient|WebCountingAllocator)\\.cpp$")
# stb's image and Vorbis decoders, compiled here: third-party code, built without our warnings.
add_library(snowlark_stb STATIC ${CMAKE_SOURCE_DIR}/engine/platform/web/StbLibrary.c)
target_include_directories(snowlark_stb SYSTEM PRIVATE ${web_third_party})
target_compile_options(snowlark_stb PRIVATE -w)
add_library(snowlark_engine STATIC ${engine_src})
target_link_libraries(snowlark_engine PRIVATE snowlark_stb)
target_include_directories(snowlark_engine PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
# The C++ library here has <experimental/coroutine> only; compat/ gives it the standard name.
target_include_directories(snowlark_engine SYSTEM PUBLIC ${CMAKE_SOURCE_DIR}/engine/platform/web/compat ${web_third_party})
target_compile_options(snowlark_engine PUBLIC -Wno-deprecated-experimental-coroutine)
snowlark_warnings(snowlark_engine)

# --- sdk stand-ins (their workers run on the page's one thread) ----------------------------------
file(GLOB_RECURSE sdk_src CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/sdk/*.cpp)
add_library(snowlark_sdk STATIC ${sdk_src})
target_link_libraries(snowlark_sdk PUBLIC snowlark_engine)
snowlark_warnings(snowlark_sdk)

# --- game ----------------------------------------------------------------------------------------
file(GLOB game_dirs LIST_DIRECTORIES true RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/game/*)
snowlark_web_sources(game_src ${game_dirs})
add_library(snowlark_game STATIC ${game_src})
target_link_libraries(snowlark_game PUBLIC snowlark_engine snowlark_sdk)
snowlark_warnings(snowlark_game)

# --- assets from the natively built tools ---------------------------------------------------------
set(SNOWLARK_TESTS OFF)
add_subdirectory(tools)

# --- the crypto library, bundled from npm ----------------------------------------------------------
set(noble_bundle ${CMAKE_BINARY_DIR}/noble-ciphers.js)
if(NOT EXISTS ${web_dir}/node_modules/esbuild)
  message(FATAL_ERROR "web/node_modules is missing: run `npm ci --prefix web` (scripts/install-deps.sh does)")
endif()
add_custom_command(OUTPUT ${noble_bundle}
  COMMAND ${web_dir}/node_modules/.bin/esbuild ${web_dir}/crypto-entry.js --bundle --format=iife --minify --target=es2019
          --log-level=warning --outfile=${noble_bundle}
  DEPENDS ${web_dir}/crypto-entry.js ${web_dir}/package-lock.json
  WORKING_DIRECTORY ${web_dir}
  COMMENT "Bundling @noble/ciphers for the page"
  VERBATIM)
add_custom_target(snowlark_noble DEPENDS ${noble_bundle})

# --- the program -----------------------------------------------------------------------------------
# ReplayChecker: the report names its figures; the page never starts its thread (no --check-replays).
add_executable(snowlark main/WebMain.cpp main/RunReport.cpp main/AllocationFigures.cpp main/PlatformServices.cpp main/OnlineSetup.cpp
               main/ReplayChecker.cpp)
# The counting allocator goes into the program itself, so that its operator new is the one used.
target_sources(snowlark PRIVATE ${CMAKE_SOURCE_DIR}/engine/platform/web/WebCountingAllocator.cpp)
target_link_libraries(snowlark PRIVATE snowlark_game)
snowlark_warnings(snowlark)
add_dependencies(snowlark snowlark_assets snowlark_noble)
set_target_properties(snowlark PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${web_site_dir}
  LINK_DEPENDS "${noble_bundle};${web_dir}/pre.js;${SNOWLARK_ASSET_FILES}")
target_link_options(snowlark PRIVATE
  -sUSE_WEBGL2=1 -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
  -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sFETCH=1
  -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS']"
  "SHELL:--pre-js ${noble_bundle}"
  "SHELL:--pre-js ${web_dir}/pre.js"
  "--preload-file=${SNOWLARK_ASSETS_DIR}@/assets")

# --- the page: shell, manifest, icons, service worker and the size report -----------------------
set(web_page_sources index.html page.js manifest.webmanifest sw.js tools/finish-site.mjs icons/icon-192.png icons/icon-512.png)
list(TRANSFORM web_page_sources PREPEND ${web_dir}/)
add_custom_command(OUTPUT ${web_site_dir}/sw.js ${web_site_dir}/sizes.json
  COMMAND ${SNOWLARK_NODE} ${web_dir}/tools/finish-site.mjs ${web_dir} ${web_site_dir}
  DEPENDS snowlark ${web_page_sources}
  COMMENT "Writing the page and its service worker into ${web_site_dir}; what it weighs:"
  VERBATIM)
add_custom_target(snowlark_site ALL DEPENDS ${web_site_dir}/sw.js)
