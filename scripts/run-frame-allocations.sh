#!/usr/bin/env bash
# Heap allocations of our own in the frames of a run, over a long session: the bot plays RUNS
# runs headless (100,000 unless given), split over JOBS programs of their own seeds played side
# by side, and each program's report says how many allocations its run frames made. Prints the
# runs, run frames and allocations of each and in all; exits 1 unless there were none.
#   scripts/run-frame-allocations.sh [RUNS] [JOBS] [BUILD_DIR]     (JOBS: 6; BUILD_DIR: build/release)
# A program that allocated can be played again with SNOWLARK_TRACE_RUN_FRAME_ALLOCATIONS=1 and
# the same --seed and --runs to see where (docs/MEMORY.md).
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-100000}"
jobs="${2:-6}"
build="${3:-build/release}"
program="$build/snowlark"
[ -x "$program" ] || { echo "run-frame-allocations: $program is missing: build the release preset first" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

pids=()
for ((j = 0; j < jobs; j++)); do
  share=$(((runs + jobs - 1 - j) / jobs))  # the runs split as evenly as they go
  mkdir -p "$work/$j"
  "$program" --headless --autoplay --runs "$share" --seed "$((j + 1))" --data-dir "$work/$j/data" --report "$work/$j/report.json" \
    >"$work/$j/out.txt" 2>"$work/$j/err.txt" &
  pids+=($!)
done
failed=0
for ((j = 0; j < jobs; j++)); do
  if ! wait "${pids[$j]}"; then
    echo "run-frame-allocations: the program of seed $((j + 1)) failed:" >&2
    tail -5 "$work/$j/err.txt" >&2
    failed=1
  fi
done
[ "$failed" -eq 0 ] || exit 1

python3 - "$work" "$jobs" "$runs" <<'PY'
import json, sys
work, jobs, asked = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
total_runs = total_frames = total_allocations = 0
for j in range(jobs):
    r = json.load(open(f"{work}/{j}/report.json"))
    runs = len(r["runs"])
    frames = r["run_frames"]
    allocations = r["allocations_in_run_frames"]
    rate = allocations / frames if frames else 0
    print(f"seed {j + 1}: {runs} runs, {frames} run frames, {allocations} allocations of ours ({rate:.3g} a run frame)")
    total_runs += runs
    total_frames += frames
    total_allocations += allocations
print(f"run-frame-allocations: {total_runs} runs, {total_frames} run frames, {total_allocations} allocations of ours in them")
if total_runs < asked:
    print(f"run-frame-allocations: only {total_runs} of {asked} runs were played", file=sys.stderr)
    sys.exit(1)
sys.exit(1 if total_allocations else 0)
PY
