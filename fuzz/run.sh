#!/usr/bin/env bash
# Builds the fuzzers with clang-14 (their own CMake project and build folder, apart from the main
# g++ build) and runs them for N seconds in all (default 60): half for the save file's reader,
# half for the replay's. Exits non-zero on a crash, a leak or a hang; the input that caused it is
# left in the build folder.
#   bash fuzz/run.sh [SECONDS]
set -euo pipefail
seconds="${1:-60}"
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${SNOWLARK_FUZZ_BUILD_DIR:-$root/build/fuzz}"
half=$(( (seconds + 1) / 2 ))

cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j 4

# New inputs go to scratch folders; the committed seeds are only read.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/save" "$work/replay"

"$build/save_file_fuzzer" \
  -max_total_time="$half" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
  -artifact_prefix="$build/" -print_final_stats=1 \
  "$work/save" "$root/fuzz/corpus"

# Replays up to their size cap and a little past it.
"$build/replay_fuzzer" \
  -max_total_time="$half" -timeout=10 -rss_limit_mb=2048 -max_len=70000 \
  -artifact_prefix="$build/replay-" -print_final_stats=1 \
  "$work/replay" "$root/fuzz/replay-corpus"
