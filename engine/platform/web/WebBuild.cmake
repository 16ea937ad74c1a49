# The browser build (Emscripten): the engine, the game and the web backend linked into
# snowlark.js + snowlark.wasm + snowlark.data and the synthesiser's worker (snowlark-synth.js +
# .wasm: the page makes its music and sounds and downloads none) in ${CMAKE_BINARY_DIR}/module,
# then the site in ${CMAKE_BINARY_DIR}/www: those and the page's own files under hashed names,
# with their compressed copies (web/tools/finish-site.mjs; docs/SERVING.md says how to serve
# them). SDL, OpenSSL, the tests, the benchmarks and the tools' own targets are not part of it:
# the assets come from the tools built natively (tools/ does that nested build).

set(web_dir ${CMAKE_SOURCE_DIR}/web)
set(web_module_dir ${CMAKE_BINARY_DIR}/module)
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

# Exceptions stay on: the save file's and the assets' readers report damage by throwing. They are
# Emscripten's JavaScript-based exceptions, not wasm's own (try/catch/throw instructions), and no
# code is built with wasm tail calls (return_call): a browser that lacks either refuses to compile
# the whole module, and phones keep older browsers for years. The routines' coroutines hand over to
# each other by ordinary calls then, which only nest while routines end within one step.
# scripts/check-wasm-features.sh (a ctest) fails the build's tests when such an instruction appears.
set(web_compile_flags -fexceptions -mno-tail-call)
add_compile_options(${web_compile_flags})
add_link_options(${web_compile_flags} -sDISABLE_EXCEPTION_CATCHING=0)
# Optimised for size: the module is most of what a first visit downloads, and a frame's own
# work is a small part of the page's frame. Measured in Brotli against -Os alone: -Oz saves
# 7 KB, link-time optimisation 18 KB, both together 24 KB of the module. The synthesiser's
# worker sets -O3 for itself.
add_compile_options(-Oz -flto)
add_link_options(-flto)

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

# --- the text atlas, recompressed for the download --------------------------------------------------
# The baker's PNG is written quickly; zopflipng (Debian's zopfli) packs the same pixels into a
# third less, which is what the page's first visit waits for.
find_program(SNOWLARK_ZOPFLIPNG zopflipng)
if(NOT SNOWLARK_ZOPFLIPNG)
  message(FATAL_ERROR "zopflipng is missing (scripts/install-deps.sh installs Debian's zopfli)")
endif()
set(web_assets_dir ${CMAKE_BINARY_DIR}/web-assets)
set(web_font_files ${web_assets_dir}/Fonts/FontAtlas.png ${web_assets_dir}/Fonts/FontAtlas.json)
add_custom_command(OUTPUT ${web_font_files}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${web_assets_dir}/Fonts
  COMMAND ${SNOWLARK_ZOPFLIPNG} -y ${SNOWLARK_ASSETS_DIR}/Fonts/FontAtlas.png ${web_assets_dir}/Fonts/FontAtlas.png
  COMMAND ${CMAKE_COMMAND} -E copy ${SNOWLARK_ASSETS_DIR}/Fonts/FontAtlas.json ${web_assets_dir}/Fonts/FontAtlas.json
  DEPENDS ${SNOWLARK_ASSETS_DIR}/Fonts/FontAtlas.png ${SNOWLARK_ASSETS_DIR}/Fonts/FontAtlas.json snowlark_assets
  COMMENT "Recompressing the text atlas for the page"
  VERBATIM)
add_custom_target(snowlark_web_fonts DEPENDS ${web_font_files})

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
add_executable(snowlark main/WebMain.cpp main/RunReport.cpp main/ReplayChecksReport.cpp main/AllocationFigures.cpp main/PlatformServices.cpp
               main/StorageFailures.cpp main/OnlineSetup.cpp)
