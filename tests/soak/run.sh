#!/usr/bin/env bash
# The long soak: the program's loop plays RUNS bot runs (100,000 unless given) in one process and
# checks that resident memory stays within 2 MiB after the warm-up and that the scene objects,
# tweens and routines do not creep up. About half an hour on one core for 100,000 runs.
#   tests/soak/run.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/../.."
runs="${1:-100000}"
cmake --preset release >/dev/null
cmake --build --preset release --target snowlark_soak -j"${JOBS:-6}"
SNOWLARK_SOAK_RUNS="$runs" ./build/release/tests/snowlark_soak
