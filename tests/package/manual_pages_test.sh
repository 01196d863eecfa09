#!/usr/bin/env bash
# The manual pages render without a warning, through groff with every warning on and
# through man -l; and each page names every option and command its program's --help lists.
# Usage: manual_pages_test.sh PROGRAM PAGE [PROGRAM PAGE ...]
set -euo pipefail
# The ranges of the patterns below ([a-z]) in the C order: Turkish collation leaves "i" out.
export LC_ALL=C.UTF-8
warnings_file="$(mktemp)"
trap 'rm -f "$warnings_file"' EXIT
status=0
while [ $# -ge 2 ]; do
  program="$1" page="$2"
  shift 2
  warnings="$(groff -ww -man -Tutf8 -z "$page" 2>&1)"
  if [ -n "$warnings" ]; then
    echo "groff -ww: $page:" >&2
    echo "$warnings" >&2
    status=1
  fi
  rendered="$(MANWIDTH=100 man --warnings=w -l "$page" 2>"$warnings_file")"
  if [ -s "$warnings_file" ]; then
    echo "man -l: $page:" >&2
    cat "$warnings_file" >&2
    status=1
  fi
  # The options (--name, -h) and, for zelk-cli, the commands of the help text.
  help="$("$program" --help)"
  names="$(grep -oE -- '(^| |\[)--?[a-z][a-z-]*' <<<"$help" | tr -d ' [' | sort -u)"
  names+=$'\n'"$(sed -nE 's/^  zelk-cli ([a-z0-9-]+) .*/\1/p' <<<"$help" | sort -u)"
  for name in $names; do
    if ! grep -qwF -- "$name" <<<"$rendered"; then
      echo "$page does not describe $name of $(basename "$program") --help" >&2
      status=1
    fi
  done
done
exit "$status"
