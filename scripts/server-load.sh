#!/usr/bin/env bash
# The leaderboard server under load, with real replays the bot played:
#   1. throughput: every replay sent once from many clients; verified submissions a second,
#      the latency's median and 99th percentile;
#   2. saturation: far more clients than play-back threads and queue: 503s with Retry-After,
#      and the server's memory sampled all along stays flat;
#   3. a SIGKILL in the middle of the load, a restart, and the database checked against itself
#      (--audit), with every run the server acknowledged still there.
# Each over SQLite, then PostgreSQL (a server of its own on a free loopback port).
#
#   scripts/server-load.sh [--short] [--verifiers N] [--backend sqlite|postgres|both] [BUILD_DIR]
# --short is CI's: a few hundred short replays. The full run (make server-load) makes thousands
# of replays once and keeps them in BUILD_DIR/server-load/ for the next time.
# Exits 1, naming what failed, when a check fails.
set -euo pipefail

short=0
verifiers=8
backends="sqlite postgres"
build=""
while [ $# -gt 0 ]; do
  case "$1" in
    --short) short=1 ;;
    --verifiers) verifiers="$2"; shift ;;
    --backend) backends="$2"; [ "$2" = both ] && backends="sqlite postgres"; shift ;;
    *) build="$1" ;;
  esac
  shift
done
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${build:-$root/build/release}"
server="$build/server/snowlark-server"
load="$build/bench/server/snowlark_load"
make_replays="$build/bench/server/snowlark_make_replays"
postgres_fixture="$build/tests/snowlark_test_postgres"
for program in "$server" "$load" "$make_replays"; do
  [ -x "$program" ] || { echo "server-load: $program is missing: build the release preset first" >&2; exit 1; }
done

if [ "$short" -eq 1 ]; then
  replay_sets=2; per_set=150; min_metres=0; rounds=${ROUNDS:-4}
else
  replay_sets=8; per_set=1500; min_metres=0; rounds=12
fi
cache="$build/server-load/replays-$replay_sets-$per_set"
work="$(mktemp -d)"
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then kill -9 "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  [ -x "$postgres_fixture" ] && "$postgres_fixture" stop "$work/postgres" >/dev/null 2>&1 || true
  [ -n "${KEEP_WORK:-}" ] && echo "kept $work" || rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "server-load: FAIL: $*" >&2; failures=$((failures + 1)); }

# --- real replays, made once ------------------------------------------------------------------
if [ ! -f "$cache/done" ]; then
  echo "server-load: the bot plays $((replay_sets * per_set)) runs for their replays (kept in $cache)"
  rm -rf "$cache"
  mkdir -p "$cache"
  pids=()
  for i in $(seq 1 "$replay_sets"); do
    "$make_replays" "$cache/$i" "$per_set" --min-metres "$min_metres" --threads 1 --skill 0.95 --seed "$i" >"$cache.$i.log" 2>&1 &
    pids+=("$!")
  done
  for pid in "${pids[@]}"; do wait "$pid" || { echo "server-load: making replays failed" >&2; cat "$cache".*.log >&2; exit 1; }; done
  cat "$cache".*.log
  touch "$cache/done"
fi
replay_args=()
for i in $(seq 1 "$replay_sets"); do replay_args+=(--replays "$cache/$i"); done
half_args=("${replay_args[@]:0:$replay_sets}")

start_server() {  # DB [more flags]: starts the server, sets server_pid and port
  local db="$1"; shift
  rm -f "$work/server.out"
  "$server" --db "$db" --port 0 --submit-rate 0 --read-rate 0 --verifiers "$verifiers" --http-threads 256 "$@" \
    >"$work/server.out" 2>>"$work/server.err" &
  server_pid=$!
  for _ in $(seq 1 500); do
    port="$(sed -n 's|^listening on http://[^:]*:\([0-9]*\)/$|\1|p' "$work/server.out")"
    [ -n "$port" ] && return 0
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.02
  done
  echo "server-load: the server did not start:" >&2; tail -5 "$work/server.err" >&2
  exit 1
}

