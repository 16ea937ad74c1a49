#!/usr/bin/env bash
# Two copies of the game on one data folder, at length: ROUNDS rounds of two programs each
# beating the stored best (200 unless given), and SAVES saves of one copy while another tidies
# in a loop (20,000 unless given). The file must always hold the higher best, and no save fail.
# When the page is built (make web), TAB_ROUNDS rounds (10 unless given) of two tabs of one
# browser doing the same on IndexedDB follow. `make test` plays 8 rounds, 2,000 saves and one
# round of tabs.
#   scripts/two-copies.sh [ROUNDS] [SAVES] [TAB_ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
rounds="${1:-200}"
saves="${2:-20000}"
tabRounds="${3:-10}"
cmake --preset release >/dev/null
cmake --build --preset release --target snowlark_tests -j"${JOBS:-6}"
SNOWLARK_TWO_COPIES_ROUNDS="$rounds" SNOWLARK_TWO_COPIES_SAVES="$saves" ./build/release/tests/snowlark_tests --gtest_filter='TwoCopiesTest.*'
if [[ -f build/web/www/snowlark.wasm ]]; then
  SNOWLARK_TABS_ROUNDS="$tabRounds" node --test --test-concurrency=1 --test-name-pattern='two tabs' tests/web/tabs.test.mjs
else
  echo "two-copies: the page is not built (make web): the tabs were not played"
fi
