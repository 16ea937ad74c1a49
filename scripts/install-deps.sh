#!/usr/bin/env bash
# Installs the Debian packages Snowlark builds, tests and plays with.
#   bash scripts/install-deps.sh        everything: play, tests, benchmarks, the fuzzer
#   bash scripts/install-deps.sh play   only what building and playing the game needs
# Safe to run again: it does nothing when every package is already there.
set -euo pipefail

set_name="${1:-all}"
# The program, its asset tools (Ogg Vorbis, the fonts of the text atlas) and its libraries.
packages=(
  build-essential cmake ninja-build pkg-config git
  libssl-dev nlohmann-json3-dev libstb-dev libcpp-httplib-dev
  libsdl2-dev libvorbis-dev libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri
  fonts-dejavu-core fonts-noto-cjk
)
case "$set_name" in
  play) ;;
  # Tests, benchmarks and the fuzzer; the browser build (emscripten, and binaryen and acorn for
  # the check of its module and scripts) and its tests (chromium); zopfli: zopflipng packs the
  # page's text atlas and icons smaller, without changing a pixel (pngquant: the icons' palette, when
  # they are drawn again); the window tests' private X display and its real input events (xvfb,
  # xdotool); snowlark-server: SQLite, PostgreSQL's client library, Unicode's character database
  # for player names; its tests start a PostgreSQL server of their own.
  all) packages+=(clang-14 libclang-rt-14-dev libgtest-dev libgmock-dev libbenchmark-dev emscripten binaryen node-acorn chromium brotli zopfli pngquant xvfb xdotool
                  libsqlite3-dev libpq-dev unicode-data postgresql) ;;
  *)
    echo "snowlark: install-deps.sh takes \"play\" or \"all\", not \"$set_name\"" >&2
    exit 2
    ;;
esac
# The web page's build helpers and browser tests come from npm (web/package-lock.json).
if [ "$set_name" = all ] && ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then packages+=(nodejs npm); fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# npm packages: installed again only when the lockfile changed since the last install.
install_npm_packages() {
  [ "$set_name" = all ] || return 0
  local web_dir
  web_dir="$(cd "$(dirname "$0")/../web" && pwd)"
  if [ ! -f "$web_dir/node_modules/.package-lock.json" ] || [ "$web_dir/package-lock.json" -nt "$web_dir/node_modules/.package-lock.json" ]; then
    (cd "$web_dir" && npm ci --no-audit --no-fund --loglevel=error)
  fi
}

if [ ${#missing[@]} -eq 0 ]; then
  install_npm_packages
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "snowlark: these Debian packages are missing: ${missing[*]}" >&2
  echo "snowlark: install them with:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q --no-install-recommends "${missing[@]}"
install_npm_packages
