#!/usr/bin/env bash
# The installer tried as a user would, under wine on an X display: install
# silently into the wine prefix of the run (WINEPREFIX), start the installed
# reader with the example, open a question, reveal a hint, Find, Print,
# Options, take a screenshot, print to a PDF file with the installed
# zebtool.exe, then uninstall: the program's files go, the settings stay.
#   installer_trial.sh DIST_FOLDER [SCREENSHOT.png]
set -uo pipefail
dist="$1"
shot="${2:-$dist/windows-trial.png}"
here="$(cd "$(dirname "$0")" && pwd)"
command -v wine >/dev/null || { echo "skipped: wine is not installed"; exit 77; }
[ -n "${WINEPREFIX:-}" ] || { echo "installer_trial: set WINEPREFIX to a fresh prefix"; exit 2; }
source "$here/../desktop/xdisplay.sh"
export WINEDEBUG=-all
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

setup=$(ls "$dist"/ZEBReader-*-setup.exe | head -n1)
echo "installing $(basename "$setup") silently"
wine "$setup" /S
wineserver -w
local_data=$(winepath -u "$(wine cmd /c echo %LOCALAPPDATA% 2>/dev/null | tr -d '\r')")
installed="${local_data%/}/Programs/ZEB Reader"
for file in zebwin.exe zebtool.exe zebtool-full.exe ZEBWIN.ZEB MOONFALL.ZEB uninstall.exe platforms/qwindows.dll platforms/qoffscreen.dll; do
  [ -f "$installed/$file" ] || fail "not installed: $file"
done
wine reg query 'HKCU\Software\Classes\.zeb' 2>/dev/null | grep -q ZEBReader.HintFile || fail "the .zeb file type is not registered"
wine reg query 'HKCU\Software\Classes\ZEBReader.HintFile\shell\open\command' 2>/dev/null | grep -q 'zebwin.exe' ||
  fail "the file type does not open in zebwin.exe"
wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\ZEBReader' 2>/dev/null |
  grep -q 'DisplayVersion' || fail "no entry in Apps & Features"
start_menu=$(winepath -u "$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')")"/Microsoft/Windows/Start Menu/Programs"
[ -f "$start_menu/ZEB Reader.lnk" ] || fail "no Start-menu entry"

# The installed reader, from its own folder (wine draws through X).
wine "$installed/zebwin.exe" "$(winepath -w "$installed/MOONFALL.ZEB")" >/dev/null 2>&1 &
main=""
for _ in $(seq 300); do
  main=$(xdotool search --onlyvisible --name "^ZEB Reader" 2>/dev/null | head -n1)
  [ -n "$main" ] && break
  sleep 0.1
done
[ -n "$main" ] || fail "the reader's window did not open"
window_named() {
  local found=""
  for _ in $(seq 100); do
    found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -n1)
    [ -n "$found" ] && break
    sleep 0.1
  done
  echo "$found"
}
if [ -n "$main" ]; then
  sleep 2
  xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
  # A question: Tab to the first link, Enter opens it; Space reveals a hint.
  xdotool key Tab Return
  sleep 1
  xdotool key Tab Return
  sleep 1
  xdotool key space
  sleep 0.5
  xdotool key --clearmodifiers ctrl+f
  [ -n "$(window_named '^Find Text')" ] || fail "Find did not open"
  xdotool type --delay 30 "door"
  xdotool key Return
  sleep 2
  # The results window is a child window inside the reader, which X does
  # not see: the dialog must have gone, and the screenshot shows the list.
  [ -z "$(xdotool search --onlyvisible --name '^Find Text' 2>/dev/null)" ] || fail "Find did not close"
  import -window root "${shot%.png}-find.png" 2>/dev/null || true
  xdotool key --clearmodifiers alt+o s
  [ -n "$(window_named '^Set Options')" ] || fail "Options did not open"
  sleep 1
  import -window root "$shot" 2>/dev/null || xwd -root -silent >"${shot%.png}.xwd"
  xdotool key Escape
  sleep 0.5
  xdotool key --clearmodifiers ctrl+p
  sleep 2
  import -window root "${shot%.png}-print.png" 2>/dev/null || true
  xdotool key Escape
  sleep 0.5
  # Exit, so the settings are written.
  xdotool key --clearmodifiers alt+f x
  for _ in $(seq 100); do pgrep -f zebwin.exe >/dev/null || break; sleep 0.1; done
  pgrep -f zebwin.exe >/dev/null && fail "the reader did not exit"
fi
wineserver -w

# Printing to a PDF file with the installed zebtool (through zebtool-full).
pdf="$(mktemp -d)/moonfall.pdf"
(cd "$installed" && wine zebtool.exe print MOONFALL.ZEB -o "$(winepath -w "$pdf")") || fail "zebtool.exe print failed"
head -c 5 "$pdf" 2>/dev/null | grep -q '%PDF-' || fail "no PDF was printed"
echo "printed $(stat -c %s "$pdf" 2>/dev/null) bytes of PDF"

# The settings the reader wrote: a program folder wine lets us write keeps
# them beside the program; one that cannot be written, in %APPDATA%.
settings=""
for candidate in "$installed/ZEBWIN.INI" "$(winepath -u "$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')")/ZEB Reader/ZEBWIN.INI"; do
  [ -f "$candidate" ] && settings="$candidate"
done
[ -n "$settings" ] || fail "the reader wrote no settings"

echo "uninstalling silently"
wine "$installed/uninstall.exe" /S
wineserver -w
sleep 2
wineserver -w
for file in zebwin.exe zebtool.exe uninstall.exe platforms/qwindows.dll; do
  [ -e "$installed/$file" ] && fail "left behind: $file"
done
[ -e "$start_menu/ZEB Reader.lnk" ] && fail "the Start-menu entry is left"
wine reg query 'HKCU\Software\Classes\ZEBReader.HintFile' >/dev/null 2>&1 && fail "the file type is left"
wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\ZEBReader' >/dev/null 2>&1 &&
  fail "the Apps & Features entry is left"
[ -n "$settings" ] && { [ -f "$settings" ] || fail "the uninstaller removed the settings"; }
echo "installer trial: $failures failures; screenshot $shot"
[ "$failures" -eq 0 ]
