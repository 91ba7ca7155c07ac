#!/usr/bin/env bash
# zebtool.exe under wine against the Linux zebtool: the same standard
# output, byte for byte, the same standard error and the same exit code, for
# the model's commands on each hint file given, and for a folder search.
#   same_output.sh LINUX_ZEBTOOL WINDOWS_ZEBTOOL WINE_RUN HINT_FILE...
set -uo pipefail
linux="$1" windows="$2" wine_run="$3"
shift 3
if ! command -v wine >/dev/null; then
  echo "skipped: wine is not installed"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
runs=0

# Runs one command both ways from the same folder; relative paths keep the
# texts that name files the same on both sides.
compare() {
  local name="$1"
  shift
  runs=$((runs + 1))
  (cd "$work/files" && "$linux" "$@" >"$work/linux.out" 2>"$work/linux.err")
  local linux_status=$?
  (cd "$work/files" && "$wine_run" "$windows" "$@" >"$work/windows.out" 2>"$work/windows.err")
  local windows_status=$?
  if [ "$linux_status" != "$windows_status" ]; then
    echo "FAIL $name: exit code $linux_status on Linux, $windows_status on Windows"
    failures=$((failures + 1))
  elif ! cmp -s "$work/linux.out" "$work/windows.out"; then
    echo "FAIL $name: standard output differs ($(wc -c <"$work/linux.out") and $(wc -c <"$work/windows.out") bytes)"
    cmp "$work/linux.out" "$work/windows.out" | head -n 1
    failures=$((failures + 1))
  elif ! cmp -s "$work/linux.err" "$work/windows.err"; then
    echo "FAIL $name: standard error differs"
    diff "$work/linux.err" "$work/windows.err" | head -n 6
    failures=$((failures + 1))
  else
    echo "same $name ($(wc -c <"$work/linux.out") bytes, exit $linux_status)"
  fi
}

mkdir -p "$work/files"
for file in "$@"; do cp "$file" "$work/files/"; done
# A damaged copy and a name that is no file: the errors match too.
first=$(basename "$1")
head -c 2000 "$1" >"$work/files/CUT.ZEB"
for file in "$work"/files/*; do
  base=$(basename "$file")
  compare "verify $base" verify "$base"
  compare "decode $base" decode "$base"
  compare "decode -o $base" decode "$base" -o "decoded-$base.txt"
  if [ -f "$work/files/decoded-$base.txt" ]; then
    # the file written on Windows (the last run) against Linux's
    (cd "$work/files" && "$linux" decode "$base" -o "linux-$base.txt")
    cmp -s "$work/files/decoded-$base.txt" "$work/files/linux-$base.txt" ||
      { echo "FAIL decode -o $base: the written files differ"; failures=$((failures + 1)); }
    rm -f "$work/files/decoded-$base.txt" "$work/files/linux-$base.txt"
  fi
  compare "tree $base" tree "$base"
  compare "search $base" search "$base" "the"
  compare "html $base" html "$base"
done
compare "search folder" search . "door"
compare "verify missing" verify "MISSING.ZEB"
compare "no command"
# Commands zebtool hands over to zebtool-full, where that was built (a
# build without Qt has none).
if [ -f "$(dirname "$windows")/zebtool-full.exe" ]; then
  compare "unknown command" frobnicate "$first"
  compare "summary" summary "$first"
fi
echo "$runs runs, $failures differ"
[ "$failures" -eq 0 ]
