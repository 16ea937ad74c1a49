#!/usr/bin/env bash
# scripts/check-includes.sh over small trees: each broken floor is caught and named, and the
# includes the floors allow pass.
set -uo pipefail

script="$(cd "$(dirname "$0")/../.." && pwd)/scripts/check-includes.sh"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
failed=0

# case: name | expected exit | file | line
cases=(
  "engine includes game|1|engine/ui/Button.cpp|#include \"game/ui/TitleView.h\""
  "engine includes sdk|1|engine/audio/Mixer.cpp|#include \"sdk/ads/Ads.h\""
  "core includes another engine folder|1|engine/core/Time.cpp|#include \"engine/app/Platform.h\""
  "core includes the runtime|1|engine/core/Scene.cpp|  #  include \"engine/runtime/Engine.h\""
  "game includes SDL|1|game/app/GameSetup.cpp|#include <SDL.h>"
  "main includes GL|1|main/main.cpp|#include <GLES3/gl3.h>"
  "headless backend includes SDL|1|engine/platform/headless/Harness.cpp|#include <SDL2/SDL.h>"
  "game test includes SDL|1|tests/game/screens/AudioTest.cpp|#include <SDL.h>"
  "bench includes EGL|1|bench/Bench.cpp|#include <EGL/egl.h>"
  "engine outside gl includes emscripten|1|engine/render/Camera.cpp|#include <emscripten/html5.h>"
  "core includes core and the standard library|0|engine/core/Time.cpp|#include \"engine/core/Clock.h\""
  "core includes its own folder by file name|0|engine/core/Time.cpp|#include \"Clock.h\""
  "runtime includes every engine folder|0|engine/runtime/Engine.cpp|#include \"engine/ui/UiSystem.h\""
  "sdl backend includes SDL and GL|0|engine/platform/sdl/SdlPlatform.cpp|#include <SDL.h>"
  "web backend includes emscripten|0|engine/platform/web/WebPlatform.cpp|#include <emscripten/emscripten.h>"
  "gl renderer includes GL|0|engine/render/gl/GlRenderer.cpp|#include <GLES3/gl3.h>"
  "sdl backend's tests include SDL|0|tests/engine/platform/sdl/SdlInputTest.cpp|#include <SDL.h>"
  "main includes the desktop backend's SDL class|1|main/GameLoop.cpp|#include \"engine/platform/sdl/SdlPlatform.h\""
  "the desktop module's seam includes SDL|1|engine/platform/sdl/SdlScreenBackend.h|#include <SDL.h>"
  "the desktop module's seam includes the backend|1|engine/platform/sdl/SdlPlatformOptions.h|#include \"engine/platform/sdl/SdlPlatform.h\""
  "main includes the desktop module's seam|0|main/main.cpp|#include \"engine/platform/sdl/SdlScreenBackend.h\""
  "the seam includes the seam|0|engine/platform/sdl/SdlScreenBackend.h|#include \"engine/platform/sdl/SdlPlatformOptions.h\""
  "main includes the headless backend|0|main/main.cpp|#include \"engine/platform/headless/HeadlessPlatform.h\""
  "game includes the engine and sdk|0|game/app/GameSetup.cpp|#include \"sdk/ads/Ads.h\""
  "game includes the server|1|game/run/GameScene.cpp|#include \"server/storage/Store.h\""
  "main includes the server|1|main/main.cpp|#include \"server/LeaderboardServer.h\""
  "the server includes the game|0|server/verify/GameRunVerifier.cpp|#include \"game/app/GameSetup.h\""
  "the server's tests include the server|0|tests/server/StoreTest.cpp|#include \"server/storage/Store.h\""
)

for c in "${cases[@]}"; do
  IFS='|' read -r name expected file line <<<"$c"
  tree="$scratch/tree"
  rm -rf "$tree"
  mkdir -p "$tree/engine/core" "$tree/$(dirname "$file")"
  printf '#include <vector>\n#include "engine/core/Log.h"\n' >"$tree/engine/core/Log.cpp"
  printf '// a file\n%s\n' "$line" >"$tree/$file"
  output="$(bash "$script" "$tree" 2>&1)"
  code=$?
  if [ "$code" -ne "$expected" ]; then
    echo "FAIL: $name: exit $code, expected $expected" >&2
    echo "$output" >&2
    failed=1
  elif [ "$expected" -ne 0 ] && ! grep -q "$file:2:" <<<"$output"; then
    echo "FAIL: $name: the message does not name $file:2" >&2
    echo "$output" >&2
    failed=1
  fi
done

[ "$failed" -eq 0 ] && echo "every case of the include rules holds"
exit "$failed"
