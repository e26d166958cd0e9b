#!/usr/bin/env bash
# Every export format, run as root, refuses a link another user ("nobody") planted on the
# way to its output: the link itself in a world-writable folder of root's, a folder link
# in a sticky folder, a folder link in a world-writable one. Each time the export fails
# with its write error, the private 0600 file stays whole and no temporary file is left;
# the same export to a plain path of root's own is written.
#   tests/cli/planted_links_test.sh ZORVI
# Needs root and setpriv (skipped, 77, otherwise): the attack is another user's link.
set -euo pipefail
zorvi=$(realpath "$1")
if [[ $(id -u) != 0 ]] || ! command -v setpriv >/dev/null; then
  echo "planted_links_test: needs root and setpriv to plant as another user; skipped"
  exit 77
fi
nobody() { setpriv --reuid=65534 --regid=65534 --clear-groups -- "$@"; }

work=$(mktemp -d /tmp/zorvi-planted-XXXXXX)
trap 'rm -rf "$work"' EXIT
chmod 0755 "$work"
home=$work/home
mkdir -m 0700 "$work/private"
printf secret >"$work/private/t.conf"
chmod 0600 "$work/private/t.conf"
mkdir -m 0777 "$work/ww"
mkdir -m 1777 "$work/shared"
mkdir -m 0755 "$work/own"
nobody ln -s "$work/private/t.conf" "$work/ww/out"
nobody ln -s "$work/private" "$work/ww/dirlink"
nobody ln -s "$work/private" "$work/shared/dirlink"

run() { "$zorvi" --home "$home" "$@"; }
run add --title "Planted" --composer Me --style Pop-Rock --key C --chart "[C   |F   |G   |C   Z" \
  >/dev/null

fail=0
for format in link html zvb musicxml midi wav pdf; do
  args=(export --format "$format" Planted)
  [[ $format == midi || $format == wav ]] && args+=(--choruses 1)
  for target in ww/out ww/dirlink/t.conf shared/dirlink/t.conf; do
    if run "${args[@]}" -o "$work/$target" >/dev/null 2>"$work/err"; then
      echo "$format -o $target: exit 0 through a planted link"; fail=1
    elif ! grep -q "a symbolic link, not followed: " "$work/err"; then
      echo "$format -o $target: refused for another reason: $(cat "$work/err")"; fail=1
    fi
    if ! cmp -s "$work/private/t.conf" <(printf secret) ||
      [[ $(stat -c %a "$work/private/t.conf") != 600 ]]; then
      echo "$format -o $target: the private file was replaced"; fail=1
      printf secret >"$work/private/t.conf"; chmod 0600 "$work/private/t.conf"
    fi
  done
  if [[ $(ls -A "$work/private") != t.conf ]] || ls -A "$work/ww" "$work/shared" | grep -q tmp-; then
    echo "$format: a temporary file was left: $(ls -A "$work/private" "$work/ww" "$work/shared")"; fail=1
  fi
  if ! run "${args[@]}" -o "$work/own/out.$format" >/dev/null 2>"$work/err" ||
    [[ ! -s $work/own/out.$format ]]; then
    echo "$format -o own/out.$format: not written: $(cat "$work/err")"; fail=1
  fi
done
[[ $fail == 0 ]] && echo "planted_links_test: every format refused every planted link"
exit $fail
