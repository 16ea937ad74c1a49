#!/usr/bin/env bash
# The program's headless frame rate against the plain C++ track loop, side by side on one core:
# quiet, then with a busy loop of the same core's share beside it (a loaded machine).
#
#   scripts/loop-speed.sh [--cpu N] [--runs R] [--rounds K] [BUILD_DIR]
#
# Each round runs the bench's plain loop (BM_TrackLoopPlainStructs) before and after the bot's session
# (`snowlark --headless --autoplay --runs R`), both pinned to CPU N, and prints the program's
# sim_frames_per_second, the plain loop's frames a second and their ratio; the median ratio of
# the rounds ends each half. Both are wall-clock rates (the bench's own counter is per CPU
# second), so a core shared with a busy loop slows the yardstick as it slows the program.
# Exits 1 when a program fails.
set -euo pipefail

cpu=2
runs=100
rounds=3
build=""
while [ $# -gt 0 ]; do
  case "$1" in
    --cpu) cpu="$2"; shift ;;
    --runs) runs="$2"; shift ;;
    --rounds) rounds="$2"; shift ;;
    *) build="$1" ;;
  esac
  shift
done
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${build:-$root/build/release}"
program="$build/snowlark"
bench="$build/bench/snowlark_bench"
for p in "$program" "$bench"; do
  [ -x "$p" ] || { echo "loop-speed: $p is missing: build the release preset first" >&2; exit 1; }
done
work="$(mktemp -d)"
busy_pid=""
cleanup() {
  if [ -n "$busy_pid" ]; then kill "$busy_pid" 2>/dev/null || true; wait "$busy_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

plain_loop() {
  taskset -c "$cpu" "$bench" --benchmark_filter='^BM_TrackLoopPlainStructs$' --benchmark_format=json 2>/dev/null |
    python3 -c 'import json,sys; print(1e9 / json.load(sys.stdin)["benchmarks"][0]["real_time"])'
}

program_rate() {
  rm -rf "$work/data"
  taskset -c "$cpu" "$program" --headless --autoplay --runs "$runs" --seed 7 --data-dir "$work/data" \
    --report "$work/report.json" >/dev/null 2>"$work/stderr" || { cat "$work/stderr" >&2; exit 1; }
  python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["sim_frames_per_second"])' "$work/report.json"
}

half() {
  local ratios=()
  for ((i = 1; i <= rounds; i++)); do
    local plain rate ratio
    # The yardstick on each side of the program, so that a change in the machine's load
    # between the two falls on both.
    local before after
    before="$(plain_loop)"
    rate="$(program_rate)"
    after="$(plain_loop)"
    plain="$(python3 -c "print(($before + $after) / 2)")"
    ratio="$(python3 -c "print(f'{$rate / $plain:.4f}')")"
    printf '  %s  sim_frames_per_second %.0f  plain loop %.0f frames/s  ratio %s\n' "$1" "$rate" "$plain" "$ratio"
    ratios+=("$ratio")
  done
  printf '%s: median ratio %s\n' "$1" "$(printf '%s\n' "${ratios[@]}" | sort -n | sed -n "$(((rounds + 1) / 2))p")"
}

echo "loop-speed: CPU $cpu, $runs runs a session, $rounds rounds"
half quiet
# A busy loop on the same core: the program and the yardstick each get about half of it.
taskset -c "$cpu" sh -c 'while :; do :; done' &
busy_pid=$!
half loaded
