#!/usr/bin/env bash
# The desktop program's start and its frame times, drawn offscreen (Mesa's llvmpipe): the time
# from the process's start to the logo's first frame, and the frame times over a whole bot
# session (logo, title, one run, result), as medians over several sessions.
#
#   scripts/frame-times.sh [PROGRAM] [SESSIONS] [SIZE]
#
# PROGRAM defaults to build/release/snowlark (its libsnowlark_desktop.so and assets beside it),
# SESSIONS to 5, SIZE to 750x1334. Mesa's shader cache is off, so every session compiles its
# shaders as a first start does. Prints one line a session and the medians; "longest" is the
# longest frame after the first, which must stay under twice the median frame.
set -euo pipefail

program="${1:-build/release/snowlark}"
sessions="${2:-5}"
size="${3:-750x1334}"
if [ ! -x "$program" ]; then
  echo "frame-times: $program is not a program: build it first (make build-release)" >&2
  exit 1
fi
if ! [[ "$sessions" =~ ^[1-9][0-9]*$ ]]; then
  echo "frame-times: SESSIONS must be a whole number of sessions, not \"$sessions\"" >&2
  exit 2
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for i in $(seq 1 "$sessions"); do
  if ! MESA_SHADER_CACHE_DISABLE=true "$program" --offscreen --autoplay --runs 1 --seed 1 --size "$size" \
      --data-dir "$work/data$i" --report "$work/report$i.json" >"$work/log$i" 2>&1; then
    echo "frame-times: session $i failed:" >&2
    cat "$work/log$i" >&2
    exit 1
  fi
done

python3 - "$work" "$sessions" <<'EOF'
import json, statistics, sys
work, sessions = sys.argv[1], int(sys.argv[2])
keys = [("startup_ms", "first frame"), ("frame_interval_ms_p50", "p50"), ("frame_interval_ms_p95", "p95"),
        ("frame_interval_ms_p99", "p99"), ("frame_interval_ms_max", "longest"), ("cpu_ms_per_frame", "work p50"),
        ("cpu_ms_p95", "work p95"), ("cpu_ms_p99", "work p99"), ("cpu_ms_max", "work longest")]
rows = [json.load(open(f"{work}/report{i}.json")) for i in range(1, sessions + 1)]
present = [(k, name) for k, name in keys if all(r.get(k) is not None for r in rows)]
for i, r in enumerate(rows, 1):
    print(f"session {i}: " + ", ".join(f"{name} {r[k]:.1f} ms" for k, name in present) + f", {r['frames']} frames")
medians = {k: statistics.median(r[k] for r in rows) for k, _ in present}
print("median:    " + ", ".join(f"{name} {medians[k]:.1f} ms" for k, name in present))
print(json.dumps({"sessions": sessions, **medians}))
EOF
