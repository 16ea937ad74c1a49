#!/usr/bin/env bash
# The bot plays RUNS runs headless (10,000 unless given); each run's replay is written to the data
# folder as the game writes it, read back, and played on a thread of its own to exactly the
# run's score, steps and final state. Prints the replays' sizes and the histogram of their link
# lengths; exits non-zero if any replay did not play back to its run.
#   scripts/check-replays.sh [RUNS] [BUILD_DIR] [SEED]     (BUILD_DIR: build/release; SEED: 1)
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-10000}"
build="${2:-build/release}"
seed="${3:-1}"
program="$build/snowlark"
if [[ ! -x "$program" ]]; then
  cmake --preset release >/dev/null
  cmake --build --preset release --target snowlark -j"${JOBS:-6}"
  program="build/release/snowlark"
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
status=0
"$program" --headless --autoplay --runs "$runs" --seed "$seed" --check-replays --data-dir "$work/data" --report "$work/report.json" \
  >"$work/out.txt" 2>"$work/err.txt" || status=$?
if [[ ! -s "$work/report.json" ]]; then
  cat "$work/err.txt" >&2
  echo "check-replays: the program wrote no report (exit $status)" >&2
  exit 1
fi
py=0
python3 - "$work/report.json" "$runs" <<'PY' || py=$?
import json, sys
report = json.load(open(sys.argv[1]))
r = report["replays"]
runs = int(sys.argv[2])
print(f"check-replays: {r['checked']} of {runs} runs' replays read back and played: {r['matched']} came to exactly their run")
for m in r["mismatches"]:
    print("  mismatch:", m)
print(f"replay bytes: mean {r['bytes_mean']:.1f}, max {r['bytes_max']}; link characters after #run=: max {r['link_chars_max']}")
print("link characters  runs")
for b in r["link_chars_histogram"]:
    to = b["to"] if b["to"] is not None else "..."
    print(f"  {b['from']:>4}-{to:<5} {b['runs']:>6}  " + "#" * max(1, round(60 * b["runs"] / max(1, r["checked"]))))
k = r["first_kilometre_run"]
if k:
    print(f"first run of 1,000 m or more: {k['score'] / 10:.1f} m, {k['bytes']} bytes, {k['link_chars']} link characters")
else:
    print("no run reached 1,000 m")
print(f"verifying: {r['verified_steps_per_second']:.0f} steps a second on one thread; best run {report['best'] / 10:.1f} m")
sys.exit(0 if r["checked"] == runs and r["matched"] == runs else 1)
PY
if [[ $status -ne 0 ]]; then
  cat "$work/err.txt" >&2
  exit "$status"
fi
exit "$py"
