#!/usr/bin/env bash
# A headless run loads no windowing, GL or sound library, neither at start-up nor later: the
# loader's own list of every file it opens (dlopen included) over a whole short run names none,
# and none is mapped into a running headless game.
#
# Usage: HeadlessLibrariesTest.sh PROGRAM
set -euo pipefail

program="$1"
work="$(mktemp -d)"
pid=""
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

forbidden='lib(SDL2|GL|EGL|X11|xcb|wayland|asound|pulse|drm|gbm)'
failures=0

# Fails unless the list in $1 (read from $2) names the C++ library (so it is a real list) and
# no forbidden library.
check_list() {
  local what="$1" file="$2"
  if ! grep -q 'libstdc++' "$file"; then
    echo "FAIL: $what does not list the libraries the program loads:" >&2
    head -20 "$file" >&2
    failures=$((failures + 1))
    return
  fi
  if grep -E "$forbidden" "$file" >"$work/hits"; then
    echo "FAIL: $what includes windowing, GL or sound libraries:" >&2
    cat "$work/hits" >&2
    failures=$((failures + 1))
  fi
}

# 1. Every library the loader opens during a short headless run with the bot playing.
LD_DEBUG=files LD_DEBUG_OUTPUT="$work/loader" \
  "$program" --headless --autoplay --frames 600 --seed 1 --data-dir "$work/data" >/dev/null 2>"$work/stderr" ||
  { echo "FAIL: the headless run failed:" >&2; cat "$work/stderr" >&2; exit 1; }
cat "$work"/loader.* | grep 'file=' >"$work/opened" || true
check_list "the loader's list of a headless run" "$work/opened"

# 2. What a running headless game has mapped (a bot playing for far longer than we watch).
"$program" --headless --autoplay --runs 1000000 --seed 2 --data-dir "$work/data2" >/dev/null 2>&1 &
pid=$!
sleep 0.5
kill -0 "$pid" 2>/dev/null || { echo "FAIL: the headless game ended before its maps could be read" >&2; exit 1; }
cp "/proc/$pid/maps" "$work/maps"
check_list "the maps of a running headless game" "$work/maps"

if [ "$failures" -gt 0 ]; then exit 1; fi
echo "a headless run loads and maps no windowing, GL or sound library"
