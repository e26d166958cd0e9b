#!/usr/bin/env bash
# A library on a medium mounted read-only: reading commands list it and say it can only
# be read; a change is refused with that message and exit 1, and nothing is stored.
#   tests/cli/read_only_library_test.sh ZORVI
# Needs a private mount namespace (unshare -rm); skipped (77) where there is none.
set -euo pipefail
zorvi=$(realpath "$1")
if [[ "${ZORVI_IN_NAMESPACE:-}" != 1 ]]; then
  if ! unshare -rm true 2>/dev/null; then
    echo "read_only_library_test: no private mount namespace here; skipped"
    exit 77
  fi
  ZORVI_IN_NAMESPACE=1 exec unshare -rm bash "$0" "$@"
fi

media=$(mktemp -d)
mount -t tmpfs none "$media"
run() { "$zorvi" --home "$media/home" "$@"; }
run playlist create Gig
run playlist add Gig "Minor Blues in C"
songs=$(run list | wc -l)
for lock in kept removed; do
  [[ $lock == removed ]] && find "$media/home" -name UserSongs.lock -delete
  mount -o remount,ro "$media"
  out=$(run list 2>"$media.err") || { echo "list failed ($lock lock): $(cat "$media.err")"; exit 1; }
  [[ $(wc -l <<<"$out") == "$songs" ]] || { echo "list lost songs ($lock lock)"; exit 1; }
  grep -q '^LIBRARY_READ_ONLY: .*Read-only file system' "$media.err" ||
    { echo "list did not say the library is read-only: $(cat "$media.err")"; exit 1; }
  [[ $(run list --playlist Gig 2>/dev/null) == "Minor Blues in C" ]] ||
    { echo "the playlist was not read ($lock lock)"; exit 1; }
  if run add --title Refused --composer Me --style Pop-Rock --key C --chart "C" 2>"$media.err"; then
    echo "a change on a read-only library reported success"; exit 1
  fi
  grep -q '^LIBRARY_READ_ONLY: ' "$media.err" ||
    { echo "the refused change said: $(cat "$media.err")"; exit 1; }
  mount -o remount,rw "$media"
  if run list | grep -qx Refused; then echo "the refused change was stored"; exit 1; fi
done
echo "read_only_library_test: read with and without the lock file, changes refused"
