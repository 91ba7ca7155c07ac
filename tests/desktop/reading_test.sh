#!/usr/bin/env bash
# Reading by keyboard on a real X display with a window manager: zoom, the
# outline's filter and Enter, Find with F3 and Ctrl+Q, each seen as the
# user sees it (window captions) and in what the reader keeps afterwards.
#
#   tests/desktop/reading_test.sh ZEBWIN EXAMPLE.ZEB
set -euo pipefail
zebwin="${1:?usage: reading_test.sh ZEBWIN EXAMPLE.ZEB}"
example="${2:?usage: reading_test.sh ZEBWIN EXAMPLE.ZEB}"
source "$(dirname "$0")/xdisplay.sh"

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
mkdir -p "$work/home"
ZEBWIN_HOME="$work/home" "$zebwin" "$example" >/dev/null 2>&1 &
pid=$!
pids+=("$pid")

# Waits until a visible window of the reader has a name matching the pattern.
wait_for_window() {
  for _ in $(seq 100); do
    xdotool search --onlyvisible --pid "$pid" --name "$1" >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  return 1
}
wait_for_window "^ZEB Reader" || { echo "FAIL: the main window did not show"; exit 1; }
main="$(xdotool search --onlyvisible --pid "$pid" --name "^ZEB Reader" | head -1)"
sleep 1
xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true

# Two steps of zoom, by both keys of Zoom In.
xdotool key --clearmodifiers ctrl+plus
sleep 0.2
xdotool key --clearmodifiers ctrl+equal
sleep 0.2

# The outline (F9) gives its filter the keyboard; one title matches, and
# Enter opens that question's window rather than the root.
xdotool key F9
sleep 0.5
xdotool type --delay 20 "inscription"
sleep 0.3
xdotool key Return
wait_for_window "^The Inscription on the Sundial" || fail "Enter in the outline's filter did not open the one match"

# Find, then F3 twice: each result opens its window.
xdotool key --clearmodifiers ctrl+f
wait_for_window "^Find Text" || fail "Find Text did not open"
sleep 0.3
xdotool type --delay 20 "moon"
xdotool key Return
wait_for_window "^Search Results" || fail "Find did not list its results"
sleep 0.3
xdotool key F3
wait_for_window "^Before You Start" || fail "F3 did not open the first result"
sleep 0.3
xdotool key F3
sleep 0.3
xdotool key F3
wait_for_window "^The Night Sky" || fail "F3 did not go on to the later results"

# Ctrl+Q ends the reader, which keeps the zoom and the phrase.
xdotool key --clearmodifiers ctrl+q
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
kill -0 "$pid" 2>/dev/null && fail "Ctrl+Q did not end the reader"
# The settings file has DOS line ends.
tr -d '\r' <"$work/home/ZEBWIN.INI" >"$work/settings.txt"
ini="$work/settings.txt"
grep -qx "Zoom=125" "$ini" || fail "the zoom was not kept: $(grep '^Zoom=' "$ini" || echo none)"
grep -qx "FindPhrases=moon" "$ini" || fail "the phrase was not kept: $(grep '^FindPhrases=' "$ini" || echo none)"
grep -qx "ShowOutline=On" "$ini" || fail "the outline was not kept shown"
[[ $failures -eq 0 ]] && echo "zoom, outline, Find with F3 and Ctrl+Q work on the desktop"
exit "$((failures > 0))"
