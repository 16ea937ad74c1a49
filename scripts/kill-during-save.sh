#!/usr/bin/env bash
# Kills the game's save path at random moments, SAVES times (1,000 unless given), and checks
# after each kill that the save file is the old record or the new one and reads back whole, and
# that the next start leaves no temporary file of an interrupted save behind.
#   scripts/kill-during-save.sh [SAVES] [BUILD_DIR]     (BUILD_DIR: build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
saves="${1:-1000}"
build="${2:-build/release}"
target="$build/tests/snowlark_save_loop"
if [[ ! -x "$target" ]]; then
  cmake --preset release >/dev/null
  cmake --build --preset release --target snowlark_save_loop -j"${JOBS:-6}"
  target="build/release/tests/snowlark_save_loop"
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
data="$work/data"
mkdir "$data"

fail() {
  echo "kill-during-save: after kill $1: $2" >&2
  ls -la "$data" >&2
  exit 1
}
temporaries() { find "$data" -maxdepth 1 -name 'savedata.json.tmp-*' | wc -l; }

stored=0      # the record on disk before this round
leftBehind=0  # temporary files found after a kill (the next start must remove them)
midSave=0     # kills that came after at least one save of the round had returned
for ((i = 1; i <= saves; ++i)); do
  "$target" loop "$data" >"$work/out" 2>"$work/err" &
  pid=$!
  # 2 to 40 ms: from inside start-up to well into a run of saves.
  sleep "$(printf '0.%03d' $((RANDOM % 39 + 2)))"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if [[ -s "$work/err" ]]; then fail "$i" "the save loop said: $(cat "$work/err")"; fi
  last="$(tail -n 1 "$work/out")"
  if [[ -z "$last" ]]; then last="$stored"; else midSave=$((midSave + 1)); fi
  leftBehind=$((leftBehind + $(temporaries)))

  # The next start: reads the file as it stands, then tidies as the game does.
  if ! now="$("$target" check "$data" 2>"$work/check-err")"; then fail "$i" "$(cat "$work/check-err")"; fi
  # The save under way when the kill came is the new record; the one before it the old.
  if [[ "$now" != "$last" && "$now" != "$((last + 1))" ]]; then
    fail "$i" "the file holds best $now, neither the old record $last nor the new $((last + 1))"
  fi
  if (($(temporaries) != 0)); then fail "$i" "a temporary file is still there after the next start"; fi
  if compgen -G "$data/*.bad" >/dev/null; then fail "$i" "the file was set aside as unreadable"; fi
  stored="$now"
done
echo "kill-during-save: $saves kills ($midSave in the middle of a run of saves, best score now $stored): the file was" \
  "always the old record or the new one; $leftBehind temporary files left by kills were all removed at the next start"
