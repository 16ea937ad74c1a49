#!/usr/bin/env bash
# One seed, the same session: COPIES bot sessions of RUNS runs each (4 and 300 unless given),
# all with the same seed and all at once on the same two cores so that the machine is busy,
# must play exactly the same runs. Anything beside the game's own clock (a thread's timing, a
# heap it hands back) that reaches the session shows here as runs that part ways.
#   PIN=CPUS scripts/same-seed.sh [RUNS] [COPIES] [BUILD_DIR]   (PIN: 0,1; BUILD_DIR: build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-300}"
copies="${2:-4}"
program="${3:-build/release}/snowlark"
if [[ ! -x "$program" ]]; then
  echo "same-seed: $program is not built (make build-release)" >&2
  exit 2
fi
cores="$(nproc)"
pin="${PIN:-0,1}"
[[ -z "${PIN:-}" && "$cores" -lt 2 ]] && pin="0"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
pids=()
for ((i = 0; i < copies; i++)); do
  taskset -c "$pin" "$program" --headless --autoplay --runs "$runs" --seed 2 --data-dir "$work/data$i" \
    >"$work/out$i.txt" 2>"$work/err$i.txt" &
  pids+=("$!")
done
status=0
for ((i = 0; i < copies; i++)); do
  if ! wait "${pids[$i]}"; then
    echo "same-seed: session $i failed:" >&2
    cat "$work/err$i.txt" >&2
    status=1
  fi
done
[[ "$status" -eq 0 ]] || exit 1
grep '^run ' "$work/out0.txt" >"$work/runs0.txt"
for ((i = 1; i < copies; i++)); do
  grep '^run ' "$work/out$i.txt" >"$work/runs$i.txt"
  if ! cmp -s "$work/runs0.txt" "$work/runs$i.txt"; then
    first="$(diff "$work/runs0.txt" "$work/runs$i.txt" | sed -n 2p || true)"
    echo "same-seed: session $i parted from session 0 ($first)" >&2
    status=1
  fi
done
if [[ "$status" -eq 0 ]]; then
  echo "same-seed: $copies sessions of $(wc -l <"$work/runs0.txt") runs with one seed, run at once, played the same runs"
fi
exit "$status"
