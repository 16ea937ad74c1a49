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
  libssl-dev nlohmann-json3-dev libstb-dev
  libsdl2-dev libvorbis-dev libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri
  fonts-dejavu-core fonts-noto-cjk
)
case "$set_name" in
  play) ;;
  all) packages+=(clang-14 libclang-rt-14-dev libgtest-dev libgmock-dev libbenchmark-dev) ;;
  *)
    echo "snowlark: install-deps.sh takes \"play\" or \"all\", not \"$set_name\"" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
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
