#!/usr/bin/env bash
# scripts/check-floors passes the runtime as it is and refuses a copy of it
# with a planted climbing include: from a low floor to a higher one, and from
# a floor to the host.
set -euo pipefail
source=$1
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
cp -r "$source/suite" "$copy/"
"$source/scripts/check-floors" "$copy" || { echo "the runtime as it is was refused"; exit 1; }
expect_refused() {
  local file=$1 include=$2 found
  cp "$copy/$file" "$copy/$file.kept"
  sed -i "1a #include \"$include\"" "$copy/$file"
  if found=$("$source/scripts/check-floors" "$copy" 2>&1); then
    echo "$file including $include was not refused"
    exit 1
  fi
  grep -q "^$file:2: " <<<"$found" || { echo "the refusal does not name $file:2: $found"; exit 1; }
  mv "$copy/$file.kept" "$copy/$file"
}
expect_refused suite/text/utf8.h suite/ui/bars.h
expect_refused suite/input/key.h suite/program/platform.h
expect_refused suite/base/exits.h suite/text/utf8.h
expect_refused suite/ui/bars.cpp suite/host/curses_terminal.h
echo "check-floors refuses every planted climb"
