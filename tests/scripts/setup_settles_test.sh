#!/usr/bin/env bash
# scripts/setup on a machine that has every package and locale: it must finish at once with
# status 0, without apt-get, localedef, sudo or the network. Those three are replaced by
# stand-ins that record being called and fail.
set -euo pipefail
source_dir="$1"
stand_ins="$(mktemp -d)"
trap 'rm -rf "$stand_ins"' EXIT
for tool in apt-get localedef sudo; do
  printf '#!/bin/sh\necho "%s $*" >> "%s/called"\nexit 1\n' "$tool" "$stand_ins" \
    >"$stand_ins/$tool"
  chmod +x "$stand_ins/$tool"
done
PATH="$stand_ins:$PATH" "$source_dir/scripts/setup"
if [ -e "$stand_ins/called" ]; then
  echo "scripts/setup called:" >&2
  cat "$stand_ins/called" >&2
  exit 1
fi
echo "scripts/setup settled without apt-get"
