#!/usr/bin/env bash
# Kills the library at random moments while it saves, and checks that the library
# file always loads and never loses a song that was saved before the kill.
#   tests/library/kill_test.sh [BUILD_DIR] [KILLS]
# Each round starts 200 saves of a 5,000-song library and sends SIGKILL after a
# random delay; the next round goes on from what the killed one left.
set -euo pipefail
build=${1:-build/default}
kills=${2:-50}
driver="$build/tests/library/kill_driver"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
docs="$home/Documents"
mkdir -p "$docs" "$home/Settings"

"$driver" "$docs" seed
saved=()
for round in $(seq 1 "$kills"); do
  log="$home/round.log"
  "$driver" "$docs" run "$round" 200 > "$log" &
  pid=$!
  # Up to 3 s: a save of this library takes a few tens of milliseconds.
  sleep "$(awk -v s=$RANDOM 'BEGIN { printf "%.3f", (s % 3000) / 1000 }')"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  while read -r word title; do
    [[ "$word" == saved ]] && saved+=("$title")
  done < "$log"
  if ! "$driver" "$docs" check "${saved[@]}" > "$home/check.log"; then
    echo "kill_test: round $round left a library that fails the check"
    exit 1
  fi
  echo "round $round: $(cat "$home/check.log"), ${#saved[@]} kill songs saved so far"
done
echo "kill_test: $kills kills, every library file loaded, no saved song lost"