# The counting allocator goes into the program itself, so that its operator new is the one used.
target_sources(snowlark PRIVATE ${CMAKE_SOURCE_DIR}/engine/platform/web/WebCountingAllocator.cpp)
target_link_libraries(snowlark PRIVATE snowlark_game)
snowlark_warnings(snowlark)
add_dependencies(snowlark snowlark_assets snowlark_web_fonts snowlark_noble)
set_target_properties(snowlark PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${web_module_dir}
  LINK_DEPENDS "${noble_bundle};${web_dir}/pre.js;${web_font_files};${SNOWLARK_ASSETS_DIR}/Audio/Clips.json")
target_link_options(snowlark PRIVATE -Oz
  -sUSE_WEBGL2=1 -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
  -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sFETCH=1
  -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS']"
  "SHELL:--pre-js ${noble_bundle}"
  "SHELL:--pre-js ${web_dir}/pre.js"
  # The text atlas and the list of the clips the synthesiser's worker makes; no audio files.
  "--preload-file=${web_assets_dir}/Fonts@/assets/Fonts"
  "--preload-file=${SNOWLARK_ASSETS_DIR}/Audio/Clips.json@/assets/Audio/Clips.json")

# --- the synthesiser's worker: the same instruments, music and mastering as tools/synth ---------
file(GLOB synth_worker_src CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/synth/*.cpp)
list(FILTER synth_worker_src EXCLUDE REGEX "/synth/(main|OggWriter)\\.cpp$")
add_executable(snowlark_synth_worker ${synth_worker_src} ${CMAKE_SOURCE_DIR}/tools/synth/worker/SynthWorker.cpp)
target_include_directories(snowlark_synth_worker PRIVATE ${CMAKE_SOURCE_DIR})
snowlark_warnings(snowlark_synth_worker)
# Its running time is the wait for the title's music: optimised for speed whatever the build.
target_compile_options(snowlark_synth_worker PRIVATE -O3)
set_target_properties(snowlark_synth_worker PROPERTIES OUTPUT_NAME snowlark-synth SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${web_module_dir}
  LINK_DEPENDS ${web_dir}/synth-worker.js)
target_link_options(snowlark_synth_worker PRIVATE -O3
  -sENVIRONMENT=worker -sFILESYSTEM=0 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=0
  "-sEXPORTED_FUNCTIONS=['_snowlark_synth_clip_count','_snowlark_synth_clip_folder','_snowlark_synth_clip_name','_snowlark_synth_make','_snowlark_synth_samples','_snowlark_synth_channels','_snowlark_synth_sample_rate','_snowlark_synth_frames','_snowlark_synth_loudness','_snowlark_synth_peak','_snowlark_synth_error']"
  "-sEXPORTED_RUNTIME_METHODS=['UTF8ToString']"
  "SHELL:--pre-js ${web_dir}/synth-worker.js")

# --- the page: shell, manifest, icons, service worker, compressed copies and the size report -------
file(GLOB web_icons CONFIGURE_DEPENDS ${web_dir}/icons/*.png)
set(web_page_sources index.html page.js manifest.webmanifest sw.js tools/finish-site.mjs tools/check-module.mjs)
list(TRANSFORM web_page_sources PREPEND ${web_dir}/)
# The site is checked against the oldest browsers the README names before it counts as built.
add_custom_command(OUTPUT ${web_site_dir}/sw.js ${web_site_dir}/sizes.json
  COMMAND ${SNOWLARK_NODE} ${web_dir}/tools/finish-site.mjs ${web_dir} ${web_module_dir} ${web_site_dir}
  COMMAND ${SNOWLARK_NODE} ${web_dir}/tools/check-module.mjs ${web_site_dir} --settings ${CMAKE_BINARY_DIR}/generated/engine/BuildSettings.h
  DEPENDS snowlark snowlark_synth_worker ${web_page_sources} ${web_icons}
  COMMENT "Writing the page and its service worker into ${web_site_dir}; what it weighs:"
  VERBATIM)
add_custom_target(snowlark_site ALL DEPENDS ${web_site_dir}/sw.js)
