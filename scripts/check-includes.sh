#!/usr/bin/env bash
# The floors of the code, checked over the #include lines of every source file:
#   - engine/ includes nothing of game/ or sdk/;
#   - engine/core/ includes no other engine folder (nor anything of ours above it);
#   - SDL, OpenGL/EGL and Emscripten headers are included only by a platform backend
#     (engine/platform/<backend>/, not headless/), the GL renderer (engine/render/gl/), and
#     the tests of those two, which drive the libraries directly (tests/engine/platform/<backend>/,
#     tests/engine/render/gl/). The program, the game, the other tests and the benchmarks reach
#     them only through the backends' own headers.
#   - the program (main/) loads the desktop backend at run time and links no SDL or GL: of
#     engine/platform/sdl/ it includes only the module's seam (SdlScreenBackend.h and
#     SdlPlatformOptions.h), and those include no SDL or GL header nor the rest of the backend.
#   - server/ (snowlark-server) sits above the game: nothing but the server itself, its tests
#     (tests/server/) and its benchmarks (bench/server/) includes it.
# Only direct includes are read: a backend header that includes SDL may itself be included.
#
# Usage: scripts/check-includes.sh [ROOT]   (ROOT defaults to the repository)
# Exits 1 and names each offending line when a rule is broken.
set -euo pipefail

root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root"

folders=()
for d in engine game sdk main server tests bench fuzz tools; do
  [ -d "$d" ] && folders+=("$d")
done

platform_header='^(SDL|SDL2/|GLES|GLES2/|GLES3/|GL/|EGL/|KHR/|emscripten)'
desktop_seam='^engine/platform/sdl/(SdlScreenBackend|SdlPlatformOptions)\.h$'
failures=0

fail() {
  echo "check-includes: $1:$2: $3" >&2
  failures=$((failures + 1))
}

while IFS= read -r hit; do
  file="${hit%%:*}"
  rest="${hit#*:}"
  line="${rest%%:*}"
  text="${rest#*:}"
  [[ "$text" =~ \#[[:space:]]*include[[:space:]]*([\<\"])([^\>\"]+) ]] || continue
  quote="${BASH_REMATCH[1]}"
  header="${BASH_REMATCH[2]}"

  if [[ "$file" == engine/* && "$header" =~ ^(game|sdk)/ ]]; then
    fail "$file" "$line" "the engine includes the game or the sdk stand-ins: $header"
  fi

  if [[ "$header" == server/* && ! ( "$file" == server/* || "$file" == tests/server/* || "$file" == bench/server/* ) ]]; then
    fail "$file" "$line" "only the server and its tests include the server: $header"
  fi

  if [[ "$file" == engine/core/* && "$quote" == '"' && "$header" == */* && "$header" != engine/core/* ]]; then
    fail "$file" "$line" "engine/core includes a folder above it: $header"
  fi

  if [[ "$file" == main/* && "$header" == engine/platform/sdl/* && ! "$header" =~ $desktop_seam ]]; then
    fail "$file" "$line" "the program includes the desktop backend beyond its module's seam: $header"
  fi
  if [[ "$file" =~ $desktop_seam ]] && [[ "$header" =~ $platform_header || ( "$header" == engine/platform/sdl/* && ! "$header" =~ $desktop_seam ) ]]; then
    fail "$file" "$line" "the desktop module's seam includes SDL, GL or the rest of the backend: $header"
  fi

  if [[ "$header" =~ $platform_header ]]; then
    case "$file" in
      engine/platform/headless/*) fail "$file" "$line" "the headless backend includes a platform library: $header" ;;
      engine/platform/*/* | engine/render/gl/*) ;;
      tests/engine/platform/headless/*) fail "$file" "$line" "a headless test includes a platform library: $header" ;;
      tests/engine/platform/*/* | tests/engine/render/gl/*) ;;
      *) fail "$file" "$line" "only a backend or the GL renderer may include $header" ;;
    esac
  fi
done < <(grep -rnE --include='*.h' --include='*.hpp' --include='*.c' --include='*.cpp' --include='*.in' \
           '^[[:space:]]*#[[:space:]]*include' "${folders[@]}" | LC_ALL=C sort)

if [ "$failures" -gt 0 ]; then
  echo "check-includes: $failures include(s) break the layering" >&2
  exit 1
fi
echo "check-includes: the include graph keeps its floors"