stop_server() {
  kill -TERM "$server_pid"
  wait "$server_pid" || fail "the server did not stop cleanly on SIGTERM"
  server_pid=""
}

audit() {  # DB: the audit's JSON; fails unless sound
  local out
  out="$("$server" --db "$1" --audit)" || fail "the database is not sound after $2: $out"
  echo "$out"
}

psql_program() { command -v psql || ls /usr/lib/postgresql/*/bin/psql | tail -1; }

forget_rows() {  # DB: empties the tables behind the server's back, so the same replays are new again
  local statements="DELETE FROM board_rows; DELETE FROM score_counts; DELETE FROM runs; DELETE FROM players;"
  if [[ "$1" == postgresql://* ]]; then
    "$(psql_program)" "$1" -qc "$statements" >/dev/null
  else
    python3 -c "import sqlite3, sys; c = sqlite3.connect(sys.argv[1], timeout=30); c.executescript(sys.argv[2]); c.close()" "$1" "$statements"
  fi
}

json_field() { sed -n "s/.*\"$2\": *\\([0-9.]*\\).*/\\1/p" <<<"$1"; }

rss_sampler() {  # PID FILE: the resident memory in kB every 100 ms while PID lives
  while kill -0 "$1" 2>/dev/null; do
    awk '/^VmRSS:/ {print $2}' "/proc/$1/status" 2>/dev/null >>"$2" || true
    sleep 0.1
  done
}

for backend in $backends; do
  if [ "$backend" = postgres ]; then
    [ -x "$postgres_fixture" ] || { echo "server-load: $postgres_fixture is missing (the tests' build)" >&2; exit 1; }
    "$postgres_fixture" stop "$work/postgres" >/dev/null 2>&1 || true
    "$postgres_fixture" start "$work/postgres" >/dev/null
    base="$(head -1 "$work/postgres/url")"
    if [[ "$base" == skip:* ]]; then echo "server-load: PostgreSQL skipped: ${base#skip: }"; continue; fi
    "$(psql_program)" "$base" -qc "CREATE DATABASE load_test" >/dev/null
    db="${base%/*}/load_test"
  else
    db="$work/load.db"
  fi
  rm -f "$work/load.db"* "$work/saturation.db"*
  echo "== $backend, $verifiers play-back threads"

  # 1. Throughput: half the replays, each once, from 64 clients.
  start_server "$db" --queue 512
  result="$("$load" --url "http://127.0.0.1:$port" "${half_args[@]}" --clients 64 --ids "$work/ids1")"
  echo "throughput: $result"
  [ "$(json_field "$result" no_answer)" = 0 ] || fail "$backend: requests without an answer under load"
  [ "$(json_field "$result" failed_5xx)" = 0 ] || fail "$backend: 5xx answers under load"
  stop_server

  # 2. Saturation: every replay from 1,000 clients against a queue of 64, round after round on a
  # second database emptied between rounds (the server keeps running): refusals, flat memory.
  if [[ "$db" == postgresql://* ]]; then
    "$(psql_program)" "$base" -qc "CREATE DATABASE saturation_test" >/dev/null
    db2="${base%/*}/saturation_test"
  else
    db2="$work/saturation.db"
  fi
  start_server "$db2" --queue 64 --http-threads 1024
  busy_total=0
  rss_rounds=()
  heap_rounds=()
  for round in $(seq 1 "$rounds"); do
    [ "$round" -gt 1 ] && forget_rows "$db2"
    result2="$("$load" --url "http://127.0.0.1:$port" "${replay_args[@]}" --clients 1000 --ids "$work/ids2")"
    busy_total=$((busy_total + $(json_field "$result2" busy_503)))
    [ "$(json_field "$result2" no_answer)" = 0 ] || fail "$backend: requests without an answer past saturation"
    [ "$(json_field "$result2" failed_5xx)" = 0 ] || fail "$backend: 5xx answers past saturation"
    rss_rounds+=("$(awk '/^VmRSS:/ {print $2}' "/proc/$server_pid/status")")
    heap_rounds+=("$(( $(json_field "$result2" server_heap_bytes) / 1024 ))")
  done
  echo "saturation, round $rounds of $rounds: $result2"
  stop_server
  [ "$busy_total" -gt 0 ] || fail "$backend: no 503 past saturation"
  echo "saturation: $busy_total answers 503 in $rounds rounds"
  echo "saturation: the server's heap after each round (kB): ${heap_rounds[*]}"
  echo "saturation: its resident memory after each round (kB): ${rss_rounds[*]}"
  # Flat: what the server holds (its heap, as its allocator counts it) after the last round is
  # within 5 % and 1 MB of what it held after the second: nothing grows with the requests.
  second="${heap_rounds[1]}"
  last="${heap_rounds[$((rounds - 1))]}"
  [ "$last" -le $((second + second / 20 + 1024)) ] || fail "$backend: the server's heap grew under saturation: $second kB, then $last kB"
  # The resident memory also holds the allocator's per-thread arenas as they fill: it may creep
  # while they settle, but not by more than a quarter.
  [ "${rss_rounds[$((rounds - 1))]}" -le $((rss_rounds[1] + rss_rounds[1] / 4)) ] || fail "$backend: the server's resident memory grew by more than a quarter under saturation"
  report2="$(audit "$db2" "saturation")"
  [ "$(json_field "$report2" runs)" = "$(wc -l <"$work/ids2")" ] || fail "$backend: saturation: $(wc -l <"$work/ids2") runs acknowledged, $report2"

  # Nothing lost, nothing doubled: every acknowledged run is stored, and no more than that.
  acknowledged=$(wc -l <"$work/ids1")
  report="$(audit "$db" "the load")"
  runs="$(json_field "$report" runs)"
  echo "after the load: $report; acknowledged $acknowledged"
  [ "$runs" = "$acknowledged" ] || fail "$backend: $acknowledged runs acknowledged, $runs stored"
  [ "$(sort "$work/ids1" | uniq -d | wc -l)" = 0 ] || fail "$backend: a run id acknowledged twice"

  # 3. SIGKILL mid-load, restart, check. The replays are sent again: those already stored are
  # refused as duplicates, the rest are new.
  start_server "$db" --queue 256
  : >"$work/ids3"
  "$load" --url "http://127.0.0.1:$port" "${replay_args[@]}" --clients 64 --ids "$work/ids3" >"$work/load3" &
  loader=$!
  # Killed once a tenth of the new runs are acknowledged: mid-load.
  for _ in $(seq 1 3000); do
    [ "$(wc -l <"$work/ids3")" -ge $((per_set * replay_sets / 20)) ] && break
    sleep 0.01
  done
  kill -9 "$server_pid"
  wait "$server_pid" 2>/dev/null || true
  server_pid=""
  wait "$loader" || true
  sent_after_kill="$(json_field "$(cat "$work/load3")" no_answer)"
  [ "${sent_after_kill:-0}" -gt 0 ] || fail "$backend: the kill came after the load had ended"
  killed_acknowledged=$(wc -l <"$work/ids3")
  report="$(audit "$db" "a SIGKILL")"
  echo "after SIGKILL mid-load: $report; acknowledged before the kill $killed_acknowledged"
  runs_after="$(json_field "$report" runs)"
  [ "$runs_after" -ge $((runs + killed_acknowledged)) ] || fail "$backend: runs acknowledged before the kill are missing"
  start_server "$db"
  curl_ok="$("$load" --url "http://127.0.0.1:$port" --replays "$cache/1" --clients 4 --seconds 1 | sed -n 's/.*"no_answer":\([0-9]*\).*/\1/p')"
  [ "$curl_ok" = 0 ] || fail "$backend: the restarted server does not answer"
  stop_server
  audit "$db" "the restart" >/dev/null
done

if [ "$failures" -gt 0 ]; then
  echo "server-load: $failures check(s) failed" >&2
  exit 1
fi
echo "server-load: every check held"
