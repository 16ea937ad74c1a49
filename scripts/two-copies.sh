#!/usr/bin/env bash
# Two copies of the game on one data folder, at length: ROUNDS rounds of two programs each
# beating the stored best (200 unless given), and SAVES saves of one copy while another tidies
# in a loop (20,000 unless given). The file must always hold the higher best, and no save fail.
# `make test` plays 8 rounds and 2,000 saves of the same tests.
#   scripts/two-copies.sh [ROUNDS] [SAVES]
set -euo pipefail
cd "$(dirname "$0")/.."
rounds="${1:-200}"
saves="${2:-20000}"
cmake --preset release >/dev/null
cmake --build --preset release --target snowlark_tests -j"${JOBS:-6}"
SNOWLARK_TWO_COPIES_ROUNDS="$rounds" SNOWLARK_TWO_COPIES_SAVES="$saves" ./build/release/tests/snowlark_tests --gtest_filter='TwoCopiesTest.*'
