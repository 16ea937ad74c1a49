#!/usr/bin/env bash
# Builds the save-file fuzzer with clang-14 (its own CMake project and build folder, apart from
# the main g++ build) and runs it for N seconds (default 60). Exits non-zero on a crash, a leak
# or a hang; the input that caused it is left in the build folder.
#   bash fuzz/run.sh [SECONDS]
set -euo pipefail
seconds="${1:-60}"
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${SNOWLARK_FUZZ_BUILD_DIR:-$root/build/fuzz}"

cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j 4

# New inputs go to a scratch folder; the committed seeds are only read.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$build/save_file_fuzzer" \
  -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
  -artifact_prefix="$build/" -print_final_stats=1 \
  "$work" "$root/fuzz/corpus"
