#!/usr/bin/env bash
# Downloads on Windows, under wine, against a real web server on 127.0.0.1:
# zebtool.exe publishes a folder of hint files (ZIP archives written by the
# Windows libzip), Python's web server serves it, and zebtool.exe fetches the
# list and the files (the Windows libcurl) into a home folder, unpacks them
# and verifies them. A name the list does not hold, and a server that is not
# there, give the reader's messages and exit 69.
#   download_trial.sh WINDOWS_FOLDER   (the folder of zebtool.exe and its DLLs)
set -uo pipefail
folder="$1"
command -v wine >/dev/null || { echo "skipped: wine is not installed"; exit 77; }
[ -n "${WINEPREFIX:-}" ] || { echo "download_trial: set WINEPREFIX to a fresh prefix"; exit 2; }
export WINEDEBUG=-all
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
work="$(mktemp -d)"
server=""
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# zebtool.exe with the home folder HOME (a Unix path); standard output and
# error without the console's carriage returns.
zebtool() {
  local home="$1"
  shift
  # A program that waits for ever (a message box nobody sees) fails the trial.
  ZEBWIN_HOME="$(winepath -w "$home")" timeout 180 wine "$folder/zebtool.exe" "$@" 2>"$work/err" | tr -d '\r'
  return "${PIPESTATUS[0]}"
}
free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }

mkdir -p "$work/source" "$work/site" "$work/home"
cp "$folder/MOONFALL.ZEB" "$work/source/"
cp "$folder/ZEBWIN.ZEB" "$work/source/HELP.ZEB"

port=$(free_port)
(cd "$work/site" && exec python3 -m http.server --bind 127.0.0.1 "$port" >/dev/null 2>&1) &
server=$!
for _ in $(seq 50); do
  python3 -c "import socket; socket.create_connection(('127.0.0.1', $port), 0.2)" 2>/dev/null && break
  sleep 0.1
done

zebtool "$work/site" publish "$(winepath -w "$work/source")" "$(winepath -w "$work/site")" \
  --base-url "http://127.0.0.1:$port/" >/dev/null || fail "publish: $(cat "$work/err")"
[ -f "$work/site/files/MOONFALL.zip" ] || fail "publish wrote no archive of MOONFALL.ZEB"

listed=$(zebtool "$work/home" update --server "127.0.0.1:$port") || fail "update: $(cat "$work/err")"
grep -q '"title":"Moonfall"' <<<"$listed" || fail "the list has no Moonfall: $listed"
[ -f "$work/home/zebinet.dat" ] || fail "update kept no zebinet.dat"

got=$(zebtool "$work/home" download MOONFALL.ZEB help.zeb NOSUCH.ZEB)
status=$?
[ "$status" -eq 69 ] || fail "download with a name not in the list exited $status, not 69"
expected=$'MOONFALL.ZEB: downloaded\nhelp.zeb: downloaded\nNOSUCH.ZEB: not in the update list'
[ "$got" = "$expected" ] || fail "download said: $got"
cmp -s "$work/home/hints/MOONFALL.ZEB" "$folder/MOONFALL.ZEB" || fail "the downloaded MOONFALL.ZEB differs"
cmp -s "$work/home/hints/HELP.ZEB" "$folder/ZEBWIN.ZEB" || fail "the downloaded HELP.ZEB differs"
zebtool "$work/home" verify "$(winepath -w "$work/home/hints/HELP.ZEB")" >/dev/null || fail "HELP.ZEB does not verify"

again=$(zebtool "$work/home" download MOONFALL.ZEB)
[ "$again" = "MOONFALL.ZEB: skipped, the current version is already here" ] || fail "a second download said: $again"

kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
server=""
zebtool "$work/home" update --server "127.0.0.1:$port" >/dev/null
status=$?
[ "$status" -eq 69 ] || fail "a server that is not there exited $status, not 69"
[ -s "$work/err" ] || fail "a server that is not there printed no message"

echo "download trial: $failures failures"
[ "$failures" -eq 0 ]
