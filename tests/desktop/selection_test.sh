#!/usr/bin/env bash
# Selecting text with the real mouse on a real X display with a window
# manager: a drag over a link of the top window selects part of its title
# and opens nothing, and a screen reader reads that selection through
# AT-SPI (selection_atspi.py) in a private D-Bus session.
#
#   tests/desktop/selection_test.sh ZEBWIN EXAMPLE.ZEB
#
# Needs Xvfb, openbox, xdotool, at-spi2-core, python3-pyatspi and
# dbus-run-session; elsewhere it skips (exit 77).
set -euo pipefail
zebwin="${1:?usage: selection_test.sh ZEBWIN EXAMPLE.ZEB}"
example="${2:?usage: selection_test.sh ZEBWIN EXAMPLE.ZEB}"
here="$(cd "$(dirname "$0")" && pwd)"
command -v dbus-run-session >/dev/null || { echo "selection test skipped: dbus-run-session is missing"; exit 77; }
python=/usr/bin/python3
[[ -x "$python" ]] || python=python3
"$python" -c "import pyatspi" 2>/dev/null || { echo "selection test skipped: python3-pyatspi is missing"; exit 77; }
[[ -x /usr/libexec/at-spi-bus-launcher ]] || { echo "selection test skipped: at-spi2-core is missing"; exit 77; }
source "$here/xdisplay.sh"

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 NO_AT_BRIDGE=0
export ZEBWIN_HOME="$work/home"
dbus-run-session -- bash -c '
  "$1" "$2" >/dev/null 2>&1 &
  reader=$!
  timeout 60 "$4" "$3"
  status=$?
  kill "$reader" 2>/dev/null
  exit $status
' selection "$zebwin" "$example" "$here/selection_atspi.py" "$python"
